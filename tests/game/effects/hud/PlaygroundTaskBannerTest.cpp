/*
 * Checks the play screen's task banner: which of three looks a level gets, where the message text
 * goes, and when the top wall appears. The fixture builds the banner and its children; tests set
 * the shared difficulty flags in GameManager, call OnNewLevel or SetMessage, and read the picture
 * state and texts back. The wall test also hands GameManager a session, and the last test drives a
 * star's particles with an engine of its own.
 */
#include "game/effects/hud/PlaygroundTaskBanner.h"

#include "HudFixture.h"
#include "engine/media/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/SwitchesImage.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/StarBarComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

/// A banner as the play screen's template has it: the picture, three texts, the bubble picture and
/// a first child with the "Default" clip.
struct PlaygroundTaskBannerTest : testing::HudTest {
    PlaygroundTaskBanner* banner = nullptr;
    engine::SceneObject* normal = nullptr;
    engine::SceneObject* hard = nullptr;
    engine::SceneObject* superHard = nullptr;
    engine::Animation* clips = nullptr;
    SwitchImage* bubble = nullptr;

    void SetUp() override {
        HudTest::SetUp();
        engine::SceneObject* object = engine::SceneObject::Create("PlaygroundTaskBanner");
        // Inactive until its parts are in place, so that activation, the last step of SetUp, finds
        // the banner's fields already filled.
        object->SetActive(false);
        // The banner is given no reference to the clips, so this child's place as the first one
        // counts; add new children after it.
        engine::SceneObject* first = Child(object, "Animation");
        clips = first->AddComponent<engine::Animation>();
        clips->AddClip(engine::AnimationClip{0.5f}, "Default");
        normal = Child(object, "textNormal");
        hard = Child(object, "textDifficulty");
        superHard = Child(object, "textSuperHard");
        banner = object->AddComponent<PlaygroundTaskBanner>();
        banner->bannerImage = Child(object, "banner")->AddComponent<SwitchesImage>();
        bubble = Child(object, "bubble")->AddComponent<SwitchImage>();
        banner->bubbleImage = bubble;
        banner->textNormal = normal;
        banner->textDifficulty = hard;
        banner->textSuperHard = superHard;
        object->SetActive(true);
    }

    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(parent);
        // rfind with position 0 matches only at the start, so textNormal gets a Text while banner,
        // bubble and Animation do not.
        if (std::string(name).rfind("text", 0) == 0) {
            child->AddComponent<engine::Text>();
        }
        return child;
    }
    // Sets both flags at once, so a case can't inherit one from the case before.
    static void Flags(bool difficult, bool exHard) {
        GameManager::GameData().Difficult = difficult;
        GameManager::GameData().ExHard = exHard;
    }
};

TEST_F(PlaygroundTaskBannerTest, WhenCreatedItChecksTheBubblePicture) { EXPECT_TRUE(bubble->isHard); }

TEST_F(PlaygroundTaskBannerTest, ANewLevelTakesTheLookOfItsDifficulty) {
    struct Case {
        bool difficult;
        bool exHard;
        SwitchesImage::State state;
        int shown; // 0 normal, 1 hard, 2 super-hard
    };
    // The four flag pairs: ExHard decides alone for super-hard, so {false, true} looks the same as
    // {true, true}, and Difficult counts only when ExHard is off.
    for (const Case c :
         {Case{false, false, SwitchesImage::State::DEFAULT, 0}, Case{true, false, SwitchesImage::State::SKIN, 1},
          Case{true, true, SwitchesImage::State::HIGHLIGHT, 2},
          Case{false, true, SwitchesImage::State::HIGHLIGHT, 2}}) {
        SCOPED_TRACE(c.shown);
        Flags(c.difficult, c.exHard);
        banner->OnNewLevel();
        EXPECT_EQ(banner->bannerImage->state(), c.state);
        engine::SceneObject* texts[] = {normal, hard, superHard};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(texts[i]->activeSelf(), i == c.shown) << i;
        }
        EXPECT_EQ(banner->CurrentText(), texts[c.shown]->GetComponent<engine::Text>());
    }
}

TEST_F(PlaygroundTaskBannerTest, AMessageBeforeTheNewLevelTakesTheCurrentLook) {
    Flags(true, false);
    // No OnNewLevel came first, so the banner has to pick its look from the flags here; Difficult
    // alone means the hard text, and the normal one stays untouched.
    banner->SetMessage("Clear 20 bubbles");
    EXPECT_EQ(hard->GetComponent<engine::Text>()->text, "Clear 20 bubbles");
    EXPECT_EQ(normal->GetComponent<engine::Text>()->text, "");
    EXPECT_TRUE(clips->IsPlaying("Default"));

    // Once taken, the text stays until the next level picks its look.
    Flags(false, false);
    banner->SetMessage("Clear 10 bubbles");
    EXPECT_EQ(hard->GetComponent<engine::Text>()->text, "Clear 10 bubbles");
    banner->OnNewLevel();
    banner->SetMessage("Free the owl");
    EXPECT_EQ(normal->GetComponent<engine::Text>()->text, "Free the owl");
}

TEST_F(PlaygroundTaskBannerTest, TheTopWallShowsANewLevelsBannerLaterInRealTime) {
    engine::SceneObject* wall = engine::SceneObject::Create("WallSprite");
    wall->SetActive(false);
    engine::SceneObject* sessionObject = engine::SceneObject::Create("Session");
    sessionObject->SetActive(false);
    auto* session = sessionObject->AddComponent<play::Session>();
    session->WallSprite = wall;
    GameManager::Instance()->SetSession(session);

    banner->OnNewLevel();
    engine::Time::SetTimeScale(0); // a paused game does not hold it
    // 10 frames of 0.1 s make 1.0 s, which is too soon; two more make 1.2 s, by when the wall must
    // be up. The delay has to fall between these.
    engine.StepFrames(10, 0.1);
    EXPECT_FALSE(wall->activeSelf());
    engine.StepFrames(2, 0.1);
    EXPECT_TRUE(wall->activeSelf());
    // The time scale is global, so it is put back before the second part.
    engine::Time::SetTimeScale(1);

    // Without a play there is no wall to show.
    wall->SetActive(false);
    GameManager::Instance()->SetSession(nullptr);
    banner->OnNewLevel();
    // 2.0 s is well beyond the delay measured above, so a wall still hidden is not just late.
    engine.StepFrames(20, 0.1);
    EXPECT_FALSE(wall->activeSelf());
}

TEST(TaskBannerStarComponent, PlaysAndHidesItsParticles) {
    engine::Engine engine;
    engine::SceneObject* object = engine::SceneObject::Create("Star");
    object->SetActive(false);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->duration = 0.5f;
    auto* star = object->AddComponent<TaskBannerStarComponent>();
    star->_particleSystem = particles;
    EXPECT_TRUE(star->End());

    star->Play();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(star->End());
    // 0.3 s of a 0.5 s duration; the next three frames bring it to 0.6 s, past the end.
    engine.StepFrames(3, 0.1);
    EXPECT_NEAR(star->Time(), 0.3f, 1e-4f);
    engine.StepFrames(3, 0.1);
    EXPECT_TRUE(star->End());

    star->Hide();
    EXPECT_FALSE(object->activeSelf());
}

} // namespace
} // namespace game
