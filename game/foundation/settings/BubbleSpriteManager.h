#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <map>
#include <string>
#include <variant>

namespace game {

struct GameSettings;

/// Pictures of bubble colours and attachments shown by guides and the level information.
class BubbleSpriteManager {
public:
    /// What a picture can be asked for by; monostate stands for a missing key.
    using SpriteKey = std::variant<std::monostate, BubbleColor, BubbleAttachment, BubbleDecorator, std::string>;

    /// Text keys with a picture of their own.
    static constexpr std::string_view FlurryZoneGuideKey = "flurryzone_guide";
    static constexpr std::string_view BubbleTaijiKey = "BubbleTaiji";

    /// Throws ArgumentError naming the first missing piece; both lists must be present (they may
    /// be empty).
    static void SaveSettings(const GameSettings* settings);
    /// A colour's or an attachment's picture; the fire-power picture for decorator FirePower;
    /// killBubble for "flurryzone_guide" and taiji for "BubbleTaiji"; unset for anything else.
    static SpriteRef GetSprite(const SpriteKey& key);

    static const std::map<BubbleColor, SpriteRef>& bubbles() noexcept;
    static const std::map<BubbleAttachment, SpriteRef>& attachments() noexcept;
    static const SpriteRef& firePower() noexcept;
    static const SpriteRef& taiji() noexcept;
    static const SpriteRef& killBubble() noexcept;
    static void ResetForTests();
};

} // namespace game
