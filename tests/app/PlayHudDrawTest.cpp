// The in-level bars as the drawing path lays them out during a play.
#include "PlayFixture.h"
#include "ScreenShapes.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/effects/hud/PlaygroundTaskBanner.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/hud/WordsController.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

using PlayHudDraw = PlayTest;

// Works on the finished draw list, not on scene objects, so it sees the order and colours that
// reach the screen. It finds the score's text command first, then looks through the commands after
// it for one that would hide it.
TEST_F(PlayHudDraw, TheTopBarsCountersShowAtFullStrengthOverItsBackground) {
    Catalogue({MakeLevel({{1, 1, 2, 2, 1}}, {1, 1, 1}, 3)});
    play::Session& session = OpenPlay();
    // Waits at most 1200 steps of a sixtieth each, twenty seconds on the manual clock, and leaves
    // as soon as the shooter is ready. Running out of steps does not itself fail the test; the
    // checks below then run on the state reached.
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    const engine::DrawList list =
        engine::SceneDrawer::Build(engine::Application::screenWidth(), engine::Application::screenHeight());
    // The score's label and the first translucent panel across the whole width above it.
    int score = -1;
    // There is no break, so the last match is the one kept, while the colour checks run on every
    // match. Without a match the index stays at -1, and the assert after the loop stops the test
    // before it is used to index the list.
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        // The emptiness tests come before the reads of the first run. A fresh play's score reads
        // "0", and the limit on y keeps the search to labels near the top edge, as another counter
        // lower down may show the same digit.
        if (c.kind == engine::DrawCommand::Kind::Text && !c.lines.empty() && !c.lines[0].empty() &&
            c.lines[0][0].text == "0" && c.y < 200) {
            score = static_cast<int>(i);
            EXPECT_EQ(c.color.a, 1.0f);
            EXPECT_EQ(c.lines[0][0].color.a, 1.0f);
        }
    }
    ASSERT_GE(score, 0) << "no score label at the top";
    const auto& label = list.commands[static_cast<std::size_t>(score)];
    // Starts just past the label, because later commands paint over earlier ones; the bar's own
    // background comes before the label and is rightly left out.
    for (std::size_t i = static_cast<std::size_t>(score) + 1; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        const bool covers = c.x <= label.x && c.x + c.width >= label.x + label.width && c.y <= label.y &&
                            c.y + c.height >= label.y + label.height;
        // Both conditions are needed to fail: the command's box holds the whole label and is at
        // least as wide as the screen. For a label from x 100 to 140, a box from 0 to the full
        // width that also spans it vertically fails, while a small icon over it does not.
        EXPECT_FALSE(covers && c.width >= static_cast<float>(list.width))
            << "a panel " << i << " is drawn over the score";
    }
}

TEST_F(PlayHudDraw, TheChargeTipPointsAtItsButtonWithAPointerNotAPlainSquare) {
    // The same level four times, since only the index matters here: current level 3 is the fourth
    // entry.
    Catalogue(std::vector<Level>(4, MakeLevel({{1, 1, 2, 2, 1}}, {1, 1, 1}, 3)));
    // Set after Catalogue, because loading the records there picks the current level itself and
    // would overwrite this choice. It must also come before OpenPlay, so that the play starts on
    // this level.
    GameManager::Role()->CurrentLevel = 3;
    GameManager::Role()->SetTopestLevel(3);
    play::Session& session = OpenPlay();
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    for (const ShooterMode mode : {ShooterMode::Bomb, ShooterMode::Rocket}) {
        // Both modes run on one play, so the second pass also covers switching a tip that is
        // already up. The arrow is looked up again after each switch rather than kept from the
        // pass before.
        ui::BottomUIComponent::Current()->SetMessageTip(mode);
        engine::SceneObject* arrow = engine::SceneObject::Find("BottomBar")->FindChild("Tip")->FindChild("Arrow");
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->activeInHierarchy());
        const auto* image = arrow->GetComponent<engine::Image>();
        const auto* text = arrow->GetComponent<engine::Text>();
        // Either form of pointer will do: an image with a named sprite, or a text with characters
        // in it. An image without a sprite name is what counts as the plain square.
        EXPECT_TRUE((image != nullptr && !image->activeSprite().empty()) || (text != nullptr && !text->text.empty()))
            << "the tip's pointer is a plain square";
    }
}

