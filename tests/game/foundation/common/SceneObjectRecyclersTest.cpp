/*
 * Runs the scene object pools against a live engine. Retrieve hands out an active object, new or
 * reused, and Recycle parks it inactive under the holding parent or, when it does not fit, has it
 * removed. Removal first offers the object to the ReleaseSceneObject service hook, and an object
 * the hook does not claim is destroyed. Destruction is checked after engine.Step(), so tests that
 * expect a dead handle step the engine first.
 */
#include "game/foundation/common/SceneObjectRecyclers.h"

#include "engine/core/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/Recycles.h"
#include "game/foundation/hub/SceneObjectRelease.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

struct Effect : engine::Behaviour {
    int value = 0;
};

// The engine is declared first, so it exists before the two scene objects are created and is
// destroyed last. made counts runs of the template, which is how a test tells a reused object from
// a new one.
struct SceneObjectRecyclerTest : ::testing::Test {
    engine::Engine engine;
    engine::SceneObject* holding = engine::SceneObject::Create("holding");
    engine::SceneObject* board = engine::SceneObject::Create("board");
    int made = 0;

    // The returned template captures the fixture to count its runs, so it must not be called after
    // the fixture is gone.
    SceneObjectTemplate EffectTemplate() {
        return [this] {
            ++made;
            auto* object = engine::SceneObject::Create("effect");
            object->localPosition = {1, 2, 0};
            object->AddComponent<Effect>();
            return object;
        };
    }
    // The hook lives in a global service and some tests give it a lambda that refers to their
    // locals, so it has to be emptied before another test can call it.
    void TearDown() override { FoundationServices::Get().ReleaseSceneObject = nullptr; }
};

TEST_F(SceneObjectRecyclerTest, ComponentPoolParksAndReusesObjects) {
    board->localPosition = {10, 0, 0};
    // The 1 limits how many idle objects are kept. The last two arguments are the parent for
    // parked objects and the parent for retrieved ones.
    auto pool = Recycles::NewComponentRecycler<Effect>(EffectTemplate(), 1, nullptr, nullptr, holding, board);

    engine::Handle<Effect> first = pool->Retrieve();
    ASSERT_TRUE(first.IsAlive());
    engine::SceneObject* object = first->gameObject();
    EXPECT_EQ(object->parent(), board);
    // If attaching kept the world position instead, the board at x 10 would turn the local x into
    // 1 - 10 = -9.
    EXPECT_FLOAT_EQ(object->localPosition.x, 1); // a new object keeps its own local placement

    object->SetPosition({3, 4, 0});
    EXPECT_TRUE(pool->Recycle(first));
    EXPECT_EQ(object->parent(), holding);
    EXPECT_FALSE(object->activeSelf());
    // The object was at local x -7 under the board. Keeping that local value under holding, which
    // sits at the origin, would have moved it to world x -7.
    EXPECT_FLOAT_EQ(object->position().x, 3); // parking keeps the world position

    engine::Handle<Effect> again = pool->Retrieve();
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(object->parent(), board);
    EXPECT_EQ(made, 1);
}

TEST_F(SceneObjectRecyclerTest, ObjectsThatDoNotFitAreRemoved) {
    std::vector<engine::SceneObject*> released;
    FoundationServices::Get().ReleaseSceneObject = [&](engine::SceneObject* o) {
        released.push_back(o);
        return false; // not made by the loader: destroyed
    };
    auto pool = Recycles::NewComponentRecycler<Effect>(EffectTemplate(), 1, nullptr, nullptr, holding, nullptr);
    // Both objects are handed out although the pool keeps only one: the limit counts idle objects,
    // not those in use.
    engine::Handle<Effect> a = pool->Retrieve(), b = pool->Retrieve();
    EXPECT_TRUE(pool->Recycle(a));
    EXPECT_FALSE(pool->Recycle(b));
    // Only b went through the hook; a took the single idle place.
    ASSERT_EQ(released.size(), 1u);
    engine.Step();
    EXPECT_FALSE(b.IsAlive());
    EXPECT_TRUE(a.IsAlive());
}

