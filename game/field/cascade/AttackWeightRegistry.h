#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace game {

class BubbleComponent;
struct GameSettings;

/// The attack weights of the special bubbles and attachments, from the settings asset's
/// `attackWeightSettings`, and the cap on weighted attacks per round. Filled once by the settings
/// flush; lives for the process. Main thread only.
class AttackWeightRegistry {
public:
    /// Weight tables kept in insertion order: the attachment entries are consulted in that order.
    template <typename Key>
    using WeightMap = std::vector<std::pair<Key, int>>;

    /// The remote key of the cap.
    static constexpr const char* RemoteKey = "bubble_strong_times";
    /// A remote cap above this is refused: the value is outside input.
    static constexpr std::int64_t MaxRemoteAttackCount = 100;

    /// The most weighted attacks one round starts; 0 until the settings load.
    static inline int MaxAttackCount = 0;
    static inline WeightMap<BubbleDecorator> DecoratorWeights;
    static inline WeightMap<BubbleColor> BubbleWeights;
    static inline WeightMap<BubbleAttachment> AttachmentWeights;

    /// Throws ArgumentError "参数错误！GameSettings 不可为空!" without an asset and
    /// "参数错误！attackWeightSettings 不可为空!" without (or with an unreadable) weight piece. The cap is
    /// the remote "bubble_strong_times" when the remote source answers 0 to MaxRemoteAttackCount,
    /// else `bulletAttackCount`.
    static void SaveSettings(const GameSettings* settings);
    /// The cap SaveSettings takes: the remote value when it is in range, else `fallback` (a value
    /// out of range is logged).
    static int ChooseMaxAttackCount(std::optional<std::int64_t> remote, int fallback);
    /// 0 for none; a FirePower decorator first, then the colour, then the first carried attachment
    /// in table order (BURNING_METEOR, SNOW, ICE).
    static int GetWeight(const BubbleComponent* bubble);

    /// Empty tables and a cap of 0. For tests.
    static void ResetForTests();
};

} // namespace game
