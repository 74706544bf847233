/*
 * Checks which bubbles burst how, from loading the burst settings to the sound and effect that go
 * with a burst. The first half saves settings, whole or damaged, and reads back rules, clips and
 * templates; BoomManager keeps them in static state, so a test saves what it needs before it asks.
 * The second half sends a bubble through BoomManager::Boom, where the kind's registry entry and
 * the configured template decide between a plain burst, a silent burst with a separate sound and
 * effect, dyeing, and the nectar handler. There the services are replaced by recorders, and the
 * chain is moved to step 4 so that the step passed on can be recognised.
 */
#include "game/field/cascade/BoomManager.h"

#include "../PlayFixture.h"
#include "engine/core/Console.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/BubbleNode.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/ChainRing.h"
#include "game/foundation/hub/VibratorHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

engine::AudioClipRef Clip(std::string name) { return std::make_shared<engine::AudioClip>(engine::AudioClip{name, 1}); }

// Gives back a factory, not an object: a new scene object is created at each call of the template.
SceneObjectTemplate Template() {
    return [] { return engine::SceneObject::Create("effect"); };
}

/// Settings that pass every check.
BoomSettings ValidSettings() {
    // The handle list is present but empty, which is accepted, whereas an absent one is refused.
    // Tests start from these values and change a single piece, so a failure points to that piece.
    BoomSettings s;
    s.exploseAudio = std::vector<engine::AudioClipRef>{Clip("a"), Clip("b")};
    s.defaultExplosionPrefab = Template();
    s.eliminateHandles = std::vector<EliminateObject>{};
    s.boomConditions = std::vector<BoomCondition>{{3, 1, 0.2f}};
    return s;
}

// SaveSettings looks at the boomSettings member of whatever record it is given. The tests pass it
// as a shared pointer, by value and as JSON.
struct GameSettingsRecord {
    std::shared_ptr<BoomSettings> boomSettings;
};

// The settings object is a local that is gone when the rules are read, so the tests rely on
// BoomManager having copied what it keeps.
void Save(std::vector<BoomCondition> rules) {
    BoomSettings s = ValidSettings();
    s.boomConditions = std::move(rules);
    BoomManager::SaveBoomSettings(&s);
}

struct BoomManagerTest : FieldTest {};

TEST_F(BoomManagerTest, FirstRuleCoveringTheRingCountWins) {
    struct Case {
        std::vector<BoomCondition> rules;
        int rings;
        int expectedMaxTurns;
    };
    // MaxTurns is an inclusive upper bound: 3 rings still take the first rule, 4 to 8 the second,
    // 9 to 99 the third.
    const std::vector<BoomCondition> rising{{3, 1, 0.1f}, {8, 2, 0.2f}, {99, 3, 0.3f}};
    // List order decides, not the tightest fit: 2 rings would fit the rule for 3, but the rule for
    // 99 stands first and wins.
    const std::vector<BoomCondition> unsorted{{99, 3, 0.3f}, {3, 1, 0.1f}};
    const Case cases[] = {
        {rising, 0, 3},  {rising, 3, 3},   {rising, 4, 8},    {rising, 8, 8},
        {rising, 9, 99}, {rising, 99, 99}, {unsorted, 2, 99}, {unsorted, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rules.size() << " rules, " << c.rings << " rings");
        Save(c.rules);
        EXPECT_EQ(BoomManager::GetBoomCondition(c.rings).MaxTurns(), c.expectedMaxTurns);
    }
}

TEST_F(BoomManagerTest, ACascadeBeyondEveryRuleTakesTheWidestOne) {
    DebugPackage debug;
    engine::ConsoleCapture console;
    // No rule covers 100 rings, so the largest MaxTurns is taken. Two rules have 99, and the
    // earlier one, with 3 rings per step, is kept.
    Save({{3, 1, 0.1f}, {99, 3, 0.3f}, {8, 2, 0.2f}, {99, 4, 0.4f}});
    const BoomCondition rule = BoomManager::GetBoomCondition(100);
    EXPECT_EQ(rule, (BoomCondition{99, 3, 0.3f}));
    EXPECT_TRUE(console.Contains("查找爆炸条件失败."));

    // Before the settings load there is no rule at all: one ring per step, no delay.
    BoomManager::ResetForTests();
    EXPECT_EQ(BoomManager::GetBoomCondition(5), (BoomCondition{0, 1, 0}));
}