// Takes the parameter through WithParamInterface because PlayTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
struct PlayHudOnScreens : PlayTest, ::testing::WithParamInterface<ScreenShape> {
    /// Fourteen rows: the tallest boards, whose top rows start under the top bar.
    static Level TallBoard() {
        std::vector<std::vector<int>> rows;
        for (int row = 0; row < 14; ++row) {
            // Even rows have 11 seats and odd rows 10, which MakeLevel pads with an empty one.
            // Colours change every two rows: rows 0 and 1 get 1, rows 2 and 3 get 2, rows 4 and 5
            // get 3, and rows 6 and 7 start again at 1. That makes 147 bubbles over the fourteen
            // rows.
            rows.push_back(std::vector<int>(row % 2 == 0 ? 11 : 10, 1 + (row / 2) % 3));
        }
        return MakeLevel(rows, {1, 2, 3}, 20);
    }
};

// Runs once per screen shape. Everything is compared in screen pixels: drawn rectangles for the
// interface, and world positions put through ScreenOf for the bubbles and the bullet.
TEST_P(PlayHudOnScreens, TheGoalBannerCoversNoBubbleNorTheBulletAndTheBoostersAndTheirBadgesAreOnScreenApart) {
    UseScreen(GetParam());
    Catalogue(std::vector<Level>(4, TallBoard()));
    GameManager::Role()->CurrentLevel = 3; // the bottom bar shows from the fourth level on
    GameManager::Role()->SetTopestLevel(3);
    play::Session& session = OpenPlay();
    // The banner shows the level's goal as the shooter gets ready.
    engine::SceneObject* taskBanner = nullptr;
    // Unlike the plain wait for the shooter, this one needs two things in the same frame: a banner
    // with text and a prepared shooter. The banner is looked up after each step, so the pointer
    // used below comes from the last frame run.
    for (int i = 0; i < 60 * 20; ++i) {
        engine.Step(1.0 / 60);
        taskBanner = engine::SceneObject::Find("TaskBanner");
        const PlaygroundTaskBanner* b =
            taskBanner != nullptr ? taskBanner->GetComponent<PlaygroundTaskBanner>() : nullptr;
        if (b != nullptr && b->CurrentText() != nullptr && !b->CurrentText()->text.empty() &&
            session.Shooter()->State == BubbleShooter::ShooterState::PREPARED) {
            break;
        }
    }
    ASSERT_NE(taskBanner, nullptr);
    engine::SceneObject* picture = taskBanner->FindChild("Clips")->FindChild("Banner");
    // The wait above can also end at its step limit, so this proves the banner is really visible
    // before its rectangle is compared with anything.
    ASSERT_GT(engine::Visibility::DrawnAlpha(*picture->GetComponent<engine::Image>()), 0.0f) << "the banner shows";
    const std::optional<engine::Rect> drawn = DrawnRect(*picture);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(OnScreen(*drawn));

    // No bubble the player sees is under it, nor the bullet ready to fire.
    const float radius = (ScreenOf({BubbleScreen::BubbleTargetSize / 2, 0, 0}) - ScreenOf({0, 0, 0})).x;
    // Tests a circle against the banner's rectangle: clamping the centre gives the nearest point
    // of the rectangle, and the squared distance to it is compared with the squared radius. With a
    // right edge at 300 and a centre at 320 level with the banner, the distance is 20: a radius of
    // 25 overlaps, a radius of 20 only touches and does not count.
    const auto under = [&drawn, radius](engine::Vector2 centre) {
        const float x = std::clamp(centre.x, drawn->x, drawn->x + drawn->width);
        const float y = std::clamp(centre.y, drawn->y, drawn->y + drawn->height);
        return (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) < radius * radius;
    };
    int seen = 0;
    const BubbleTable& table = session.DataSet();
    for (int row = 0; row < table.Count(); ++row) {
        // Asks for eleven columns in every row; the empty seat at the end of a short row comes
        // back null and is skipped, as are bubbles outside the visible screen.
        for (int column = 0; column < 11; ++column) {
            const BubbleComponent* bubble = table.GetBubble(row, column);
            if (bubble == nullptr || !bubble->VisibleInScreen()) {
                continue;
            }
            ++seen;
            EXPECT_FALSE(under(ScreenOf(bubble->WorldPosition()))) << "row " << row << " column " << column;
        }
    }
    // Keeps the loop from passing on an empty or hidden board. Ninety is nine rows counted at the
    // shorter row's ten seats.
    EXPECT_GE(seen, 9 * 10) << "the board's lowest rows show";
    // The bullet's place is the first switch point added to the shooter's position, and it is held
    // to the same radius as a board bubble.
    EXPECT_FALSE(
        under(ScreenOf(session.Shooter()->gameObject()->position() + session.Shooter()->SwitchTargetPoints[0])));

    for (LevelProps prop : {LevelProps::Bomb, LevelProps::Nectar, LevelProps::Laser, LevelProps::Rocket}) {
        engine::SceneObject* button = ui::BottomUIComponent::Current()->GetSkillButton(prop)->gameObject();
        // The control's own visibility and the icon's rectangle are checked separately: the first
        // reports through Why what hides the button, the second shows whether the picture itself
        // lies on the screen.
        const engine::TapVisibility tap = engine::Visibility::OfControl(*button);
        EXPECT_TRUE(tap.Visible()) << static_cast<int>(prop) << ": " << tap.Why();
        const std::optional<engine::Rect> icon = DrawnRect(*button->FindChild("Clips")->FindChild("Icon"));
        ASSERT_TRUE(icon.has_value());
        EXPECT_TRUE(OnScreen(*icon)) << static_cast<int>(prop);
    }

    // A booster free for the play shows its infinite badge beside its count badge: every badge of
    // the bar stands apart from the others, its own and its neighbours'.
    std::vector<std::pair<std::string, engine::Rect>> badges;
    // Gathers all eight badges, two for each of four boosters, before any comparison, so that both
    // states are switched on across the whole bar when neighbours are compared.
    for (LevelProps prop : {LevelProps::Bomb, LevelProps::Nectar, LevelProps::Laser, LevelProps::Rocket}) {
        ui::SkillButton* button = ui::BottomUIComponent::Current()->GetSkillButton(prop);
        button->SetSkillCountVisible(true); // as the booster's spotlight leaves it
        button->ShowInfinite(true);
        for (const char* badge : {"Counter", "Infinite"}) {
            // This name hides the banner's rectangle of the same name inside the loop; the lambda
            // above still refers to the banner's.
            const std::optional<engine::Rect> drawn = DrawnRect(*button->gameObject()->FindChild(badge));
            ASSERT_TRUE(drawn.has_value()) << badge;
            EXPECT_TRUE(OnScreen(*drawn)) << badge;
            badges.emplace_back(button->gameObject()->name() + "/" + badge, *drawn);
        }
    }
    constexpr float Apart = 8; // pixels
    for (std::size_t i = 0; i < badges.size(); ++i) {
        for (std::size_t j = i + 1; j < badges.size(); ++j) {
            const engine::Rect& a = badges[i].second;
            const engine::Rect& b = badges[j].second;
            // A gap on one axis is enough. A badge from x 100 to 140 needs its right-hand
            // neighbour to start at 148 or later, unless the two are eight pixels apart
            // vertically. Starting j at i + 1 compares each of the 28 pairs once.
            const bool apart = a.x + a.width + Apart <= b.x || b.x + b.width + Apart <= a.x ||
                               a.y + a.height + Apart <= b.y || b.y + b.height + Apart <= a.y;
            EXPECT_TRUE(apart) << badges[i].first << " and " << badges[j].first;
        }
    }
}

