#pragma once

#include "PlayFixture.h"
#include "ScreenShapes.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

/// A play whose guides' analytics calls are recorded, stepped a frame at a time with the wall clock
/// the guides time themselves by.
struct GuidePlayTest : PlayTest {
    static constexpr int R = 1; // red
    static constexpr int Y = 2; // yellow
    static constexpr int B = 3; // blue
    static constexpr double Frame = 1.0 / 60;

    std::vector<GuideEvent> events;

    void SetUp() override {
        PlayTest::SetUp();
        Analytics::Install(std::make_unique<RecordingFacade>(events));
    }
    void TearDown() override {
        PlayTest::TearDown();
        Analytics::Install(nullptr);
    }

    /// `count` levels of red and yellow with blue bullets: no shot bursts anything, so a bullet stays
    /// where it lands.
    static std::vector<Level> StillLevels(int count) {
        std::vector<Level> levels;
        for (int i = 0; i < count; ++i) {
            levels.push_back(MakeLevel({{R, R, Y, Y, R, R, Y, Y, R, R, Y},
                                        {R, Y, Y, R, R, Y, Y, R, R, Y},
                                        {Y, R, R, Y, Y, R, R, Y, Y, R, R},
                                        {Y, Y, R, R, Y, Y, R, R, Y, Y}},
                                       {B, B, B}, 10));
        }
        return levels;
    }
    /// One frame.
    void Tick() {
        engine.ManualWall()->Advance(17);
        engine.Step(Frame);
    }
    template <class Until>
    bool StepUntil(Until until, int frames = 60 * 20) {
        for (int i = 0; i < frames && !until(); ++i) {
            Tick();
        }
        return until();
    }
    /// The recorded calls of that name, in order.
    std::vector<GuideEvent> Named(const std::string& name) const {
        std::vector<GuideEvent> found;
        for (const GuideEvent& event : events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }
};

} // namespace game::app::test
