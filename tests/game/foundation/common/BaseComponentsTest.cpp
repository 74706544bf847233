/*
 * Checks four small pieces of game foundation code. The component tests build an engine::Engine on
 * the stack before they create scene objects, so the engine exists for as long as the components
 * are used. The others compare packed colour flags and feed text to a JSON decoder, whose answer
 * is an optional that stays empty when the text does not fit the requested type.
 */
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/board/TaichiBubble.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/common/JsonSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(BaseBehaviour, CachesItsSceneObject) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("bubble");
    auto* behaviour = object->AddComponent<BaseBehaviour>();
    EXPECT_EQ(behaviour->sceneObject(), object);
    EXPECT_EQ(behaviour->placementNode(), object);
    EXPECT_EQ(behaviour->sceneObject(), object);
}

struct Effect : AutomicParticleSystemOwner {
    int recycled = 0;
    void RecycleSceneObject() override { ++recycled; }
};

TEST(AutomicParticleSystemOwner, RecyclesOncePerPlay) {
    engine::Engine engine;
    auto* effect = engine::SceneObject::Create("effect")->AddComponent<Effect>();
    // A stop that comes before Play must not recycle, because nothing has set playActive yet.
    effect->OnParticleSystemStopped();
    EXPECT_EQ(effect->recycled, 0);
    effect->Play();
    EXPECT_TRUE(effect->playActive);
    effect->OnParticleSystemStopped();
    // This second stop finds playActive already cleared, so the count stays at 1 until Play arms
    // the effect again.
    effect->OnParticleSystemStopped();
    EXPECT_EQ(effect->recycled, 1);
    EXPECT_FALSE(effect->playActive);
    effect->Play();
    effect->OnParticleSystemStopped();
    EXPECT_EQ(effect->recycled, 2);
}

TEST(TaichiBubble, FlagsPackBothColours) {
    TaichiBubble picture{BubbleColor::RED, BubbleColor::BLUE, "taichi_red_blue"};
    // 769 is 3 * 256 + 1: one colour's number in each of the two low bytes.
    EXPECT_EQ(picture.Flags(), 769);
    EXPECT_EQ(picture.Type(), BubbleColor::RED);
    EXPECT_EQ(picture.ComposeType(), BubbleColor::BLUE);
}

struct Row {
    std::string name;
    int count = 0;
    float weight = 0;
    std::vector<int> ids;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Row, name, count, weight, ids)

TEST(JsonSerializer, DecodesRecordsByFieldName) {
    // The unknown key is ignored, and fields missing from the second record keep Row's member
    // defaults.
    auto rows = JsonSerializer::Decode<std::vector<Row>>(
        R"([{"name":"a","count":3,"weight":0.5,"ids":[1,2],"extra":true},{"count":7}])");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].name, "a");
    EXPECT_EQ((*rows)[0].count, 3);
    EXPECT_FLOAT_EQ((*rows)[0].weight, 0.5f);
    EXPECT_EQ((*rows)[0].ids, (std::vector<int>{1, 2}));
    EXPECT_EQ((*rows)[1].name, "");
    EXPECT_EQ((*rows)[1].count, 7);
}

TEST(JsonSerializer, TextThatIsNotJsonOrNotTheRecordGivesNothing) {
    EXPECT_FALSE(JsonSerializer::Decode<std::vector<Row>>("not json").has_value());
    EXPECT_FALSE(JsonSerializer::Decode<std::vector<Row>>("[{\"count\":").has_value());
    // Well-formed JSON still gives nothing when its shape is wrong: here an object where an array
    // is wanted, below a string where a number is.
    EXPECT_FALSE(JsonSerializer::Decode<std::vector<Row>>(R"({"name":"a"})").has_value());
    EXPECT_FALSE(JsonSerializer::Decode<Row>(R"({"count":"three"})").has_value());
}

} // namespace
} // namespace game
