// The shipped catalogues against what the game gives behaviour: every special kind, attachment and
// decorator the game composes with a behaviour of its own appears in the levels, each first in the level
// that names it as its new element, and every normal level is in the table the replay wins.

#include "PlayFixture.h"
#include "app/PlayTemplates.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/effects/follow/FollowOperators.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/foundation/board/BubbleCell.h"
#include "game/foundation/levels/CoinLevelManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace game::app::test {
namespace {

// Compares the loaded level catalogues with the kinds, attachments and decorator that have
// behaviour, and with the replay's tuning table. Both tests call LoadShipped first, since they
// walk LevelResources. The first then records the earliest normal level of each special element,
// gathers the coin levels' kinds apart, and checks both against KindsWithBehaviour, which builds
// one bubble per special kind to inspect it. Host is an empty component that the loading
// coroutines run on.
struct Host : engine::Behaviour {};

struct ShippedKinds : PlayTest {
    void LoadShipped() {
        Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();
        host->StartCoroutine(LevelResources::Assets().LoadLevelAsync());
        host->StartCoroutine(CoinLevelManager::Ins().LoadLevelAsync());
        // The loads are coroutines, so frames have to pass before the level count is read.
        engine.StepFrames(2);
        ASSERT_GT(LevelResources::LevelCount(), 0) << "the shipped catalogue did not load";
    }

