// The level-start windows that introduce a new board element once, and the first gem level's
// spotlight on a treasure bubble, in the play.
#include "PlayFixture.h"
#include "ScreenShapes.h"
#include "engine/scene/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/Language.h"
#include "game/play/PlayServices.h"
#include "runtime/core/Hooks.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/NewBubbleGuide.h"
#include "tutorials/inlevel/TreasureLevelGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/windows/UIGuideDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

using tutorials::TreasureLevelGuide;

// Plays small two-colour levels in a real play session, stepping the engine by hand, and watches
// how the guides at level start begin, show and end. Some tests let the level start its own
// guides, while others wait for those to finish and then start a guide or call the play's hook
// directly. Two things are followed throughout: the completion callback, with true for a guide
// seen through and false for one cut short, and the saved flag that keeps a guide from showing
// again. Windows are found through the window manager, the gem spotlight as a child of the
// session's UI parent.
constexpr int R = 1; // red
constexpr int Y = 2; // yellow
// Time advances by this fixed step, so frame counts in the tests read as seconds: 60 frames are
// one second, 60 * 3 are three.
constexpr double Frame = 1.0 / 60;

struct NewElementGuides : PlayTest {
    // Asks the predicate before each step and once more at the end, so a condition that already
    // holds costs no frame. On success the predicate runs twice on the same frame, so one that
    // records things must give the same outcome when repeated. The default limit is 1200 frames,
    // 20 seconds of play.
    template <class Until>
    bool StepUntil(Until until, int frames = 60 * 20) {
        for (int i = 0; i < frames && !until(); ++i) {
            engine.Step(Frame);
        }
        return until();
    }
    static bool ElementWindowOpen() {
        return ui::WindowUIManager::Instance().IsShow(tutorials::NewBubbleGuide::Window);
    }
    // True while a guide of the level-start trigger is running; tests wait for it to turn false
    // before starting a guide by hand, so that the level's own guides do not mix with it.
    static bool Guiding() { return GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL); }
    // The spotlight's object, looked up afresh on every call because it comes and goes with the
    // guide. Null stands equally for no session, no UI parent and no spotlight.
    static engine::SceneObject* Mask() {
        play::Session* session = Current();
        return session != nullptr && session->UIParent() != nullptr
                   ? session->UIParent()->FindChild(TreasureLevelGuide::Template)
                   : nullptr;
    }
    /// Rows of plain colours; `special` cells (row, column, data) replace some.
    static Level Board(std::vector<std::tuple<int, int, BubbleData>> special, LevelMode mode = LevelMode::BUBBLE_EMIT) {
        Level level = MakeLevel({{R, R, Y, Y, R, R, Y, Y, R, R, Y},
                                 {R, Y, Y, R, R, Y, Y, R, R, Y},
                                 {Y, R, R, Y, Y, R, R, Y, Y, R, R},
                                 {Y, Y, R, R, Y, Y, R, R, Y, Y},
                                 {R, R, Y, Y, R, R, Y, Y, R, R, Y},
                                 {R, Y, Y, R, R, Y, Y, R, R, Y},
                                 {Y, R, R, Y, Y, R, R, Y, Y, R, R},
                                 {Y, Y, R, R, Y, Y, R, R, Y, Y}},
                                {R, Y, R}, 20);
        for (const auto& [row, column, data] : special) {
            // The cells lie in one flat array with 11 slots to a row, even though the odd rows
            // list 10 bubbles. Cell (1, 2) is slot 13 and cell (7, 6) is slot 83.
            level.bubbles[static_cast<std::size_t>(row * 11 + column)] = data;
        }
        level.levelMode = mode;
        return level;
    }
};

