// The first three levels' shot tutorials in the play: the gesture overlay on level indices 0 and
// 1, the spotlight on the next bullet on index 2, driven by touches as a player gives them.
#include "GuidePlay.h"
#include "engine/core/Input.h"
#include "engine/media/Animation.h"
#include "engine/scene/Art.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/Locale.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "localisation/GlobalState.h"
#include "localisation/LocaleImage.h"
#include "tutorials/inlevel/DragGuide.h"
#include "tutorials/inlevel/DragReflectionGuide.h"
#include "tutorials/inlevel/GestureGuideComponent.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/SwitchBubbleGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

using tutorials::GestureGuideComponent;
using tutorials::SwitchBubbleGuide;
using State = BubbleShooter::ShooterState;

// The tests open a level by its index, step frames until the tutorial's overlay appears under the
// play's interface parent, then feed touches or clicks and look at the shooter's state, the window
// lock and the logged tutorial events. On the gesture levels the overlay first holds the lock,
// then the finger aims the shooter; a press ends the guide's timing and the release removes the
// overlay and fires. On the swap level a spotlight narrows under the lock, and afterwards a tap on
// the button exchanges the two bullets. The role's level index must be set before the play is
// opened or retried. Overlays are looked up anew by template name, as a replay brings its own.
struct FirstShotGuides : GuidePlayTest {
    FirstShotGuides() { keepFirstShotGuides = true; }

    void ThreeLevels() { Catalogue(StillLevels(3)); }
    // The index is zero-based and has to be in the role before the play opens, so 2 opens the
    // third level.
    play::Session& OpenLevel(int index) {
        GameManager::Role()->CurrentLevel = index;
        return OpenPlay();
    }
    // Gives null while there is no play, no interface parent or no such child. This lets the waits
    // below poll it from the first frame on.
    static engine::SceneObject* Overlay(const char* name) {
        play::Session* session = Current();
        return session != nullptr && session->UIParent() != nullptr ? session->UIParent()->FindChild(name) : nullptr;
    }
    // Null both when the overlay is absent and when it lacks the component, so callers that wait
    // test for null before anything else.
    static GestureGuideComponent* Gesture() {
        engine::SceneObject* overlay = Overlay(GestureGuideComponent::Template);
        return overlay != nullptr ? overlay->GetComponent<GestureGuideComponent>() : nullptr;
    }
    /// The finger demonstrates and the screen takes touches again.
    bool GestureReady() {
        // The overlay's own lock and the window manager's are both checked, since the manager can
        // still be locked after the overlay has let go. A touch fed before that would not reach
        // the guide.
        return StepUntil([] {
            GestureGuideComponent* g = Gesture();
            return g != nullptr && g->DragStart && !g->HoldsLock() && !ui::WindowUIManager::Instance().isLock;
        });
    }
    static bool PlayLevelGuiding() { return GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL); }
    /// The guide events of that name, as "which" and the duration.
    std::vector<std::pair<std::string, long>> Logged(const std::string& name) const {
        // Keeps the order in which the events were logged, so a test can compare the whole
        // sequence. Start events carry a duration of -1.
        std::vector<std::pair<std::string, long>> found;
        for (const GuideEvent& event : Named(name)) {
            found.emplace_back(event.which, event.duration);
        }
        return found;
    }
    // Steps until the shooter is ready for the next bullet, so a test does not end or read the
    // bullets in mid-shot. The result of the wait is dropped; tests that depend on the state check
    // it afterwards.
    void FinishShot(play::Session& session) {
        StepUntil([&session] { return session.Shooter()->State == State::PREPARED; });
    }
};

