#pragma once

#include "game/foundation/guides/GuideComponent.h"

#include <set>

namespace game {
class BubbleComponent;
struct Level;
} // namespace game

namespace game::tutorials {

/// The guide keys of the board being played (special colours, two-colour bubbles, attachments,
/// decorators), which the new-element guides ask about; emptied whenever the game goes IDLE and
/// never stored. Also the spotlight shader's two property names the in-level guide views share.
struct LevelGuideData {
    static constexpr const char* Center = "_Center";
    static constexpr const char* Radius = "_Radius";

    static const std::set<FlagKey>& GuideKeys();
    static void ClearFlags();
    static bool HasFlag(const FlagKey& key);
    /// Adds the keys of one placed bubble.
    static void AttachFlags(const BubbleComponent& bubble);
    /// Adds the keys of every cell of a catalogue level, then answers whether a PLAY_LEVEL guide
    /// wants to run (asked with no arguments).
    static bool AttachFlags(const Level& level);

    /// Fills the play's and the foundation's seams with the members above.
    static void InstallSeams();
};

} // namespace game::tutorials
