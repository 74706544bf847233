/*
 * Checks that the hooks which effects::Install puts into the shared FieldServices take trails and
 * the collected effect from the session's pools, and that the trail hook gives null once the
 * session has ended.
 */
#include "game/effects/Install.h"
#include "game/effects/PlaygroundFixture.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/field/FieldServices.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct FallingTrailPoolsTest : testing::PlaygroundTest {};

TEST_F(FallingTrailPoolsTest, TrailsAndTheCollectedEffectComeFromThePlaysPools) {
    Pools();
    effects::Install();
    FieldServices& services = FieldServices::Get();
    engine::SceneObject* trail = hooks::Call(services.RetrieveTrail);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(Made("trail"), 1);
    hooks::Call(services.RecycleTrail, trail);
    EXPECT_EQ(hooks::Call(services.RetrieveTrail), trail); // pooled, not remade
    hooks::Call(services.PlayCollected, engine::Vector3{2, 3, 0});
    auto* effect = engine.FindObjectOfType<CollectComponent>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->gameObject()->position().x, 2);
    EndSession();
    EXPECT_EQ(hooks::Call(services.RetrieveTrail), nullptr);
    // The services are shared, so the hooks installed above must not outlive this test.
    services.Clear();
}

} // namespace
} // namespace game
