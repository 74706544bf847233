#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "runtime/core/Module.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

enum class Scenes : std::int32_t { Splash = 0, Level_B = 1, Playground = 2 };

/// A scene loaded through the scene manager, perhaps not yet activated.
struct SceneInstance {
    std::string Name;
    std::shared_ptr<engine::AsyncOperation> Load;
    /// The loaded scene, nullptr while it is not activated (or after it was unloaded).
    engine::Scene* Scene() const;
    /// Lets the load finish; the operation is the load's own.
    std::shared_ptr<engine::AsyncOperation> ActivateAsync() const;
};

/// Loads the level map and the play scene at most once each and then switches between them by
/// making one active and showing only its root objects. Main thread only.
class ScenesExtension {
public:
    static std::string Name(Scenes scenes);
    /// Switches to the scene, loading it first when needed, then runs `action`. A scene asked for
    /// again while it loads is loaded once: the later caller waits for that load.
    static void OpenScene(Scenes scenes, std::function<void()> action, bool isAdd);
    /// The same as a task, for callers that wait for the switch (and see its error).
    static engine::Task<void> OpenSceneAsync(Scenes scenes, std::function<void()> action, bool isAdd);
    /// Loads the scene without activating it, or gives the instance already loaded.
    static engine::Task<SceneInstance> OpenSceneInActive(Scenes scenes);
    static bool isExist(Scenes scenes);
    /// Throws ArgumentOutOfRangeError("scenes") for a value outside the enumeration.
    static int ToPerformanceScene(Scenes scenes);
    /// Makes `next` active: the root objects of the scene named `previous` are deactivated, those of
    /// `next` activated except the ones tagged "DefaultOff".
    static void ChangeActiveScene(const std::string& previous, engine::Scene* next);
    static void ResetForTests();

private:
    static inline std::map<Scenes, SceneInstance> sceneData;
    static inline std::map<Scenes, std::shared_ptr<engine::AsyncOperation>> loading;
};

/// The last start-up step: loads the first scene without activating it (the play scene for a
/// brand-new player, the level map for everyone else); the launcher activates it at the end.
class SceneLoaderModule final : public runtime::Module {
public:
    std::string Name() const override { return "SceneLoaderModule"; }
    std::int32_t Total() const override { return 30; }
    game::SceneInstance SceneInstance;
    /// The scene the module loads for the current profile.
    static Scenes ChooseScene();
    void ActiveScene();

protected:
    engine::Task<void> LoadLogic() override;
};

} // namespace game
