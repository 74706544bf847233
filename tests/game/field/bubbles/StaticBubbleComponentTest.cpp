/*
 * Checks how a bubble on the board settles its colour and sprite, bursts, and goes back to a pool
 * or is released. A test puts a bubble in a cell, calls its methods, and then reads the bubble
 * together with what the shared fakes recorded, such as the pool's returned list or the captured
 * console. The sprite settings are saved before play starts, and a release hook collects the
 * objects given up when no pools exist. Dynamic bubbles reuse the same setup under their own suite
 * name.
 */
#include "game/field/bubbles/StaticBubbleComponent.h"

#include "../CascadeFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/GameSettings.h"
#include "runtime/services/Vibrator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

/// Sprites for the plain colours, the gem picture and one two-colour picture (RED with BLUE).
GameSettings Sprites() {
    // BOOM is the single dynamic entry and RED with BLUE the single pair, so a test that needs
    // another dynamic colour or pair must add it here.
    auto settings = GameSettings::FromJson(nlohmann::json::parse(R"({
        "bubblePrefab": "prefab_Bubble",
        "staticBubblesOpt": {"staticBubbles": [
            {"bubble": "RED", "sprite": "bubble_red"}, {"bubble": "YELLOW", "sprite": "bubble_yellow"},
            {"bubble": "BLUE", "sprite": "bubble_blue"}, {"bubble": "PINK", "sprite": "bubble_pink"},
            {"bubble": "ORANGE", "sprite": "bubble_orange"}, {"bubble": "CYAN", "sprite": "bubble_cyan"},
            {"bubble": "GREEN", "sprite": "bubble_green"}, {"bubble": "TREASURE", "sprite": "bubble_treasure"},
            {"bubble": "CHINAWARE", "sprite": "bubble_china"}, {"bubble": "STONE", "sprite": "bubble_stone"}]},
        "dynamicBubbles": {"dynamicBubbles": [{"bubble": "BOOM", "prefab": "prefab_bubble_boom"}]},
        "taichiBubblesOpt": {"taichiBubbles": [{"bubble": "RED", "composeBubble": "BLUE", "sprite": "taiji_1_3"}]}
    })"));
    // The call runs while the fixture is being constructed, so a bad literal stops the test with
    // this message instead of dereferencing an empty result.
    if (!settings) {
        throw std::logic_error("fixture settings do not read");
    }
    return *settings;
}

struct StaticBubbleComponentTest : CascadeTest {
    GameSettings settings = Sprites();
    std::vector<engine::Handle<engine::SceneObject>> released;

    void SetUp() override {
        CascadeTest::SetUp();
        BubblesManager::SaveSettings(&settings);
        FoundationServices::Get().ReleaseSceneObject = [this](engine::SceneObject* object) {
            released.emplace_back(object);
            return false;
        };
        Start();
    }
    void TearDown() override {
        // The hook captures this fixture and appends to its vector, so it is dropped before the
        // fixture dies.
        FoundationServices::Get().ReleaseSceneObject = nullptr;
        CascadeTest::TearDown();
    }
    static std::string Sprite(const StaticBubbleComponent* bubble) { return bubble->Render()->sprite; }
};

