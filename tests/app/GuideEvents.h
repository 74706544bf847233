#pragma once

#include "game/foundation/hub/IGameAnalytics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::app::test {

/// The guides' analytics calls: "tutorial_start" or "tutorial_end", "which", the level index and
/// the duration (−1 for a start).
struct GuideEvent {
    std::string name;
    std::string which;
    int level = 0;
    long duration = -1;
    bool operator==(const GuideEvent&) const = default;
};

/// Keeps the guides' start and end calls, in order.
class RecordingFacade final : public IGameAnalytics {
public:
    explicit RecordingFacade(std::vector<GuideEvent>& events) : m_events(events) {}
    void StartGuide(int level, std::string_view which) override {
        m_events.push_back({"tutorial_start", std::string(which), level, -1});
    }
    void EndGuide(int level, std::string_view which, std::int64_t duration) override {
        m_events.push_back({"tutorial_end", std::string(which), level, static_cast<long>(duration)});
    }

private:
    std::vector<GuideEvent>& m_events;
};

} // namespace game::app::test
