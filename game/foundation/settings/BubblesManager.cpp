/*
 * Stores the static and dynamic bubble records in one cache keyed by colour number, next to the
 * default template and the two-colour sprites. SaveSettings copies them from the settings, and the
 * lookups use the record's runtime type to tell the two kinds apart. InstantiateBubble relies on
 * this to choose between the shared template and a kind's own. Lookups differ on unknown colours:
 * some throw, while the sprite and tint getters return an unset value.
 */
#include "game/foundation/settings/BubblesManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/common/KeyNotFoundError.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/settings/SettingsCheck.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

namespace {

struct State {
    // Pointers to the base let both record types share the map without slicing; Bubble's virtual
    // destructor makes deleting them through the base correct.
    std::map<int, std::unique_ptr<const Bubble>> bubbleCache;
    std::map<int, SpriteRef> taijiPools;
    PrefabRef defaultPrefab;
    PrefabRef taichiErasePrefab;
};

State& S() {
    static State state;
    return state;
}

const Bubble* Find(int color) {
    auto& cache = S().bubbleCache;
    auto it = cache.find(color);
    return it == cache.end() ? nullptr : it->second.get();
}

const Bubble& Get(int color) {
    const Bubble* record = Find(color);
    if (record == nullptr) {
        throw KeyNotFoundError(std::to_string(color));
    }
    return *record;
}

// Null covers three cases: a non-positive colour, an unknown one, and one whose record is dynamic.
const StaticBubble* FindStatic(int color) {
    return color > 0 ? dynamic_cast<const StaticBubble*>(Find(color)) : nullptr;
}

} // namespace

void BubblesManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    State& s = S();

    s.defaultPrefab = gs.bubblePrefab;
    if (s.defaultPrefab.empty()) {
        ThrowMissing("defaultBubblePrefab");
    }

    const auto& statics = Require(gs.staticBubblesOpt, "StaticBubbleSettings");
    const auto& staticList = Require(statics.staticBubbles, "staticBubbles");
    for (const StaticBubble& record : staticList) {
        s.bubbleCache[static_cast<int>(record.bubble)] = std::make_unique<StaticBubble>(record);
    }

    const auto& dynamics = Require(gs.dynamicBubbles, "DynamicBubbleSettings");
    const auto& dynamicList = Require(dynamics.dynamicBubbles, "dynamicBubbles");
    for (const DynamicBubble& record : dynamicList) {
        // Dynamic records are stored after static ones, so a colour in both lists ends up dynamic.
        // Replacing an entry destroys the old record, so pointers from Config must not be kept
        // across a save.
        s.bubbleCache[static_cast<int>(record.bubble)] = std::make_unique<DynamicBubble>(record);
    }

    const auto& taichi = Require(gs.taichiBubblesOpt, "TaichiBubbleSettings");
    s.taichiErasePrefab = taichi.taichiErasePrefab;
    const auto& taichiList = Require(taichi.taichiBubbles, "taichiBubbles");
    for (const TaichiBubble& record : taichiList) {
        s.taijiPools[record.Flags()] = record.sprite;
    }
}

const Bubble* BubblesManager::Config(int color) {
    if (color == 0) {
        return nullptr;
    }
    // Zero means no bubble and gives null, but any other colour without a record throws, negative
    // ones included.
    return &Get(color);
}

bool BubblesManager::IsDynamic(int color) {
    if (color <= 0) {
        return false;
    }
    // Get throws for an unknown positive colour, so false here means a known record that is not
    // dynamic.
    return dynamic_cast<const DynamicBubble*>(&Get(color)) != nullptr;
}

PrefabRef BubblesManager::ExplosionPrefab(int color) {
    if (color <= 0) {
        return {};
    }
    // Both an unknown positive colour and a record with an unset explosion fall through to the
    // default; non-positive colours have already returned without one.
    if (const Bubble* record = Find(color); record != nullptr && !record->explosePrefab.empty()) {
        return record->explosePrefab;
    }
    // The boom settings live in the field, above this layer.
    return hooks::Call(FoundationServices::Get().DefaultExplosionPrefab);
}

SpriteRef BubblesManager::GetStaticSprite(int color) {
    const StaticBubble* record = FindStatic(color);
    return record ? record->sprite : SpriteRef{};
}

engine::Color BubblesManager::GetRenderColor(int color) {
    const StaticBubble* record = FindStatic(color);
    // Dynamic and unknown colours get the clear colour, so a caller cannot tell them apart by the
    // tint.
    return record ? record->color : engine::Color::clear();
}

engine::SceneObject* BubblesManager::InstantiateBubble() { return Prefabs::Instantiate(S().defaultPrefab); }

engine::SceneObject* BubblesManager::InstantiateBubble(int color) {
    if (color <= 0) {
        throw ArgumentError(fmt::format("BubbleColor value {} is not support!", color));
    }
    const Bubble* record = Find(color);
    if (record == nullptr) {
        throw std::runtime_error(fmt::format("BubbleColor {} is not found config!", color));
    }
    // Static colours share one template and their tint is not applied here; GetRenderColor
    // supplies it.
    if (dynamic_cast<const StaticBubble*>(record) != nullptr) {
        return InstantiateBubble();
    }
    // The cast needs no check because SaveSettings stores just two record types and the static one
    // was ruled out above. A third type would need its own branch before this line.
    const auto& dynamic = static_cast<const DynamicBubble&>(*record);
    if (dynamic.prefab.empty()) {
        throw std::runtime_error(fmt::format("dynamicBubble {} is not config prefab!", color));
    }
    return Prefabs::Instantiate(dynamic.prefab);
}

SpriteRef BubblesManager::GetTaijiSprite(int flag) {
    const auto& pools = S().taijiPools;
    auto it = pools.find(flag);
    return it == pools.end() ? SpriteRef{} : it->second;
}

const PrefabRef& BubblesManager::DefaultPrefab() noexcept { return S().defaultPrefab; }

const PrefabRef& BubblesManager::TaichiErasePrefab() noexcept { return S().taichiErasePrefab; }

const std::map<int, std::unique_ptr<const Bubble>>& BubblesManager::BubbleCache() noexcept { return S().bubbleCache; }

const std::map<int, SpriteRef>& BubblesManager::TaijiPools() noexcept { return S().taijiPools; }

// Clearing the cache destroys the records, so pointers obtained from Config or BubbleCache become
// invalid.
void BubblesManager::ResetForTests() {
    State& s = S();
    s.bubbleCache.clear();
    s.taijiPools.clear();
    s.defaultPrefab.clear();
    s.taichiErasePrefab.clear();
}

namespace {
const engine::ResetOnce resetBubblesManager{"game::BubblesManager", [] { BubblesManager::ResetForTests(); }};
} // namespace

} // namespace game
