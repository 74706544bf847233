/*
 * Holds the attack weights and the cap on weighted attacks, and answers what a given bubble
 * weighs. Saving the settings validates the asset, settles the cap from the remote value or the
 * asset's own number, and then fills three tables keyed by decorator, colour and attachment.
 * Weight lookups read those static tables, so until the settings are saved every bubble weighs 0.
 */
#include "game/field/cascade/AttackWeightRegistry.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/EffectSettings.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/SettingsCheck.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"

#include <exception>
#include <string>

namespace game {

namespace {

template <typename Key>
void Put(AttackWeightRegistry::WeightMap<Key>& map, Key key, int weight) {
    for (auto& [existing, value] : map) {
        if (existing == key) {
            value = weight; // an existing key keeps its place
            return;
        }
    }
    map.emplace_back(key, weight);
}

template <typename Key>
const int* Find(const AttackWeightRegistry::WeightMap<Key>& map, Key key) {
    // The pointer returned leads into the vector, so it must not be kept across a Put that adds a
    // key.
    for (const auto& [existing, value] : map) {
        if (existing == key) {
            return &value;
        }
    }
    return nullptr;
}

/// The remote source's whole-number value of the key, when the remote source gave it. Before the
/// framework has registered its modules there is no service to ask.
std::optional<std::int64_t> RemoteValue() {
    using namespace Kelvra::RemoteConfig;
    try {
        if (!Kelvra::K::KContainer().IsInitialized()) {
            return std::nullopt;
        }
        IRemoteConfig* remote = Kelvra::K::Resolve<IRemoteConfig>();
        if (remote == nullptr) {
            return std::nullopt;
        }
        std::shared_ptr<const IConfigValue> value =
            remote->GetValue(AttackWeightRegistry::RemoteKey, RemoteSource::Remote);
        // The source of the answer is checked as well as requested, so a value from elsewhere,
        // such as a default, counts as no remote value and the asset's number is used.
        if (value == nullptr || value->Source() != ValueSource::Remote) {
            return std::nullopt;
        }
        std::optional<std::int64_t> number = value->TryLong();
        if (!number) {
            Quenmark::Log::W("[AttackWeightRegistry]:remote bubble_strong_times is not a number");
        }
        return number;
    } catch (const std::exception& error) {
        // A failing service must not stop the settings from loading, so the error is logged and
        // treated as no remote value.
        Quenmark::Log::W(std::string("[AttackWeightRegistry]:no remote value: ") + error.what());
        return std::nullopt;
    }
}

} // namespace

int AttackWeightRegistry::ChooseMaxAttackCount(std::optional<std::int64_t> remote, int fallback) {
    if (!remote) {
        return fallback;
    }
    // Both ends are allowed: 0 and 100 are taken, while -1 and 101 give the fallback. The
    // comparison is made in 64 bits, before the cast, so a huge value cannot wrap into range. The
    // fallback itself is not checked.
    if (*remote < 0 || *remote > MaxRemoteAttackCount) {
        // A negative cap would stop every weighted attack, a huge one would lift the cap.
        engine::Console::LogWarning("[AttackWeightRegistry]:remote bubble_strong_times " + std::to_string(*remote) +
                                    " out of range, using " + std::to_string(fallback));
        return fallback;
    }
    return static_cast<int>(*remote);
}

void AttackWeightRegistry::SaveSettings(const GameSettings* settings) {
    const GameSettings& gs = detail::RequireSettings(settings);
    const std::optional<AttackWeightSettings> read = AttackWeightSettings::FromJson(gs.attackWeightSettings);
    // Both checks come before the first write, so when one throws, the cap and the tables keep
    // what they held.
    const AttackWeightSettings& w = detail::Require(read, "attackWeightSettings");

    MaxAttackCount = ChooseMaxAttackCount(RemoteValue(), w.BulletAttackCount());
    Quenmark::Log::I("Remote value for attack = {0}", MaxAttackCount);

    Put(DecoratorWeights, BubbleDecorator::FirePower, w.FirePower());
    Put(BubbleWeights, BubbleColor::THREE_SHOOTS, w.ThreeShootBubble());
    // The order of the three attachment entries is the order in which GetWeight consults them, so
    // moving one changes the weight of a bubble that carries several. Saving again updates the
    // values in place and keeps that order.
    Put(AttachmentWeights, BubbleAttachment::BURNING_METEOR, w.BurningMeteorAttach());
    Put(BubbleWeights, BubbleColor::SILO, w.SiloBubble());
    Put(BubbleWeights, BubbleColor::LIGHTING_CHAIN, w.LightningBubble());
    Put(BubbleWeights, BubbleColor::BOOM, w.BoomBubble());
    Put(BubbleWeights, BubbleColor::TIMEBOMB, w.TimeBubble());
    Put(BubbleWeights, BubbleColor::JUMPBOMB, w.JumpBubble());
    Put(BubbleWeights, BubbleColor::HLASER, w.HLaserBubble());
    Put(BubbleWeights, BubbleColor::SWITCH_ARROW, w.SwitchArrowBubble());
    Put(BubbleWeights, BubbleColor::RIPPLE, w.RippleBubble());
    Put(BubbleWeights, BubbleColor::CLOUD, w.CloudBubble());
    Put(BubbleWeights, BubbleColor::HURRICANE, w.HurricaneBubble());
    Put(AttachmentWeights, BubbleAttachment::SNOW, w.SnowAttach());
    Put(AttachmentWeights, BubbleAttachment::ICE, w.IceAttach());
}

int AttackWeightRegistry::GetWeight(const BubbleComponent* bubble) {
    if (bubble == nullptr) {
        return 0;
    }
    // Fire power settles the weight alone: the colour and attachments are not consulted, even when
    // its weight is 0 or missing.
    if (bubble->ContainsDecorator(BubbleDecorator::FirePower)) {
        const int* weight = Find(DecoratorWeights, BubbleDecorator::FirePower);
        return weight != nullptr ? *weight : 0;
    }
    // A listed colour ends the lookup even with weight 0, so attachments count only for colours
    // without an entry.
    if (const int* weight = Find(BubbleWeights, bubble->ColorType); weight != nullptr) {
        return *weight;
    }
    // The weights are not added up. A bubble carrying both SNOW and ICE gets the SNOW weight,
    // because that entry comes first.
    for (const auto& [attachment, weight] : AttachmentWeights) {
        if (bubble->ContainsAttachment(attachment)) {
            return weight;
        }
    }
    return 0;
}

void AttackWeightRegistry::ResetForTests() {
    MaxAttackCount = 0;
    DecoratorWeights.clear();
    BubbleWeights.clear();
    AttachmentWeights.clear();
}

namespace {
const engine::ResetOnce resetAttackWeightRegistry{"game::AttackWeightRegistry",
                                                  [] { AttackWeightRegistry::ResetForTests(); }};
} // namespace

} // namespace game
