#pragma once

#include "engine/core/AsyncOperation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const noexcept { return m_name; }
    bool isLoaded() const noexcept { return m_loaded; }
    std::vector<SceneObject*> GetRootGameObjects() const;
    /// Destroys every object of the scene now.
    void DestroyAll();

private:
    friend class SceneObject;
    friend class SceneManager;
    std::string m_name;
    bool m_loaded = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

enum class LoadSceneMode { Single, Additive };

/// Scenes by name. A scene's content comes from a registered builder.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedCallback = std::function<void(Scene&, LoadSceneMode)>;

    SceneManager();
    ~SceneManager();

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const;

    /// Loads now. Single mode destroys every scene but the one that survives scene loads.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over the next frames; progress stops at 0.9 until allowSceneActivation is true.
    /// Returns nullptr for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);

    Scene* ActiveScene() const noexcept { return m_active; }
    void SetActiveScene(Scene* scene) noexcept { m_active = scene; }
    Scene* GetSceneByName(const std::string& name) const;
    Scene& DontDestroyOnLoadScene() noexcept { return *m_persistent; }
    std::vector<Scene*> LoadedScenes() const;

    int AddSceneLoaded(LoadedCallback callback);
    void RemoveSceneLoaded(int id);

    /// Called by the frame: advances pending asynchronous loads.
    void Update();
    void Clear();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
    };
    Scene* DoLoad(const std::string& name, LoadSceneMode mode);

    std::map<std::string, Builder> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    std::vector<PendingLoad> m_pending;
    std::map<int, LoadedCallback> m_loaded;
    int m_nextCallback = 1;
};

} // namespace engine