TEST_F(NewElementGuides, EachNewElementShowsItsWindowOnceAndItsFlagIsSetWhenItCloses) {
    // The fields go by position: colour first, attachment third, decorator fourth. Stone is a
    // colour of its own, whereas ice is an attachment on a red bubble, so the two cells reach the
    // guides through different flag types.
    const BubbleData stone{static_cast<int>(BubbleColor::STONE), 0, 0, 0, 0};
    const BubbleData iced{R, 0, static_cast<int>(BubbleAttachment::ICE), 0, 0};
    Catalogue({Board({{1, 2, stone}, {2, 3, iced}})});
    // Both flags must be unset at the start, since an element already introduced would open no
    // window and the count below would fall short.
    ASSERT_FALSE(GuideComponent::HasFlag(BubbleColor::STONE));
    ASSERT_FALSE(GuideComponent::HasFlag(BubbleAttachment::ICE));
    play::Session& session = OpenPlay();
    ASSERT_TRUE(StepUntil(ElementWindowOpen)) << "the first element's window";
    // One window, then the other: 2 s each, each flag set as its window closes.
    int windows = 1;
    // The first window is already open here, so the count starts at 1 and the state at open; from
    // then on a change from closed to open counts a window and a change from open to closed
    // records the flags.
    bool wasOpen = true;
    std::vector<bool> flagsAtEachClose;
    // The close is recorded before the guiding state is returned, so a last window that closes on
    // the very frame the guiding ends is still noted. The repeated call at the end of the wait
    // adds nothing, as wasOpen then equals open.
    StepUntil([&] {
        const bool open = ElementWindowOpen();
        if (wasOpen && !open) {
            // Either flag satisfies this, so it does not depend on which element comes first; that
            // both end up set is checked after the loop.
            flagsAtEachClose.push_back(GuideComponent::HasFlag(BubbleColor::STONE) ||
                                       GuideComponent::HasFlag(BubbleAttachment::ICE));
        }
        windows += !wasOpen && open ? 1 : 0;
        wasOpen = open;
        return !Guiding();
    });
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(flagsAtEachClose, (std::vector<bool>{true, true}));
    EXPECT_TRUE(GuideComponent::HasFlag(BubbleColor::STONE));
    EXPECT_TRUE(GuideComponent::HasFlag(BubbleAttachment::ICE));

    // A replay of the level introduces neither again.
    session.Retry();
    ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == BubbleShooter::ShooterState::PREPARED; }));
    // Two different flags share a name: this one tells that the board contains stone, the one in
    // GuideComponent that stone was introduced. With the first still set, the missing window below
    // comes from the second and not from an empty board.
    EXPECT_TRUE(tutorials::LevelGuideData::HasFlag(BubbleColor::STONE)) << "the board still holds it";
    for (int i = 0; i < 60; ++i) {
        engine.Step(Frame);
        EXPECT_FALSE(ElementWindowOpen());
    }
}

/// Counts "boss_tutorial_3_start".
class BossCount final : public IGameAnalytics {
public:
    explicit BossCount(int& count) : m_count(count) {}
    void BossGuideEnergy() override { ++m_count; }

private:
    // Refers to the test's own counter, which must therefore outlive the installed instance.
    int& m_count;
};

TEST_F(NewElementGuides, OnABossLevelTheElementWindowReportsTheBossTutorial) {
    Catalogue({Board({})});
    OpenPlay();
    StepUntil([] { return !Guiding(); });
    int boss = 0;
    Analytics::Install(std::make_unique<BossCount>(boss));
    // Declared after the counter, so it is destroyed first and the analytics let go of the
    // reference while the counter still exists, even when the test returns early.
    struct Uninstall {
        ~Uninstall() { Analytics::Install(nullptr); } // the counter dies with this test
    } uninstall;
    tutorials::FlagBubbleGuide guide("bub_stone", BubbleColor::STONE, "PlaygroundPromptBubbleStone");
    std::vector<bool> results;
    // The mode is shared game data, so it is put back at the end. The checks in between are
    // EXPECTs, which do not leave the test, so a failure still reaches the restore.
    const LevelMode before = GameManager::GameData().LevelMode;
    GameManager::GameData().LevelMode = LevelMode::BEAT_BOSS;
    guide.StartGuide([&results](bool ok) { results.push_back(ok); }, {});
    // No frame has been stepped since the start, so the report has to come from StartGuide itself,
    // before the window is awaited.
    EXPECT_EQ(boss, 1);
    EXPECT_TRUE(StepUntil(ElementWindowOpen));
    EXPECT_TRUE(StepUntil([&results] { return !results.empty(); }, 60 * 3)) << "closed after its 2 s";
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(ElementWindowOpen());
    GameManager::GameData().LevelMode = LevelMode::BUBBLE_EMIT;
    guide.StartGuide([](bool) {}, {});
    EXPECT_EQ(boss, 1) << "only on boss levels";
    GameManager::GameData().LevelMode = before;
    StepUntil([] { return !ElementWindowOpen(); }, 60 * 3);
}

