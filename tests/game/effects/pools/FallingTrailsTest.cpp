#include "game/effects/PlaygroundFixture.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/FallingTrails.h"
#include "game/field/BubbleFallingAnimator.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct FallingTrailPoolsTest : testing::PlaygroundTest {};

TEST_F(FallingTrailPoolsTest, TrailsAndTheCollectedEffectComeFromThePlaysPools) {
    Pools();
    InstallFallingTrailPools();
    auto& hooks = BubbleFallingAnimator::Callbacks();
    engine::SceneObject* trail = hooks.RetrieveTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(Made("trail"), 1);
    hooks.RecycleTrail(trail);
    EXPECT_EQ(hooks.RetrieveTrail(), trail); // pooled, not remade
    hooks.PlayCollected({2, 3, 0});
    auto* effect = engine.FindObjectOfType<CollectComponent>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->gameObject()->position().x, 2);
    EndSession();
    EXPECT_EQ(hooks.RetrieveTrail(), nullptr);
    hooks = {};
}

} // namespace
} // namespace game