TEST_F(StaticBubbleComponentTest, SetBubbleColorSettlesTheKindAndItsSprite) {
    struct Case {
        const char* name;
        BubbleColor color;
        BubbleColor compose;
        BubbleDecorator decorators;
        BubbleColor kind;
        BubbleColor second;
        const char* sprite;
    };
    // A lone second colour moves into the first slot: BLUE given only as compose ends as ColorType
    // BLUE with an empty ComposeColor. The gem row shows that a decorator can change the sprite
    // while the kind stays GREEN.
    const Case cases[] = {
        {"plain", BubbleColor::RED, {}, BubbleDecorator::None, BubbleColor::RED, {}, "bubble_red"},
        {"second colour only", {}, BubbleColor::BLUE, BubbleDecorator::None, BubbleColor::BLUE, {}, "bubble_blue"},
        {"two colours", BubbleColor::RED, BubbleColor::BLUE, BubbleDecorator::None, BubbleColor::RED, BubbleColor::BLUE,
         "taiji_1_3"},
        {"gem", BubbleColor::GREEN, {}, BubbleDecorator::Treasure, BubbleColor::GREEN, {}, "bubble_treasure"},
        {"none", {}, {}, BubbleDecorator::None, {}, {}, ""},
    };
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the colour, since SetBubbleColor picks the sprite and the decorators take
        // part in that choice. One bubble serves all rows, so without this write Treasure would
        // carry over into the row after the gem.
        bubble->Decorators = c.decorators;
        bubble->SetBubbleColor(c.color, c.compose, true);
        EXPECT_EQ(bubble->ColorType, c.kind);
        EXPECT_EQ(bubble->ComposeColor, c.second);
        EXPECT_EQ(Sprite(bubble), c.sprite);
    }
    bubble->SetBubbleColor(BubbleColor::YELLOW, {}, false);
    EXPECT_EQ(Sprite(bubble), ""); // not redrawn
}

TEST_F(StaticBubbleComponentTest, ARandomCellBecomesOneSimpleColourThatItsAttachmentsFollow) {
    struct Follower : StubAttachment, IColorFollow {
        using StubAttachment::StubAttachment;
        BubbleColor told{};
        void SetColor(BubbleColor color) override { told = color; }
    };
    // Installed before Put, because a RANDOM cell draws its colour while it is being placed. The
    // range runs from 1 up to but not including 8, which leaves seven values, and the fixed 6
    // comes out as CYAN.
    FieldRandom::SetSource([](int min, int maxExclusive) {
        EXPECT_EQ(min, 1);
        EXPECT_EQ(maxExclusive, 8);
        return 6;
    });
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RANDOM);
    EXPECT_EQ(bubble->ColorType, BubbleColor::CYAN);
    EXPECT_EQ(Sprite(bubble), "bubble_cyan");
    EXPECT_TRUE(bubble->CompareColorValue(BubbleColor::CYAN)); // matching sees the colour it took

    auto follower = std::make_shared<Follower>(BubbleAttachment::BURNING_METEOR, false, false, &log);
    ASSERT_TRUE(follower->AttachToBubble(bubble));
    bubble->AddAttachment(follower);
    // The follower was attached after the first draw, so only this second one can reach it. Its
    // told field starts at the zero value, so a missed call would show.
    bubble->SetBubbleColor(BubbleColor::RANDOM, {}, true);
    EXPECT_EQ(follower->told, BubbleColor::CYAN);
}

TEST_F(StaticBubbleComponentTest, GoesBackToItsPoolOnceAndIsReleasedWithoutPools) {
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RED);
    // After one call the bubble counts as recycled and a repeat adds nothing; a bubble listed
    // twice in a pool could be handed to two cells.
    bubble->RecycleBubble();
    bubble->RecycleBubble(); // a falling end, then the level reset
    EXPECT_EQ(pools.staticBack.size(), 1u);
    EXPECT_TRUE(bubble->Recycled());
    EXPECT_EQ(bubble->ColorType, BubbleColor{});
    EXPECT_EQ(Sprite(bubble), "");

    // Initialize clears the recycled mark, which lets the RecycleBubble below act again and take
    // the release path.
    bubble->Initialize(BubbleColor::BLUE, {}, BubbleAttachment::None, BubbleDecorator::None, BubbleFlags::None);
    EXPECT_FALSE(bubble->Recycled());
    FieldServices::Get().Pools = nullptr; // the play scene was left
    bubble->RecycleBubble();
    EXPECT_EQ(pools.staticBack.size(), 1u);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].Id(), bubble->gameObject()->InstanceId());
}

