// The floating score label and the timeline shake of effect templates.
#include "../PlaygroundFixture.h"
#include "engine/media/Animator.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/ScoreUI.h"
#include "game/effects/hud/ShakeScreenScript.h"

#include <string>

namespace game::testing {
namespace {

struct FloatingWidgetsTest : PlaygroundTest {
    /// A label whose clip lasts `seconds`, as the template gives it.
    ScoreUI* Label(float seconds) {
        engine::SceneObject* object = engine::SceneObject::Create("score");
        engine::SceneObject* text = engine::SceneObject::Create("text");
        text->SetParent(object);
        text->AddComponent<engine::Text>();
        // The second clip is far longer, so a label that took its time from the last or the
        // longest clip would fail the duration check.
        text->AddComponent<engine::Animator>()->clipLengths = {seconds, 9.0f};
        return object->AddComponent<ScoreUI>();
    }
    // Shakes are counted by the line they write to the console. The dash after the level ends the
    // number, so level 1 does not match a longer number that starts with 1. The count covers the
    // whole test so far, which is why later checks expect running totals.
    int Shakes(int level) const {
        const std::string line = "尝试启动震屏" + std::to_string(level) + "-";
        int count = 0;
        for (const auto& entry : console.Lines()) {
            count += entry.text.find(line) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FloatingWidgetsTest, ALabelShowsItsScoreForItsClipThenGoesBackToThePool) {
    Pools();
    ScoreUI* label = Label(0.5f);
    EXPECT_FLOAT_EQ(label->TextAnimatorDuration(), 0.5f);
    label->gameObject()->SetActive(false);
    label->ShowScore(1250);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->textMesh->text, "1250");
    // The clip lasts 0.5 s: 24 frames make 0.48 s and two more make 0.52 s.
    engine.StepFrames(24, 0.02); // 0.48 s
    EXPECT_TRUE(label->gameObject()->activeSelf());
    engine.StepFrames(2, 0.02);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "kept by the pool, inactive";
    EXPECT_EQ(Pools().RetrieveScores(), label) << "the pool hands the same label out again";
    EXPECT_EQ(Made("score"), 0);

    label->ShowText("Great!");
    EXPECT_EQ(label->textMesh->text, "Great!");
}

TEST_F(FloatingWidgetsTest, ALabelThatOutlivesItsPlayIsDestroyed) {
    Pools();
    // A handle is used because the label is destroyed during the test, when a plain pointer could
    // no longer be asked anything.
    engine::Handle<ScoreUI> label(Label(0.2f));
    label->ShowText("+3");
    EndSession();
    engine.StepFrames(15, 0.02);
    EXPECT_FALSE(label.IsAlive());
    EXPECT_TRUE(released.empty()) << "destroyed, not handed to the pool or the loader";
}

TEST_F(FloatingWidgetsTest, EnablingRunsTheTimelineOnThePlayAndRestartsIt) {
    engine::SceneObject* effect = engine::SceneObject::Create("effect");
    effect->SetActive(false);
    auto* shake = effect->AddComponent<ShakeScreenScript>();
    // Each entry is a delay, counted from the entry before it, and a shake level. Levels 1 and 3
    // come at once, and level 0 half a second later.
    shake->shakeScreenTimeLine = {{0, 1}, {0, 3}, {0.5f, 0}};

    effect->SetActive(true);
    EXPECT_EQ(Shakes(1), 1) << "no delay: at once";
    EXPECT_EQ(Shakes(3), 1) << "a zero delay shakes in the same frame as the entry before";
    EXPECT_EQ(Shakes(0), 0);
    effect->SetActive(false); // pooled: the timeline runs on
    engine.StepFrames(26, 0.02);
    EXPECT_EQ(Shakes(0), 1);
    EXPECT_FALSE(shake->Shaking());

    // Enabled again mid-timeline: the earlier run stops and a new one starts.
    effect->SetActive(true);
    engine.StepFrames(10, 0.02);
    effect->SetActive(false);
    effect->SetActive(true);
    EXPECT_EQ(Shakes(1), 3);
    // This is 0.6 s after the first restart but only 0.4 s after the second. An unchanged count
    // for level 0 shows that the earlier run was stopped, and six more frames take the second to
    // 0.52 s.
    engine.StepFrames(20, 0.02); // the first restart would have shaken by now
    EXPECT_EQ(Shakes(0), 1);
    engine.StepFrames(6, 0.02);
    EXPECT_EQ(Shakes(0), 2);
}

TEST_F(FloatingWidgetsTest, NoTimelineOrNoPlayShakesNothing) {
    engine::SceneObject* empty = engine::SceneObject::Create("empty");
    empty->SetActive(false);
    empty->AddComponent<ShakeScreenScript>();
    empty->SetActive(true);

    engine::SceneObject* effect = engine::SceneObject::Create("effect");
    effect->SetActive(false);
    effect->AddComponent<ShakeScreenScript>()->shakeScreenTimeLine = {{0, 2}};
    // The play ends before the effect is enabled, so even an entry without delay must not shake.
    EndSession();
    effect->SetActive(true);
    engine.StepFrames(5);
    EXPECT_EQ(Shakes(2), 0);
    EXPECT_EQ(Shakes(0), 0);
}

} // namespace
} // namespace game::testing