TEST_P(PlayHudOnScreens, InAHardLevelTheTopBandStaysPlainTheGaugesHaveTracksAndTheSkipButtonCoversNoBooster) {
    UseScreen(GetParam());
    std::vector<Level> levels(4, TallBoard());
    // Only the entry that will be played is marked, matching the current level of 3 set below.
    levels[3].isDifficultLevel = true;
    Catalogue(levels);
    GameManager::Role()->CurrentLevel = 3;
    GameManager::Role()->SetTopestLevel(3);
    play::Session& session = OpenPlay();
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    // Confirms that the play took over the level's flag; otherwise the checks below would pass on
    // an ordinary level and prove nothing.
    ASSERT_TRUE(GameManager::GameData().Difficult);
    // The band behind the top bar is the same plain band as in a normal level, not a stretched button.
    engine::SceneObject* band = engine::SceneObject::Find("TopBar")->FindChild("Group");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetComponent<engine::Image>()->activeSprite(), "");
    // The mask that dims the bar while a booster is armed is a plain dark sheet over the bar alone:
    // a stretched frame's rounded ends would bulge past the screen's sides.
    ui::TopUIComponent::Current()->ShowTopUI(false);
    // Half a second of steps, so that the mask has time to appear before its opacity is measured.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0 / 60);
    }
    engine::SceneObject* mask = engine::SceneObject::Find("TopBar")->FindChild("Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_GT(engine::Visibility::DrawnAlpha(*mask->GetComponent<engine::Image>()), 0.5f);
    EXPECT_EQ(mask->GetComponent<engine::Image>()->activeSprite(), "ui_dim");
    const std::optional<engine::Rect> dimmed = DrawnRect(*mask);
    ASSERT_TRUE(dimmed.has_value());
    EXPECT_TRUE(OnScreen(*dimmed));
    // Brings the bar back to its normal state before the checks of the bottom bar.
    ui::TopUIComponent::Current()->ShowTopUI(true);

    // Each charge gauge fills over a track of its own, so a small charge reads as part of a bar.
    engine::SceneObject* menu = engine::SceneObject::Find("BottomBar")->FindChild("Menu");
    // A track is found by its gauge's name with "Track" added, as in BombAmountTrack, so renaming
    // one object means renaming the other.
    for (const char* gauge : {"BombAmount", "RocketAmount"}) {
        engine::SceneObject* track = menu->FindChild(std::string(gauge) + "Track");
        ASSERT_NE(track, nullptr) << gauge << " has no track";
        const std::optional<engine::Rect> under = DrawnRect(*track);
        const std::optional<engine::Rect> fill = DrawnRect(*menu->FindChild(gauge));
        ASSERT_TRUE(under.has_value() && fill.has_value()) << gauge;
        // The track must reach both ends of the fill, with one pixel of slack for rounding. A
        // track from 10 to 110 accepts a fill from 9.5 to 110.5. Only the horizontal extent is
        // compared.
        EXPECT_TRUE(under->x <= fill->x + 1 && under->x + under->width >= fill->x + fill->width - 1)
            << gauge << " " << under->x << "+" << under->width << " under " << fill->x << "+" << fill->width;
    }

    // The victory's skip button lies clear of every booster button.
    EventBus::Instance().PostEvent<bool>(Events::ID_UI_SKIP_PANEL, true);
    // The step lets the posted event take effect in a frame before the button's state and
    // rectangle are read.
    engine.Step(1.0 / 60);
    engine::SceneObject* skip = engine::SceneObject::Find("BottomBar")->FindChild("SkipPanel")->FindChild("SkipButton");
    ASSERT_TRUE(skip->activeInHierarchy());
    const std::optional<engine::Rect> skipRect = DrawnRect(*skip);
    ASSERT_TRUE(skipRect.has_value());
    for (LevelProps prop : {LevelProps::Bomb, LevelProps::Nectar, LevelProps::Laser, LevelProps::Rocket}) {
        const std::optional<engine::Rect> button =
            DrawnRect(*ui::BottomUIComponent::Current()->GetSkillButton(prop)->gameObject());
        ASSERT_TRUE(button.has_value());
        // No gap is demanded here, unlike between the badges: a skip button ending at x 150 beside
        // a booster starting at 150 passes.
        const bool apart = skipRect->x + skipRect->width <= button->x || button->x + button->width <= skipRect->x ||
                           skipRect->y + skipRect->height <= button->y || button->y + button->height <= skipRect->y;
        EXPECT_TRUE(apart) << "the skip button covers booster " << static_cast<int>(prop);
    }
}