    /// The special kinds the game's own templates and operator table give a behaviour.
    std::set<BubbleColor> KindsWithBehaviour() {
        ObjectPoolSettings settings = PlayTemplates::PoolSettings(engine::SceneObject::Create("playLayer"));
        std::set<BubbleColor> kinds;
        for (const BubbleKindInfo& kind : BubbleColorExtension::Kinds()) {
            if (BubbleColorExtension::SimpleColorBubble(kind.color) || kind.color == BubbleColor::RANDOM) {
                continue;
            }
            const SceneObjectTemplate& make = settings.bubbles[kind.color].bubble;
            // A kind without a template of its own gets the default bubble, and can then still
            // qualify through its operator.
            engine::SceneObject* object = make ? make() : settings.defaultBubble();
            auto* bubble = object->GetComponent<BubbleComponent>();
            if (bubble == nullptr) {
                continue;
            }
            // Set by hand before the operator lookup, which is given just the bubble: with the
            // type left as built, the default bubble would not answer for this kind.
            bubble->ColorType = kind.color;
            // A class of its own (beyond the plain static and dynamic bubbles), or an operator.
            const bool ownClass =
                typeid(*bubble) != typeid(DynamicBubbleComponent) && typeid(*bubble) != typeid(StaticBubbleComponent);
            // typeid compares the exact dynamic type, so a class derived from one of the two plain
            // ones still counts as a class of its own.
            if (ownClass || FollowOperators::Create(*bubble) != nullptr) {
                kinds.insert(kind.color);
            }
            engine::Object::Destroy(object);
        }
        return kinds;
    }
};

TEST_F(ShippedKinds, EveryKindWithBehaviourIsInTheLevelsFromTheLevelThatNamesIt) {
    LoadShipped();
    std::map<int, int> first; // kind value, or 1000 + attachment bits -> first normal level (1-based)
    std::set<int> inCoinLevels;
    // try_emplace keeps the value already stored, and the levels are walked upwards, so a kind
    // found in levels 12 and 30 stays at 12.
    const auto seen = [](std::map<int, int>& into, int key, int level) { into.try_emplace(key, level); };
    for (int number = 0; number < LevelResources::LevelCount(); ++number) {
        Level& level = LevelResources::GetLevelData(number);
        level.CheckBubbleData(number);
        for (const BubbleData& data : level.Bubbles()) {
            auto cell = BubbleCell::Read(data);
            if (data.Empty() || !cell) {
                continue;
            }
            if (!BubbleColorExtension::SimpleColorBubble(cell->color)) {
                seen(first, BubbleColorExtension::Value(cell->color), number + 1);
            }
            for (BubbleAttachment attachment : cell->attachments) {
                // Attachments share the map with kinds by adding their bit to the fire-power base.
                // The decorator below takes the bare base, so the two never share a key: bit 4
                // gives 1004, the decorator 1000.
                seen(first, Level::NewBubbleFirePower + BubbleAttachExtension::Value(attachment), number + 1);
            }
            if (HasFlags(cell->decorators, BubbleDecorator::FirePower)) {
                seen(first, Level::NewBubbleFirePower, number + 1);
            }
        }
    }
    for (int number = 0; number < static_cast<int>(CoinLevelManager::Ins().Assets.size()); ++number) {
        // Coin levels come through the same accessor, offset by CoinLevelStart. Their kinds go
        // into a set without level numbers, because the order of introduction is checked for
        // normal levels only.
        Level& level = LevelResources::GetLevelData(LevelResources::CoinLevelStart + number);
        level.CheckBubbleData(LevelResources::CoinLevelStart + number);
        for (const BubbleData& data : level.Bubbles()) {
            if (auto cell = BubbleCell::Read(data); cell && !data.Empty()) {
                inCoinLevels.insert(BubbleColorExtension::Value(cell->color));
            }
        }
    }

    const std::set<BubbleColor> kinds = KindsWithBehaviour();
    // These three guard the loop below, which would pass without checking anything if the set came
    // back empty.
    for (BubbleColor kind : {BubbleColor::THREE_SHOOTS, BubbleColor::ROUND_WIND, BubbleColor::JUMPBOMB}) {
        EXPECT_TRUE(kinds.contains(kind)) << BubbleColorExtension::Find(kind)->name << " has behaviour";
    }
    for (BubbleColor kind : kinds) {
        const int value = BubbleColorExtension::Value(kind);
        SCOPED_TRACE(BubbleColorExtension::Find(kind)->name);
        EXPECT_TRUE(first.contains(value) || inCoinLevels.contains(value)) << "in no level";
    }
    // Walks the single bits 1, 2, 4 and so on up to and including MEMBRANE; a bit for which no
    // handle comes back is passed over.
    for (int bit = 1; bit <= BubbleAttachExtension::Value(BubbleAttachment::MEMBRANE); bit <<= 1) {
        const BubbleAttachment attachment = BubbleAttachExtension::ToAttachment(bit);
        SCOPED_TRACE("attachment " + std::to_string(bit));
        if (AttachmentHandle::From(attachment, nullptr) != nullptr) {
            EXPECT_TRUE(first.contains(Level::NewBubbleFirePower + bit)) << "in no level";
        }
    }

    // The fire-power decorator has its operator (the flame's flight) and is placed too.
    EXPECT_TRUE(first.contains(Level::NewBubbleFirePower)) << "the fire-power decorator is in no level";

    // Each special kind and attachment comes in where the level names it, and a level names only
    // what it brings in first.
    for (const auto& [key, level] : first) {
        SCOPED_TRACE("element " + std::to_string(key) + " first in level " + std::to_string(level));
        // Level 1 is exempt. The map counts levels from 1 and GetLevelData from 0, so an element
        // first seen in level 12 is read from index 11. As a level names one element, no later
        // level may bring in two at once.
        if (level > 1) {
            EXPECT_EQ(LevelResources::GetLevelData(level - 1).NewBubble(), key);
        }
    }
    for (int number = 0; number < LevelResources::LevelCount(); ++number) {
        const int named = LevelResources::GetLevelData(number).NewBubble();
        // The range is tested before the cast, so a larger code is never read as a colour. Plain
        // colours may be named but are not in the map, hence the exemption.
        const bool plain = named > 0 && named < Level::NewBubbleTwoColour &&
                           BubbleColorExtension::SimpleColorBubble(static_cast<BubbleColor>(named));
        if (named > 0 && !plain) {
            SCOPED_TRACE("level " + std::to_string(number + 1) + " names " + std::to_string(named));
            ASSERT_TRUE(first.contains(named));
            EXPECT_EQ(first.at(named), number + 1);
        }
    }
}

TEST_F(ShippedKinds, TheReplayTablePlaysEveryNormalLevel) {
    LoadShipped();
    std::ifstream file(std::string(BUBBLE_DATA_DIR) + "/LevelTuning.json");
    ASSERT_TRUE(file) << "no tuning table";
    const nlohmann::json table = nlohmann::json::parse(file);
    std::set<int> played;
    for (const nlohmann::json& entry : table.at("levels")) {
        // Only an entry with a seed counts as won. The table alone is checked here; no level is
        // replayed.
        if (entry.contains("seed")) {
            played.insert(entry.at("level").get<int>());
        }
    }
    for (int level = 1; level <= LevelResources::LevelCount(); ++level) {
        EXPECT_TRUE(played.contains(level)) << "level " << level << " has no winning seed";
    }
}

} // namespace
} // namespace game::app::test