TEST_F(NewElementGuides, TheWindowsButtonIntroducesAtOnceAndAWindowGoneEarlyIntroducesNothing) {
    Catalogue({Board({})});
    OpenPlay();
    StepUntil([] { return !Guiding(); });
    tutorials::FlagBubbleGuide guide("bub_stone", BubbleColor::STONE, "PlaygroundPromptBubbleStone");
    std::vector<bool> results;
    auto record = [&results](bool ok) { results.push_back(ok); };
    // Uses at(), which throws for a name that is not there, so call it after the window has been
    // seen open.
    auto logic = [] {
        engine::SceneObject* window =
            ui::WindowUIManager::Instance().windows.at(tutorials::NewBubbleGuide::Window).Get();
        return window->GetComponent<ui::UIGuideDialogLogic>();
    };

    guide.StartGuide(record, {});
    ASSERT_TRUE(StepUntil(ElementWindowOpen));
    logic()->playButton->Click();
    EXPECT_EQ(results, std::vector<bool>{true}) << "the button does not wait for the 2 s";
    EXPECT_TRUE(StepUntil([] { return !ElementWindowOpen(); }, 60));

    // Closed by someone else before its time: the guide completes false, once.
    results.clear();
    guide.StartGuide(record, {});
    ASSERT_TRUE(StepUntil(ElementWindowOpen));
    ui::WindowUIManager::Instance().CloseWindow(tutorials::NewBubbleGuide::Window);
    EXPECT_TRUE(StepUntil([] { return !ElementWindowOpen(); }, 60));
    // Three seconds outlast the window's own 2 s, so a timer that still completed the guide would
    // add a second entry and fail the comparison with a single false.
    for (int i = 0; i < 60 * 3; ++i) {
        engine.Step(Frame);
    }
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(NewElementGuides, TheFlurrysExplanationOpensTheElementWindowAndGoesOnOnceItEnds) {
    Catalogue({Board({})});
    OpenPlay();
    StepUntil([] { return !Guiding(); });
    const auto& seam = play::PlayServices::Get().OpenGuideDialog;
    ASSERT_TRUE(static_cast<bool>(seam)) << "the game fills it";
    auto open = [&seam](std::function<void()> action) {
        // The window's name is passed as a literal while the waits look for
        // NewBubbleGuide::Window, so this test holds as long as both name the same window.
        hooks::Call(seam, std::string("UI_SpecialGuideNew"), std::string("Flurryzoneguide"),
                    std::string("flurryzone_guide"), std::move(action));
    };
    int continued = 0;
    open([&continued] {
        ui::WindowUIManager::Instance().CloseWindow("UI_SpecialGuideNew");
        ++continued;
    });
    ASSERT_TRUE(StepUntil(ElementWindowOpen));
    // Brackets the 2 s: after 110 frames, about 1.83 s, the action must not have run, and within
    // 30 more, about 2.33 s in all, it must have.
    EXPECT_FALSE(StepUntil([&continued] { return continued > 0; }, 60 + 50)) << "2 s of showing";
    EXPECT_TRUE(StepUntil([&continued] { return continued > 0; }, 30));
    EXPECT_TRUE(StepUntil([] { return !ElementWindowOpen(); }, 60));
    EXPECT_EQ(continued, 1);

    // A window closed before its time still lets the flurry go on.
    open([&continued] { ++continued; });
    ASSERT_TRUE(StepUntil(ElementWindowOpen));
    ui::WindowUIManager::Instance().CloseWindow("UI_SpecialGuideNew");
    for (int i = 0; i < 60 * 3; ++i) {
        engine.Step(Frame);
    }
    EXPECT_EQ(continued, 2);
}

TEST_F(NewElementGuides, AGemLevelSpotlightsTheLowestTreasureUntilItsButtonIsPressed) {
    const BubbleData high{Y, 0, 0, static_cast<int>(BubbleDecorator::Treasure), 0};
    const BubbleData low{R, 0, 0, static_cast<int>(BubbleDecorator::Treasure), 0};
    // The yellow gem in row 3 is the decoy for height, and the two red ones in row 7, the last of
    // eight, settle the order along a row: column 2 is expected before column 6.
    Catalogue({Board({{3, 4, high}, {7, 2, low}, {7, 6, low}}, LevelMode::DIAMOND_COLLECT)});
    play::Session& session = OpenPlay();
    ASSERT_TRUE(StepUntil([] { return Mask() != nullptr; }));
    BubbleComponent* treasure = TreasureLevelGuide::FindTreasure(session.DataSet());
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure, session.DataSet().GetBubble(7, 2)) << "the last row first, along the row";
    const std::shared_ptr<engine::Material> spot = Mask()->GetComponent<engine::RawImage>()->material;
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetInt(tutorials::LevelGuideData::Radius), 56);
    const engine::Vector3 p = treasure->WorldPosition();
    // The material holds the centre in the board's dimension units, so the bubble's world position
    // is converted before comparing.
    EXPECT_NEAR(spot->GetVector(tutorials::LevelGuideData::Center)->x, BubbleScreen::PhysicSize2Dimension(p.x), 0.01f);
    EXPECT_NEAR(spot->GetVector(tutorials::LevelGuideData::Center)->y, BubbleScreen::PhysicSize2Dimension(p.y), 0.01f);
    auto* text = tutorials::GuideScreen::Find(*Mask(), TreasureLevelGuide::TextPath)->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "Gather <color=#E78C15>Gems</color> by popping same color bubbles!");
    EXPECT_FALSE(GuideComponent::CollectGemGuide());

    for (int i = 0; i < 120; ++i) {
        engine.Step(Frame);
    }
    EXPECT_NE(Mask(), nullptr) << "the spotlight waits for its button";
    EXPECT_TRUE(Guiding());
    tutorials::GuideScreen::Find(*Mask(), TreasureLevelGuide::ButtonPath)->GetComponent<engine::Button>()->Click();
    // The click is followed by one frame before the spotlight is looked for again; the flag, still
    // unset while it was showing, is set by then.
    engine.Step(Frame);
    EXPECT_EQ(Mask(), nullptr);
    EXPECT_FALSE(Guiding());
    EXPECT_TRUE(GuideComponent::CollectGemGuide());
}