// Posts the messages directly instead of playing out a streak, then examines the laid-out
// interface on every frame, since an overlap may last only a moment of an animation.
TEST_F(PlayHudDraw, TwoLevelPromptsNeverShowOnOneSpot) {
    Catalogue(std::vector<Level>(4, MakeLevel({{1, 1, 2, 2, 1}}, {1, 1, 1}, 3)));
    RoleComponent* role = GameManager::Role();
    role->CurrentLevel = 3;
    role->SetTopestLevel(3);
    role->SetVLaserLock(false); // the combo counter shows where the rocket charges
    play::Session& session = OpenPlay();
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    engine::SceneObject* hud = engine::SceneObject::Find("PlayHud");
    ASSERT_NE(hud, nullptr);
    // The combo counter must stay last: the check below recognises it by its place at the back of
    // this list and names the others after their grandparent object.
    const std::vector<engine::SceneObject*> prompts = {
        hud->FindChild("Words")->FindChild("Rocket")->FindChild("Clips")->FindChild("Label"),
        hud->FindChild("Words")->FindChild("Boom")->FindChild("Clips")->FindChild("Label"), hud->FindChild("Comb")};
    // Each frame: the prompts drawn, and any two of them whose drawn boxes meet.
    const auto check = [&prompts](int frame, std::vector<std::string>& met, std::set<std::string>& seen) {
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (const auto& g :
             engine::SceneDrawer::LayoutUi(engine::Application::screenWidth(), engine::Application::screenHeight())) {
            const engine::Behaviour* b = g.graphic.Get();
            for (const engine::SceneObject* prompt : prompts) {
                // A graphic's handle may be empty, hence the null test. The small opacity
                // threshold leaves out prompts that have all but faded, which would otherwise
                // count as meeting or as seen.
                if (b != nullptr && b->gameObject() == prompt && engine::Visibility::DrawnAlpha(*b) > 0.05f) {
                    // The two words draw through a Label inside Clips, so the name that tells them
                    // apart is two parents up, Rocket or Boom.
                    shown.emplace_back(prompt == prompts.back() ? "Comb" : prompt->parent()->parent()->name(),
                                       g.screenRect);
                    seen.insert(shown.back().first);
                }
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect& a = shown[i].second;
                const engine::Rect& b = shown[j].second;
                // Strict comparisons on both axes: boxes that only share an edge do not meet.
                // Spans of 0 to 50 and 50 to 90 are clear of each other, 0 to 50 and 49 to 90 are
                // not.
                if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height) {
                    met.push_back("frame " + std::to_string(frame) + ": " + shown[i].first + " on " + shown[j].first);
                }
            }
        }
    };
    // As a seventh combo in a row posts them: the counter, then the charged booster's word; and a
    // further combo while the word still shows. Each prompt shows, never on another.
    engine::Text* comb = hud->FindChild("Comb")->GetComponent<engine::Text>();
    // Both words run one after the other in the same play, with fresh records of what was met and
    // seen. Three seconds are watched for each.
    for (const int word : {ui::WordsController::COMMAND_ROCKET, ui::WordsController::COMMAND_BOOM}) {
        SCOPED_TRACE(word);
        std::vector<std::string> met;
        std::set<std::string> seen;
        EventBus::Instance().PostEvent<int>(Events::ID_COMB_MESSAGE, 7);
        EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, word);
        for (int frame = 0; frame < 60 * 3; ++frame) {
            engine.Step(1.0 / 60);
            // Half a second in, a shorter streak arrives while the word is up. It also gives the
            // counter a new number, which the last check of the loop looks for.
            if (frame == 30) {
                EventBus::Instance().PostEvent<int>(Events::ID_COMB_MESSAGE, 2);
            }
            check(frame, met, seen);
        }
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // each frame and pair that met.
        EXPECT_EQ(met, std::vector<std::string>{});
        // An exact match: it fails if either prompt never appeared, and also if the other word
        // turned up during this round.
        EXPECT_EQ(seen,
                  (std::set<std::string>{"Comb", word == ui::WordsController::COMMAND_ROCKET ? "Rocket" : "Boom"}));
        EXPECT_EQ(comb->text.substr(comb->text.size() - 1), "2") << "the latest streak is the one shown";
    }
}

