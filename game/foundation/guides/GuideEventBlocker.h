#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"

#include <set>
#include <string>

namespace game {

/// Holds the interface's input off while any named block is registered (a guide that must not be
/// tapped through). Blocks arrive as ID_INPUT_SYSTEM (added, name) on the event bus; the last
/// blocker made is the Instance. Main thread only.
class GuideEventBlocker final : public engine::Behaviour {
public:
    static inline engine::ProcessState<engine::Handle<GuideEventBlocker>> Instance{"game::GuideEventBlocker::Instance"};

    /// Posts ID_INPUT_SYSTEM (true, name).
    static void BlockEvent(const std::string& name);
    /// Posts ID_INPUT_SYSTEM (false, name).
    static void UnBlockEvent(const std::string& name);

    /// The listener of ID_INPUT_SYSTEM: adds or removes the name, then brings the input in line.
    void ChangeBlockEvent(bool added, const std::string& name);
    void AddBlockEvent(const std::string& name);
    void RemoveBlockEvent(const std::string& name);
    /// True while this blocker holds the input off.
    bool HaveBlockEvent() const noexcept { return !_enabled; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();

    std::set<std::string> _blockEvents;
    bool _enabled = true;
    ScopedEventConnection m_listener;
};

/// Whether the last blocker made holds the input off (false when there is none).
bool HaveBlockEvent();

} // namespace game
