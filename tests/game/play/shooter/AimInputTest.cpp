/*
 * Drives the shooter's press, move and release handlers and checks its state, the traced path and
 * the calls it makes. A press or a move takes a ready shooter from PREPARED to TRACK; the release
 * then fires the path or cancels the round, depending on touch height, mode and tutorial flags. A
 * fake cancel line is added by the tests that need one and logs what it is told. The last test
 * uses a second shooter subclass that leaves the running check to the base class, which follows
 * the game manager.
 */
#include "AimFixture.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/GameState.h"
#include "game/play/shooter/ICancelLine.h"

namespace game::test {
namespace {

using State = BubbleShooter::ShooterState;

/// The cancel line as the aim sees it, with its calls logged.
class FakeCancelLine : public engine::Behaviour, public ICancelLine {
public:
    // The setters below change these flags and the getters report them, so the shooter sees the
    // effect of its own earlier calls, as it would with a real line.
    bool used = false;
    bool shown = false;
    bool lit = false;
    std::vector<std::string> calls;

    bool IsHavedCancel() const override { return used; }
    bool IsShow() const override { return shown; }
    bool IsHigth() const override { return lit; }
    void SetColor(bool isHigth) override {
        lit = isHigth;
        calls.push_back(isHigth ? "lit" : "unlit");
    }
    void Show() override {
        shown = true;
        calls.push_back("show");
    }
    void Hide() override {
        shown = false;
        calls.push_back("hide");
    }
    void SetHavedCancel() override {
        used = true;
        calls.push_back("used");
    }
};

struct AimInputTest : AimScene {
    // Stays null until AddCancelLine runs. Without a line the cancel height still works, because
    // the height of the touch alone decides.
    FakeCancelLine* line = nullptr;

