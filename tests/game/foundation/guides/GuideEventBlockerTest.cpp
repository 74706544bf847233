/*
 * Checks that guides can switch the input off by name and that it returns when the last name is
 * gone. BlockEvent and UnBlockEvent are static and reach a GuideEventBlocker component in the
 * scene, which keeps the names and switches the EventSystem. Destroying that component has to give
 * the input back. A last test covers the GuideController, which shows its picture on awaking.
 */
#include "game/foundation/guides/GuideEventBlocker.h"

#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/guides/GuideController.h"

#include <gtest/gtest.h>

namespace {

using game::GuideEventBlocker;

// The blocker is made in the constructor body, when the engine member already exists. The
// destructor resets the static state while the engine is still there.
struct GuideEventBlockerTest : ::testing::Test {
    engine::Engine engine;
    GuideEventBlocker* blocker = nullptr;
    GuideEventBlockerTest() {
        blocker = engine::SceneObject::Create("GuideEventBlocker")->AddComponent<GuideEventBlocker>();
    }
    ~GuideEventBlockerTest() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(GuideEventBlockerTest, InputStaysOffUntilTheLastNamedBlockIsRemoved) {
    EXPECT_EQ(GuideEventBlocker::Instance->Get(), blocker);
    ASSERT_TRUE(engine::EventSystem::IsEnabled());
    GuideEventBlocker::BlockEvent("DragGuide");
    GuideEventBlocker::BlockEvent("BombGuide");
    // Blocks are kept by name and not counted, so the single UnBlockEvent("BombGuide") below is
    // enough to end this one.
    GuideEventBlocker::BlockEvent("BombGuide"); // twice is once
    EXPECT_FALSE(engine::EventSystem::IsEnabled());
    EXPECT_TRUE(game::HaveBlockEvent());

    GuideEventBlocker::UnBlockEvent("DragGuide");
    // Removing an unknown name must not disturb the names that still block.
    GuideEventBlocker::UnBlockEvent("NeverBlocked");
    EXPECT_FALSE(engine::EventSystem::IsEnabled()) << "one name is still blocking";
    EXPECT_TRUE(blocker->HaveBlockEvent());

    GuideEventBlocker::UnBlockEvent("BombGuide");
    EXPECT_TRUE(engine::EventSystem::IsEnabled());
    EXPECT_FALSE(game::HaveBlockEvent());
}

TEST_F(GuideEventBlockerTest, ABlockerThatGoesGivesTheInputBack) {
    GuideEventBlocker::BlockEvent("SkillGuide");
    ASSERT_FALSE(engine::EventSystem::IsEnabled());
    // Destroyed at once, so the effect can be checked without an engine step.
    engine::Object::DestroyImmediate(blocker->gameObject());
    EXPECT_TRUE(engine::EventSystem::IsEnabled());
    EXPECT_FALSE(game::HaveBlockEvent()) << "no blocker, no block";
    GuideEventBlocker::BlockEvent("SkillGuide"); // nobody listens any more
    EXPECT_TRUE(engine::EventSystem::IsEnabled());
}

TEST_F(GuideEventBlockerTest, TheNextScenesBlockerKeepsListeningWhenTheOldOneGoes) {
    // Both blockers exist for a moment, as when scenes overlap. The old one must take away only
    // its own listening when it goes, or the new one would miss the call below.
    auto* next = engine::SceneObject::Create("GuideEventBlocker")->AddComponent<GuideEventBlocker>();
    engine::Object::DestroyImmediate(blocker->gameObject());
    GuideEventBlocker::BlockEvent("DragGuide");
    EXPECT_TRUE(next->HaveBlockEvent());
    EXPECT_FALSE(engine::EventSystem::IsEnabled());
}

TEST(GuideController, ShowsItsPictureWhenMade) {
    engine::Engine engine;
    auto* picture = engine::SceneObject::Create("newima");
    picture->SetActive(false);
    auto* holder = engine::SceneObject::Create("GuideController");
    // An inactive holder delays the awakening, which leaves time to set newima before the
    // controller uses it.
    holder->SetActive(false);
    auto* controller = holder->AddComponent<game::GuideController>();
    controller->newima = picture;
    holder->SetActive(true); // awakes on its first activation
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(game::GuideController::Center, "_Center");
    EXPECT_EQ(game::GuideController::Radius, "_Radius");
}

} // namespace