TEST_F(BoomManagerTest, AStepBurstsAtLeastOneRing) {
    // Zero or negative settings are raised to 1 when used, since a step that bursts no ring would
    // never get through the queue. BoomRings still returns the configured number unchanged.
    EXPECT_EQ((BoomCondition{5, 0, 0}).RingsPerStep(), 1);
    EXPECT_EQ((BoomCondition{5, -3, 0}).RingsPerStep(), 1);
    EXPECT_EQ((BoomCondition{5, 3, 0}).RingsPerStep(), 3);
    EXPECT_EQ((BoomCondition{5, 0, 0}).BoomRings(), 0);
}

TEST_F(BoomManagerTest, SaveSettingsRefusesTheFirstMissingPiece) {
    struct Case {
        const char* name;
        void (*spoil)(BoomSettings&);
        const char* message;
    };
    // An absent list and an empty one are refused with the same message for the audio and the
    // rules. The handles have only an absent row, because an empty list is valid there.
    const Case cases[] = {
        {"prefab", [](BoomSettings& s) { s.defaultExplosionPrefab = nullptr; }, "参数错误！explosePrefab 不可为空!"},
        {"no audio", [](BoomSettings& s) { s.exploseAudio.reset(); }, "参数错误！exploseAudio 不可为空!"},
        {"empty audio", [](BoomSettings& s) { s.exploseAudio->clear(); }, "参数错误！exploseAudio 不可为空!"},
        {"no rules", [](BoomSettings& s) { s.boomConditions.reset(); }, "参数错误！boomConditions 不可为空!"},
        {"empty rules", [](BoomSettings& s) { s.boomConditions->clear(); }, "参数错误！boomConditions 不可为空!"},
        {"no handles", [](BoomSettings& s) { s.eliminateHandles.reset(); }, "参数错误！eliminateHandles 不可为空!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoomSettings settings = ValidSettings();
        c.spoil(settings);
        // Written as try and catch to compare the message; ADD_FAILURE reports the case in which
        // nothing is thrown.
        try {
            BoomManager::SaveBoomSettings(&settings);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        // The cast gives the call a record type, which a bare nullptr does not carry.
        BoomManager::SaveSettings(static_cast<const GameSettingsRecord*>(nullptr));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "参数错误！GameSettings 不可为空!");
    }
    GameSettingsRecord empty;
    try {
        BoomManager::SaveSettings(&empty);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "参数错误！BoomSettings 不可为空!");
    }
}

TEST_F(BoomManagerTest, WhatEarlierStepsStoredStaysAfterARefusal) {
    BoomSettings settings = ValidSettings();
    // Saving is not all or nothing: the template and the clips are stored before the check of the
    // rules throws, and the delegates are filled only after it. A caller that catches the
    // exception is left with this mixture.
    settings.boomConditions.reset();
    EXPECT_THROW(BoomManager::SaveBoomSettings(&settings), std::invalid_argument);
    EXPECT_EQ(BoomManager::Audios().size(), 2u);
    EXPECT_TRUE(static_cast<bool>(BoomManager::DefaultExplosionPrefab()));
    EXPECT_TRUE(BoomManager::Delegates().empty());
}

TEST_F(BoomManagerTest, EmptyHandlesAreAcceptedAndALaterHandleReplacesAnEarlierOne) {
    GameSettingsRecord record{std::make_shared<BoomSettings>(ValidSettings())};
    BoomManager::SaveSettings(&record);
    EXPECT_TRUE(BoomManager::Configs().empty());
    struct ByValue {
        BoomSettings boomSettings = ValidSettings();
    } byValue;
    BoomManager::SaveSettings(&byValue);
    // The count is 2 although both saves had an empty handle list, and it does not grow to 4 with
    // the second save, so saving again replaces the delegates.
    EXPECT_EQ(BoomManager::Delegates().size(), 2u);

    int made = 0;
    BoomSettings settings = ValidSettings();
    // Both entries use the same effect. Only the second factory counts its calls, so made reaching
    // 1 proves that the later entry is the one kept.
    settings.eliminateHandles = std::vector<EliminateObject>{
        {ExplosionEffect::Mesh, Template()},
        {ExplosionEffect::Mesh,
         [&made]() -> engine::SceneObject* {
             ++made;
             return nullptr;
         }},
    };
    BoomManager::SaveBoomSettings(&settings);
    const EliminateObject* mesh = BoomManager::EliminateConfig(ExplosionEffect::Mesh);
    ASSERT_NE(mesh, nullptr);
    mesh->eliminatePrefab();
    EXPECT_EQ(made, 1);
    // An effect without an entry gives a null pointer, which callers must tell apart from an entry
    // whose template is empty.
    EXPECT_EQ(BoomManager::EliminateConfig(ExplosionEffect::Nectar), nullptr);
}