TEST_F(FirstShotGuides, EachOfTheFirstLevelsShowsItsGuideOnEveryPlay) {
    ThreeLevels();
    struct Case {
        int index;
        const char* clip;
        engine::Vector2 hand;
        std::string text;
        const char* which;
    };
    const Case cases[] = {
        {0, "FingerMoveAnimation", {-7, -250}, Locale::GetProperty("PlaygroundPromptDrag"), "core_shoot"},
        {1, "FingerMoveAnimation2", {-464, -81}, Locale::GetProperty("PlaygroundPromptBouncing"), "core_wall"},
    };
    OpenLevel(0);
    // True for the very first pass alone, which uses the play opened above. The exchange clears
    // it, so the remaining three of the four passes set the index and retry.
    bool first = true;
    for (const Case& c : cases) {
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(std::string(c.which) + " play " + std::to_string(play + 1));
            // Every later play is a replay, of the same level or with the next level's index.
            if (!std::exchange(first, false)) {
                GameManager::Role()->CurrentLevel = c.index;
                Current()->Retry();
            }
            ASSERT_TRUE(StepUntil([] { return Gesture() != nullptr && Gesture()->_Hand->activeSelf(); }));
            // Fetched again in each pass, because the pointer from the previous play is gone with
            // its overlay.
            GestureGuideComponent* gesture = Gesture();
            EXPECT_EQ(gesture->_Hand->GetComponent<engine::RectTransform>()->anchoredPosition, c.hand);
            EXPECT_EQ(gesture->_MessageText->text, c.text);
            // The swap overlay must not show up on the gesture levels.
            EXPECT_EQ(Overlay(SwitchBubbleGuide::Template), nullptr);
            ASSERT_TRUE(GestureReady());
            EXPECT_TRUE(gesture->_handAnimation->IsPlaying(c.clip));
            // Let go where the finger is: the guide completes and the shot goes.
            const engine::Vector2 at = ScreenOf(*tutorials::GuideScreen::WorldOf(*gesture->_Hand));
            // Press and release go into separate frames, so the guide handles the press before the
            // release arrives.
            engine::Input::FeedTouch({0, at, engine::TouchPhase::Began});
            Tick();
            engine::Input::FeedTouch({0, at, engine::TouchPhase::Ended});
            Tick();
            EXPECT_FALSE(PlayLevelGuiding());
            FinishShot(*Current());
        }
    }
    // Two levels with two plays each give four starts, in the order played.
    const auto starts = Logged("tutorial_start");
    const std::vector<std::pair<std::string, long>> expected = {
        {"core_shoot", -1}, {"core_shoot", -1}, {"core_wall", -1}, {"core_wall", -1}};
    EXPECT_EQ(starts, expected);

    // The third level spotlights the next bullet instead, on every play too.
    for (int play = 0; play < 2; ++play) {
        GameManager::Role()->CurrentLevel = 2;
        Current()->Retry();
        ASSERT_TRUE(StepUntil([] { return Overlay(SwitchBubbleGuide::Template) != nullptr; }));
        EXPECT_EQ(Gesture(), nullptr);
        // Removing the overlay ends this guide without a swap, so the wait in the next play can be
        // met only by a new overlay.
        ui::ResourceLoad::RemoveSceneObject(Overlay(SwitchBubbleGuide::Template));
        Tick();
    }
    // Four gesture starts and two swap starts.
    EXPECT_EQ(Logged("tutorial_start").size(), 6u);
    // This runs over the start and end events alike, so an end logged under another level's index
    // would fail too.
    for (const GuideEvent& event : events) {
        // The level block is of the level index itself.
        EXPECT_EQ(event.level, event.which == "core_shoot" ? 0 : event.which == "core_wall" ? 1 : 2) << event.which;
    }
}

TEST_F(FirstShotGuides, TheGuideShowsTheTipPictureOfTheDisplayLanguage) {
    using Languages::LocalLanguage;
    ThreeLevels();
    OpenLevel(1);
    // The message object comes on after the overlay itself, and the picture belongs to it, so the
    // wait is for the message to be active.
    ASSERT_TRUE(StepUntil([] { return Gesture() != nullptr && Gesture()->_MessageObject->activeSelf(); }));
    auto* tip = Gesture()->gameObject()->GetComponentInChildren<Languages::LocaleImage>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->gameObject()->activeInHierarchy()) << "the tip shows with the guide's message";
    EXPECT_FALSE(tip->raycastTarget) << "the picture must not take the touches meant for the guide";

    // The display language outlives the test: it goes back however the test ends.
    struct Restore {
        LocalLanguage language = Languages::GlobalState::Instance().LocaleLanguage();
        ~Restore() { Languages::GlobalState::Instance().SetLocaleLanguage(language); }
    } restore;
    // Italian has no picture of its own here and falls back to the English one. It follows
    // Indonesian, so the fallback has to change the picture and cannot pass by leaving it as it
    // was.
    const struct {
        LocalLanguage language;
        const char* picture;
    } cases[] = {
        {LocalLanguage::English, "Sprites/Playground/Tips5/Tip_English"},
        {LocalLanguage::Japanese, "Sprites/Playground/Tips5/Tip_Japanese"},
        {LocalLanguage::Indonesian, "Sprites/Playground/Tips5/Tip_Indonesia"},
        {LocalLanguage::Italian, "Sprites/Playground/Tips5/Tip_English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The overlay is already open, so the picture has to follow the change of language in
        // place, without being made again.
        Languages::GlobalState::Instance().SetLocaleLanguage(c.language);
        EXPECT_EQ(tip->activeSprite(), c.picture);
        EXPECT_TRUE(engine::Art::SizeOf(c.picture).has_value()) << "the picture is shipped";
    }
}

