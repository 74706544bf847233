#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

/// A one-time flag's key: a text or a value of one of five enumerations. Equal only within one
/// alternative, so the same number in two enumerations gives two keys (PAINT 8 is not SNOW 8).
struct FlagKey {
    using Value = std::variant<std::string, LevelProps, BubbleDecorator, BubbleColor, BubbleAttachment, ShooterMode>;

    FlagKey(std::string_view text) : value(std::string(text)) {}
    FlagKey(const char* text) : value(std::string(text)) {}
    FlagKey(const std::string& text) : value(text) {}
    FlagKey(LevelProps key) : value(key) {}
    FlagKey(BubbleDecorator key) : value(key) {}
    FlagKey(BubbleColor key) : value(key) {}
    FlagKey(BubbleAttachment key) : value(key) {}
    FlagKey(ShooterMode key) : value(key) {}

    /// The text itself, or the enumerator's name ("FURNACE"); the number when it has none.
    std::string Text() const;

    friend bool operator==(const FlagKey& a, const FlagKey& b) { return a.value == b.value; }
    friend bool operator<(const FlagKey& a, const FlagKey& b) { return a.value < b.value; }

    Value value;
};

/// The one-time flags kept from one launch to the next (tutorials seen, offers shown, goods
/// bought), one bit each of two 32-bit words stored as "GuideFlags" and "GuideFlags_2"; and the
/// booster-charge guides' flags of one play, reset by every level reset and never stored.
/// Built on first use of any member. Main thread only.
class GuideComponent {
public:
    static constexpr const char* KeyDragGuide = "DragGuide";
    static constexpr const char* KeyDragReflectGuide = "DragReflectGuide";
    static constexpr const char* KeySwitchBulletGuide = "SwitchBulletGuide";
    static constexpr const char* KeyTaiJi = "BubbleTaiji";
    static constexpr const char* KeyStarterPack = "purchaseIDstarterpack";
    static constexpr const char* KeyRemovePopupAds = "purchaseIDremovepopupads";
    static constexpr const char* KeyLevelClear = "purchaseIDlevelclear";
    static constexpr const char* KeyStartPiggyBank = "StartPiggyBank";
    static constexpr const char* KeyPiggyBank500 = "PiggyBank500";
    static constexpr const char* KeyPiggyBank1000 = "PiggyBank1000";
    static constexpr const char* KeyShowStarterPack = "ShowStarterPack";
    static constexpr const char* KeyFirstStarterPack = "FirstStarterPack";
    static constexpr const char* KeyShowStarterPack19 = "ShowStarterPack19";
    static constexpr const char* KeyIsPurchased = "IsPurchased";
    static constexpr const char* KeyReviveFree = "ReviveFree";

    /// The number of stored words.
    static constexpr int WordCount = 2;

    /// "GuideFlags" for index 0 or less, else "GuideFlags_{index + 1}".
    static std::string GetSavedKey(int index);
    /// The key's (word, bit mask); (-1, 0) when it is not registered.
    static std::pair<int, int> GetFlag(const FlagKey& key);
    /// False for an unregistered key or a word beyond the stored ones.
    static bool HasFlag(const FlagKey& key);
    /// Sets or clears the key's bit and stores its word, changed or not. An unregistered key logs
    /// "Not register this key:{0}" and changes nothing.
    static void ToggleFlag(const FlagKey& key, bool value);
    /// A copy of the words (the backup record's `guideFlags`).
    static std::vector<int> GetAllFlags();
    /// The first words take the array's elements and are stored; extra elements are ignored,
    /// missing ones leave their words. Nothing for an absent array.
    static void OverrideFlags(const std::optional<std::vector<int>>& flags);

    /// The registered keys in registration order (the registry's table).
    static std::vector<FlagKey> RegisteredKeys();

