/*
 * Turns named block requests from the event bus into one on/off switch for the interface's input.
 * The static posts reach the listener bound in Awake, which edits the set of names; Apply then
 * derives the switch from whether the set is empty. OnDestroy gives the input back unless another
 * blocker has become the Instance.
 */
#include "game/foundation/guides/GuideEventBlocker.h"

#include "engine/ui/EventSystem.h"
#include "game/foundation/common/Events.h"

namespace game {

void GuideEventBlocker::BlockEvent(const std::string& name) {
    EventBus::Instance().PostEvent<bool, std::string>(Events::ID_INPUT_SYSTEM, true, name);
}

void GuideEventBlocker::UnBlockEvent(const std::string& name) {
    EventBus::Instance().PostEvent<bool, std::string>(Events::ID_INPUT_SYSTEM, false, name);
}

void GuideEventBlocker::ChangeBlockEvent(bool added, const std::string& name) {
    if (added) {
        AddBlockEvent(name);
    } else {
        RemoveBlockEvent(name);
    }
}

// Names form a set, not a count: adding one name twice still takes a single removal to release it.
void GuideEventBlocker::AddBlockEvent(const std::string& name) {
    _blockEvents.insert(name);
    Apply();
}

void GuideEventBlocker::RemoveBlockEvent(const std::string& name) {
    _blockEvents.erase(name);
    Apply();
}

// Calls the event system only on a change. Adding "a" and then "b" switches input off once;
// removing "a" keeps it off, and removing "b" switches it on.
void GuideEventBlocker::Apply() {
    const bool wanted = _blockEvents.empty();
    if (wanted != _enabled) {
        _enabled = wanted;
        engine::EventSystem::SetEnabled(wanted);
    }
}

void GuideEventBlocker::Awake() {
    m_listener = EventBus::Instance().Register<bool, std::string>(
        Events::ID_INPUT_SYSTEM, EventCallback<bool, std::string>::Bind<&GuideEventBlocker::ChangeBlockEvent>(*this));
    Instance = this;
}

void GuideEventBlocker::OnDestroy() {
    // Only its own listener: the next scene's blocker may already listen.
    m_listener = {};
    // Input held off by a blocker that is gone would stay off for good.
    const GuideEventBlocker* current = Instance->Get();
    // When Instance already points to another blocker, that one decides about the input, so this
    // one leaves the switch alone.
    if (!_enabled && (current == nullptr || current == this)) {
        engine::EventSystem::SetEnabled(true);
    }
}

bool HaveBlockEvent() {
    const GuideEventBlocker* blocker = GuideEventBlocker::Instance->Get();
    return blocker != nullptr && blocker->HaveBlockEvent();
}

} // namespace game