struct GemSpotlightOnScreens : NewElementGuides, ::testing::WithParamInterface<ScreenShape> {};

TEST_P(GemSpotlightOnScreens, TheClearCircleStandsOnTheTreasureAndTheTextWithItsButtonOnScreen) {
    // The screen is chosen before the level opens, so the play is laid out for that shape from the
    // start.
    UseScreen(GetParam());
    const BubbleData gem{R, 0, 0, static_cast<int>(BubbleDecorator::Treasure), 0};
    Catalogue({Board({{7, 2, gem}}, LevelMode::DIAMOND_COLLECT)});
    play::Session& session = OpenPlay();
    ASSERT_TRUE(StepUntil([] { return Mask() != nullptr; }));
    for (int i = 0; i < 60; ++i) {
        engine.Step(Frame);
    }
    const engine::Vector2 treasure = ScreenOf(session.DataSet().GetBubble(7, 2)->WorldPosition());
    // Compares the circle as drawn with the bubble's place on the screen, which covers the whole
    // conversion from world to screen and not just the values in the material.
    const std::optional<engine::Spotlight> circle = DrawnSpotlight();
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->centerX, treasure.x, 2);
    EXPECT_NEAR(circle->centerY, treasure.y, 2);
    const engine::TapVisibility seen =
        engine::Visibility::OfControl(*tutorials::GuideScreen::Find(*Mask(), TreasureLevelGuide::ButtonPath));
    EXPECT_TRUE(seen.Visible()) << seen.Why();
    const std::optional<engine::Rect> text = DrawnRect(*tutorials::GuideScreen::Find(*Mask(), "Image/MessageBox"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(OnScreen(*text));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GemSpotlightOnScreens, ::testing::ValuesIn(ScreenShapes), ShapeName);

TEST_F(NewElementGuides, AGemLevelWithoutATreasureShowsNothingAndLeavesTheFlagForTheNext) {
    Catalogue({Board({}, LevelMode::DIAMOND_COLLECT)});
    play::Session& session = OpenPlay();
    ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == BubbleShooter::ShooterState::PREPARED; }));
    StepUntil([] { return !Guiding(); });
    EXPECT_EQ(Mask(), nullptr);
    EXPECT_FALSE(GuideComponent::CollectGemGuide());
    TreasureLevelGuide guide;
    // The guide is willing again because its flag was never set; a level without a gem does not
    // use up the introduction.
    EXPECT_TRUE(guide.ShouldGuide({})) << "the next gem level tries again";
    std::vector<bool> results;
    guide.StartGuide([&results](bool ok) { results.push_back(ok); }, {});
    // The result is there without stepping a frame: started with no arguments, the guide completes
    // false at once instead of leaving its caller waiting.
    EXPECT_EQ(results, std::vector<bool>{false}) << "no arguments";
}

TEST_F(NewElementGuides, ASpotlightGoneBeforeItsButtonCompletesFalse) {
    const BubbleData gem{R, 0, 0, static_cast<int>(BubbleDecorator::Treasure), 0};
    Catalogue({Board({{5, 5, gem}}, LevelMode::DIAMOND_COLLECT)});
    OpenPlay();
    ASSERT_TRUE(StepUntil([] { return Mask() != nullptr; }));
    // Takes the spotlight away without its button. The guide must notice within one frame and end,
    // or the level would stay in guiding, and the flag stays unset because the player never
    // confirmed it.
    ui::ResourceLoad::RemoveSceneObject(Mask());
    engine.Step(Frame);
    EXPECT_FALSE(Guiding()) << "the level goes on";
    EXPECT_FALSE(GuideComponent::CollectGemGuide());
}

} // namespace
} // namespace game::app::test