    // The named flags.
    static bool DragGuide() { return HasFlag(KeyDragGuide); }
    static void DragGuide(bool value) { ToggleFlag(KeyDragGuide, value); }
    static bool DragReflectGuide() { return HasFlag(KeyDragReflectGuide); }
    static void DragReflectGuide(bool value) { ToggleFlag(KeyDragReflectGuide, value); }
    static bool SwitchBulletGuide() { return HasFlag(KeySwitchBulletGuide); }
    static void SwitchBulletGuide(bool value) { ToggleFlag(KeySwitchBulletGuide, value); }
    static bool BombGuide() { return HasFlag(LevelProps::Bomb); }
    static void BombGuide(bool value) { ToggleFlag(LevelProps::Bomb, value); }
    static bool RainbowGuide() { return HasFlag(LevelProps::Nectar); }
    static void RainbowGuide(bool value) { ToggleFlag(LevelProps::Nectar, value); }
    static bool HLaserGuide() { return HasFlag(LevelProps::Laser); }
    static void HLaserGuide(bool value) { ToggleFlag(LevelProps::Laser, value); }
    static bool VLaserGuide() { return HasFlag(LevelProps::Rocket); }
    static void VLaserGuide(bool value) { ToggleFlag(LevelProps::Rocket, value); }
    static bool CollectGemGuide() { return HasFlag(BubbleDecorator::Treasure); }
    static void CollectGemGuide(bool value) { ToggleFlag(BubbleDecorator::Treasure, value); }
    static bool StarterPack() { return HasFlag(KeyStarterPack); }
    static void StarterPack(bool value) { ToggleFlag(KeyStarterPack, value); }
    static bool RemovePopupAds() { return HasFlag(KeyRemovePopupAds); }
    static void RemovePopupAds(bool value) { ToggleFlag(KeyRemovePopupAds, value); }
    static bool LevelClear() { return HasFlag(KeyLevelClear); }
    static void LevelClear(bool value) { ToggleFlag(KeyLevelClear, value); }
    static bool StartPiggyBank() { return HasFlag(KeyStartPiggyBank); }
    static void StartPiggyBank(bool value) { ToggleFlag(KeyStartPiggyBank, value); }
    static bool PiggyBank500() { return HasFlag(KeyPiggyBank500); }
    static void PiggyBank500(bool value) { ToggleFlag(KeyPiggyBank500, value); }
    static bool PiggyBank1000() { return HasFlag(KeyPiggyBank1000); }
    static void PiggyBank1000(bool value) { ToggleFlag(KeyPiggyBank1000, value); }
    static bool ShowStarterPack() { return HasFlag(KeyShowStarterPack); }
    static void ShowStarterPack(bool value) { ToggleFlag(KeyShowStarterPack, value); }
    static bool FirstStarterPack() { return HasFlag(KeyFirstStarterPack); }
    static void FirstStarterPack(bool value) { ToggleFlag(KeyFirstStarterPack, value); }
    static bool ShowStarterPack19() { return HasFlag(KeyShowStarterPack19); }
    static void ShowStarterPack19(bool value) { ToggleFlag(KeyShowStarterPack19, value); }
    static bool IsPurchased() { return HasFlag(KeyIsPurchased); }
    static void IsPurchased(bool value) { ToggleFlag(KeyIsPurchased, value); }
    static bool ReviveFree() { return HasFlag(KeyReviveFree); }
    static void ReviveFree(bool value) { ToggleFlag(KeyReviveFree, value); }

    // The booster-charge guides' state of one play (reset by the level state reset).
    /// True once the bomb-charge guide ran in this play (or cannot run in this level).
    static inline bool firstGuideBombCollected = false;
    static inline bool firstGuideRocketCollected = false;
    static inline bool boomGuideMessageTip = false;
    static inline bool rocketGuideMessageTip = false;

    static bool FirstGuideBombCollected() { return firstGuideBombCollected; }
    static void FirstGuideBombCollected(bool value) { firstGuideBombCollected = value; }
    static bool FirstGuideRocketCollected() { return firstGuideRocketCollected; }
    static void FirstGuideRocketCollected(bool value) { firstGuideRocketCollected = value; }
    static bool BoomGuideMessage() { return boomGuideMessageTip; }
    static void BoomGuideMessage(bool value) { boomGuideMessageTip = value; }
    static bool RocketGuideMessage() { return rocketGuideMessageTip; }
    static void RocketGuideMessage(bool value) { rocketGuideMessageTip = value; }
};

} // namespace game
