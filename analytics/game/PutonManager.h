#pragma once

#include "analytics/game/PutonEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kelvra {
class IAnalysis;
struct EventInfo;
} // namespace Kelvra

namespace game {

/// Counts the sends of the conversion rules' origin events during the first 24 hours after the
/// first start, and sends each rule's conversion event once its count reaches the limit. Counts
/// survive restarts in "_puton.save". Main thread only.
class PutonManager {
public:
    static constexpr std::int64_t WindowMs = 86400000;
    static constexpr float timeInterval = 30.0f; ///< seconds between two throttled saves

    static PutonManager& Instance();

    /// Applies the 24-hour rule and starts counting; once per process, from the launcher.
    void Init();
    /// The handler on the analytics' sent events.
    void UpdateEvents(const Kelvra::EventInfo& e);
    /// Saves the counts when dirty and more than 30 s of unscaled time passed since the last save.
    void CheckCommit();
    /// Saves the counts now when dirty (pause, resume, quit: the throttle would lose the last ones).
    void CommitNow();
    /// Saves the counts now.
    void CommitEvent();
    void MarkDirty() noexcept { isDirty = true; }
    Kelvra::IAnalysis* Analysis() const noexcept { return m_analysis; }

    bool IsActive() const noexcept { return isActive; }
    bool IsDirty() const noexcept { return isDirty; }
    /// Every origin event's count since installation, in rule (or file) order.
    const std::vector<std::pair<std::string, std::int32_t>>& TotalEvents() const noexcept { return totalEvents; }
    const std::unordered_map<std::string, std::int32_t>& ActiveEvents() const noexcept { return activeEvents; }

    /// Back to a fresh process's manager (the handler is removed).
    void ResetForTests();

private:
    PutonManager() = default;
    void Save();
    std::int32_t* Total(const std::string& name);

    Kelvra::IAnalysis* m_analysis = nullptr;
    int m_handler = -1;
    std::unordered_map<std::string, PutonEvent> defaultEvents;
    std::vector<std::pair<std::string, std::int32_t>> totalEvents;
    std::unordered_map<std::string, std::int32_t> activeEvents;
    bool isActive = true;
    bool isDirty = false;
    float lastTime = 0.0f;
};

} // namespace game
