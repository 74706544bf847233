#pragma once

#include "PlayFixture.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "ui/windows/LoadSplashUI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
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

/// A phone at the reference size, a tall phone, a pad.
struct ScreenShape {
    int width;
    int height;
};
inline constexpr ScreenShape ScreenShapes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};
/// "1080x2340": a test's name for its screen.
inline std::string ShapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

/// The play's screen at that size, and the game's camera over it, before the play opens.
inline void UseScreen(ScreenShape shape) {
    engine::Application::SetScreen(shape.width, shape.height, 480.0f);
    ScreenFacts facts;
    facts.width = facts.resolutionWidth = shape.width;
    facts.height = facts.resolutionHeight = shape.height;
    BubbleScreen::Configure(facts);
    ui::LoadSplashUI::CreateCamera();
}
/// The topmost veil's clear circle as drawn now: its centre in pixels from the bottom-left (as
/// touches are) and its radius in pixels.
inline std::optional<engine::Spotlight> DrawnSpotlight() {
    const int height = engine::Application::screenHeight();
    const engine::DrawList frame = engine::SceneDrawer::Build(engine::Application::screenWidth(), height);
    for (auto it = frame.commands.rbegin(); it != frame.commands.rend(); ++it) {
        if (it->spotlight) {
            engine::Spotlight spot = *it->spotlight;
            spot.centerY = static_cast<float>(height) - spot.centerY;
            return spot;
        }
    }
    return std::nullopt;
}
/// Where the graphic on the object is laid out now (pixels, origin bottom-left); nothing when none is.
inline std::optional<engine::Rect> DrawnRect(const engine::SceneObject& object) {
    for (const engine::SceneDrawer::UiGraphic& g :
         engine::SceneDrawer::LayoutUi(engine::Application::screenWidth(), engine::Application::screenHeight())) {
        if (const engine::Behaviour* graphic = g.graphic.Get();
            graphic != nullptr && graphic->gameObject() == &object) {
            return g.screenRect;
        }
    }
    return std::nullopt;
}
/// Inside the application's screen, with a pixel of slack for rounding.
inline bool OnScreen(const engine::Rect& r) {
    return r.x >= -1 && r.y >= -1 && r.x + r.width <= static_cast<float>(engine::Application::screenWidth()) + 1 &&
           r.y + r.height <= static_cast<float>(engine::Application::screenHeight()) + 1;
}
/// Where a world point shows on the application's screen (pixels, origin bottom-left).
inline engine::Vector2 ScreenOf(engine::Vector3 world) {
    return engine::SceneDrawer::WorldToScreen(world, engine::Application::screenWidth(),
                                              engine::Application::screenHeight());
}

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
