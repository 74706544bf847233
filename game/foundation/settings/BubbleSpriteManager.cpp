/*
 * Keeps the pictures from the settings in one shared State and finds them by a key that may be a
 * colour, an attachment, a decorator or a text. SaveSettings fills the State, and GetSprite picks
 * the lookup from the type the key holds. An unknown key gives an empty reference instead of an
 * error, so callers must be ready for an unset picture.
 */
#include "game/foundation/settings/BubbleSpriteManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

struct State {
    std::map<BubbleColor, SpriteRef> bubbles;
    std::map<BubbleAttachment, SpriteRef> attachments;
    SpriteRef firePower;
    SpriteRef taiji;
    SpriteRef killBubble;
};

State& S() {
    static State state;
    return state;
}

template <typename Key>
SpriteRef Lookup(const std::map<Key, SpriteRef>& map, Key key) {
    // Uses find so that asking for an absent key neither adds an entry nor throws.
    auto it = map.find(key);
    return it == map.end() ? SpriteRef{} : it->second;
}

} // namespace

void BubbleSpriteManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.bubbleSpriteSettings, "bubbleSpriteSettings");
    State& s = S();
    // Without either list there is nothing to go on; say which one, as for the other pieces.
    for (const BubbleSprite& record : Require(piece.bubbles, "bubbles")) {
        // Nothing is cleared first: a repeated save overwrites the keys it lists and keeps the
        // others, and the last duplicate in a list wins.
        s.bubbles[record.color] = record.sprite;
    }
    for (const AttachSprite& record : Require(piece.attachs, "attachs")) {
        s.attachments[record.attachment] = record.sprite;
    }
    s.firePower = piece.firePower;
    s.taiji = piece.taiji;
    s.killBubble = piece.kill;
}

SpriteRef BubbleSpriteManager::GetSprite(const SpriteKey& key) {
    const State& s = S();
    // A variant holds one alternative at a time, so at most one of these branches matches;
    // monostate matches none and reaches the final empty result.
    if (const auto* color = std::get_if<BubbleColor>(&key)) {
        return Lookup(s.bubbles, *color);
    }
    if (const auto* attachment = std::get_if<BubbleAttachment>(&key)) {
        return Lookup(s.attachments, *attachment);
    }
    if (const auto* decorator = std::get_if<BubbleDecorator>(&key)) {
        return *decorator == BubbleDecorator::FirePower ? s.firePower : SpriteRef{};
    }
    if (const auto* text = std::get_if<std::string>(&key)) {
        // The comparison is exact, including case, so "bubbletaiji" finds nothing.
        if (*text == FlurryZoneGuideKey) {
            return s.killBubble;
        }
        if (*text == BubbleTaijiKey) {
            return s.taiji;
        }
    }
    return {};
}

const std::map<BubbleColor, SpriteRef>& BubbleSpriteManager::bubbles() noexcept { return S().bubbles; }

const std::map<BubbleAttachment, SpriteRef>& BubbleSpriteManager::attachments() noexcept { return S().attachments; }

const SpriteRef& BubbleSpriteManager::firePower() noexcept { return S().firePower; }

const SpriteRef& BubbleSpriteManager::taiji() noexcept { return S().taiji; }

const SpriteRef& BubbleSpriteManager::killBubble() noexcept { return S().killBubble; }

// Empties the members in place, so references returned by the accessors stay valid but then show
// empty contents.
void BubbleSpriteManager::ResetForTests() {
    State& s = S();
    s.bubbles.clear();
    s.attachments.clear();
    s.firePower.clear();
    s.taiji.clear();
    s.killBubble.clear();
}

namespace {
const engine::ResetOnce resetBubbleSpriteManager{"game::BubbleSpriteManager",
                                                 [] { BubbleSpriteManager::ResetForTests(); }};
} // namespace

} // namespace game