/// A window opened over a play whose bottom bar shows every booster.
struct BadgesUnderWindows : PlayTest, ::testing::WithParamInterface<const char*> {};

// Uses the order of the laid-out graphics as the paint order and looks for booster graphics that
// come after, and overlap, a part of the opened window.
TEST_P(BadgesUnderWindows, NoBoosterBadgeIsDrawnOverTheTopWindow) {
    Catalogue(std::vector<Level>(4, MakeLevel({{1, 1, 2, 2, 1}}, {1, 1, 1}, 3)));
    RoleComponent* role = GameManager::Role();
    role->CurrentLevel = 3;
    role->SetTopestLevel(3);
    // Every booster unlocked, so each button shows its count badge.
    role->SetBoomLock(false);
    role->SetPaintLock(false);
    role->SetHLaserLock(false);
    role->SetVLaserLock(false);
    play::Session& session = OpenPlay();
    for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    const char* name = GetParam();
    ui::WindowUIManager::Instance().OpenWindow(name);
    // A second of steps lets the window finish opening, so the layout is read at rest.
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0 / 60);
    }
    const auto& windows = ui::WindowUIManager::Instance().windows;
    const auto open = windows.find(name);
    // Checks the entry and its handle, as a window may be listed while its object is gone.
    ASSERT_TRUE(open != windows.end() && open->second.Get() != nullptr) << name << " is not open";
    const engine::SceneObject* window = open->second.Get();
    // Climbs the parents from an object until it meets the root; the root counts as under itself,
    // and running out of parents means no.
    const auto under = [](const engine::SceneObject* object, const engine::SceneObject* root) {
        for (; object != nullptr; object = object->parent()) {
            if (object == root) {
                return true;
            }
        }
        return false;
    };
    const std::vector<engine::SceneDrawer::UiGraphic> graphics =
        engine::SceneDrawer::LayoutUi(engine::Application::screenWidth(), engine::Application::screenHeight());
    // Each badge graphic drawn after a graphic of the window that it overlaps is above the window.
    std::vector<std::string> above;
    for (LevelProps prop : {LevelProps::Bomb, LevelProps::Nectar, LevelProps::Laser, LevelProps::Rocket}) {
        const engine::SceneObject* button = ui::BottomUIComponent::Current()->GetSkillButton(prop)->gameObject();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            const engine::Behaviour* badge = graphics[i].graphic.Get();
            // Any visible graphic below the button is tested, its icon as well as its badges;
            // hidden ones cover nothing and are skipped.
            if (badge == nullptr || !under(badge->gameObject(), button) ||
                engine::Visibility::DrawnAlpha(*badge) <= 0) {
                continue;
            }
            const engine::Rect& b = graphics[i].screenRect;
            // Only graphics earlier in the list can lie beneath this one. A badge at index 55 over
            // a window part at index 40 is reported; the other way round, the window covers the
            // badge as it should.
            for (std::size_t j = 0; j < i; ++j) {
                const engine::Behaviour* part = graphics[j].graphic.Get();
                const engine::Rect& w = graphics[j].screenRect;
                if (part != nullptr && under(part->gameObject(), window) && engine::Visibility::DrawnAlpha(*part) > 0 &&
                    b.x < w.x + w.width && w.x < b.x + b.width && b.y < w.y + w.height && w.y < b.y + b.height) {
                    above.push_back(button->name() + "/" + badge->gameObject()->name() + " over " +
                                    part->gameObject()->name());
                    // One covered part is enough, so each booster graphic is reported at most
                    // once.
                    break;
                }
            }
        }
    }
    EXPECT_EQ(above, std::vector<std::string>{});
}

// Each window name becomes a test of its own with a fresh fixture, so no window is opened on top
// of one left by another case.
INSTANTIATE_TEST_SUITE_P(Windows, BadgesUnderWindows,
                         ::testing::Values(ui::WindowUIConfig::UI_PauseDialog, ui::WindowUIConfig::UI_VictoryDialog,
                                           ui::WindowUIConfig::UI_BuySkillDialog,
                                           ui::WindowUIConfig::UI_DontGiveUpWindow,
                                           ui::WindowUIConfig::UI_SpecialOfferWindow),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != 0; ++c) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names, so "a/b.c" becomes "a_b_c"; two window names must not
                                 // become equal this way. The cast is needed because isalnum is
                                 // undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                             }
                             return name;
                         });

// Runs both PlayHudOnScreens tests on each entry of ScreenShapes, so a shape added there is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(Shapes, PlayHudOnScreens, ::testing::ValuesIn(ScreenShapes), ShapeName);

} // namespace
} // namespace game::app::test