TEST_F(StaticBubbleComponentTest, RecyclingDestroysTheAttachmentsLeftFromTheLast) {
    StaticBubbleComponent* bubble = Put(1, 0, BubbleColor::RED, BubbleAttachment::ICE | BubbleAttachment::SNOW);
    bubble->RecycleBubble();
    EXPECT_TRUE(pools.handedOut[0]->destroyed && pools.handedOut[1]->destroyed);
    EXPECT_TRUE(bubble->AttachObjects().empty());
    EXPECT_EQ(bubble->Attachment, BubbleAttachment::None);
    EXPECT_EQ(bubble->Flags, BubbleFlags::None);
}

TEST_F(StaticBubbleComponentTest, ABurstChinawareBubbleVibratesWhetherSilentOrNot) {
    using engine::JavaRuntime;
    constexpr const char* client = runtime::AndroidVibrator::kClientClass;
    VibratorHelper::ResetForTests(); // the worker starts again and finds the client registered here
    JavaRuntime::RegisterClass(client)
        ->StaticMethod("hasAmplitudeControl", [](const engine::JavaArgs&) { return engine::JavaValue(true); })
        .StaticMethod("HapticFeedback", [](const engine::JavaArgs&) { return engine::JavaValue(true); });
    // Shutdown drains the worker first, so the count does not race with it, and the reset lets the
    // next burst start it again. The count is a running total: 1 after the chinaware, still 1
    // after the silent RED, 2 after the RED that is not silent.
    auto haptics = [&] {
        VibratorHelper::Shutdown(); // plays what is queued
        const auto count = JavaRuntime::CallsTo(client, "HapticFeedback").size();
        VibratorHelper::ResetForTests();
        return count;
    };
    Put(1, 0, BubbleColor::CHINAWARE)->PlayBoomAnimation(true, 1);
    EXPECT_EQ(haptics(), 1u); // its own: the silent burst has none
    Put(1, 1, BubbleColor::RED)->PlayBoomAnimation(true, 1);
    EXPECT_EQ(haptics(), 1u);
    Put(1, 2, BubbleColor::RED)->PlayBoomAnimation(false, 1);
    EXPECT_EQ(haptics(), 2u); // the explosion's
}

TEST_F(StaticBubbleComponentTest, AKindWithoutAnExplosionEffectStillBurstsAndGoesBack) {
    engine::ConsoleCapture console;
    StaticBubbleComponent* stone = Put(1, 0, BubbleColor::STONE);
    stone->PlayBoomAnimation(false, 1);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Explosion is null for static bubble when color = STONE"));
    EXPECT_EQ(stone->State, BubbleState::DESTROYED);
    EXPECT_EQ(pools.staticBack.size(), 1u);
    EXPECT_EQ(play->scores, (std::vector<int>{-1}));
}

// Empty on purpose: GoogleTest takes the suite name from a fixture class, so this gives the
// dynamic bubbles their own suite with the same setup.
struct DynamicBubbleTest : StaticBubbleComponentTest {};

TEST_F(DynamicBubbleTest, GoesBackToThePoolOfItsColourOrIsDestroyed) {
    auto* bomb = Put<DynamicBubbleComponent>(1, 0, BubbleColor::BOOM);
    EXPECT_TRUE(bomb->HasRecycler());
    EXPECT_FALSE(bomb->OnSkill(1, 3));
    bomb->PlayBoomAnimation(false, 1);
    EXPECT_EQ(bomb->State, BubbleState::DESTROYED);
    EXPECT_FALSE(bomb->HasRecycler());
    EXPECT_EQ(pools.DynamicIdle(), 1);
    EXPECT_EQ(Lines("effect"), (Log{"effect 10"}));

    auto* other = Put<DynamicBubbleComponent>(1, 1, BubbleColor::BOOM);
    FieldServices::Get().Pools = nullptr;
    other->RecycleBubble(); // no pools: the object goes
    EXPECT_TRUE(other->gameObject()->IsDestroying());

    // The provider is put back so that this placement runs with pools present; RED has no dynamic
    // prefab in the fixture's settings.
    FieldServices::Get().Pools = []() -> IBubblePools* { return s_pools; };
    EXPECT_THROW(Put<DynamicBubbleComponent>(1, 2, BubbleColor::RED), std::runtime_error);
}

} // namespace
} // namespace game::test