TEST_F(FirstShotGuides, APressAndReleaseWithoutADragFiresAlongTheFingersLastAim) {
    ThreeLevels();
    play::Session& session = OpenLevel(0);
    // Stops at the first moment the overlay holds the lock, which is the state the early touch has
    // to meet.
    ASSERT_TRUE(StepUntil([] { return Gesture() != nullptr && Gesture()->HoldsLock(); }));
    // A touch while the finger fades in meets the input lock, not the overlay.
    const engine::Vector3 gun = session.Shooter()->gameObject()->position();
    // A point straight above the gun, three units up. It is pressed twice in this test: under the
    // lock, and later as the real touch, where it would pull the aim upwards if a press alone
    // counted.
    const engine::Vector2 press = ScreenOf(gun + engine::Vector3{0, 3, 0});
    engine::Input::FeedTouch({0, press, engine::TouchPhase::Began});
    Tick();
    engine::Input::FeedTouch({0, press, engine::TouchPhase::Ended});
    Tick();
    EXPECT_TRUE(PlayLevelGuiding());
    EXPECT_TRUE(Logged("tutorial_end").empty());

    ASSERT_TRUE(GestureReady());
    EXPECT_EQ(session.Shooter()->State, State::TRACK) << "the finger aims";
    for (int i = 0; i < 20; ++i) {
        Tick(); // the finger moves on and the aim follows it
    }
    // The seat the aim leads to is noted before the touch, as the measure for whether the press
    // changes it. A negative value would mean that no seat is reached.
    const int aimedSeat = session.Shooter()->Target().trackSeat;
    ASSERT_GE(aimedSeat, 0) << "the finger's aim reaches the field";
    // A copy of the aim line taken before the press; its last point is where the bullet should
    // arrive, whatever the shooter does with its own points later.
    const std::vector<engine::Vector3> aim = session.Shooter()->Points();
    ASSERT_GE(aim.size(), 2u);

    engine::Input::FeedTouch({0, press, engine::TouchPhase::Began});
    Tick();
    // The guide ends at the touch, not at the shot.
    const auto ends = Logged("tutorial_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "core_shoot");
    // Durations are in milliseconds: 400 of fade and 150 of lock make 550.
    EXPECT_GE(ends[0].second, 550) << "0.4 s of fade and 0.15 s of lock at least";
    EXPECT_EQ(session.Shooter()->Target().trackSeat, aimedSeat) << "the press alone moves no aim";

    engine::Input::FeedTouch({0, press, engine::TouchPhase::Ended});
    Tick();
    EXPECT_FALSE(PlayLevelGuiding());
    EXPECT_EQ(Overlay(GestureGuideComponent::Template), nullptr) << "the overlay went with the release";
    EXPECT_EQ(session.Shooter()->State, State::SHOOTING) << "the release fired instead of cancelling";
    // The bullet flies to the end of the finger's aim (the press was straight above the gun).
    const engine::Handle<BulletComponent> bullet(session.Shooter()->TargetBullet());
    ASSERT_NE(bullet.Get(), nullptr);
    // Starts far above the limit, so the check fails if the bullet's distance is never measured.
    float nearest = 1e9f;
    // The bullet may be destroyed in flight, so the handle is asked again in each round. The loop
    // also ends when the shot does, or after 120 frames.
    for (int i = 0; i < 120 && bullet.Get() != nullptr && session.Shooter()->State == State::SHOOTING; ++i) {
        // The smallest distance over the flight is kept, because the bullet may move on after
        // reaching the end of the aim. The depth is left out of the distance.
        nearest = std::min(nearest, (bullet->gameObject()->position() - aim.back()).xy().magnitude());
        Tick();
    }
    EXPECT_LT(nearest, 0.66f) << "the shot did not follow the finger's aim (within a bubble of its end)";
    FinishShot(session);
}

TEST_F(FirstShotGuides, AnOverlayGoneBeforeTheReleaseHandsTheShooterBack) {
    ThreeLevels();
    play::Session& session = OpenLevel(0);
    ASSERT_TRUE(GestureReady());
    // Takes the overlay away without any touch, as when something else removes it. The guide then
    // has to finish by itself and give back both the shooter and the lock.
    ui::ResourceLoad::RemoveSceneObject(Overlay(GestureGuideComponent::Template));
    Tick();
    EXPECT_FALSE(PlayLevelGuiding()) << "the guide completed, so later shots are not cancelled";
    // Left set, this flag would keep the shooter in the guide's hands after the guide is gone.
    EXPECT_FALSE(session.Shooter()->guiding);
    EXPECT_EQ(session.Shooter()->State, State::PREPARED);
    EXPECT_FALSE(ui::WindowUIManager::Instance().isLock);
    // An ordinary shot fires again.
    const engine::Vector3 gun = session.Shooter()->gameObject()->position();
    // The drag begins close to the gun and moves on in three steps, with a frame for each so the
    // aim can follow. The last, for i = 3, is at (-0.2 * 3, 1.5 * 3) = (-0.6, 4.5), the very point
    // of the release.
    engine::Input::FeedTouch({0, ScreenOf(gun + engine::Vector3{0, 0.6f, 0}), engine::TouchPhase::Began});
    Tick();
    for (int i = 1; i <= 3; ++i) {
        engine::Input::FeedTouch(
            {0, ScreenOf(gun + engine::Vector3{-0.2f * i, 1.5f * i, 0}), engine::TouchPhase::Moved});
        Tick();
    }
    engine::Input::FeedTouch({0, ScreenOf(gun + engine::Vector3{-0.6f, 4.5f, 0}), engine::TouchPhase::Ended});
    Tick();
    EXPECT_EQ(session.Shooter()->State, State::SHOOTING);
    FinishShot(session);
}

TEST_F(FirstShotGuides, TheSpotlightNarrowsOnTheNextBulletAndOnlyATapWhenReadySwaps) {
    ThreeLevels();
    play::Session& session = OpenLevel(2);
    ASSERT_TRUE(StepUntil([] { return Overlay(SwitchBubbleGuide::Template) != nullptr; }));
    engine::SceneObject* overlay = Overlay(SwitchBubbleGuide::Template);
    // The shared pointer keeps the material readable for the whole test, even once the overlay is
    // gone.
    const std::shared_ptr<engine::Material> spot = overlay->GetComponent<engine::RawImage>()->material;
    ASSERT_NE(spot, nullptr);
    // The circle starts at 3000 and narrows to 279; the lock is held in between.
    EXPECT_EQ(spot->GetInt(tutorials::LevelGuideData::Radius), 3000);
    EXPECT_TRUE(ui::WindowUIManager::Instance().isLock);
    EXPECT_EQ(Logged("tutorial_start"), (std::vector<std::pair<std::string, long>>{{"core_switch", -1}}));
    EXPECT_TRUE(GuideComponent::SwitchBulletGuide());
    for (int i = 0; i < 15; ++i) {
        Tick();
    }
    // A missing value becomes 0, which fails the lower bound below, so it cannot pass as a circle
    // that is halfway.
    const int midway = spot->GetInt(tutorials::LevelGuideData::Radius).value_or(0);
    EXPECT_LT(midway, 3000);
    EXPECT_GT(midway, 279);
    // The narrowing has to finish within 40 more steps. The hand and the unlock are checked right
    // after, since they belong to its end.
    ASSERT_TRUE(StepUntil([&spot] { return spot->GetInt(tutorials::LevelGuideData::Radius) == 279; }, 40));
    EXPECT_FALSE(ui::WindowUIManager::Instance().isLock) << "the lock goes with the narrowing";
    engine::SceneObject* hand = tutorials::GuideScreen::Find(*overlay, SwitchBubbleGuide::HandPath);
    EXPECT_TRUE(hand->activeSelf());
    // The spotlight, the hand and the button are on the next bullet.
    const engine::Vector3 next = session.Shooter()->NextBullet()->gameObject()->position();
    const engine::Vector4 centre = *spot->GetVector(tutorials::LevelGuideData::Center);
    // The material's centre is in interface units, so the bullet's world position is converted
    // before the two are compared.
    EXPECT_NEAR(centre.x, BubbleScreen::PhysicSize2Dimension(next.x), 0.01f);
    EXPECT_NEAR(centre.y, BubbleScreen::PhysicSize2Dimension(next.y), 0.01f);
    auto* button =
        tutorials::GuideScreen::Find(*overlay, SwitchBubbleGuide::ButtonPath)->GetComponent<engine::Button>();
    const engine::Vector3 onButton = *tutorials::GuideScreen::WorldOf(*button->gameObject());
    EXPECT_NEAR(onButton.x, next.x, 0.01f);
    EXPECT_NEAR(onButton.y, next.y, 0.01f);

    // Both colours are read before the swap, so the end of the test can check that they changed
    // places.
    const int current = session.Shooter()->GetCurrentBulletColor();
    const int nextColour = session.Shooter()->GetNextBulletColor();
    ASSERT_EQ(session.Shooter()->State, State::PREPARED);
    // The state is forced by hand to stand for a bullet in the making. The swap must be refused
    // here, with the overlay and the guide left as they are.
    session.Shooter()->State = State::PRODUCT; // the bullet is still being made
    button->Click();
    Tick();
    EXPECT_NE(Overlay(SwitchBubbleGuide::Template), nullptr) << "a tap outside PREPARED is ignored";
    EXPECT_TRUE(PlayLevelGuiding());
    EXPECT_TRUE(Logged("tutorial_end").empty());

    // The forced state has to be put back first: the same click now succeeds, which shows that the
    // state alone made the difference.
    session.Shooter()->State = State::PREPARED;
    button->Click();
    Tick();
    EXPECT_EQ(Overlay(SwitchBubbleGuide::Template), nullptr);
    EXPECT_FALSE(PlayLevelGuiding());
    const auto ends = Logged("tutorial_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "core_switch");
    // The swap takes some frames, so the colours are read only after this wait.
    FinishShot(session);
    EXPECT_EQ(session.Shooter()->GetCurrentBulletColor(), nextColour);
    EXPECT_EQ(session.Shooter()->GetNextBulletColor(), current);
}

struct SwapSpotlightOnScreens : FirstShotGuides, ::testing::WithParamInterface<ScreenShape> {};

TEST_P(SwapSpotlightOnScreens, TheClearCircleTheHandAndTheTapAreaStandOnTheNextBulletAndTheTextOnScreen) {
    UseScreen(GetParam());
    ThreeLevels();
    play::Session& session = OpenLevel(2);
    ASSERT_TRUE(StepUntil([] { return Overlay(SwitchBubbleGuide::Template) != nullptr; }));
    engine::SceneObject* overlay = Overlay(SwitchBubbleGuide::Template);
    const std::shared_ptr<engine::Material> spot = overlay->GetComponent<engine::RawImage>()->material;
    // The place of the circle is judged after the narrowing is complete, when the radius no longer
    // changes.
    ASSERT_TRUE(StepUntil([&spot] { return spot->GetInt(tutorials::LevelGuideData::Radius) == 279; }, 40));
    // From here on the comparison is in screen pixels, which covers the conversion to each screen
    // shape as well as the guide's own numbers.
    const engine::Vector2 next = ScreenOf(session.Shooter()->NextBullet()->gameObject()->position());
    // Taken from what is drawn and not from the material, so an error on the way from the material
    // to the screen would show.
    const std::optional<engine::Spotlight> circle = DrawnSpotlight();
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->centerX, next.x, 2);
    EXPECT_NEAR(circle->centerY, next.y, 2);
    engine::SceneObject* button = tutorials::GuideScreen::Find(*overlay, SwitchBubbleGuide::ButtonPath);
    // Asks where a tap would really hit the button. If it is covered or off the screen, the result
    // says why, and that text goes into the failure.
    const engine::TapVisibility seen = engine::Visibility::OfControl(*button);
    ASSERT_TRUE(seen.Visible()) << seen.Why();
    // The straight distance from the tap point to the bullet must be below the radius: an offset
    // of 3 and 4 pixels makes 5.
    EXPECT_LT(std::hypot(seen.point.x - next.x, seen.point.y - next.y), circle->radius) << "a tap in the circle";
    for (const char* path : {"Image/MessageBox", "Image/Hand_2/Finger"}) {
        const std::optional<engine::Rect> drawn = DrawnRect(*tutorials::GuideScreen::Find(*overlay, path));
        ASSERT_TRUE(drawn.has_value()) << path;
        EXPECT_TRUE(OnScreen(*drawn)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SwapSpotlightOnScreens, ::testing::ValuesIn(ScreenShapes), ShapeName);

TEST_F(FirstShotGuides, ASwapOverlayGoneAfterTheNarrowingLeavesAnotherHoldersLock) {
    ThreeLevels();
    OpenLevel(2);
    ASSERT_TRUE(StepUntil([] { return Overlay(SwitchBubbleGuide::Template) != nullptr; }));
    // By this point the overlay has given up its own lock, which is what makes the lock taken next
    // somebody else's.
    ASSERT_TRUE(StepUntil([] { return !ui::WindowUIManager::Instance().isLock; }, 60));
    ui::WindowUIManager::Instance().Lock(); // a window or guide that came since
    ui::ResourceLoad::RemoveSceneObject(Overlay(SwitchBubbleGuide::Template));
    Tick();
    EXPECT_EQ(Overlay(SwitchBubbleGuide::Template), nullptr);
    EXPECT_FALSE(PlayLevelGuiding());
    // Removing the overlay must not unlock a second time, or it would release a lock that it does
    // not hold.
    EXPECT_TRUE(ui::WindowUIManager::Instance().isLock);
    // The window manager is shared, so the test gives back the lock it took.
    ui::WindowUIManager::Instance().UnLock();
}

TEST_F(FirstShotGuides, WithoutAPlayOrArgumentsTheGuidesCompleteFalseAtOnce) {
    ThreeLevels();
    std::vector<std::shared_ptr<IGuideAction>> guides = {std::make_shared<tutorials::DragGuide>(),
                                                         std::make_shared<tutorials::DragReflectionGuide>(),
                                                         std::make_shared<SwitchBubbleGuide>()};
    // Collects the answers in a list instead of a single flag. Comparing it with exactly one false
    // shows that the callback came once, and before StartGuide returned, since no frame is
    // stepped.
    auto run = [](IGuideAction& guide, const GuideArgs& args) {
        std::vector<bool> results;
        guide.StartGuide([&results](bool ok) { results.push_back(ok); }, args);
        return results;
    };
    for (const auto& guide : guides) {
        // This part has to run before a level is opened, as it needs the play to be absent. The
        // argument is present but its handle is empty.
        EXPECT_EQ(run(*guide, {engine::Handle<engine::SceneObject>()}), std::vector<bool>{false}) << "no play";
    }
    // Index 2 is the third level. Its own guide is awaited first, so a play and an interface
    // parent exist and the missing argument is the one reason left to refuse.
    play::Session& session = OpenLevel(3 - 1);
    ASSERT_TRUE(StepUntil([] { return Overlay(SwitchBubbleGuide::Template) != nullptr; }));
    for (const auto& guide : guides) {
        EXPECT_EQ(run(*guide, {}), std::vector<bool>{false}) << "no interface parent";
    }
    // The overlay itself refuses a missing shooter.
    GestureGuideComponent* overlay = GestureGuideComponent::FromUIParent(session.UIParent());
    // The overlay is made straight from the interface parent, without a guide, so its own check of
    // the shooter is reached.
    ASSERT_NE(overlay, nullptr);
    // The exception is caught by hand because its message is checked as well as its type; the
    // added failure is reached only if nothing is thrown.
    try {
        overlay->StartGuide(nullptr, "core_shoot", [] {});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Shooter is Null");
    }
    overlay->SetText("Aim at the <color=yellow>wall</color>, then <color=yellow>shoot</color>");
    // Both yellow tags are replaced by the interface's green, so the replacement does not stop at
    // the first one, and the closing tags and the text between stay as they were.
    EXPECT_EQ(overlay->_MessageText->text, "Aim at the <color=#00b304>wall</color>, then <color=#00b304>shoot</color>");
}

} // namespace
} // namespace game::app::test
