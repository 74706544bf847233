/*
 * Carries a window from a template name through asynchronous loading, its show clip and its close
 * clip to removal. OpenWindow takes the input lock and starts the load, OnLoaded registers and
 * shows the object, and the end of the show clip releases the lock. CloseWindow blocks taps and
 * plays the close clip, after which FinishClose unloads the logic and forgets the name. Delayed
 * callbacks carry the epoch they started in and do nothing once a reset has changed it. The lock,
 * toast and loading overlays live under the same root but are tracked separately from the windows.
 */
#include "ui/windows/WindowUIManager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/Handler.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LogicAnimation.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/UILoadLogic.h"
#include "ui/windows/WindowUIConfig.h"

#include <algorithm>

namespace game::ui {

namespace {

// The epoch sits beside the manager rather than in it, so that it survives the manager's
// destruction and can tell an old callback from a new one.
struct Slot {
    std::unique_ptr<WindowUIManager> manager;
    std::uint64_t epoch = 1; ///< bumped by a reset, so a late load of an old manager is dropped
};

Slot& S() {
    static Slot slot;
    return slot;
}

// Called for opening and closing alike, so a name in ignoreAudio is silent both ways.
void PlayDialogSound(const std::string& name) {
    if (WindowUIConfig::ignoreAudio().contains(name)) {
        return;
    }
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

// Null when the window has no "root" child or that child has no LogicAnimation. Callers then treat
// the transition as finished at once.
LogicAnimation* ClipsOf(engine::SceneObject& window) {
    engine::SceneObject* clips = window.FindChild("root");
    return clips != nullptr ? clips->GetComponent<LogicAnimation>() : nullptr;
}

engine::Camera* MainCamera() {
    engine::SceneObject* camera = GameManager::MainCamera->Get();
    return camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr;
}

} // namespace

WindowUIManager& WindowUIManager::Instance() {
    Slot& slot = S();
    if (!slot.manager) {
        static const engine::ResetOnce reset{"ui::WindowUIManager", [] { ResetForTests(); }};
        slot.manager.reset(new WindowUIManager());
        WindowUIManager& manager = *slot.manager;
        // Made after the slot is filled: the overlays' own code may ask for the manager.
        manager.Lock();
        // Taking and releasing the lock here leaves the overlay instantiated but hidden, ready for
        // the first OpenWindow.
        manager.UnLock();
        // A missing loading screen must not stop the manager from being made. loadGO then stays
        // empty, and OpenLoadUI and CloseLoadUI run their callbacks directly.
        try {
            engine::SceneObject* load = ResourceLoad::Instance().Instantiate(WindowUIConfig::Load, manager.root.Get());
            load->SetActive(false);
            manager.loadGO = load;
        } catch (const std::exception& error) {
            engine::Console::LogError(std::string("[WindowUIManager] no loading screen: ") + error.what());
        }
    }
    return *slot.manager;
}

WindowUIManager* WindowUIManager::Existing() noexcept { return S().manager.get(); }

void WindowUIManager::ResetForTests() {
    S().manager.reset();
    ++S().epoch;
}

WindowUIManager::WindowUIManager() {
    engine::SceneObject* object = engine::SceneObject::Create("Root");
    object->DontDestroyOnLoad();
    root = object;
}

void WindowUIManager::Report(const std::string& name, bool opened) {
    engine::Console::Log(std::string("[WindowUIManager] ") + (opened ? "opened " : "closed ") + name);
}

void WindowUIManager::Prepare(engine::SceneObject& object, const std::string& name) const {
    if (auto* canvas = object.GetComponent<engine::Canvas>()) {
        canvas->worldCamera = MainCamera();
        canvas->sortingLayerName = "UI";
        const auto& orders = WindowUIConfig::UIOrder();
        // Only listed names get an order; the camera and the "UI" layer are set for any window
        // with a canvas.
        if (auto it = orders.find(name); it != orders.end()) {
            canvas->sortingOrder = it->second;
        }
    }
}

void WindowUIManager::OpenWindow(const std::string& name, std::shared_ptr<LogicData> data, Loaded loadOk) {
    // An ignored open runs neither its loadOk nor its loadFailed, so a caller must not wait for
    // either.
    if (windows.contains(name) || m_loading.contains(name)) {
        return;
    }
    if (!data) {
        data = std::make_shared<LogicData>();
    }
    // Written into the caller's own object: data shared between two opens would carry the name of
    // the later one.
    data->uiName = name;
    Lock();
    // CloseWindow also records names that are neither open nor loading. Such an old entry would
    // make OnLoaded discard this new window, so it is dropped first.
    std::erase(closes, name);
    // Marked before the load starts, so a callback that came during the call itself would still
    // find the name as loading.
    m_loading.insert(name);
    const std::uint64_t epoch = S().epoch;
    ResourceLoad::Instance().InstantiateAsync(
        name, root.Get(),
        [name, data, loadOk = std::move(loadOk), epoch](engine::SceneObject* object) {
            if (epoch != S().epoch || !S().manager) {
                ResourceLoad::RemoveSceneObject(object);
                return;
            }
            S().manager->OnLoaded(name, object, data, loadOk);
        },
        false,
        [name, data, epoch](const std::string& reason) {
            if (epoch != S().epoch || !S().manager) {
                return;
            }
            WindowUIManager& manager = *S().manager;
            // Both traces of the attempt go, so the name can be opened again, and the lock taken
            // by OpenWindow is released before loadFailed runs.
            manager.m_loading.erase(name);
            std::erase(manager.closes, name);
            manager.UnLock();
            engine::Console::LogError("[WindowUIManager] the window " + name + " did not load: " + reason);
            if (data->loadFailed) {
                data->loadFailed();
            }
        });
}

void WindowUIManager::OnLoaded(const std::string& name, engine::SceneObject* object,
                               const std::shared_ptr<LogicData>& data, const Loaded& loadOk) {
    m_loading.erase(name);
    // A close arrived during the load. The object is removed before it is activated: no sound, no
    // console line, and neither Load nor loadOk is called.
    if (std::find(closes.begin(), closes.end(), name) != closes.end()) {
        UnLock();
        ResourceLoad::RemoveSceneObject(object);
        std::erase(closes, name);
        return;
    }
    PlayDialogSound(name);
    // Registered before the logic's Load, so code called from there already sees the window as
    // open.
    windows.insert_or_assign(name, engine::Handle<engine::SceneObject>(object));
    const std::uint64_t serial = m_nextSerial++;
    m_openSerial.insert_or_assign(name, serial);
    Prepare(*object, name);
    object->SetActive(true);
    Report(name, true);

    LogicBase* logic = object->GetComponent<LogicBase>();
    if (logic == nullptr) {
        engine::Console::LogError("[WindowUIManager] the window " + name + " has no logic");
        UnLock();
        if (data && data->loadFailed) {
            data->loadFailed();
        }
        return;
    }
    logic->uiName = name;
    logic->Load(data);

    engine::Handle<LogicBase> logicHandle(logic);
    // The epoch is compared before any member is read, since after a reset this closure's manager
    // no longer exists. The serial ties the clip to one opening: if a window opened as 5 is closed
    // and reopened as 6, the late end of 5 finds 6 and skips DidFinishTransition.
    auto finished = [this, name, serial, logicHandle, epoch = S().epoch] {
        if (epoch != S().epoch) {
            return;
        }
        // A close that started meanwhile cancels the transition, never the unlock.
        auto it = m_openSerial.find(name);
        if (it != m_openSerial.end() && it->second == serial && !m_closing.contains(name)) {
            if (LogicBase* alive = logicHandle.Get(); alive != nullptr && !alive->IsDestroying()) {
                alive->DidFinishTransition();
            }
        }
        UnLock();
    };
    if (LogicAnimation* clips = ClipsOf(*object)) {
        clips->PlayShow(finished);
    } else {
        finished();
    }
    // Runs once the show clip has started, not when it ends. Without clips, DidFinishTransition
    // has already been called by now.
    if (loadOk) {
        loadOk(logic);
    }
}

void WindowUIManager::CloseWindow(std::string_view name) {
    auto it = windows.find(name);
    if (it == windows.end()) {
        // Not open: the name is noted once, for OnLoaded to find if a load is pending.
        if (std::find(closes.begin(), closes.end(), name) == closes.end()) {
            closes.emplace_back(name);
        }
        return;
    }
    // An owned copy, because the close clip's callback outlives the caller's view.
    const std::string key(name);
    if (m_closing.contains(key)) {
        return;
    }
    m_closing.insert(key);
    engine::SceneObject* object = it->second.Get();
    // The object was destroyed elsewhere; only the bookkeeping is left to clear.
    if (object == nullptr) {
        FinishClose(key);
        return;
    }
    // From here on the window takes no taps: a double tap must not run a leaving action twice.
    auto* group = object->GetComponent<engine::CanvasGroup>();
    // The group is added when the template has none, since the switch for taps is on it.
    if (group == nullptr) {
        group = object->AddComponent<engine::CanvasGroup>();
    }
    group->interactable = false;
    PlayDialogSound(key);
    if (LogicAnimation* clips = ClipsOf(*object)) {
        const std::uint64_t epoch = S().epoch;
        clips->PlayClose([key, epoch] {
            if (epoch == S().epoch && S().manager) {
                S().manager->FinishClose(key);
            }
        });
    } else {
        FinishClose(key);
    }
}

void WindowUIManager::FinishClose(const std::string& name) {
    auto it = windows.find(name);
    if (it == windows.end()) {
        m_closing.erase(name);
        return;
    }
    engine::SceneObject* object = it->second.Get();
    if (object != nullptr) {
        // The logic unloads while its object still exists and its name is still in windows.
        // Opening the same name from inside OnUnload is therefore ignored.
        if (auto* logic = object->GetComponent<LogicBase>()) {
            logic->OnUnload();
        }
        ResourceLoad::RemoveSceneObject(object);
    }
    windows.erase(name);
    m_openSerial.erase(name);
    m_closing.erase(name);
    Report(name, false);
}

// A flag, not a counter: after two calls a single UnLock releases the input. The overlay is made
// again if it has been destroyed, and isLock is set even when it cannot be made.
void WindowUIManager::Lock() {
    isLock = true;
    if (!lockGO.IsAlive()) {
        try {
            lockGO = ResourceLoad::Instance().Instantiate(WindowUIConfig::Lock, root.Get());
        } catch (const std::exception& error) {
            engine::Console::LogError(std::string("[WindowUIManager] no lock overlay: ") + error.what());
            return;
        }
    }
    lockGO->SetActive(true);
}

void WindowUIManager::UnLock() {
    isLock = false;
    if (engine::SceneObject* overlay = lockGO.Get()) {
        overlay->SetActive(false);
    }
}

void WindowUIManager::ShowToast() {
    if (isShowToast) {
        return;
    }
    // Set before the overlay exists, so calls made while it loads return early instead of starting
    // another load.
    isShowToast = true;
    const std::uint64_t epoch = S().epoch;
    if (!toastGO.IsAlive()) {
        ResourceLoad::Instance().InstantiateAsync(
            WindowUIConfig::Toast, root.Get(),
            [epoch](engine::SceneObject* object) {
                if (epoch != S().epoch || !S().manager) {
                    ResourceLoad::RemoveSceneObject(object);
                    return;
                }
                WindowUIManager& manager = *S().manager;
                if (manager.toastGO.IsAlive()) { // two first toasts: keep the one already made
                    ResourceLoad::RemoveSceneObject(object);
                    return;
                }
                manager.toastGO = object;
                if (auto* canvas = object->GetComponent<engine::Canvas>()) {
                    canvas->worldCamera = MainCamera();
                }
                // The second is counted from the call, not from the end of the load. A toast that
                // arrives after the timer has run is kept hidden for next time.
                object->SetActive(manager.isShowToast);
            },
            true);
    } else {
        toastGO->SetActive(true);
    }
    // Each showing takes a new number, and a timer hides the toast only if its number is still the
    // latest.
    const std::uint64_t serial = ++m_toastSerial;
    Components::Handler::Delay(1.0f, [epoch, serial] {
        if (epoch != S().epoch || !S().manager || S().manager->m_toastSerial != serial) {
            return;
        }
        WindowUIManager& manager = *S().manager;
        manager.isShowToast = false;
        if (engine::SceneObject* toast = manager.toastGO.Get()) {
            toast->SetActive(false);
        }
    });
}

void WindowUIManager::OpenLoadUI(std::function<void()> callback) {
    AdRulesDoor::DisableBanner();
    isLoad = true;
    engine::SceneObject* load = loadGO.Get();
    UILoadLogic* logic = load != nullptr ? load->GetComponent<UILoadLogic>() : nullptr;
    if (logic == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    load->SetActive(true);
    // The callback is in place before the animation starts, so the loop cannot run without it.
    logic->action = std::move(callback);
    logic->PlayLoop();
}

void WindowUIManager::CloseLoadUI(std::function<void()> callback) {
    engine::SceneObject* load = loadGO.Get();
    UILoadLogic* logic = load != nullptr ? load->GetComponent<UILoadLogic>() : nullptr;
    if (!isLoad || logic == nullptr) {
        isLoad = false;
        if (callback) {
            callback();
        }
        return;
    }
    // Replaces whatever action was stored at opening. isLoad falls only when this runs, and
    // Existing is asked because the manager may be gone by then, without making a new one.
    logic->action = [callback = std::move(callback)] {
        if (WindowUIManager* manager = Existing()) {
            manager->isLoad = false;
        }
        if (callback) {
            callback();
        }
    };
    logic->CloseUI();
}

bool WindowUIManager::IsShow(std::string_view name) const { return windows.find(name) != windows.end(); }

// Shop at order 101 comes before pause at 100. Of two windows at 100 with serials 3 and 4, the one
// with 4 comes first. A window without a canvas counts as order 0.
std::vector<std::string> WindowUIManager::OpenWindowsTopmostFirst() const {
    struct Open {
        std::string name;
        int order = 0;
        std::uint64_t serial = 0;
    };
    std::vector<Open> open;
    for (const auto& [name, object] : windows) {
        if (m_closing.contains(name) || object.Get() == nullptr) {
            continue;
        }
        const auto* canvas = object->GetComponent<engine::Canvas>();
        const auto serial = m_openSerial.find(name);
        open.push_back(
            {name, canvas != nullptr ? canvas->sortingOrder : 0, serial != m_openSerial.end() ? serial->second : 0});
    }
    std::sort(open.begin(), open.end(), [](const Open& a, const Open& b) {
        return a.order != b.order ? a.order > b.order : a.serial > b.serial;
    });
    std::vector<std::string> names;
    for (auto& window : open) {
        names.push_back(std::move(window.name));
    }
    return names;
}

} // namespace game::ui
