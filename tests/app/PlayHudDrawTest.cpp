// The in-level bars as the drawing path lays them out during a play.
#include "PlayFixture.h"
#include "engine/scene/SceneDrawer.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <string>

namespace game::app::test {
namespace {

using PlayHudDraw = PlayTest;

TEST_F(PlayHudDraw, TheTopBarsCountersShowAtFullStrengthOverItsBackground) {
    Catalogue({MakeLevel({{1, 1, 2, 2, 1}}, {1, 1, 1}, 3)});
    play::Session& session = OpenPlay();
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    const engine::DrawList list =
        engine::SceneDrawer::Build(engine::Application::screenWidth(), engine::Application::screenHeight());
    // The score's label and the first translucent panel across the whole width above it.
    int score = -1;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        if (c.kind == engine::DrawCommand::Kind::Text && !c.lines.empty() && !c.lines[0].empty() &&
            c.lines[0][0].text == "0" && c.y < 200) {
            score = static_cast<int>(i);
            EXPECT_EQ(c.color.a, 1.0f);
            EXPECT_EQ(c.lines[0][0].color.a, 1.0f);
        }
    }
    ASSERT_GE(score, 0) << "no score label at the top";
    const auto& label = list.commands[static_cast<std::size_t>(score)];
    for (std::size_t i = static_cast<std::size_t>(score) + 1; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        const bool covers = c.x <= label.x && c.x + c.width >= label.x + label.width && c.y <= label.y &&
                            c.y + c.height >= label.y + label.height;
        EXPECT_FALSE(covers && c.width >= static_cast<float>(list.width))
            << "a panel " << i << " is drawn over the score";
    }
}

} // namespace
} // namespace game::app::test
