/*
 * Holds the explosion settings in one process-wide state and uses them to burst bubbles.
 * SaveBoomSettings checks and stores the settings and installs handlers for two kinds of
 * elimination; the lookups, the audio getters and Boom then read that state. Boom prefers a
 * handler of the kind; without one it lets the bubble burst with its own sound, or silently with
 * the configured effect played in its place. The table of kinds is constant and does not depend on
 * the settings.
 */
#include "game/field/cascade/BoomManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/Chain.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"

#include <algorithm>

namespace game {
namespace {

using Registry = BoomManager::EliminateRegistry;

// A kind with an entry in delegates bypasses the general route of Boom; on that route, configs
// decides whether an effect replaces the bubble's own burst.
struct State {
    std::vector<BoomCondition> conditions;
    std::vector<engine::AudioClipRef> audios;
    engine::AudioClipRef coinAudio;
    std::map<ExplosionEffect, EliminateObject> configs;
    std::map<Eliminate, BoomManager::BubbleExplosionDelegate> delegates;
    SceneObjectTemplate defaultExplosionPrefab;
    PrefabRef defaultExplosionPrefabName;
};

// Built on the first call, so code that runs during static initialisation can use it whatever the
// order of the source files.
State& BoomState() {
    static State state;
    return state;
}

} // namespace

const BoomManager::EliminateRegistry BoomManager::DefaultEliminate{ExplosionEffect::None, false, true};

// A kind without a row, such as Eliminate::None, gets DefaultEliminate from GetManifest. Rows may
// share an effect: PropLaser, SkillLightning and SkillLightningDeep look up the same Lightning
// entry in configs and differ only in DeepBoom and OnceInLoop.
const std::map<Eliminate, BoomManager::EliminateRegistry>& BoomManager::Registries() {
    static const std::map<Eliminate, Registry> registries{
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
    };
    return registries;
}

// The handlers are installed last, so a first call that throws leaves delegates empty, and Boom
// then sends every kind down its general route.
void BoomManager::SaveBoomSettings(const BoomSettings* boomSettings) {
    if (boomSettings == nullptr) {
        throw std::invalid_argument("参数错误！BoomSettings 不可为空!");
    }
    State& state = BoomState();
    state.defaultExplosionPrefab = boomSettings->defaultExplosionPrefab;
    state.defaultExplosionPrefabName = boomSettings->defaultExplosionPrefabName;
    if (!state.defaultExplosionPrefab) {
        throw std::invalid_argument("参数错误！explosePrefab 不可为空!");
    }
    state.audios.clear();
    if (!boomSettings->exploseAudio || boomSettings->exploseAudio->empty()) {
        throw std::invalid_argument("参数错误！exploseAudio 不可为空!");
    }
    state.audios = *boomSettings->exploseAudio;
    state.coinAudio = boomSettings->coinExploseAudio;
    if (!boomSettings->boomConditions || boomSettings->boomConditions->empty()) {
        throw std::invalid_argument("参数错误！boomConditions 不可为空!");
    }
    state.conditions = *boomSettings->boomConditions;
    if (!boomSettings->eliminateHandles) {
        throw std::invalid_argument("参数错误！eliminateHandles 不可为空!");
    }
    // Keyed by effect, so of two handles with the same effect the later one wins. The map is not
    // cleared first: entries of an earlier save stay unless overwritten. Unlike the sounds and the
    // rules, this list may be empty.
    for (const EliminateObject& handle : *boomSettings->eliminateHandles) {
        state.configs[handle.explosion] = handle;
    }
    state.delegates[Eliminate::None] = &BoomManager::DyeHandler;
    state.delegates[Eliminate::PropNectar] = &BoomManager::NectarHandler;
}

// With rules of maxTurns 3, 8 and 5 in that order, a count of 4 takes the rule for 8, which is met
// before the one for 5. A count of 12 matches none and takes the rule for 8 as the widest.
BoomCondition BoomManager::GetBoomCondition(int maxTurns) {
    const std::vector<BoomCondition>& rules = BoomState().conditions;
    // The first match wins even where a later rule fits more closely: the rules are never sorted.
    for (const BoomCondition& rule : rules) {
        if (rule.maxTurns >= maxTurns) {
            return rule;
        }
    }
    // A cascade beyond every rule still has to go on: it takes the widest rule.
    if (rules.empty()) {
        Quenmark::Log::E("[BoomManager]:查找爆炸条件失败. no rules for {0} rings", maxTurns);
        return BoomCondition{0, 1, 0};
    }
    auto widest = std::max_element(rules.begin(), rules.end(), [](const BoomCondition& a, const BoomCondition& b) {
        return a.maxTurns < b.maxTurns;
    });
    Quenmark::Log::E("[BoomManager]:查找爆炸条件失败. {0} rings, taking the rule for {1}", maxTurns, widest->maxTurns);
    return *widest;
}

const BoomManager::EliminateRegistry& BoomManager::GetManifest(Eliminate eliminate) {
    const auto& registries = Registries();
    auto it = registries.find(eliminate);
    return it != registries.end() ? it->second : DefaultEliminate;
}

// The pointer leads into the state's map: a later save updates the entry in place, but
// ResetForTests destroys it, so it must not be kept across a reset.
const EliminateObject* BoomManager::EliminateConfig(ExplosionEffect eliminate) {
    const auto& configs = BoomState().configs;
    auto it = configs.find(eliminate);
    return it != configs.end() ? &it->second : nullptr;
}

// SkillMesh with a configured prefab bursts with DeepBoom false and Silent true, then gets its
// sound and the Mesh effect from here. Without that prefab the same bubble bursts with Silent
// false and nothing is added.
FollowEvent BoomManager::Boom(Chain* chain, const EliminateRegistry* obj, BubbleComponent* bubble, Eliminate eliminate,
                              int color) {
    State& state = BoomState();
    // The step of the chain's transaction: the boom pacing's own round counter.
    const int turnInRound = chain != nullptr ? chain->Transaction().TurnInRound : 0;
    if (auto handler = state.delegates.find(eliminate); handler != state.delegates.end() && handler->second) {
        // Copied: a handler may reach code that changes the handlers.
        const BubbleExplosionDelegate run = handler->second;
        // Handlers take the entry by reference, so a null obj is replaced by the kind's own entry.
        // The bubble is passed on unchecked, and each handler tests it for null itself.
        return run(chain, obj != nullptr ? *obj : GetManifest(eliminate), bubble, color);
    }
    if (obj == nullptr || bubble == nullptr) {
        return {};
    }
    const EliminateObject* config = EliminateConfig(obj->Effect);
    if (config == nullptr || !config->eliminatePrefab) {
        return bubble->BangBubble(chain, BoomCase{obj->DeepBoom, false, turnInRound});
    }
    // Read before the burst, which may recycle the bubble.
    const BubbleColor bubbleColor = bubble->ColorType;
    const engine::Vector3 position = bubble->WorldPosition();
    FollowEvent follow = bubble->BangBubble(chain, BoomCase{obj->DeepBoom, true, turnInRound});
    // The value-initialised colour has no explosion sound to select, so such a bubble bursts
    // without one; the effect below does not depend on the colour.
    if (bubbleColor != BubbleColor{}) {
        PlaySound(SoundId::BubbleExplose, static_cast<int>(bubbleColor), turnInRound);
    }
    // Only the visual effect needs a session; the burst and its sound have already happened
    // without one.
    if (GameManager::Session() != nullptr) {
        hooks::Call(FieldServices::Get().PlayEliminate, obj->Effect, position);
    }
    return follow;
}

// Bursts nothing: it only passes a non-zero colour to a PAINT bubble, and its follow event is
// empty in every case.
FollowEvent BoomManager::DyeHandler(Chain*, const EliminateRegistry&, BubbleComponent* bubble, int color) {
    if (color != 0 && bubble != nullptr && bubble->ColorType == BubbleColor::PAINT) {
        bubble->DoLifeSkill(BubbleSkill::Paint, color);
    }
    return {};
}

// Plays the Nectar effect without consulting configs, so it needs no configured prefab. The
// position is read first because the burst may recycle the bubble.
FollowEvent BoomManager::NectarHandler(Chain* chain, const EliminateRegistry& obj, BubbleComponent* bubble, int) {
    if (bubble == nullptr) {
        return {};
    }
    const engine::Vector3 position = bubble->WorldPosition();
    FollowEvent follow = bubble->BangBubble(chain, BoomCase{obj.DeepBoom, true, -1});
    PlaySound(SoundId::RainbowSkillExplose);
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    if (GameManager::Session() != nullptr) {
        hooks::Call(FieldServices::Get().PlayEliminate, ExplosionEffect::Nectar, position);
    }
    return follow;
}

// An empty list returns before a number is drawn, so FieldRandom does not advance in that case.
engine::AudioClipRef BoomManager::GetDefaultBoomAudio() {
    const auto& audios = BoomState().audios;
    if (audios.empty()) {
        return nullptr;
    }
    return audios[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(audios.size())))];
}

