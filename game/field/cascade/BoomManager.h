#pragma once

#include "engine/media/AudioClip.h"
#include "engine/scene/Vector.h"
#include "game/field/cascade/BoomSettings.h"
#include "game/field/cascade/Eliminate.h"
#include "game/field/cascade/FollowEvent.h"
#include "game/foundation/board/BubbleColor.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace game {

class BubbleComponent;
class Chain;

namespace detail {
template <typename T>
const T* SettingsPointer(const T* p) noexcept {
    return p;
}
template <typename T>
const T* SettingsPointer(const std::shared_ptr<T>& p) noexcept {
    return p.get();
}
template <typename T>
const T* SettingsPointer(const std::unique_ptr<T>& p) noexcept {
    return p.get();
}
template <typename T>
const T* SettingsPointer(const std::optional<T>& p) noexcept {
    return p ? &*p : nullptr;
}
inline const BoomSettings* SettingsPointer(const BoomSettings& value) noexcept { return &value; }
} // namespace detail

/// The static configuration of explosions: the cascade's pacing (rings per step and the delay
/// between steps, by the number of rings a cascade holds) and the routing of each bursting bubble
/// by its kind of elimination. Filled once at start-up from the settings asset, then only read.
/// Main thread only.
class BoomManager {
public:
    /// How one kind of elimination behaves.
    struct EliminateRegistry {
        ExplosionEffect Effect = ExplosionEffect::None;
        bool DeepBoom = false;
        bool OnceInLoop = true; ///< a bubble already hit in this cascade is skipped
        bool operator==(const EliminateRegistry&) const = default;
    };

    /// A handler of one kind: the chain, the kind's registry entry, the bubble and the colour that
    /// caused the elimination; answers the burst's follow event or nothing.
    using BubbleExplosionDelegate =
        std::function<FollowEvent(Chain* chain, const EliminateRegistry& obj, BubbleComponent* bubble, int color)>;

    /// Takes the boom settings of the game's settings asset: any record with a `boomSettings`
    /// member holding them by value, pointer, smart pointer or optional, or as the asset's JSON
    /// piece (read with BoomSettings::FromJson). Throws std::invalid_argument
    /// with the message of the first check that fails; what earlier steps stored stays.
    template <typename Settings>
    static void SaveSettings(const Settings* settings) {
        if (settings == nullptr) {
            throw std::invalid_argument("参数错误！GameSettings 不可为空!");
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(settings->boomSettings)>, nlohmann::json>) {
            const std::optional<BoomSettings> boomSettings = BoomSettings::FromJson(settings->boomSettings);
            SaveBoomSettings(boomSettings ? &*boomSettings : nullptr);
        } else {
            SaveBoomSettings(detail::SettingsPointer(settings->boomSettings));
        }
    }
    static void SaveBoomSettings(const BoomSettings* boomSettings);

    /// The first rule, in the settings' order, whose maxTurns is at least `maxTurns`. A count beyond
    /// every rule takes the rule with the largest maxTurns (the first of equals); with no rules at
    /// all, one ring per step without delay. Both are logged.
    static BoomCondition GetBoomCondition(int maxTurns);
    /// The kind's entry, else DefaultEliminate.
    static const EliminateRegistry& GetManifest(Eliminate eliminate);
    /// The configured entry of an effect, or nullptr.
    static const EliminateObject* EliminateConfig(ExplosionEffect eliminate);
    /// Bursts one bubble of a ring (see the routing rules in the source); `obj` is the entry from
    /// GetManifest or nullptr, `color` the colour that caused the elimination.
    static FollowEvent Boom(Chain* chain, const EliminateRegistry* obj, BubbleComponent* bubble, Eliminate eliminate,
                            int color);

    /// One of the default sounds, uniformly at random; nullptr when there are none.
    static engine::AudioClipRef GetDefaultBoomAudio();
    /// The coin sound, else a default one.
    static engine::AudioClipRef GetCoidBoomAudio();
    static const SceneObjectTemplate& DefaultExplosionPrefab();
    static const PrefabRef& DefaultExplosionPrefabName();

    static const std::vector<BoomCondition>& BoomConditions();
    static const std::vector<engine::AudioClipRef>& Audios();
    static const engine::AudioClipRef& CoinBoomAudio();
    static const std::map<ExplosionEffect, EliminateObject>& Configs();
    static const std::map<Eliminate, BubbleExplosionDelegate>& Delegates();
    static const std::map<Eliminate, EliminateRegistry>& Registries();
    static const EliminateRegistry DefaultEliminate;

    /// Forgets the settings, the handlers and the hooks (the registry table stays). For tests.
    static void ResetForTests();

private:
    static FollowEvent DyeHandler(Chain* chain, const EliminateRegistry& obj, BubbleComponent* bubble, int color);
    static FollowEvent NectarHandler(Chain* chain, const EliminateRegistry& obj, BubbleComponent* bubble, int color);
};

} // namespace game