TEST_F(BoomManagerTest, RegistryTable) {
    using R = BoomManager::EliminateRegistry;
    struct Case {
        Eliminate kind;
        R expected;
    };
    // The middle column is handed to the bubble as the first field of BoomCase. SkillLightning and
    // SkillLightningDeep, for example, differ in nothing else.
    const Case cases[] = {
        {Eliminate::PropNectar, {ExplosionEffect::Nectar, true, true}},
        {Eliminate::PropLaser, {ExplosionEffect::Lightning, true, true}},
        {Eliminate::PropBomb, {ExplosionEffect::None, true, true}},
        {Eliminate::PropRocket, {ExplosionEffect::None, true, true}},
        {Eliminate::SkillLightning, {ExplosionEffect::Lightning, false, false}},
        {Eliminate::SkillLightningDeep, {ExplosionEffect::Lightning, true, false}},
        {Eliminate::SkillMesh, {ExplosionEffect::Mesh, false, false}},
        {Eliminate::SkillFirePower, {ExplosionEffect::FirePower, false, false}},
        {Eliminate::SkillNotDeepBoom, {ExplosionEffect::None, false, false}},
        {Eliminate::SkillDeepBoom, {ExplosionEffect::None, true, false}},
        {Eliminate::Color, {ExplosionEffect::None, false, true}},
        {Eliminate::HitBroken, {ExplosionEffect::None, false, true}},
        {Eliminate::None, {ExplosionEffect::None, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(BoomManager::GetManifest(c.kind), c.expected);
    }
}

TEST_F(BoomManagerTest, DefaultSoundIsDrawnAtRandomAndTheCoinSoundFallsBackToIt) {
    // With no settings saved there are no clips to draw from, and the answer is null.
    EXPECT_EQ(BoomManager::GetDefaultBoomAudio(), nullptr);
    BoomSettings settings = ValidSettings();
    BoomManager::SaveBoomSettings(&settings);
    std::vector<std::pair<int, int>> asked;
    // Returns the last index of the range: with two clips the draw is from 0 up to but not
    // including 2, so index 1 gives clip b.
    FieldRandom::SetSource([&](int min, int max) {
        asked.emplace_back(min, max);
        return max - 1;
    });
    EXPECT_EQ(BoomManager::GetDefaultBoomAudio()->name, "b");
    // With no coin clip set, this makes a draw of its own, the second of the two pairs compared
    // below.
    EXPECT_EQ(BoomManager::GetCoidBoomAudio()->name, "b");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
    settings.coinExploseAudio = Clip("coin");
    BoomManager::SaveBoomSettings(&settings);
    EXPECT_EQ(BoomManager::GetCoidBoomAudio()->name, "coin");
}

TEST_F(BoomManagerTest, TheSettingsAssetsPieceIsReadByName) {
    // The effect may be given by name or by number: 3 is read as Mesh. That entry is kept even
    // though it ends up without a template.
    struct AssetRecord {
        nlohmann::json boomSettings;
    } asset{nlohmann::json::parse(R"({
        "exploseAudio": ["sound_bubble_explode_1", "sound_bubble_explode_2"],
        "defaultExplosionPrefab": "prefab_fx_explosion_default",
        "eliminateHandles": [
            {"explosion": "Lightning", "eliminatePrefab": "prefab_fx_eliminate_lightning"},
            {"explosion": 3, "eliminatePrefab": ""}
        ],
        "boomConditions": [{"maxTurns": 3, "boomRings": 1, "delay": 0.08},
                           {"maxTurns": 9999, "boomRings": 4, "delay": 0.04}],
        "coinExploseAudio": "sound_coin_explode"
    })")};
    BoomManager::SaveSettings(&asset);
    ASSERT_EQ(BoomManager::Audios().size(), 2u);
    EXPECT_EQ(BoomManager::Audios()[1]->name, "sound_bubble_explode_2");
    EXPECT_EQ(BoomManager::CoinBoomAudio()->name, "sound_coin_explode");
    EXPECT_EQ(BoomManager::BoomConditions(), (std::vector<BoomCondition>{{3, 1, 0.08f}, {9999, 4, 0.04f}}));
    ASSERT_NE(BoomManager::EliminateConfig(ExplosionEffect::Lightning), nullptr);
    EXPECT_TRUE(static_cast<bool>(BoomManager::EliminateConfig(ExplosionEffect::Lightning)->eliminatePrefab));
    ASSERT_NE(BoomManager::EliminateConfig(ExplosionEffect::Mesh), nullptr);
    EXPECT_FALSE(static_cast<bool>(BoomManager::EliminateConfig(ExplosionEffect::Mesh)->eliminatePrefab));

    // Names become templates through the resolver.
    std::vector<std::string> resolved;
    // The default prefab is resolved first, then the handles in list order. The entry without a
    // template never reaches the resolver, so two names are recorded for three prefab fields.
    auto read = BoomSettings::FromJson(asset.boomSettings, [&](const std::string& name) -> SceneObjectTemplate {
        resolved.push_back(name);
        return [] { return nullptr; };
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(resolved, (std::vector<std::string>{"prefab_fx_explosion_default", "prefab_fx_eliminate_lightning"}));

    // A JSON null counts as missing settings and gets the same message as a null pointer.
    AssetRecord missing{nullptr};
    try {
        BoomManager::SaveSettings(&missing);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "参数错误！BoomSettings 不可为空!");
    }
}

TEST_F(BoomManagerTest, EntriesThatDoNotReadAreSkippedAndLogged) {
    engine::ConsoleCapture console;
    // One wrong entry does not spoil the rest. Of the three rules the first lacks its delay and
    // the second has text for maxTurns, so only the third is kept; all three handles are dropped,
    // which leaves a list that is present but empty.
    const auto read = BoomSettings::FromJson(nlohmann::json::parse(R"({
        "exploseAudio": "sound_bubble_explode_1",
        "defaultExplosionPrefab": 7,
        "eliminateHandles": [{"explosion": "Fire"}, {"explosion": 9, "eliminatePrefab": "x"}, 5],
        "boomConditions": [{"maxTurns": 3, "boomRings": 1}, {"maxTurns": "3", "boomRings": 1, "delay": 0},
                           {"maxTurns": 5, "boomRings": 2, "delay": 0.1}]
    })"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->exploseAudio) << "a list of the wrong kind stays absent";
    EXPECT_FALSE(static_cast<bool>(read->defaultExplosionPrefab));
    ASSERT_TRUE(read->eliminateHandles);
    EXPECT_TRUE(read->eliminateHandles->empty());
    EXPECT_EQ(*read->boomConditions, (std::vector<BoomCondition>{{5, 2, 0.1f}}));
    EXPECT_EQ(read->coinExploseAudio, nullptr);
    // One error for the audio, one for the prefab, three for the handles and two for the rules
    // make seven; more are allowed.
    EXPECT_GE(console.Count(engine::LogType::Error), 7u);
    // Only an object can be read as settings; another JSON value as the root gives no result at
    // all.
    EXPECT_FALSE(BoomSettings::FromJson(nlohmann::json::parse("[1]")));
}

// --- routing ------------------------------------------------------------------------------------

/// Records how it was burst; its follow event marks the transaction it runs on.
class BurstingBubble : public TestBubble {
public:
    std::vector<BoomCase> bursts;
    std::vector<std::pair<BubbleSkill, int>> skills;
    engine::Vector3 where{1, 2, 0};

    // The returned event does nothing but is not empty, which is what lets the tests see a burst
    // as true in the result of Boom.
    FollowEvent BangBubble(Chain*, const BoomCase& boomCase) override {
        bursts.push_back(boomCase);
        ColorType = BubbleColor::Air; // the burst may recycle the bubble: the manager must not read it later
        return FollowEvent([](LoopTransaction&) {});
    }
    bool DoLifeSkill(BubbleSkill skill, int argument) override {
        skills.emplace_back(skill, argument);
        return true;
    }
    engine::Vector3 WorldPosition() const override { return where; }
};

// The defaulted comparison lets whole lists of played effects be compared in one expectation.
struct Played {
    ExplosionEffect effect;
    engine::Vector3 at;
    bool operator==(const Played&) const = default;
};

struct BoomRoutingTest : PlayTest {
    BubbleTable table;
    BurstingBubble bubble;
    std::vector<std::pair<BubbleColor, int>> sounds;
    int rainbow = 0;
    std::vector<Played> played;
    BubbleLoop loop;
    // Has to stay below loop: members are initialised in the order they are declared, and this
    // pointer is taken from it.
    Chain* chain = &loop.DefaultChain();

    void SetUp() override {
        PlayTest::SetUp();
        BoomSettings settings = ValidSettings();
        // Lightning has a template, Mesh has an entry without one, and Nectar has no entry, which
        // gives the routing tests their three situations.
        settings.eliminateHandles =
            std::vector<EliminateObject>{{ExplosionEffect::Lightning, Template()}, {ExplosionEffect::Mesh, nullptr}};
        BoomManager::SaveBoomSettings(&settings);
        // The chain's own round counter at its fourth step: nothing queued, each step counts.
        chain->Begin();
        for (int step = 0; step < 4; ++step) {
            chain->Transaction().DoNextWithTimes(1);
        }
        FieldServices& services = FieldServices::Get();
        // Keeps the colour and step of burst sounds, counts the rainbow sound and ignores the
        // others.
        services.PlaySound = [this](SoundId sound, int value, int turn) {
            if (sound == SoundId::BubbleExplose) {
                sounds.emplace_back(static_cast<BubbleColor>(value), turn);
            } else if (sound == SoundId::RainbowSkillExplose) {
                ++rainbow;
            }
        };
        services.PlayEliminate = [this](ExplosionEffect effect, engine::Vector3 at) { played.push_back({effect, at}); };
        bubble.ColorType = BubbleColor::RED;
    }
    void TearDown() override {
        // The seams above capture this fixture: a later test must not call into it.
        FieldServices::Get().Clear();
        loop.Reset();
        PlayTest::TearDown();
    }
    // Looks up the registry entry for the kind and passes both on, as Boom uses the kind as well
    // as the entry.
    FollowEvent Route(Eliminate kind, int color = 3) {
        return BoomManager::Boom(chain, &BoomManager::GetManifest(kind), &bubble, kind, color);
    }
};

TEST_F(BoomRoutingTest, AnEffectWithoutATemplateBurstsTheBubbleWithItsOwnSound) {
    // With a play running, the empty list of effects below is due to the missing template and not
    // to a missing play.
    StartPlay(table);
    // Mesh has an entry without a template, SkillNotDeepBoom no effect at all.
    EXPECT_TRUE(Route(Eliminate::SkillMesh));
    EXPECT_TRUE(Route(Eliminate::SkillDeepBoom));
    // The fields are the registry's middle flag, silent, and the step. Neither burst is silent,
    // because no separate sound is played in its place.
    EXPECT_EQ(bubble.bursts, (std::vector<BoomCase>{{false, false, 4}, {true, false, 4}}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(played.empty());
}

TEST_F(BoomRoutingTest, AConfiguredEffectBurstsSilentlyAndPlaysTheSoundAndThePooledEffect) {
    StartPlay(table);
    EXPECT_TRUE(Route(Eliminate::SkillLightningDeep));
    EXPECT_EQ(bubble.bursts, (std::vector<BoomCase>{{true, true, 4}}));
    // The burst has already turned the bubble to Air, so RED shows that the colour was read before
    // BangBubble ran.
    EXPECT_EQ(sounds, (std::vector<std::pair<BubbleColor, int>>{{BubbleColor::RED, 4}}));
    EXPECT_EQ(played, (std::vector<Played>{{ExplosionEffect::Lightning, {1, 2, 0}}}));

    // A bubble of colour 0 gets the effect but no colour sound.
    bubble.ColorType = BubbleColor{};
    Route(Eliminate::SkillLightning);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(BoomRoutingTest, AQueuedRingBurstsOnTheStepItsChainHasReached) {
    StartPlay(table);
    auto ring = std::make_unique<Algorithm::Node<Algorithm::ChainRing>>(Algorithm::ChainRing{});
    // The ring carries the bubble with its kind, and the move below hands its ownership to the
    // chain. Nothing bursts until the next step runs.
    ring->Value.Merge(Algorithm::BubbleNode::FromEliminate(&bubble, 3, Eliminate::SkillLightningDeep));
    chain->Transaction().MergeChainNode(std::move(ring));
    chain->Transaction().DoNextWithTimes(1); // the fifth step
    // The counter moves from 4 to 5 before the ring bursts, so both the burst and its sound carry
    // 5.
    EXPECT_EQ(bubble.bursts, (std::vector<BoomCase>{{true, true, 5}}));
    EXPECT_EQ(sounds, (std::vector<std::pair<BubbleColor, int>>{{BubbleColor::RED, 5}}));

    // A reset chain counts from 0 again.
    chain->Reset();
    // The earlier burst left the bubble as Air, so the colour is set again for the sound to be
    // compared.
    bubble.ColorType = BubbleColor::RED;
    Route(Eliminate::SkillLightningDeep);
    EXPECT_EQ(bubble.bursts.back(), (BoomCase{true, true, 0}));
    EXPECT_EQ(sounds.back(), std::make_pair(BubbleColor::RED, 0));
}

TEST_F(BoomRoutingTest, NoPooledEffectWithoutAPlay) {
    Route(Eliminate::SkillLightning);
    // The burst and its sound do not depend on a play; only the pooled effect is left out.
    EXPECT_EQ(bubble.bursts.size(), 1u);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(played.empty());
}

TEST_F(BoomRoutingTest, AMissingEntryWithoutAHandlerDoesNothing) {
    EXPECT_FALSE(BoomManager::Boom(chain, nullptr, &bubble, Eliminate::Color, 3));
    EXPECT_TRUE(bubble.bursts.empty());
    // With no chain the step reads as 0.
    BoomManager::Boom(nullptr, &BoomManager::GetManifest(Eliminate::Color), &bubble, Eliminate::Color, 3);
    EXPECT_EQ(bubble.bursts, (std::vector<BoomCase>{{false, false, 0}}));
}

TEST_F(BoomRoutingTest, DyeingPaintsOnlyAPaintBubbleWithAColour) {
    struct Case {
        BubbleColor kind;
        int color;
        bool painted;
    };
    // Both conditions must hold: a colour of 0 paints nothing even on a PAINT bubble, and RED is
    // not painted even with colour 3.
    const Case cases[] = {
        {BubbleColor::PAINT, 3, true},
        {BubbleColor::PAINT, 0, false},
        {BubbleColor::RED, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        bubble.skills.clear();
        bubble.ColorType = c.kind;
        // The result is empty in all three rows, painted or not, because dyeing does not burst the
        // bubble and leaves no follow event.
        EXPECT_FALSE(Route(Eliminate::None, c.color));
        EXPECT_EQ(bubble.skills.size(), c.painted ? 1u : 0u);
        if (c.painted) {
            EXPECT_EQ(bubble.skills[0], std::make_pair(BubbleSkill::Paint, 3));
        }
        EXPECT_TRUE(bubble.bursts.empty());
    }
}

TEST_F(BoomRoutingTest, NectarBurstsSilentlyOutsideTheStepsWithTheRainbowSound) {
    StartPlay(table);
    EXPECT_TRUE(Route(Eliminate::PropNectar));
    // The chain stands at step 4, yet the burst carries -1, so nectar does not take part in the
    // step count.
    EXPECT_EQ(bubble.bursts, (std::vector<BoomCase>{{true, true, -1}}));
    EXPECT_EQ(rainbow, 1);
    EXPECT_TRUE(sounds.empty());
    // Nectar has no entry among the configured handles, but its handler plays the effect all the
    // same, unlike the kinds that need a template.
    EXPECT_EQ(played, (std::vector<Played>{{ExplosionEffect::Nectar, {1, 2, 0}}}));
    // Without an entry the handler still uses the kind's registry.
    BoomManager::Boom(chain, nullptr, &bubble, Eliminate::PropNectar, 0);
    EXPECT_EQ(bubble.bursts.back(), (BoomCase{true, true, -1}));
}

} // namespace
} // namespace game::test
