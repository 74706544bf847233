/*
 * Pins down how guide and purchase flags are packed into two 32-bit words, stored in PlayerPrefs
 * as "GuideFlags" and "GuideFlags_2". GetFlag turns a key into a word index and a bit, ToggleFlag
 * changes that bit and stores the word, and HasFlag reads it back. GetAllFlags and OverrideFlags
 * handle whole words. The words are read from the preferences on first use and then held in
 * memory, so the tests reset that state between them.
 */
#include "game/foundation/guides/GuideComponent.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using game::BubbleAttachment;
using game::BubbleColor;
using game::BubbleDecorator;
using game::FlagKey;
using game::GuideComponent;
using game::LevelProps;
using game::ShooterMode;

// The temporary directory is the first member, so it is in place before the constructor clears the
// preferences and still there when the destructor resets the static state. Without that reset,
// words held in memory would carry over into the next test.
struct GuideComponentTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    GuideComponentTest() { engine::PlayerPrefs::DeleteAll(); }
    ~GuideComponentTest() override { engine::ResetRegistry::ResetAll(); }
};

struct Row {
    FlagKey key;
    int word;
    // Unsigned, because 0x80000000 does not fit an int and would be a narrowing error in the table
    // below.
    std::uint32_t bit;
};

/// The stored layout: players' devices hold these bits, so none may move.
const std::vector<Row>& Rows() {
    // The order counts as much as the bits: row i sits in word i / 32 at bit i % 32. TORNADO is
    // row 31 and takes the top bit of word 0, and CLOUD, row 32, starts word 1 at 0x1. A row
    // inserted in the middle would break this for all rows after it.
    static const std::vector<Row> rows = {
        {"DragGuide", 0, 0x1},
        {"DragReflectGuide", 0, 0x2},
        {"SwitchBulletGuide", 0, 0x4},
        {LevelProps::Bomb, 0, 0x8},
        {LevelProps::Nectar, 0, 0x10},
        {LevelProps::Laser, 0, 0x20},
        {LevelProps::Rocket, 0, 0x40},
        {BubbleDecorator::Treasure, 0, 0x80},
        {BubbleColor::STONE, 0, 0x100},
        {BubbleAttachment::ICE, 0, 0x200},
        {BubbleAttachment::MESH, 0, 0x400},
        {BubbleColor::PAINT, 0, 0x800},
        {BubbleColor::BOOM, 0, 0x1000},
        {ShooterMode::Bomb, 0, 0x2000},
        {ShooterMode::Rocket, 0, 0x4000},
        {BubbleColor::CHINAWARE, 0, 0x8000},
        {BubbleDecorator::FirePower, 0, 0x10000},
        {BubbleColor::HLASER, 0, 0x20000},
        {BubbleColor::SWITCH_ARROW, 0, 0x40000},
        {"BubbleTaiji", 0, 0x80000},
        {BubbleColor::RIPPLE, 0, 0x100000},
        {BubbleColor::QUICK_SAND, 0, 0x200000},
        {BubbleColor::THREE_SHOOTS, 0, 0x400000},
        {BubbleColor::FREEZING, 0, 0x800000},
        {BubbleColor::HURRICANE, 0, 0x1000000},
        {BubbleColor::TIMEBOMB, 0, 0x2000000},
        {BubbleColor::HORIZONTAL_WIND, 0, 0x4000000},
        {BubbleAttachment::MUD, 0, 0x8000000},
        {BubbleAttachment::NEST, 0, 0x10000000},
        {BubbleColor::MUD_BOTTLE, 0, 0x20000000},
        {BubbleAttachment::BURNING_METEOR, 0, 0x40000000},
        {BubbleColor::TORNADO, 0, 0x80000000u},
        {BubbleColor::CLOUD, 1, 0x1},
        {BubbleColor::SOIL_BLOCK, 1, 0x2},
        {BubbleColor::ICE_BALL, 1, 0x4},
        {BubbleColor::ROUND_WIND, 1, 0x8},
        {BubbleColor::JUMPBOMB, 1, 0x10},
        {BubbleColor::STATIC_ELECTRICITY, 1, 0x20},
        {BubbleAttachment::ICE_BUTTERFLY, 1, 0x40},
        {BubbleAttachment::SNOW, 1, 0x80},
        {BubbleColor::SILO, 1, 0x100},
        {BubbleColor::LIGHTING_CHAIN, 1, 0x200},
        {BubbleColor::BOUND_CHARGE, 1, 0x400},
        {BubbleAttachment::TREE_HOLE, 1, 0x800},
        {BubbleColor::FURNACE, 1, 0x1000},
        {BubbleAttachment::EARTH_DRAGON, 1, 0x2000},
        {BubbleAttachment::VINE, 1, 0x4000},
        {BubbleAttachment::METAL, 1, 0x8000},
        {BubbleAttachment::CANARY, 1, 0x10000},
        {BubbleAttachment::FLUTTER_CLOUD, 1, 0x20000},
        {BubbleDecorator::Energy, 1, 0x40000},
        {"purchaseIDstarterpack", 1, 0x80000},
        {"purchaseIDremovepopupads", 1, 0x100000},
        {"purchaseIDlevelclear", 1, 0x200000},
        {"StartPiggyBank", 1, 0x400000},
        {"PiggyBank500", 1, 0x800000},
        {"PiggyBank1000", 1, 0x1000000},
        {"ShowStarterPack", 1, 0x2000000},
        {"FirstStarterPack", 1, 0x4000000},
        {"ShowStarterPack19", 1, 0x8000000},
        {"IsPurchased", 1, 0x10000000},
        {"ReviveFree", 1, 0x20000000},
    };
    return rows;
}

