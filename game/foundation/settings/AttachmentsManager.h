#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <map>

namespace game {

struct GameSettings;

/// The attachment kinds' templates, sounds and effects, filled once from the settings asset.
class AttachmentsManager {
public:
    /// Throws ArgumentError naming the first missing piece. An empty list is accepted.
    static void SaveSettings(const GameSettings* settings);
    /// Nothing for 0; throws KeyNotFoundError for a kind without a record.
    static const AttachObject* Config(int attach);
    static const std::map<BubbleAttachment, AttachObject>& Attachments() noexcept;
    static void ResetForTests();
};

} // namespace game
