/*
 * Loads scenes by name and switches between them by hiding the root objects of one and showing
 * those of the other. A load under way is kept in `loading` and moves to `sceneData` once finished
 * or staged, where later requests find it. OpenSceneAsync loads and switches in one go, while
 * start-up stages a scene in LoadLogic and shows it later through ActiveScene. LoadLogic must have
 * succeeded first, because ActivateAsync throws on an instance without a load.
 */
#include "game/foundation/startup/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/WaitFor.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/PerformanceEngine.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <stdexcept>

namespace game {

namespace {
engine::SceneManager& Manager() { return engine::Engine::Current().Scenes(); }

constexpr int kLoadingStateBetweenLevels = 5;

// OpenSceneInActive holds activation back, so it waits for progress of 0.9 instead of completion:
// 0.85 keeps waiting, 0.9 is enough. isDone covers a joined load that has already finished.
bool Staged(const engine::AsyncOperation& load) { return load.isDone() || load.progress() >= 0.9f; }
} // namespace

engine::Scene* SceneInstance::Scene() const {
    // Looked up by name at each call, since a stored pointer would dangle after an unload.
    return Load && Load->isDone() ? Manager().GetSceneByName(Name) : nullptr;
}

std::shared_ptr<engine::AsyncOperation> SceneInstance::ActivateAsync() const {
    if (!Load) {
        throw std::logic_error("scene instance without a load");
    }
    Load->allowSceneActivation = true;
    return Load;
}

std::string ScenesExtension::Name(Scenes scenes) {
    switch (scenes) {
    case Scenes::Splash: return "Splash";
    case Scenes::Level_B: return "Level_B";
    case Scenes::Playground: return "Playground";
    }
    // Reached by a number cast to the enumeration, such as 3, which matches no case.
    throw ArgumentOutOfRangeError("scenes");
}

// These ids are separate from the enumeration's values: Playground is 2 in the enumeration but
// 1000 here.
int ScenesExtension::ToPerformanceScene(Scenes scenes) {
    switch (scenes) {
    case Scenes::Splash: return 1;
    case Scenes::Level_B: return 1001;
    case Scenes::Playground: return 1000;
    }
    throw ArgumentOutOfRangeError("scenes");
}

bool ScenesExtension::isExist(Scenes scenes) { return sceneData.count(scenes) != 0; }

void ScenesExtension::ChangeActiveScene(const std::string& previous, engine::Scene* next) {
    // Reopening the active scene skips the hiding, so its roots are not switched off and on again.
    // With a null `next` the previous scene is still hidden.
    if (!previous.empty() && (next == nullptr || previous != next->name())) {
        if (engine::Scene* old = Manager().GetSceneByName(previous)) {
            for (engine::SceneObject* root : old->GetRootGameObjects()) {
                root->SetActive(false);
            }
        }
    }
    Manager().SetActiveScene(next);
    if (next != nullptr && !next->name().empty()) {
        for (engine::SceneObject* root : next->GetRootGameObjects()) {
            // Tagged roots are switched off explicitly, so one that was turned on during an
            // earlier visit is off again on return.
            root->SetActive(root->tag() != "DefaultOff");
        }
    }
}

namespace {
std::string ActiveName() {
    engine::Scene* active = Manager().ActiveScene();
    return active != nullptr ? active->name() : std::string();
}
} // namespace

void ScenesExtension::OpenScene(Scenes scenes, std::function<void()> action, bool isAdd) {
    engine::Forget(OpenSceneAsync(scenes, std::move(action), isAdd));
}

engine::Task<void> ScenesExtension::OpenSceneAsync(Scenes scenes, std::function<void()> action, bool isAdd) {
    const std::string name = Name(scenes);
    if (auto inFlight = loading.find(scenes); inFlight != loading.end() && !isExist(scenes)) {
        // The copy keeps the operation alive after its entry has been erased from `loading`.
        auto load = inFlight->second;
        auto wait1 = WaitFor([load] { return load->isDone(); });
        co_await wait1;
    }
    if (auto found = sceneData.find(scenes); found != sceneData.end()) {
        if (engine::Scene* scene = found->second.Scene()) {
            ChangeActiveScene(ActiveName(), scene);
        }
        if (action) {
            action();
        }
        co_return;
    }
    // Only a real load is timed; switching to a scene already in `sceneData` returned above.
    const std::uint64_t handle =
        PerformanceEngine::StartRecordingLoadingTime({kLoadingStateBetweenLevels, 0, 0}, scenes);
    // Read before the load starts, because another scene may be active by the time the wait ends.
    const std::string previous = ActiveName();
    auto load = Manager().LoadSceneAsync(name, isAdd ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!load) {
        PerformanceEngine::StopRecordingLoadingTime(handle);
        throw std::runtime_error("no scene " + name);
    }
    // Entered before the first suspension, so a request arriving during the wait finds this load.
    loading[scenes] = load;
    auto wait2 = WaitFor([load] { return load->isDone(); });
    co_await wait2;
    // Nothing suspends between the erase and the store, so other main-thread callers find the
    // scene in one map or the other.
    loading.erase(scenes);
    sceneData[scenes] = SceneInstance{name, load};
    ChangeActiveScene(previous, Manager().GetSceneByName(name));
    // The recorded time includes the switch but not the caller's action.
    PerformanceEngine::StopRecordingLoadingTime(handle);
    if (action) {
        action();
    }
}

engine::Task<SceneInstance> ScenesExtension::OpenSceneInActive(Scenes scenes) {
    if (auto found = sceneData.find(scenes); found != sceneData.end()) {
        co_return found->second;
    }
    const std::string name = Name(scenes);
    std::shared_ptr<engine::AsyncOperation> load;
    if (auto inFlight = loading.find(scenes); inFlight != loading.end()) {
        load = inFlight->second;
    } else {
        load = Manager().LoadSceneAsync(name, engine::LoadSceneMode::Single);
        if (!load) {
            throw std::runtime_error("no scene " + name);
        }
        // Set before the first wait, so the load stays staged until ActivateAsync allows it. A
        // load joined through `loading` keeps the setting it was started with.
        load->allowSceneActivation = false;
        loading[scenes] = load;
    }
    auto wait3 = WaitFor([load] { return Staged(*load); });
    co_await wait3;
    loading.erase(scenes);
    auto& instance = sceneData[scenes];
    instance = SceneInstance{name, load};
    co_return instance;
}

void ScenesExtension::ResetForTests() {
    sceneData.clear();
    loading.clear();
}

Scenes SceneLoaderModule::ChooseScene() {
    RoleComponent* role = GameManager::Role();
    // Without a role the choice falls to Level_B. With AppFirstOpen false, a TopestLevel of 0
    // gives Playground and 3 gives Level_B.
    if (role != nullptr && !role->AppFirstOpen() && role->TopestLevel() == 0) {
        return Scenes::Playground;
    }
    return Scenes::Level_B;
}

engine::Task<void> SceneLoaderModule::LoadLogic() {
    const Scenes chosen = ChooseScene();
    const std::uint64_t handle =
        PerformanceEngine::StartRecordingLoadingTime({kLoadingStateBetweenLevels, 0, 0}, chosen);
    try {
        SceneInstance = co_await ScenesExtension::OpenSceneInActive(chosen);
    } catch (...) {
        // Stops the recording on failure too, then rethrows so the caller still sees the load
        // error.
        PerformanceEngine::StopRecordingLoadingTime(handle);
        throw;
    }
    PerformanceEngine::StopRecordingLoadingTime(handle);
}

void SceneLoaderModule::ActiveScene() {
    // Taken before activation, while the scene to be hidden is still the active one.
    const std::string previous = ActiveName();
    auto instance = SceneInstance;
    // The callback holds copies and not the module, so it does not depend on the module's
    // lifetime. Scene() is asked inside it because it gives nullptr until the load is done.
    instance.ActivateAsync()->OnCompleted([previous, instance](engine::AsyncOperation&) {
        ScenesExtension::ChangeActiveScene(previous, instance.Scene());
    });
}

namespace {
// The scenes' hand-over data and loads.
const engine::ResetOnce resetScenesExtension{"game::ScenesExtension", [] { ScenesExtension::ResetForTests(); }};
} // namespace

} // namespace game