engine::AudioClipRef BoomManager::GetCoidBoomAudio() {
    const auto& coin = BoomState().coinAudio;
    return coin ? coin : GetDefaultBoomAudio();
}

const SceneObjectTemplate& BoomManager::DefaultExplosionPrefab() { return BoomState().defaultExplosionPrefab; }
const PrefabRef& BoomManager::DefaultExplosionPrefabName() { return BoomState().defaultExplosionPrefabName; }
const std::vector<BoomCondition>& BoomManager::BoomConditions() { return BoomState().conditions; }
const std::vector<engine::AudioClipRef>& BoomManager::Audios() { return BoomState().audios; }
const engine::AudioClipRef& BoomManager::CoinBoomAudio() { return BoomState().coinAudio; }
const std::map<ExplosionEffect, EliminateObject>& BoomManager::Configs() { return BoomState().configs; }
const std::map<Eliminate, BoomManager::BubbleExplosionDelegate>& BoomManager::Delegates() {
    return BoomState().delegates;
}

// Clears the handlers too, so until settings are saved again Boom treats None and PropNectar like
// any kind without a handler.
void BoomManager::ResetForTests() { BoomState() = State{}; }

namespace {
const engine::ResetOnce resetBoomManager{"game::BoomManager", [] { BoomManager::ResetForTests(); }};
} // namespace

} // namespace game