    void SetUp() override {
        AimScene::SetUp();
        shooter->State = State::PREPARED;
        Put(0, 4); // the top holds a straight shot
    }
    void AddCancelLine() {
        auto* object = engine::SceneObject::Create("CancelLine");
        // The x and z values are unlike the shooter's, so a test can see that placing the line
        // changes its height and leaves x at 1.5.
        object->localPosition = {1.5f, 0, 2};
        line = object->AddComponent<FakeCancelLine>();
        shooter->cancelLine = line;
    }
    float CancelY() const { return shooter->FinalPosition.y + shooter->SwitchTargetPoints[1].y; }
    // 0.1 under the cancel height is enough to count as below it.
    Vector3 BelowCancel() const { return {0.5f, CancelY() - 0.1f, 0}; }
    void Press(Vector3 at) {
        // The handlers take no argument and read the touch from `position`, so it has to be set
        // before each call.
        shooter->position = at;
        shooter->InputDown();
    }
    void Move(Vector3 at) {
        shooter->position = at;
        shooter->InputMove();
    }
};

TEST_F(AimInputTest, APressWhenReadyStartsTheRoundAndAims) {
    Press(TouchAt(0));
    EXPECT_EQ(shooter->State, State::TRACK);
    EXPECT_EQ(shooter->roundsStarted, 1);
    // A list with one entry, false: one touch command was recorded and it was a press, not a
    // release.
    EXPECT_EQ(shooter->touches, std::vector<bool>{false});
    // The bullet and the contact with the top. With no bubble in (0, 4) the top would reflect,
    // giving a third point and no landing seat.
    EXPECT_EQ(shooter->Points().size(), 2u);
    EXPECT_EQ(shooter->Target().trackSeat, Id(0, 5));
    EXPECT_FALSE(shooter->isMiddle);
    EXPECT_EQ(shooter->drawLines, 1);
}

TEST_F(AimInputTest, APressIsIgnoredWhenTheShooterOrTheGameCannotAim) {
    struct Case {
        const char* name;
        State state;
        bool running;
        bool coinExploding;
        bool guiding;
    };
    const Case cases[] = {
        {"shooting", State::SHOOTING, true, false, false},
        {"swapping", State::SWITCH, true, false, false},
        {"already aiming", State::TRACK, true, false, false},
        {"game not running", State::PREPARED, false, false, false},
        {"big coin exploding", State::PREPARED, true, true, false},
        {"tutorial guiding", State::PREPARED, true, false, true},
    };
    // The cases share one shooter, so every condition is set anew each time. A refused press must
    // leave no trace at all: same state, no recorded touch, no path and no started round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shooter->State = c.state;
        shooter->running = c.running;
        shooter->coinExploding = c.coinExploding;
        shooter->guiding = c.guiding;
        shooter->touches.clear();
        Press(TouchAt(0));
        EXPECT_EQ(shooter->State, c.state);
        EXPECT_TRUE(shooter->touches.empty());
        EXPECT_TRUE(shooter->Points().empty());
        EXPECT_EQ(shooter->roundsStarted, 0);
    }
}

TEST_F(AimInputTest, WhileTheBulletLoadsThePathIsTracedButNotShown) {
    // If the aim were shown, this bubble would be told of it and write to aimLog, so an empty log
    // proves that the trace stayed silent.
    PutTarget(0, 6); // next to the landing seat (0, 5)
    for (State state : {State::IDLE, State::PRODUCT}) {
        SCOPED_TRACE(static_cast<int>(state));
        shooter->State = state;
        Press(TouchAt(0));
        EXPECT_EQ(shooter->State, state);
        EXPECT_EQ(shooter->Points().size(), 2u);
        EXPECT_TRUE(aimLog.empty());
        EXPECT_EQ(shooter->drawLines, 0);
        EXPECT_EQ(shooter->roundsStarted, 0);
    }
}

TEST_F(AimInputTest, MovesFollowTheStateAndResetTheTargetBeforeEachRedraw) {
    // No press came before this: a move on a ready shooter starts the round by itself.
    Move(TouchAt(0));
    EXPECT_EQ(shooter->State, State::TRACK);
    EXPECT_EQ(shooter->roundsStarted, 1);
    // A copy, since the next move resets and refills the shooter's target.
    const auto first = shooter->Target();
    Move(TouchAt(0));
    // Reset before the redraw: the "last" fields only compare hits within one trace.
    EXPECT_EQ(shooter->Target().lastSeat, -1);
    EXPECT_EQ(shooter->Target().trackSeat, first.trackSeat);
    EXPECT_EQ(shooter->roundsStarted, 1);

    shooter->State = State::SHOOTING;
    // Every aim that is drawn records an angle, so an unchanged count shows that the move was
    // dropped before any aiming.
    const auto drawnBefore = shooter->dragAngles.size();
    Move(TouchAt(10));
    EXPECT_EQ(shooter->dragAngles.size(), drawnBefore);

    shooter->running = false;
    shooter->State = State::TRACK;
    const int recoveries = shooter->recoveries;
    Move(TouchAt(10));
    EXPECT_EQ(shooter->recoveries, recoveries + 1); // the gesture ended
    EXPECT_TRUE(shooter->Points().empty());
}

TEST_F(AimInputTest, AReleaseFiresTheKeptPathOrCancelsTheRound) {
    struct Case {
        const char* name;
        Vector3 releaseAt;
        ShooterMode mode;
        bool levelGuiding;
        bool fires;
    };
    const Vector3 aim = TouchAt(0);
    const Case cases[] = {
        {"a path fires", aim, ShooterMode::Bubble, false, true},
        {"below the next-bullet slot cancels", BelowCancel(), ShooterMode::Bubble, false, false},
        {"the level tutorial cancels", aim, ShooterMode::Bubble, true, false},
        {"the final flurry fires without a path", aim, ShooterMode::Kill, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded shot or cancel does not bring the shooter back to ready, so each case has
        // to.
        shooter->State = State::PREPARED;
        shooter->mode = c.mode;
        shooter->levelGuiding = c.levelGuiding;
        shooter->shots.clear();
        shooter->cancels = 0;
        Press(aim);
        // The move decides the outcome: going below the cancel height drops the path that the
        // press had traced, and the release then finds nothing to fire.
        Move(c.releaseAt);
        shooter->InputUp();
        EXPECT_EQ(shooter->shots.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(shooter->cancels, c.fires ? 0 : 1);
        EXPECT_TRUE(shooter->Points().empty());
        // In Kill mode a shot is expected although no path was traced, so the path length is
        // checked for Bubble mode alone.
        if (c.fires && c.mode == ShooterMode::Bubble) {
            EXPECT_EQ(shooter->shots[0].size(), 2u);
        }
    }
}

TEST_F(AimInputTest, AReleaseWhileTheTutorialGuidesOnlyHandsBackTheShooter) {
    Press(TouchAt(0));
    // Set after the press, because a press made while `guiding` is on would be ignored.
    shooter->guiding = true;
    shooter->InputUp();
    EXPECT_FALSE(shooter->guiding);
    EXPECT_EQ(shooter->State, State::PREPARED);
    EXPECT_TRUE(shooter->shots.empty());
    EXPECT_EQ(shooter->cancels, 0);
}

TEST_F(AimInputTest, TheCancelLineShowsLightsBelowAndIsUsedUpByACancel) {
    AddCancelLine();
    // A first touch below the line while it is hidden aims nothing and shows nothing.
    Press(BelowCancel());
    EXPECT_TRUE(line->calls.empty());
    EXPECT_TRUE(shooter->Points().empty());
    // Above it: the line moves to the cancel height and shows unlit.
    Move(TouchAt(0));
    EXPECT_EQ(line->calls, (std::vector<std::string>{"show", "unlit"}));
    EXPECT_NEAR(line->gameObject()->position().y, CancelY(), 1e-5f);
    EXPECT_EQ(line->gameObject()->position().x, 1.5f);
    // Still above the line, so neither Show nor SetColor is called again; the shooter reacts to a
    // change of side, not to each move.
    Move(TouchAt(5));
    EXPECT_EQ(line->calls.size(), 2u); // no change while the finger stays above
    Move(BelowCancel());
    EXPECT_EQ(line->calls.back(), "lit");
    EXPECT_TRUE(shooter->Points().empty());
    shooter->InputUp();
    EXPECT_EQ(shooter->cancels, 1);
    EXPECT_EQ(line->calls, (std::vector<std::string>{"show", "unlit", "lit", "hide", "used"}));
    // Used for good: the next gesture leaves it alone.
    shooter->State = State::PREPARED;
    Press(TouchAt(0));
    Move(BelowCancel());
    shooter->InputUp();
    // Still the five calls of the first gesture, although this one also went above and below the
    // cancel height.
    EXPECT_EQ(line->calls.size(), 5u);
}

TEST_F(AimInputTest, AShotReleasedAboveTheCancelLineHidesItWithoutUsingIt) {
    AddCancelLine();
    Press(TouchAt(0));
    shooter->InputUp();
    EXPECT_EQ(shooter->shots.size(), 1u);
    EXPECT_EQ(line->calls, (std::vector<std::string>{"show", "unlit", "hide"}));
    EXPECT_FALSE(line->used);
}

TEST_F(AimInputTest, TheFinalFlurryTakesTheTouchInsteadOfAPath) {
    shooter->mode = ShooterMode::Kill;
    Press(TouchAt(10));
    ASSERT_EQ(shooter->killPoints.size(), 1u);
    // The raw touch point is passed on, with no clamping and no cast.
    EXPECT_EQ(shooter->killPoints[0], TouchAt(10));
    EXPECT_TRUE(shooter->Points().empty());
}

TEST_F(AimInputTest, TheTutorialDrivesTheTrackLikeADrag) {
    // Stands in for the press: it moves the shooter to TRACK, after which TrackFinger traces to a
    // given point without any input handler.
    shooter->BeginTrack();
    EXPECT_EQ(shooter->State, State::TRACK);
    shooter->TrackFinger(TouchAt(0));
    EXPECT_EQ(shooter->Target().trackSeat, Id(0, 5));
    EXPECT_EQ(shooter->Points().size(), 2u);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

/// The shooter's own answer to "is the game running", from the game manager.
class ManagedShooter : public BubbleShooter {
protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override {}
    void BoostGunAnimation(std::function<void()>) override {}
    void RecoveryGun() override {}
    void OnPlayerDragAngle(float) override {}
};

TEST_F(AimScene, PressesNeedTheGameManagerToBeRunning) {
    auto* object = engine::SceneObject::Create("ManagedShooter");
    object->localPosition = ShooterPosition();
    auto* managed = object->AddComponent<ManagedShooter>();
    managed->State = BubbleShooter::ShooterState::PREPARED;
    managed->position = TouchAt(0);
    managed->InputDown();
    EXPECT_EQ(managed->State, BubbleShooter::ShooterState::PREPARED); // no manager
    GameManager* manager = GameManager::CreateHub();
    manager->SetGameState(GameState::STARTED);
    managed->InputDown();
    EXPECT_EQ(managed->State, BubbleShooter::ShooterState::TRACK);
    manager->SetGameState(GameState::PAUSE);
    // The accepted press left the shooter in TRACK, which alone would block another one. Back in
    // PREPARED, the pause is the one thing that can refuse it.
    managed->State = BubbleShooter::ShooterState::PREPARED;
    managed->InputDown();
    EXPECT_EQ(managed->State, BubbleShooter::ShooterState::PREPARED);
}

} // namespace
} // namespace game::test