TEST_F(SceneObjectRecyclerTest, IdleObjectsDestroyedMeanwhileAreSkipped) {
    auto pool = Recycles::NewComponentRecycler<Effect>(EffectTemplate(), 3, nullptr, nullptr, holding, nullptr);
    engine::Handle<Effect> a = pool->Retrieve();
    pool->Recycle(a);
    engine::Object::Destroy(holding); // takes the parked object with it
    engine.Step();
    engine::Handle<Effect> fresh = pool->Retrieve();
    ASSERT_TRUE(fresh.IsAlive());
    // The ids are compared because a's object is gone by now, while its handle can still tell
    // which id it had.
    EXPECT_NE(fresh.Id(), a.Id());
    EXPECT_EQ(fresh->gameObject()->parent(), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(SceneObjectRecyclerTest, BubblePoolKeepsABubbleGivenBackTwicePooled) {
    auto pool = Recycles::NewBubbleRecycler<Effect>(
        [this]() -> engine::Handle<Effect> { return EffectTemplate()()->GetComponent<Effect>(); }, 5, nullptr, nullptr,
        holding, board);
    engine::Handle<Effect> bubble = pool->Retrieve();
    // Moved under the board by hand, so that finding it under holding later is the work of
    // Recycle.
    bubble->gameObject()->SetParent(board);
    EXPECT_TRUE(pool->Recycle(bubble));
    // False alone does not mean that the object was released: here it stays alive and the idle
    // count stays 1.
    EXPECT_FALSE(pool->Recycle(bubble)); // refused, but neither released nor pooled twice
    engine.Step();
    ASSERT_TRUE(bubble.IsAlive());
    EXPECT_EQ(pool->IdleCount(), 1);
    EXPECT_EQ(bubble->gameObject()->parent(), holding);
    // The next retrieve hands out that very bubble, alive; the one after makes a new one.
    engine::Handle<Effect> next = pool->Retrieve();
    EXPECT_EQ(next.Get(), bubble.Get());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    engine::Handle<Effect> other = pool->Retrieve();
    EXPECT_NE(other.Get(), bubble.Get());
    EXPECT_EQ(made, 2);

    // A parked bubble the pool no longer holds is refused and released, as before.
    pool->Recycle(other);
    // Emptying the pool is what separates the next Recycle from the double return above, which
    // left the bubble alive.
    pool->Clear();
    EXPECT_FALSE(pool->Recycle(other));
    engine.Step();
    EXPECT_FALSE(other.IsAlive());

    // A bubble moved away from the holding parent while idle is not handed out.
    pool->Recycle(next);
    // Being on the idle list is not enough to be reused; the bubble must also still hang under the
    // holding parent.
    next->gameObject()->SetParent(nullptr);
    engine::Handle<Effect> third = pool->Retrieve();
    EXPECT_NE(third.Id(), next.Id());
}

TEST_F(SceneObjectRecyclerTest, AFullPoolKeepsAnIdleObjectGivenBackAgain) {
    auto pool = Recycles::NewComponentRecycler<Effect>(EffectTemplate(), 1, nullptr, nullptr, holding, board);
    engine::Handle<Effect> only = pool->Retrieve();
    EXPECT_TRUE(pool->Recycle(only));
    // Two refusals compete here. An object that does not fit is released, so the pool must notice
    // that this one is already idle before it acts on being full, or it would destroy its own
    // content.
    EXPECT_FALSE(pool->Recycle(only)); // the pool is full, but the object is its own idle one
    engine.Step();
    ASSERT_TRUE(only.IsAlive());
    EXPECT_EQ(pool->Retrieve().Get(), only.Get());
}

TEST_F(SceneObjectRecyclerTest, SceneObjectPoolTakesTheReuseParentFirst) {
    int reused = 0;
    // The reuse parent comes before the holding parent here, the reverse of the component pool.
    // Both have the same type, so swapped arguments would still compile. The callback runs for a
    // reused object, not for a new one.
    auto pool = Recycles::NewSceneObjectRecycler([this] { return EffectTemplate()(); }, 2, board, holding,
                                                 [&](engine::Handle<engine::SceneObject>&) { ++reused; });
    engine::Handle<engine::SceneObject> object = pool->Retrieve();
    EXPECT_EQ(object->parent(), board);
    EXPECT_EQ(reused, 0);
    pool->Recycle(object);
    EXPECT_EQ(object->parent(), holding);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(pool->Retrieve().Get(), object.Get());
    EXPECT_EQ(reused, 1);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(SceneObjectRecyclerTest, LoaderReleasesWhatItMade) {
    engine::SceneObject* loaded = engine::SceneObject::Create("loaded");
    // True means the loader has taken the object back, so it is not destroyed; false leaves the
    // destruction to RemoveSceneObject.
    FoundationServices::Get().ReleaseSceneObject = [&](engine::SceneObject* o) { return o == loaded; };
    SceneObjectRelease::RemoveSceneObject(loaded);
    SceneObjectRelease::RemoveSceneObject(board);
    SceneObjectRelease::RemoveSceneObject(nullptr);
    // Handles can still be made from both pointers here, because the engine has not stepped since
    // the removal.
    engine::Handle<engine::SceneObject> loadedHandle(loaded), boardHandle(board);
    engine.Step();
    EXPECT_TRUE(loadedHandle.IsAlive());
    EXPECT_FALSE(boardHandle.IsAlive());
}

} // namespace
} // namespace game
