/*
 * Drives a play session through a fake shooter, a recording bubble pool and a stepped engine,
 * checking what each stage leaves behind: creation, level load, enter animation, scoring, input,
 * disabling and destruction. Most session tests fill the level catalogue first, start a level
 * through the fixture, then step frames until the recorded calls, posted events or game state
 * reach the expected point. Two plain tests cover the static score and animation-step formulas
 * without a session. Level numbers are catalogue indices from 0, so a test of level 10 needs
 * eleven entries. Experiment flags, service hooks, the role and the posted events are shared
 * state, so tests that loop over cases set or clear what the previous case left.
 */
#include "SessionFixture.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/play/difficulty/DDA1Point0Manager.h"
#include "runtime/archives/ArchiveErrors.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace game::play::test {
namespace {

using BubbleColorExtension::BLUE_VALUE;
using BubbleColorExtension::RANDOM_VALUE;
using BubbleColorExtension::RED_VALUE;
using BubbleColorExtension::STONE_VALUE;
using BubbleColorExtension::YELLOW_VALUE;

// Kept as an int because the Cell helper takes the decorator as a plain number.
constexpr int Treasure = static_cast<int>(BubbleDecorator::Treasure);

// The first expected value is the burst score, the second the falling score. Both start from star3
// / placed, are scaled by 0.7 and 1.5, and drop the fraction.
TEST(SessionScores, ComputeLevelScoresInSinglePrecision) {
    struct Case {
        int level;
        int star3;
        int placed;
        Session::LevelScores expected;
    };
    // With 7 placed bubbles the quotient must keep its fraction: 3000 / 7 = 428.57, times 1.6 ×
    // 0.7 gives 480 and times 1.6 × 1.5 gives 1028. Integer division would give 428 and end at 479
    // and 1027. Levels 49 and 50 pin where the 1.6 factor stops.
    const Case cases[] = {
        {10, 3000, 100, {33, 72}},                            // 1.6 × 30 × 0.7 = 33.6
        {60, 3000, 100, {21, 45}}, {49, 3000, 100, {33, 72}}, // the last index with the early-level factor
        {50, 3000, 100, {21, 45}}, {60, 100, 1, {70, 150}}, // 100 × 0.7f is 70 in single precision (69.99... in double)
        {0, 3000, 7, {480, 1028}}, {10, 3000, 0, {0, 0}},   // no placed bubble: no division by zero
        {10, 0, 50, {0, 0}},       {0, INT_MAX, 1, {INT_MAX, INT_MAX}}, // saturates instead of overflowing the cast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", star3 " << c.star3 << ", placed " << c.placed);
        EXPECT_EQ(Session::ComputeLevelScores(c.level, c.star3, c.placed), c.expected);
    }
}

TEST_F(SessionTest, CreationBuildsTheWallsAndBecomesTheCurrentSession) {
    // Builds the session on an inactive object, so the next check can show that construction alone
    // does not publish it; activation does.
    MakeSession(false);
    EXPECT_EQ(GameManager::Session(), nullptr);
    sessionObject->SetActive(true);
    EXPECT_EQ(GameManager::Session(), session);
    EXPECT_EQ(FieldSession::Current(), session); // the bubble objects and the cascade reach it too
    EXPECT_EQ(session->BoardComponent(), board);
    EXPECT_EQ(session->Shooter(), shooter);
    EXPECT_TRUE(shooter->gameObject()->activeSelf());
    EXPECT_EQ(session->UIParent(), gift->parent());
    EXPECT_EQ(session->CullingMask(), KeptMask);
    // The camera draws just the UI layer at this point, while the session remembers the full mask
    // in CullingMask to restore it later.
    EXPECT_EQ(camera->cullingMask, engine::LayerMask::Bit(BubbleScreen::LayerIdUI())); // board hidden until the pop-in

    engine::SceneObject* sides = session->Boundary();
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->name(), "Boundaries");
    EXPECT_EQ(sides->tag(), "SideWall");
    // The order matters to the checks below: the left edge comes first, the right edge second.
    const auto edges = sides->GetComponents<engine::EdgeCollider2D>();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_FLOAT_EQ(edges[0]->offset.x, BubbleScreen::PlaygroundLeft());
    EXPECT_FLOAT_EQ(edges[1]->offset.x, BubbleScreen::PlaygroundRight());
    EXPECT_FLOAT_EQ(edges[0]->edgeRadius, 0.33f);
    auto* body = sides->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->gravityScale, 0);
    engine::SceneObject* wood = sides->FindChild("topWood");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->tag(), "TopWall");
    // Two wall objects carry the TopWall tag. This one belongs to the side walls and sits at a
    // height taken from the camera size, so it does not depend on the level's rows, unlike the one
    // under the board.
    EXPECT_FLOAT_EQ(wood->GetComponent<engine::EdgeCollider2D>()->offset.y,
                    BubbleScreen::CameraSize() - 2.2f * BubbleScreen::BubbleVerticalOffset());

    engine::SceneObject* top = session->TopWall();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parent(), board);
    EXPECT_EQ(top->tag(), "TopWall");
    // The ceiling lies 0.33 above the centre of the row 0 bubbles, in the board's own coordinates,
    // so it moves along with the board.
    EXPECT_FLOAT_EQ(top->localPosition.y, BubbleComponent::GetLocalPosition(0, 0).y + 0.33f);
    EXPECT_EQ(wall->parent(), top);
    // The wall's sprite is fully transparent, so the wall is attached to the ceiling without being
    // seen.
    EXPECT_EQ(wall->children().front()->GetComponent<engine::SpriteRenderer>()->color.a, 0);
}

