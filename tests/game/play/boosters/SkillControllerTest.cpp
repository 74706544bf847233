/*
 * Follows the boosters through what they share as SkillController: objects created hidden, a timed
 * entry, the armed state and the reset. EnterSceneWithCallback takes the input lock, plays the
 * entry and, when its time is up, releases the lock, shows the loop and calls back.
 * ResetSkillState may come during the entry or after it, and has to hide the objects, silence the
 * loop and leave no lock behind. The tests read the lock from the fixture's call log and the
 * visible objects from Shown.
 */
#include "BoosterFixture.h"
#include "game/play/boosters/BombController.h"
#include "game/play/boosters/HLaserController.h"
#include "game/play/boosters/RocketController.h"

#include <string>
#include <vector>

namespace game::play::test {
namespace {

using Calls = std::vector<std::string>;

/// The objects of a controller that are shown.
std::vector<std::string> Shown(const SkillController& controller) {
    // Names are added in the fixed order of the calls below, so expected lists have to keep that
    // order. A handle without an object is skipped, and activeSelf reads the object's own flag,
    // whatever the state of its parent.
    std::vector<std::string> shown;
    const auto add = [&](const engine::Handle<engine::SceneObject>& object, const char* name) {
        if (object.Get() != nullptr && object->activeSelf()) {
            shown.emplace_back(name);
        }
    };
    add(controller._entryAnimation1, "entry1");
    add(controller._entryAnimation2, "entry2");
    add(controller._entryLoop, "loop");
    add(controller._entryReady, "ready");
    add(controller._trailObject1, "trail1");
    add(controller._trailObject2, "trail2");
    return shown;
}

TEST_F(BoosterTest, AControllerMakesItsObjectsInactiveUnderItself) {
    auto* rocket = Make<RocketController>();
    auto* laser = Make<HLaserController>();
    auto* bomb = Make<BombController>();
    for (SkillController* controller : std::vector<SkillController*>{rocket, laser, bomb}) {
        EXPECT_TRUE(Shown(*controller).empty());
        EXPECT_EQ(controller->_entryLoop->parent(), controller->gameObject());
        EXPECT_NE(controller->_audioSource.Get(), nullptr);
    }
    EXPECT_NE(rocket->_entryAnimation2.Get(), nullptr);
    EXPECT_EQ(rocket->_entryBoom.Get(), nullptr) << "the rocket's explosions are pooled";
    EXPECT_EQ(bomb->_entryAnimation2.Get(), nullptr) << "the bomb has one entry animation";
    EXPECT_NE(laser->_entryBoomCircle.Get(), nullptr);
}

TEST_F(BoosterTest, AControllerWithoutItsConfigurationRefusesToWake) {
    PropsManager::ResetForTests(); // the fixture's booster settings go
    engine::SceneObject* object = engine::SceneObject::Create("Controller");
    // The exception comes out of AddComponent itself, so a controller without settings fails while
    // it is being added and not at its first use.
    EXPECT_THROW(object->AddComponent<BombController>(), std::invalid_argument);
}

TEST_F(BoosterTest, TheBombEntryHoldsTheInputLockUntilItIsArmed) {
    Play({"R R R"});
    auto* bomb = Make<BombController>();
    int armed = 0;
    bomb->EnterSceneWithCallback([&] { ++armed; });
    EXPECT_EQ(calls, (Calls{"Lock"}));
    EXPECT_EQ(Shown(*bomb), (std::vector<std::string>{"entry1"}));
    EXPECT_TRUE(bomb->IsEntering());
    // The entry is still running at 0.55 s and is over by 0.65 s; the lock has to be released
    // within that same stretch.
    Run(0.55f);
    EXPECT_EQ(armed, 0);
    Run(0.1f);
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock"}));
    EXPECT_EQ(Shown(*bomb), (std::vector<std::string>{"loop", "ready"}));
    EXPECT_FALSE(bomb->IsEntering());
}

TEST_F(BoosterTest, TheRocketAndLaserEntriesTakeTheirOwnTimes) {
    Play({"R R R"});
    struct Case {
        const char* name;
        SkillController* controller;
        float before; ///< still entering after this long
        float after;  ///< armed after this long
        std::vector<std::string> shown;
    };
    // The rocket arms between 0.65 and 0.75 s, the laser between 0.1 and 0.2 s. Unlike the bomb,
    // both keep an entry animation object shown beside the loop once they are armed.
    const Case cases[] = {
        {"rocket", Make<RocketController>(), 0.65f, 0.75f, {"entry2", "loop", "ready"}},
        {"laser", Make<HLaserController>(), 0.1f, 0.2f, {"entry1", "entry2", "loop", "ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int armed = 0;
        c.controller->EnterSceneWithCallback([&] { ++armed; });
        Run(c.before);
        EXPECT_EQ(armed, 0);
        Run(c.after - c.before);
        EXPECT_EQ(armed, 1);
        EXPECT_EQ(Shown(*c.controller), c.shown);
        c.controller->ResetSkillState();
        EXPECT_TRUE(Shown(*c.controller).empty());
    }
}

TEST_F(BoosterTest, LeavingMidEntryReleasesTheLockAndNeverArms) {
    Play({"R R R"});
    auto* bomb = Make<BombController>();
    int armed = 0;
    bomb->EnterSceneWithCallback([&] { ++armed; });
    // 0.3 s falls inside the bomb's entry. The further second below would carry a surviving entry
    // past its end, where it would arm or unlock again.
    Run(0.3f);
    bomb->ResetSkillState();
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock"}));
    Run(1.0f);
    EXPECT_EQ(armed, 0);
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock"})) << "the stopped entry unlocks nothing more";
    EXPECT_TRUE(Shown(*bomb).empty());

    // A disabled controller (the scene going) gives its lock back too.
    calls.clear();
    bomb->EnterSceneWithCallback([&] { ++armed; });
    // No frame runs after this, so the deactivation itself has to release the lock. The log was
    // cleared, so the expected pair belongs to this second entry alone.
    bomb->gameObject()->SetActive(false);
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock"}));
}

TEST_F(BoosterTest, TheArmedBoostersSoundFollowsTheSwitchUntilTheModeIsLeft) {
    Play({"R R R"});
    auto* bomb = Make<BombController>();
    soundOn = true;
    bomb->EnterSceneWithCallback(nullptr);
    Run(0.7f);
    EXPECT_TRUE(bomb->_audioSource->isPlaying());
    // The flag is changed before the event is posted, because the event only announces a change
    // and carries no value; the controller's sound must follow the flag as it stands then.
    soundOn = false;
    EventBus::Instance().PostEvent(Events::ID_SOUND_CHANGED);
    EXPECT_FALSE(bomb->_audioSource->isPlaying());
    soundOn = true;
    EventBus::Instance().PostEvent(Events::ID_SOUND_CHANGED);
    EXPECT_TRUE(bomb->_audioSource->isPlaying());

    bomb->ResetSkillState();
    EXPECT_FALSE(bomb->ListensToSound());
    EXPECT_TRUE(Shown(*bomb).empty());
    EXPECT_FALSE(bomb->_audioSource->isPlaying()) << "a hidden loop plays nothing";
    // The switch is on and the event is posted, just as when the loop restarted above, but after a
    // reset the controller must stay silent.
    soundOn = true;
    EventBus::Instance().PostEvent(Events::ID_SOUND_CHANGED);
    EXPECT_FALSE(bomb->_audioSource->isPlaying());
}

TEST_F(BoosterTest, LeavingWithoutFiringHidesTheArmedBoosterAndItsTrails) {
    Play({"R R R"});
    auto* bomb = Make<BombController>();
    bomb->EnterSceneWithCallback(nullptr);
    Run(0.7f);
    bomb->_entryLoop->localRotationZ = 30;
    bomb->_trailObject1->SetActive(true);
    bomb->_trailObject2->SetActive(true);
    // Taken before the reset, because the loop has to keep this position while its rotation goes
    // back to zero and it sits under the controller again.
    const engine::Vector3 at = bomb->_entryLoop->position();
    bomb->ResetSkillState();
    EXPECT_TRUE(Shown(*bomb).empty());
    EXPECT_EQ(bomb->_entryLoop->parent(), bomb->gameObject());
    EXPECT_EQ(bomb->_entryLoop->position(), at) << "put back where it was";
    EXPECT_EQ(bomb->_entryLoop->rotationZ(), 0);
    EXPECT_FALSE(bomb->ListensToSound());
}

} // namespace
} // namespace game::play::test