TEST_F(GuideComponentTest, EveryKeyHasItsOwnBitAtItsFixedPlace) {
    const std::vector<FlagKey> registered = GuideComponent::RegisteredKeys();
    // The stored keys keep their order and bits; a key added later comes after them, on a bit of its own.
    ASSERT_GE(registered.size(), Rows().size());
    // The assertion above keeps registered[i] in range. It asks for at least as many keys as rows,
    // so a key appended to the registry needs no new row here.
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        const Row& row = Rows()[i];
        SCOPED_TRACE(row.key.Text());
        EXPECT_TRUE(registered[i] == row.key) << "the registry's key at " << i << " is " << registered[i].Text();
        // GetFlag answers the bit as an int, so the top bit appears as -2147483648 and the
        // expected value is cast to match.
        EXPECT_EQ(GuideComponent::GetFlag(row.key), (std::pair<int, int>{row.word, static_cast<int>(row.bit)}));
    }
    // Collects the places taken so far; insert reports false in second when two keys share a word
    // and bit. This pass also covers keys that have no row in the table.
    std::set<std::pair<int, int>> bits;
    for (const FlagKey& key : registered) {
        EXPECT_FALSE(GuideComponent::HasFlag(key)) << "a fresh install has no flag: " << key.Text();
        const auto [word, bit] = GuideComponent::GetFlag(key);
        EXPECT_TRUE(word >= 0 && word < GuideComponent::WordCount &&
                    std::popcount(static_cast<std::uint32_t>(bit)) == 1)
            << key.Text() << " has no bit of its own";
        EXPECT_TRUE(bits.insert({word, bit}).second) << key.Text() << " shares its bit";
    }
    // Sets one key at a time while all others are clear, so the stored word must equal the key's
    // bit alone. The toggle back at the end of the loop is needed, or the next key in the same
    // word would find two bits set.
    for (const FlagKey& key : registered) {
        SCOPED_TRACE(key.Text());
        const auto [word, bit] = GuideComponent::GetFlag(key);
        GuideComponent::ToggleFlag(key, true);
        // Both sides are cast to unsigned because the top bit is stored as a negative number.
        EXPECT_EQ(static_cast<std::uint32_t>(engine::PlayerPrefs::GetInt(GuideComponent::GetSavedKey(word))),
                  static_cast<std::uint32_t>(bit));
        // 1 - word picks the other word, which works only while there are exactly two.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GuideComponent::GetSavedKey(1 - word)), 0);
        // Every key is asked after every single toggle, so a key that reads another key's bit is
        // found and named.
        for (const FlagKey& other : registered) {
            EXPECT_EQ(GuideComponent::HasFlag(other), other == key) << other.Text();
        }
        GuideComponent::ToggleFlag(key, false);
    }
    EXPECT_EQ(GuideComponent::GetAllFlags(), (std::vector<int>{0, 0}));
}

TEST_F(GuideComponentTest, TheTornadoIsTheSignBitOfWordZero) {
    GuideComponent::ToggleFlag(BubbleColor::TORNADO, true);
    // Bit 31 is the sign bit of an int, so the stored number is negative. A reader has to test the
    // masked bit against zero with "!=", as "> 0" would miss this flag.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags"), -2147483648LL);
    EXPECT_TRUE(GuideComponent::HasFlag(BubbleColor::TORNADO));
}

TEST_F(GuideComponentTest, TheSameNumberInTwoEnumerationsIsTwoKeys) {
    // Both enumerators have the same number, so a lookup by number alone would mix them up.
    // FlagKey has to remember the enumeration as well.
    EXPECT_EQ(GuideComponent::GetFlag(BubbleColor::PAINT), (std::pair<int, int>{0, 0x800}));
    EXPECT_EQ(GuideComponent::GetFlag(BubbleAttachment::SNOW), (std::pair<int, int>{1, 0x80}));
    GuideComponent::ToggleFlag(BubbleAttachment::SNOW, true);
    EXPECT_FALSE(GuideComponent::HasFlag(BubbleColor::PAINT));
    EXPECT_TRUE(GuideComponent::HasFlag(BubbleAttachment::SNOW));
    // Bomb is 4 as a booster and 1 as a shooter mode; both are registered, apart.
    EXPECT_NE(GuideComponent::GetFlag(LevelProps::Bomb), GuideComponent::GetFlag(ShooterMode::Bomb));
}