// Loads three two-row levels in one session: a full top row, a top row with a single second-colour
// cell, and a top row with nothing in it.
TEST_F(SessionTest, AFullTopRowKeepsTheCeilingAndAnEmptyOneMovesItDownARow) {
    std::vector<BubbleData> onlySecond = Rows(2);
    // Row 0 holds eleven cells, ids 0 to 10, and row 1 starts at id 11. Clearing these ids empties
    // the top row and leaves the second one intact.
    for (int id = 0; id <= 10; ++id) {
        onlySecond[static_cast<std::size_t>(id)] = {};
    }
    onlySecond[3] = Cell(0, BLUE_VALUE); // a second colour alone counts as a filled cell
    std::vector<BubbleData> emptyTop = Rows(2);
    for (int id = 0; id <= 10; ++id) {
        emptyTop[static_cast<std::size_t>(id)] = {};
    }
    Catalogue({MakeLevel(Rows(2)), MakeLevel(onlySecond), MakeLevel(emptyTop)});

    const float y00 = BubbleComponent::GetLocalPosition(0, 0).y;
    const float bvo = BubbleScreen::BubbleVerticalOffset();
    const float lowBoard = 0.33f - 2 * bvo - BubbleScreen::BubbleContainerVerticalOffset();
    // The board heights expected below hold only while the two rows are few compared with the
    // screen's layout lines. This stops the test early if the screen size ever makes
    // ceil(LayoutLines()) 3 or less.
    ASSERT_LT(2 - static_cast<int>(std::ceil(BubbleScreen::LayoutLines())), -1); // a short field
    struct Case {
        int level;
        bool ignored;
        float topWall;
        float board;
    };
    // For the empty top row the ceiling drops by one row height within the board, and the board
    // itself ends 0.66 higher than for the other two levels.
    const Case cases[] = {
        {0, false, y00 + 0.33f, lowBoard},
        {1, false, y00 + 0.33f, lowBoard},
        {2, true, y00 + 0.33f - bvo, lowBoard + 0.66f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first case creates the session; the later ones reload it, which also shows that the
        // flag and both positions are worked out anew for each level.
        if (session == nullptr) {
            StartLevel(c.level);
        } else {
            GameManager::Role()->CurrentLevel = c.level;
            session->LoadLevel(c.level, false);
        }
        EXPECT_EQ(game::Session::isIgnoreOneLine, c.ignored);
        EXPECT_NEAR(session->TopWall()->localPosition.y, c.topWall, 1e-5f);
        EXPECT_NEAR(board->position().y, c.board, 1e-5f);
        // The count is 2 even when row 0 is empty, and Rows(2) puts 21 bubbles on the field, so
        // this is not a number of bubbles.
        EXPECT_EQ(session->DataSet().Count(), 2);
    }
    // The field's ceiling row follows the flag: row 1 anchors the bubbles of a level without a top row.
    EXPECT_EQ(FieldContext::IgnoredRows(), 1);
}

// The recolouring needs three things at once: level index 6, OpenKill off, and a plain colour in
// row 0. The cases switch off the first two in turn, while the stone and the row 1 bubble cover
// the third.
TEST_F(SessionTest, LevelSixWithoutTheFlurryLoadsPlainTopRowBubblesAsYellow) {
    std::vector<BubbleData> cells(12);
    cells[0] = Cell(RED_VALUE);
    cells[1] = Cell(STONE_VALUE);
    cells[2] = Cell(BLUE_VALUE);
    cells[11] = Cell(RED_VALUE); // row 1 keeps its colour
    // Seven copies of the same level make index 6 valid and let index 5 act as a control with
    // identical cells.
    Catalogue(std::vector<Level>(7, MakeLevel(cells)));
    const auto R = BubbleColor::RED;
    const auto Y = BubbleColor::YELLOW;
    const auto S = BubbleColor::STONE;
    const auto B = BubbleColor::BLUE;
    struct Case {
        int level;
        bool openKill;
        std::vector<BubbleColor> kinds;
    };
    const Case cases[] = {
        {6, false, {Y, S, Y, R}},
        {6, true, {R, S, B, R}},
        {5, false, {R, S, B, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", OpenKill " << c.openKill);
        ExperimentModule::OpenKill = c.openKill;
        if (session == nullptr) {
            StartLevel(c.level);
        } else {
            session->LoadLevel(c.level, false);
        }
        std::vector<BubbleColor> kinds;
        // Ids 0 to 2 are the top row and id 11 is the first cell of row 1, in the order the
        // expected kinds are listed.
        for (int id : {0, 1, 2, 11}) {
            ASSERT_NE(session->DataSet().GetBubble(id), nullptr);
            kinds.push_back(session->DataSet().GetBubble(id)->ColorType);
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

// One level mixes a gem, a special bubble, a random one, a second-colour-only cell and a frozen
// two-colour one, so each counter has to include some cells and leave others out.
TEST_F(SessionTest, LoadCountsTheGoalsAndSetsTheLevelScores) {
    std::vector<BubbleData> cells(14);
    cells[0] = Cell(RED_VALUE, 0, 0, Treasure);
    cells[1] = Cell(STONE_VALUE, 0, 0, Treasure); // a special bubble carries no gem but counts one
    cells[2] = Cell(RANDOM_VALUE);
    cells[3] = Cell(0, BLUE_VALUE); // second colour only: it becomes the main colour
    cells[4] = Cell(RED_VALUE, YELLOW_VALUE, static_cast<int>(BubbleAttachment::ICE));
    std::vector<Level> levels(11, MakeLevel(cells, 3000));
    Catalogue(levels);
    StartLevel(10);

    // The pool is asked once per filled cell in id order. Id 3 is requested as BLUE, so its second
    // colour has been promoted before the request is made.
    EXPECT_EQ(pool->asked, (std::vector<BubbleColor>{BubbleColor::RED, BubbleColor::STONE, BubbleColor::RANDOM,
                                                     BubbleColor::BLUE, BubbleColor::RED}));
    const BubbleComponent* gem = session->DataSet().GetBubble(0);
    const BubbleComponent* stone = session->DataSet().GetBubble(1);
    const BubbleComponent* twoColour = session->DataSet().GetBubble(4);
    ASSERT_TRUE(gem && stone && twoColour);
    EXPECT_TRUE(gem->ContainsDecorator(BubbleDecorator::Treasure));
    EXPECT_FALSE(stone->ContainsDecorator(BubbleDecorator::Treasure));
    // Once promoted, the second colour is cleared; otherwise the bubble would count as blue
    // combined with blue.
    EXPECT_EQ(session->DataSet().GetBubble(3)->ComposeColor, BubbleColor{});
    EXPECT_EQ(twoColour->ComposeColor, BubbleColor::YELLOW);
    EXPECT_EQ(twoColour->Attachment, BubbleAttachment::ICE);
    EXPECT_EQ(pool->BubbleObject(*gem)->parent(), bubbleParent);
    // The colour list takes in second colours, which is where YELLOW comes from, and leaves out
    // STONE and RANDOM. RED occurs twice on the field but is listed once.
    EXPECT_EQ(session->DataSet().Colors(), (std::vector<int>{RED_VALUE, BLUE_VALUE, YELLOW_VALUE}));

    EXPECT_EQ(Data().BubblesCount(), 4); // RED, RANDOM, BLUE, RED
    // The gem on the stone is counted although the stone does not carry the decorator, so this
    // total can exceed the number of bubbles that show a gem.
    EXPECT_EQ(Data().TreasureCount(), 2);
    EXPECT_EQ(Data().BulletCount, 25);
    EXPECT_EQ(shooter->bulletCounts.back(), 25);
    // 5 placed, specials included: 3000 / 5 = 600.
    EXPECT_EQ(GameManager::BubbleScore, 672);   // 1.6 × 600 × 0.7
    EXPECT_EQ(GameManager::FallingScore, 1440); // 1.6 × 600 × 1.5
    EXPECT_EQ(manager->State, GameState::START);
    EXPECT_EQ(posted.front(), Events::ID_NEW_LEVEL);
}

TEST_F(SessionTest, GroupBTakesItsBulletCountFromTheTableOnceAndKeepsIt) {
    // Group B from an install of version 110: level 10's counts by ability bracket, 9 with no ability yet.
    ExperimentModule::NewLevelGroup = ExperimentGroup::B;
    engine::PlayerPrefs::SetInt(VersionHandler::KeyVersionCode, 110);
    nlohmann::json tableB = nlohmann::json::array();
    // The same three counts stand at every index, so level 9 would also get 9 from the table;
    // finding 4 there proves that the stored count won.
    for (int i = 0; i < 11; ++i) {
        tableB.push_back({{"bullets", {7, 8, 9}}});
    }
    GameSettings settings;
    settings.ddaConfig10Settings = {{"abilityScore_200", {10, 20}}, {"ddaCongfigListB", tableB}};
    DDA1Point0Manager::SaveSettings(&settings);
    engine::Task<void> load = DDA1Point0Manager::LoadDDAConfigAsync();
    // Loading finishes through the main queue, so the queue has to be drained before any level
    // asks for its count.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return load.IsDone(); }));
    std::vector<Level> levels(11, MakeLevel(Rows(2), 3000));
    Catalogue(levels);
    CoinLevelManager::Ins().Assets = {MakeLevel(Rows(2), 3000)};

    struct Case {
        const char* name;
        int level;
        int stored; ///< a count the record holds for the level before the load; 0: none
        int bullets;
    };
    // Every case uses a different level, so a count recorded by an earlier case cannot satisfy a
    // later one.
    const Case cases[] = {
        {"the table's count, stored", 10, 0, 9},
        {"the stored count, whatever the table says", 9, 4, 4},
        {"a coin level keeps its own", LevelResources::CoinLevelStart, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != 0) {
            DDA1Point0Manager::SaveDDAConfig(c.level, c.stored);
        }
        StartLevel(c.level);
        EXPECT_EQ(Data().BulletCount, c.bullets);
        const auto& record = DDA1Point0Manager::Record();
        ASSERT_TRUE(record.has_value());
        // Looks for the level and its count together: an entry for the level with another count
        // would not pass.
        const bool remembered = std::any_of(record->data.begin(), record->data.end(), [&](const auto& info) {
            return info.level == c.level && info.bullets == c.bullets;
        });
        // A coin level plays with the 25 bullets of its own data and must leave no entry in the
        // record.
        EXPECT_EQ(remembered, c.level < LevelResources::CoinLevelStart);
        // Removes this case's session so that the next StartLevel begins with a new one.
        engine::Object::DestroyImmediate(sessionObject);
    }
    // Waits for queued writes of the record, so that none is still pending when the test ends.
    EXPECT_TRUE(engine.MainQueue().DrainUntil([] { return DDA1Point0Manager::PendingSaves() == 0; }));
}

TEST_F(SessionTest, ALevelWithoutCellsStopsTheLoadBeforeAnyStateChange) {
    Catalogue({MakeLevel({})});
    StartLevel(0);
    // Gives a delayed start enough frames to show itself; the checks below must still find nothing
    // begun.
    engine.StepFrames(120);
    EXPECT_EQ(session->DataSet().Count(), 0);
    EXPECT_EQ(manager->State, GameState::IDLE);
    EXPECT_EQ(Data().BulletCount, 0); // the level was not copied
    // With no placed bubbles the score formula gives 0, so a value of 10 shows that the load
    // stopped before setting the scores.
    EXPECT_EQ(GameManager::BubbleScore, 10);
    EXPECT_TRUE(shooter->calls.end() ==
                std::find(shooter->calls.begin(), shooter->calls.end(), std::string("StartCreateBubble")));
}

TEST_F(SessionTest, ALevelMissingFromTheCatalogueLeavesThePlayIdle) {
    Catalogue({MakeLevel(Rows(2))});
    // The catalogue has index 0 alone, so level 3 lies past its end. The load must end quietly,
    // without an exception and without leaving IDLE.
    StartLevel(3);
    EXPECT_EQ(manager->State, GameState::IDLE);
    EXPECT_EQ(session->DataSet().Count(), 0);
}

// Refusal happens at two entry points, the start step and a direct LoadLevel, and each has its own
// message; the texts differ by one word and are compared exactly.
TEST_F(SessionTest, BossPlaysAreRefused) {
    Catalogue({MakeLevel(Rows(2))});
    MakeSession(true, LevelMode::BEAT_BOSS);
    try {
        // The exception passes out through the engine's step, so the caller of Step is the one to
        // catch it.
        engine.Step(); // the start step
        FAIL() << "the start step took a boss play";
    } catch (const runtime::NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Boss level is not supported now.");
    }
    try {
        session->LoadLevel(0, false);
        FAIL() << "LoadLevel took a boss play";
    } catch (const runtime::NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Boss level not supported now.");
    }
    EXPECT_EQ(session->DataSet().Count(), 0);
}

TEST_F(SessionTest, ANewPlayRecyclesTheFieldAndDetachesTheSingleDispatchers) {
    Catalogue({MakeLevel(Rows(2))});
    StartLevel(0);
    // Two rows give 11 + 10 = 21 bubbles, since the second row is one cell shorter.
    ASSERT_EQ(pool->made.size(), 21u);
    session->SetGuideStep(4);
    session->SetFirstRainbow(true);
    session->SetVictoryAddScore(true);
    // An object under the bubble parent that did not come from the pool. It cannot be recycled
    // like the 21 bubbles, so a new play has to release it separately.
    auto* stray = engine::SceneObject::Create("stray");
    stray->SetParent(bubbleParent);
    SwitchArrowDispatcher::Instance().Start();
    const int playId = Data().SessionId;
    // Emptied so that the first recorded calls after this point are those of the reload.
    shooter->calls.clear();

    session->LoadLevel(0, true);
    EXPECT_EQ(pool->recycled.size(), 21u);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].Id(), engine::Handle<engine::SceneObject>(stray).Id());
    EXPECT_FALSE(SwitchArrowDispatcher::Instance().IsRegistered());
    EXPECT_EQ(SwitchArrowDispatcher::Instance().UserCount(), 0);
    EXPECT_EQ(session->GuideStep(), 0);
    EXPECT_FALSE(session->FirstRainbow());
    EXPECT_FALSE(session->VictoryAddScore());
    EXPECT_NE(Data().SessionId, playId);
    // The total over both loads, 21 + 21: the second load asks the pool for a full set again.
    EXPECT_EQ(pool->made.size(), 42u);
    EXPECT_EQ(session->DataSet().Count(), 2);
    const std::vector<std::string> reset{"ClearBullet", "FreezingGunSwitch 0", "ResetBullet"};
    // Compares just the first three calls, so their order is fixed while anything the shooter is
    // told afterwards is left open.
    EXPECT_TRUE(std::equal(reset.begin(), reset.end(), shooter->calls.begin()));
}

// Follows the whole sequence: the load posts two events, the shooter then starts creating its
// bubble, and by the time the state is STARTED the remaining three events have been posted in this
// order.
TEST_F(SessionTest, TheEnterSequenceHandsThePlayToTheShooter) {
    StartAnimationSetting animation;
    animation.delay = 0.05f;
    animation.condition = {0.5f, 1.2f, 0.1f, {}, 1.0f, 0.1f, {}, 0.02f};
    animation.conditionSpecial = animation.condition;
    SetAnimation(animation);
    Catalogue({MakeLevel(Rows(3))});
    StartLevel(0);
    EXPECT_EQ(posted, (std::vector<int>{Events::ID_NEW_LEVEL, Events::ID_UI_SKIP_PANEL}));
    ASSERT_TRUE(StepUntil([&] { return !shooter->calls.empty() && shooter->calls.back() == "StartCreateBubble"; }));
    // The bottom rows shrank, then pop in from the centre column outward.
    const BubbleComponent* bottom = session->DataSet().GetBubble(2, 5);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
    EXPECT_EQ(posted, (std::vector<int>{Events::ID_NEW_LEVEL, Events::ID_UI_SKIP_PANEL, Events::ID_PLAYGROUND_TASK,
                                        Events::UI_ENTRY_ANIMATION, Events::ID_SESSION_READY}));
    EXPECT_EQ(camera->cullingMask, KeptMask);
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_TRUE(input->activeSelf());
    // Bullets are created before the pop-in ends, and the boost call is the last one the shooter
    // gets by the time the play has started.
    EXPECT_EQ(shooter->calls.back(), "BoostBubbleGun");
    // The bubble's scale is read after some extra frames, because STARTED is not taken as proof
    // that each scale animation has reached its end.
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(pool->BubbleObject(*bottom)->localScale.x, 1.0f);
}

// The start window and the victory name a gem level's goal; the banner between them does too.
TEST_F(SessionTest, TheGoalBannerOfAGemLevelAsksForTheGems) {
    std::vector<std::string> texts;
    auto listening = EventBus::Instance().Register<std::string>(
        Events::ID_PLAYGROUND_TASK,
        EventCallback<std::string>::From([&](const std::string& text) { texts.push_back(text); }));
    Level level = MakeLevel(Rows(3));
    level.levelMode = LevelMode::DIAMOND_COLLECT;
    Catalogue({level});
    StartLevel(0);
    ASSERT_TRUE(StepUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(texts.front(), Language::Playground_Prompt_Collect());
    // Guards the check above: were both prompts the same text, it would pass with the wrong
    // banner.
    EXPECT_NE(texts.front(), Language::Playground_Prompt_Pop());
}

// Runs the same load with nothing on top, then under each kind of cover. In all four cases the
// play must reach STARTED and the cover must be out of the way.
TEST_F(SessionTest, TheEnterAnimationWaitsForWhatCoversTheScreen) {
    Catalogue({MakeLevel(Rows(2))});
    enum class Cover { None, LoadingScreen, Launcher, CoverImage };
    for (Cover kind : {Cover::None, Cover::LoadingScreen, Cover::Launcher, Cover::CoverImage}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::function<void()> closeLoading;
        engine::Handle<engine::SceneObject> launcher;
        // Drops the hooks of the previous round. The CloseLoadUI hook captures that round's
        // closeLoading by reference, and that variable no longer exists.
        PlayServices::Get().Clear();
        if (kind == Cover::LoadingScreen) {
            PlayServices::Get().IsLoadUIShown = [] { return true; };
            PlayServices::Get().CloseLoadUI = [&](std::function<void()> action) { closeLoading = std::move(action); };
        } else if (kind == Cover::Launcher) {
            launcher = engine::SceneObject::Create("Launcher");
            Launcher::LauncherGO = launcher;
        }
        if (session == nullptr) {
            MakeSession();
        }
        cover->SetActive(kind == Cover::CoverImage);
        // Makes the cover opaque again for this round, whatever an earlier load did to it.
        cover->GetComponent<engine::CanvasGroup>()->alpha = 1;
        session->LoadLevel(0, false);
        engine.StepFrames(2); // past the physics step
        if (kind == Cover::LoadingScreen) {
            engine.StepFrames(120);
            // The session hands over a callback and then waits. However many frames pass, the play
            // goes on only after the loading screen runs that callback.
            EXPECT_EQ(manager->State, GameState::START) << "started under the loading screen";
            ASSERT_TRUE(closeLoading);
            closeLoading();
        }
        EXPECT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
        if (kind == Cover::Launcher) {
            EXPECT_FALSE(*Launcher::LauncherGO) << "the start-up screen is forgotten";
            // The local handle still finds the object, so the launcher was switched off and its
            // shared reference emptied, but it was not destroyed.
            ASSERT_TRUE(launcher);
            EXPECT_FALSE(launcher->activeSelf());
        }
        if (kind == Cover::CoverImage) {
            EXPECT_FALSE(cover->activeSelf());
        }
    }
}

TEST_F(SessionTest, APopInShorterThanTheBannerWaitEndsTheSecondWaitAtOnce) {
    StartAnimationSetting animation; // all zero: the pop-in takes no time
    SetAnimation(animation);
    Catalogue({MakeLevel(Rows(2))});
    StartLevel(0);
    ASSERT_TRUE(StepUntil([&] { return shooter->calls.back() == "StartCreateBubble"; }));
    const float began = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
    // The extra 0.05 s leaves room for the frames on which the wait and the state change land.
    EXPECT_LT(engine::Time::time() - began, 0.1f + 0.05f); // the 0.1 s wait, then no second wait
}

// The expected steps follow |column - 5| + row - lo - 1, less one for an odd row above row 5. Row
// 10, column 0, lo 5 gives 5 + 10 - 5 - 1 = 9; row 3, column 5, lo 2 gives 0 + 3 - 2 - 1 - 1 = -1,
// so a step can be negative.
TEST(SessionBoost, StepsSpreadFromTheCentreColumnAndTheUpperRows) {
    struct Case {
        int row;
        int column;
        int lo;
        int step;
    };
    const Case cases[] = {
        {10, 5, 5, 4}, {10, 0, 5, 9}, {6, 5, 5, 0},
        {6, 10, 5, 5}, {3, 5, 2, -1}, // an odd row above row 5 starts one step early
        {4, 5, 2, 1},  {0, 5, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(Session::BoostStep(c.row, c.column, c.lo), c.step);
    }
}

// The answer is the latest end over all bubbles plus the common delay, so it depends on both a
// bubble's step and which of the two animation settings it uses.
TEST_F(SessionTest, DoBoostAnimationAnswersTheLongestPopIn) {
    StartAnimationSetting animation;
    animation.delay = 0.2f;
    animation.condition = {0.5f, 1.2f, 0.1f, {}, 1.0f, 0.2f, {}, 0.05f};
    animation.conditionSpecial = {0.3f, 1.3f, 0.3f, {}, 1.0f, 0.3f, {}, 0.1f};
    SetAnimation(animation);
    std::vector<BubbleData> cells(22);
    cells[0] = Cell(RED_VALUE);
    cells[11] = Cell(STONE_VALUE); // row 1, column 0: special
    cells[16] = Cell(RED_VALUE);   // row 1, column 5
    Catalogue({MakeLevel(cells)});
    StartLevel(0);
    // Shrinks each bubble to the start scale of its own setting: 0.5 for the plain one, 0.3 for
    // the special one.
    session->StartHideBubble();
    EXPECT_FLOAT_EQ(pool->BubbleObject(*session->DataSet().GetBubble(0))->localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(pool->BubbleObject(*session->DataSet().GetBubble(11))->localScale.x, 0.3f);
    // lo = -1: row 1 column 0 of an odd row above 5: s = 1 + 5 - 1 = 5 → 0.1 × 5 + 0.6; row 0 column 0: s = 5.
    EXPECT_NEAR(session->DoBoostAnimation(), 0.1f * 5 + 0.6f + 0.2f, 1e-5f);
}

TEST_F(SessionTest, ScoresAddOnlyForTheCurrentPlayAndNotDuringTheVictoryBonus) {
    Catalogue({MakeLevel(Rows(2))});
    StartLevel(0);
    std::vector<int> states;
    PlayServices::Get().SetTopUIStarState = [&](int state) { states.push_back(state); };
    posted.clear();
    ILoopManager::Current()->LoopSessionId = Data().SessionId; // as the shot's cascade stamps it
    const int burst = GameManager::BubbleScore;
    const int fall = GameManager::FallingScore;
    // The two calls below must add one of each score. With equal values, adding the same score
    // twice would give the same sum and go unnoticed.
    ASSERT_NE(burst, fall);

    session->IncrementBubbleScore({}, -1, 0);
    session->IncrementBubbleScore({}, 0, 0);
    EXPECT_EQ(Data().Scores, burst + fall);
    session->SetVictoryAddScore(true);
    session->IncrementBubbleScore({}, -1, 0);
    EXPECT_EQ(Data().Scores, burst + fall);
    // Three calls, three notifications: during the victory bonus the points are withheld but the
    // score event and the star state are still sent.
    EXPECT_EQ(posted, std::vector<int>(3, Events::ID_SCORE_CHANGED));
    EXPECT_EQ(states, std::vector<int>(3, PlayServices::StarStateIntercept));

    session->SetVictoryAddScore(false);
    ++ILoopManager::Current()->LoopSessionId; // the loop belongs to another play
    session->IncrementBubbleScore({}, -1, 0);
    EXPECT_EQ(Data().Scores, burst + fall);
    // A loop from another play is ignored altogether, without points and without an event.
    EXPECT_EQ(posted.size(), 3u);
}

TEST_F(SessionTest, ClearBubbleLowersTheGoalItCountsFor) {
    std::vector<BubbleData> cells(3);
    cells[0] = Cell(RED_VALUE, 0, 0, Treasure);
    cells[1] = Cell(BLUE_VALUE);
    cells[2] = Cell(STONE_VALUE);
    Catalogue({MakeLevel(cells)});
    StartLevel(0);
    // Red and blue count as bubbles, the stone does not. The gem bubble is included here at load.
    ASSERT_EQ(Data().BubblesCount(), 2);
    for (int id : {0, 1, 2}) {
        session->ClearBubble(*session->DataSet().GetBubble(id));
        EXPECT_EQ(session->DataSet().GetBubble(id), nullptr);
    }
    EXPECT_EQ(Data().GemCount, 1);
    // Of the three clears just the blue one lowers this count, from 2 to 1.
    EXPECT_EQ(Data().BubblesCount(), 1); // the gem bubble counts a gem, not a bubble
}

// The bomb bit opens the boom lock, rocket the vertical laser, nectar the paint and laser the
// horizontal laser. A gift needs a lock that is still closed and a bit the previous level did not
// have; a bit that level already had opens the lock without one.
TEST_F(SessionTest, IsPropLockUnlocksTheBoostersALevelIntroduces) {
    constexpr int L = static_cast<int>(LevelProps::Laser);
    constexpr int R = static_cast<int>(LevelProps::Rocket);
    constexpr int B = static_cast<int>(LevelProps::Bomb);
    constexpr int N = static_cast<int>(LevelProps::Nectar);
    struct Locks {
        bool boom, vLaser, paint, hLaser;
        bool operator==(const Locks&) const = default;
    };
    struct Case {
        const char* name;
        int current;
        int topest;
        int previousMask;
        int currentMask;
        Locks before;
        Locks after;
        std::vector<int> granted; ///< LevelProps values given one each, in order
    };
    const Locks locked{true, true, true, true};
    const Case cases[] = {
        {"new bomb and rocket", 4, 4, 0, B | R, locked, {false, false, true, true}, {B, R}},
        {"grant order boom, rocket, rainbow, laser",
         4,
         4,
         0,
         L | R | B | N,
         locked,
         {false, false, false, false},
         {B, R, N, L}},
        {"offered before: unlocked without a gift", 4, 4, B, B | N, locked, {false, true, false, true}, {N}},
        {"level 0 compares with itself", 0, 0, B, B, locked, {false, true, true, true}, {}},
        {"already unlocked: no gift", 4, 4, 0, B, {false, true, true, true}, {false, true, true, true}, {}},
        {"below the topmost level", 3, 4, 0, B, locked, locked, {}},
        {"nothing locked", 4, 4, 0, B, {false, false, false, false}, {false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Level> levels(6, MakeLevel(Rows(1)));
        // Level 0 has no predecessor, so it is compared with itself. Its bits then count as
        // offered before, and the lock opens without a gift.
        const int previous = std::max(c.current - 1, 0);
        levels[static_cast<std::size_t>(previous)].propsMask = c.current == 0 ? c.currentMask : c.previousMask;
        levels[static_cast<std::size_t>(c.current)].propsMask = c.currentMask;
        Catalogue(levels);
        RoleComponent& role = *GameManager::Role();
        role.CurrentLevel = c.current;
        // Nothing is unlocked when the current level is below the topmost one, as the case with 3
        // and 4 shows.
        role.SetTopestLevel(c.topest);
        role.SetBoomLock(c.before.boom);
        role.SetVLaserLock(c.before.vLaser);
        role.SetPaintLock(c.before.paint);
        role.SetHLaserLock(c.before.hLaser);
        role.SetBoomCount(0);
        role.SetVLaserCount(0);
        role.SetPaintCount(0);
        role.SetHLaserCount(0);
        std::vector<int> granted;
        // Records gifts through the analytics call. Since every count was just set to 0, the total
        // reported after a gift of one has to be 1.
        struct Gifts final : IGameAnalytics {
            std::vector<int>* granted;
            explicit Gifts(std::vector<int>* g) : granted(g) {}
            void SendToolGet(std::string_view from, int type, int count, int allcount) override {
                EXPECT_EQ(from, "unlock");
                EXPECT_EQ(count, 1);
                EXPECT_EQ(allcount, 1);
                granted->push_back(type);
            }
        };
        Analytics::Install(std::make_unique<Gifts>(&granted));
        if (session == nullptr) {
            // An inactive session is enough here: the method works from the role and the
            // catalogue, with no level loaded.
            MakeSession(false);
        }
        session->IsPropLock();
        EXPECT_EQ((Locks{role.BoomLock(), role.VLaserLock(), role.PaintLock(), role.HLaserLock()}), c.after);
        EXPECT_EQ(granted, c.granted);
        const int counts = role.BoomCount() + role.VLaserCount() + role.PaintCount() + role.HLaserCount();
        // Ties the report to the effect: each recorded gift raised a count by one, and nothing was
        // added unreported.
        EXPECT_EQ(counts, static_cast<int>(c.granted.size()));
        // Removes the recorder before granted goes out of scope, because it holds a pointer to
        // that vector.
        Analytics::Install(nullptr);
    }
}

TEST_F(SessionTest, AppIsActiveWhenThePreviousPlayBeganWithinTwentyMinutes) {
    MakeSession(false);
    RoleComponent& role = *GameManager::Role();
    const std::int64_t now = Wall().UtcNowMs() / 1000;
    struct Case {
        std::int64_t stored;
        bool active;
    };
    // The limit is 1200 seconds and is itself outside: 1199 seconds ago is active, 1200 is not. A
    // stored 0 lies far beyond the limit and so reads as inactive.
    const Case cases[] = {{0, false}, {now - 1199, true}, {now - 1200, false}, {now, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        role.SetAppActiveTime(c.stored);
        session->judgeAppIsActive();
        EXPECT_EQ(role.IsActive, c.active);
        // Each call overwrites the stored time with the current one, active or not, which is why
        // the loop sets it again for every case.
        EXPECT_EQ(role.AppActiveTime(), now);
    }
}

TEST_F(SessionTest, APressMovedExactlyTheThresholdIsStillATap) {
    MakeSession();
    std::vector<std::vector<int>> commands;
    PlayServices::Get().ReplaySetCommand = [&](int type, int click, float, float) {
        commands.push_back({type, click});
    };
    const Vector3 start{0, -3.0f, 0};
    struct Case {
        const char* name;
        std::vector<Vector3> moves;
        bool aims;
    };
    // Movement is measured from the press point, not from the previous move: the two points of the
    // back-and-forth case are about 0.18 apart, yet each is within 0.15 of the start. As start.x
    // is 0, adding 0.15f gives exactly 0.15f, with no rounding to push it over the limit.
    const Case cases[] = {
        {"no move", {}, false},
        {"exactly 0.15", {start + Vector3{0.15f, 0, 0}}, false},
        {"within, back and forth", {start + Vector3{0, 0.1f, 0}, start + Vector3{-0.15f, 0, 0}}, false},
        {"beyond on x", {start + Vector3{0.16f, 0, 0}}, true},
        {"beyond in depth", {start + Vector3{0, 0, 0.16f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shooter and the recorders are reset for each case, since the release that ended the
        // previous one has already acted on them.
        shooter->State = BubbleShooter::ShooterState::PREPARED;
        shooter->calls.clear();
        shooter->touches.clear();
        shooter->roundsStarted = 0;
        commands.clear();
        session->InputswitchDown(start);
        for (const Vector3& move : c.moves) {
            session->InputswitchMove(move);
        }
        EXPECT_EQ(session->IsMove(), c.aims);
        session->InputswitchUp(start);
        if (c.aims) {
            EXPECT_EQ(shooter->roundsStarted, 1); // the press
            // One entry for the move that passed the threshold and one for the release, which is
            // marked true.
            EXPECT_EQ(shooter->touches, (std::vector<bool>{false, true}));
            EXPECT_TRUE(shooter->calls.empty());
            EXPECT_TRUE(commands.empty());
        } else {
            EXPECT_TRUE(shooter->touches.empty());
            EXPECT_EQ(shooter->calls, std::vector<std::string>{"ShootModeSwitch"});
            // A tap switches the bubble and is written to the replay; an aimed press does neither.
            EXPECT_EQ(commands, (std::vector<std::vector<int>>{{PlayServices::InputClick, PlayServices::ClickSwitch}}));
        }
    }
}

TEST_F(SessionTest, MovesAfterThePressAreDragsAtThePointer) {
    MakeSession();
    shooter->State = BubbleShooter::ShooterState::PREPARED;
    const Vector3 start{0, -3.0f, 0};
    session->InputswitchDown(start);
    session->InputswitchMove(start + Vector3{0, 0.2f, 0});
    session->InputswitchMove(start + Vector3{0, 0.21f, 0}); // small moves now drag
    session->InputswitchMove(start + Vector3{0.5f, 1.0f, 0});
    // The round starts once, at the first move beyond the threshold, while all three moves reach
    // the shooter as touches.
    EXPECT_EQ(shooter->roundsStarted, 1);
    EXPECT_EQ(shooter->touches.size(), 3u);
    // The shooter is given the pointer's own position, not its offset from the press point.
    EXPECT_EQ(shooter->position, (start + Vector3{0.5f, 1.0f, 0}));
}

TEST_F(SessionTest, CancelReturnsTheShooterToItsBubbleMode) {
    MakeSession();
    std::vector<int> clicks;
    PlayServices::Get().ReplaySetCommand = [&](int, int click, float, float) { clicks.push_back(click); };
    session->OnCancel();
    EXPECT_EQ(clicks, std::vector<int>{PlayServices::ClickCancel});
    EXPECT_EQ(shooter->calls, std::vector<std::string>{"InitializeShootMode"});
}

TEST_F(SessionTest, DisablingEndsThePlayAndReEnablingReloadsTheLevel) {
    Catalogue({MakeLevel(Rows(2))});
    StartLevel(0);
    const int playId = Data().SessionId;
    sessionObject->SetActive(false);
    EXPECT_EQ(manager->State, GameState::IDLE);
    sessionObject->SetActive(true);
    // The reload happens within SetActive itself: no frame is stepped between the two calls, and
    // the play already has a new id.
    EXPECT_NE(Data().SessionId, playId);
    EXPECT_EQ(manager->State, GameState::START);
}

TEST_F(SessionTest, DestroyingTheSessionDropsItsEventsAndTheCurrentPlay) {
    Catalogue({MakeLevel(Rows(2))});
    StartLevel(0);
    // Confirms the registration first, since finding the id absent after the destruction would
    // otherwise prove nothing.
    EXPECT_TRUE(EventBus::Instance().Contains(Events::ID_CHECK_GAME_STATE));
    engine::Object::DestroyImmediate(sessionObject);
    for (int id :
         {Events::ID_NEXT_LEVEL, Events::ID_ACTION_SKIP, Events::ID_CHECK_GAME_STATE, Events::ID_BUBBLE_DROP}) {
        EXPECT_FALSE(EventBus::Instance().Contains(id)) << id;
    }
    EXPECT_EQ(GameManager::Session(), nullptr);
    EXPECT_EQ(manager->State, GameState::IDLE);
}

} // namespace
} // namespace game::play::test
