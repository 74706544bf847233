/*
 * Small behaviours that scenes and layouts attach to objects: bus events turned into windows, the
 * quit dialog, timed showing and destroying, and a label that is cleared. Delay and AutoDestroy
 * share one coroutine that waits and then acts on the object through a handle.
 * RegisterSceneBehaviours makes the types known by name and has to run before a layout that uses
 * them is read.
 */
#include "ui/windows/SceneBehaviours.h"

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/timers/Handler.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

// Without a default audio manager the dialog stays silent.
void DialogSound() {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

/// After `seconds` of game time, `then` with the object if it still exists.
engine::Task<void> AfterGameTime(float seconds, engine::Handle<engine::SceneObject> object,
                                 void (*then)(engine::SceneObject&)) {
    // The object may be destroyed during the wait, so the handle is tested only afterwards. The
    // action is a plain function pointer and can carry no state of the component.
    co_await runtime::CoroutineExtensions::GetAwaiter(Components::Handler::DelayScaled(seconds));
    if (object.IsAlive()) {
        then(*object);
    }
}

} // namespace

// Both callbacks are static, so the bus holds no pointer to this component. OnDisable must take
// back the same two ids.
void EventSystem::OnEnable() {
    auto& bus = EventBus::Instance();
    (void)bus.Register<>(Events::ID_TOAST, EventCallback<>::Bind<&EventSystem::ShowToast>());
    (void)bus.Register<Rewards>(Events::ID_SHOW_RESULT, EventCallback<Rewards>::Bind<&EventSystem::ShowTaskResult>());
}

void EventSystem::OnDisable() {
    auto& bus = EventBus::Instance();
    bus.Unregister(Events::ID_TOAST);
    bus.Unregister(Events::ID_SHOW_RESULT);
}

void EventSystem::ShowToast() { WindowUIManager::Instance().ShowToast(); }

// The rewards' list is shared, not copied, and may be null. OnClose and productID keep their empty
// defaults, as no purchase stands behind this window.
void EventSystem::ShowTaskResult(const Rewards& rewards) {
    auto data = std::make_shared<PaySuccessData>();
    data->taskRewards = rewards;
    data->isPay = false;
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_PaySuccess, std::move(data));
}

void QuitComponent::OnEnable() {
    DialogSound();
    Analytics::Get().QuitDialogShown();
}

void QuitComponent::OnDisable() { DialogSound(); }

// Reports the cancel click, which Quit does not; the closing sound comes from OnDisable.
void QuitComponent::CloseDialog() {
    gameObject()->SetActive(false);
    Analytics::Get().QuitDialogCancelClick();
}

// The preferences are saved before the application is told to end, and a failed save does not hold
// up the quit.
void QuitComponent::Quit() {
    gameObject()->SetActive(false);
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
    engine::Engine::Current().Quit();
}

// The wait runs as a detached task, not in the component, because the object is inactive in the
// meantime. With the default of 1.0 the object returns one second of game time later; changing
// delayTime after this call has no effect.
void Delay::Start() {
    gameObject()->SetActive(false);
    engine::Forget(AfterGameTime(delayTime, gameObject(), [](engine::SceneObject& object) { object.SetActive(true); }));
}

// The object stays active while the time runs. If something else destroys it first, the task ends
// without doing anything.
void AutoDestroy::Start() {
    engine::Forget(
        AfterGameTime(delayTime, gameObject(), [](engine::SceneObject& object) { engine::Object::Destroy(&object); }));
}

void CombBehaviour::OnDisable() {
    if (auto* label = gameObject()->GetComponent<engine::Text>()) {
        label->text = "";
    }
}

void RegisterSceneBehaviours() {
    engine::ComponentRegistry::Register<EventSystem>("EventSystem");
    engine::ComponentRegistry::Register<QuitComponent>("QuitComponent");
    // Each read passes the field's present value as the fallback, so the initial values in the
    // class serve as defaults.
    engine::ComponentRegistry::Register<Delay>("Delay", [](Delay& d, engine::LayoutFields& f) {
        d.delayTime = f.Float("delayTime", d.delayTime);
        d.delayCompeleted = f.Bool("delayCompeleted", d.delayCompeleted);
        d.startDisable = f.Bool("startDisable", d.startDisable);
    });
    engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy", [](AutoDestroy& d, engine::LayoutFields& f) {
        d.delayTime = f.Float("delayTime", d.delayTime);
    });
    engine::ComponentRegistry::Register<CombBehaviour>("CombBehaviour");
}

} // namespace game::ui