TEST_F(GuideComponentTest, AnUnregisteredKeyLogsItsTextAndStoresNothing) {
    struct Case {
        FlagKey key;
        const char* text;
    };
    const Case cases[] = {
        {"NoSuchGuide", "NoSuchGuide"}, {BubbleColor::RED, "RED"}, {BubbleAttachment::MEMBRANE, "MEMBRANE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so an error logged for an earlier key cannot satisfy the
        // check.
        engine::ConsoleCapture console;
        // Word -1 with bit 0 marks an unknown key. GetSavedKey(-1) is "GuideFlags", so a toggle
        // that did not stop at this answer would write to word 0.
        EXPECT_EQ(GuideComponent::GetFlag(c.key), (std::pair<int, int>{-1, 0}));
        EXPECT_FALSE(GuideComponent::HasFlag(c.key));
        GuideComponent::ToggleFlag(c.key, true);
        // An enumerator is logged by its name, not its number.
        EXPECT_TRUE(console.Contains(engine::LogType::Error, std::string("Not register this key:") + c.text));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("GuideFlags"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("GuideFlags_2"));
    }
}

TEST_F(GuideComponentTest, SettingASetFlagStoresTheWordAgainAndClearingKeepsTheOthers) {
    GuideComponent::ReviveFree(true);
    GuideComponent::IsPurchased(true);
    // Removes only the stored copy; the word in memory still has both flags. If the value is back
    // after the next call, that call must have written it.
    engine::PlayerPrefs::DeleteKey("GuideFlags_2");
    GuideComponent::ReviveFree(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags_2"), 0x30000000) << "written even when unchanged";
    // Clears 0x20000000 out of 0x30000000, which leaves 0x10000000 for IsPurchased. The same
    // accessors set with an argument and read without one.
    GuideComponent::ReviveFree(false);
    EXPECT_FALSE(GuideComponent::ReviveFree());
    EXPECT_TRUE(GuideComponent::IsPurchased());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags_2"), 0x10000000);
}

TEST_F(GuideComponentTest, TheWordsAreReadFromTheStoredPreferencesOnFirstUse) {
    engine::PlayerPrefs::SetInt("GuideFlags", 0x4);
    engine::PlayerPrefs::SetInt("GuideFlags_2", 0x20000000);
    // Saved before the reset, so the values do not depend on anything held in memory. If saving
    // fails, the checks below would mean nothing, hence the assertion.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::ResetRegistry::ResetAll(); // as a new start
    // 0x4 in word 0 is the bit of SwitchBulletGuide, and 0x20000000 in word 1 that of ReviveFree.
    EXPECT_TRUE(GuideComponent::SwitchBulletGuide());
    EXPECT_TRUE(GuideComponent::ReviveFree());
    EXPECT_FALSE(GuideComponent::DragGuide());
    EXPECT_EQ(GuideComponent::GetAllFlags(), (std::vector<int>{0x4, 0x20000000}));
}

TEST_F(GuideComponentTest, OverrideFlagsTakesAtMostTwoWords) {
    GuideComponent::OverrideFlags(std::vector<int>{0x7, 0x1});
    // A given word is replaced, not merged: 0x7 becomes 0x100 and not 0x107. A word that is not
    // given keeps its value.
    GuideComponent::OverrideFlags(std::vector<int>{0x100});
    EXPECT_EQ(GuideComponent::GetAllFlags(), (std::vector<int>{0x100, 0x1})) << "one element leaves word 1";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags"), 0x100);

    GuideComponent::OverrideFlags(std::vector<int>{0x1, 0x2, 0x3});
    EXPECT_EQ(GuideComponent::GetAllFlags(), (std::vector<int>{0x1, 0x2}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GuideFlags_3")) << "the third element is ignored";

    // No list at all changes nothing, unlike a list of zeros, which would clear the words.
    GuideComponent::OverrideFlags(std::nullopt);
    EXPECT_EQ(GuideComponent::GetAllFlags(), (std::vector<int>{0x1, 0x2}));
}

TEST(GuideComponentKeys, SavedKeysFollowTheWordIndex) {
    // An index of 0 or less gives the plain name; above that the suffix is the index plus one, so
    // word 1 is "_2". Stored data is found by these names, so they must stay as they are.
    EXPECT_EQ(GuideComponent::GetSavedKey(-1), "GuideFlags");
    EXPECT_EQ(GuideComponent::GetSavedKey(0), "GuideFlags");
    EXPECT_EQ(GuideComponent::GetSavedKey(1), "GuideFlags_2");
    EXPECT_EQ(GuideComponent::GetSavedKey(4), "GuideFlags_5");
}

} // namespace
