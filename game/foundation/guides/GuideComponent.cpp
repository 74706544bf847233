/*
 * Keeps one-time flags as single bits in two integer words that are held in memory and mirrored to
 * the stored preferences. Table() fixes which key owns which bit; S() loads the words and builds
 * the key lookup on first use, and again after a reset. Reads and changes of a flag go through
 * GetFlag to find the word and mask; ToggleFlag and OverrideFlags then change the memory copy
 * first and store the same word. The booster guides' per-play flags live apart from this and are
 * only cleared here, never stored.
 */
#include "game/foundation/guides/GuideComponent.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/guides/SkillGuide.h"

#include <array>
#include <map>
#include <memory>

namespace game {

namespace {

using BC = BubbleColor;
using BA = BubbleAttachment;

// `word` indexes State::flags; `bit` is a ready mask, not a bit position, so LevelProps::Bomb
// holds 8 (0x8) and not 3.
struct Registration {
    int word;
    int bit;
};

/// The registry, in registration order: key, word, bit. The bits are stored on the players'
/// devices: never move one, and never give a retired one to another key.
const std::vector<std::pair<FlagKey, Registration>>& Table() {
    // Built once and kept through resets, since it holds nothing read from the preferences. A
    // vector keeps the registration order, which the sorted lookup map in State loses.
    static const std::vector<std::pair<FlagKey, Registration>> table = [] {
        std::vector<std::pair<FlagKey, Registration>> rows;
        // The mask comes in unsigned so that 0x80000000 fits; the cast to int keeps the same 32
        // bits, which then read as a negative number.
        auto add = [&rows](FlagKey key, int word, std::uint32_t bit) {
            rows.emplace_back(std::move(key), Registration{word, static_cast<int>(bit)});
        };
        add(GuideComponent::KeyDragGuide, 0, 0x1);
        add(GuideComponent::KeyDragReflectGuide, 0, 0x2);
        add(GuideComponent::KeySwitchBulletGuide, 0, 0x4);
        add(LevelProps::Bomb, 0, 0x8);
        add(LevelProps::Nectar, 0, 0x10);
        add(LevelProps::Laser, 0, 0x20);
        add(LevelProps::Rocket, 0, 0x40);
        add(BubbleDecorator::Treasure, 0, 0x80);
        add(BC::STONE, 0, 0x100);
        add(BA::ICE, 0, 0x200);
        add(BA::MESH, 0, 0x400);
        add(BC::PAINT, 0, 0x800);
        add(BC::BOOM, 0, 0x1000);
        // A different key from LevelProps::Bomb above: the enumerations are separate alternatives
        // of FlagKey, so the two bits are set and cleared independently.
        add(ShooterMode::Bomb, 0, 0x2000);
        add(ShooterMode::Rocket, 0, 0x4000);
        add(BC::CHINAWARE, 0, 0x8000);
        add(BubbleDecorator::FirePower, 0, 0x10000);
        add(BC::HLASER, 0, 0x20000);
        add(BC::SWITCH_ARROW, 0, 0x40000);
        add(GuideComponent::KeyTaiJi, 0, 0x80000);
        add(BC::RIPPLE, 0, 0x100000);
        add(BC::QUICK_SAND, 0, 0x200000);
        add(BC::THREE_SHOOTS, 0, 0x400000);
        add(BC::FREEZING, 0, 0x800000);
        add(BC::HURRICANE, 0, 0x1000000);
        add(BC::TIMEBOMB, 0, 0x2000000);
        add(BC::HORIZONTAL_WIND, 0, 0x4000000);
        add(BA::MUD, 0, 0x8000000);
        add(BA::NEST, 0, 0x10000000);
        add(BC::MUD_BOTTLE, 0, 0x20000000);
        add(BA::BURNING_METEOR, 0, 0x40000000);
        // The sign bit of word 0. Its mask is negative as an int, so a test of it must compare
        // with != 0, never with > 0.
        add(BC::TORNADO, 0, 0x80000000u);
        // Word 0 has all of its 32 bits assigned, so the masks start again at 0x1 in word 1. A
        // third word would also need a larger WordCount.
        add(BC::CLOUD, 1, 0x1);
        add(BC::SOIL_BLOCK, 1, 0x2);
        add(BC::ICE_BALL, 1, 0x4);
        add(BC::ROUND_WIND, 1, 0x8);
        add(BC::JUMPBOMB, 1, 0x10);
        add(BC::STATIC_ELECTRICITY, 1, 0x20);
        add(BA::ICE_BUTTERFLY, 1, 0x40);
        add(BA::SNOW, 1, 0x80);
        add(BC::SILO, 1, 0x100);
        add(BC::LIGHTING_CHAIN, 1, 0x200);
        add(BC::BOUND_CHARGE, 1, 0x400);
        add(BA::TREE_HOLE, 1, 0x800);
        add(BC::FURNACE, 1, 0x1000);
        add(BA::EARTH_DRAGON, 1, 0x2000);
        add(BA::VINE, 1, 0x4000);
        add(BA::METAL, 1, 0x8000);
        add(BA::CANARY, 1, 0x10000);
        add(BA::FLUTTER_CLOUD, 1, 0x20000);
        add(BubbleDecorator::Energy, 1, 0x40000);
        add(GuideComponent::KeyStarterPack, 1, 0x80000);
        add(GuideComponent::KeyRemovePopupAds, 1, 0x100000);
        add(GuideComponent::KeyLevelClear, 1, 0x200000);
        add(GuideComponent::KeyStartPiggyBank, 1, 0x400000);
        add(GuideComponent::KeyPiggyBank500, 1, 0x800000);
        add(GuideComponent::KeyPiggyBank1000, 1, 0x1000000);
        add(GuideComponent::KeyShowStarterPack, 1, 0x2000000);
        add(GuideComponent::KeyFirstStarterPack, 1, 0x4000000);
        add(GuideComponent::KeyShowStarterPack19, 1, 0x8000000);
        add(GuideComponent::KeyIsPurchased, 1, 0x10000000);
        add(GuideComponent::KeyReviveFree, 1, 0x20000000);
        return rows;
    }();
    return table;
}

// The memory copy of the stored words and the lookup built from Table(). Once loaded, reads are
// answered from here without asking the preferences again.
struct State {
    std::map<FlagKey, Registration> registries;
    std::array<int, GuideComponent::WordCount> flags{};
};

// The booster guides' per-play state outlives a play (and a test): each test starts from none.
void ResetPlayState() {
    GuideComponent::firstGuideBombCollected = false;
    GuideComponent::firstGuideRocketCollected = false;
    GuideComponent::boomGuideMessageTip = false;
    GuideComponent::rocketGuideMessageTip = false;
    SkillGuide::SkillGuideType = 0;
}
// Registered at namespace scope because the per-play flags exist even when S() is never called;
// the reset of the stored flags is registered only inside S().
const engine::ResetOnce resetPlay{"game::GuideComponent.play", &ResetPlayState};

// Holds the state apart from S() so that the reset there can drop it; an empty pointer means not
// loaded yet.
std::unique_ptr<State>& Slot() {
    static std::unique_ptr<State> state;
    return state;
}

/// Made on first use: the words are read from the stored preferences then, so a test's (or a
/// restarted game's) fresh preferences are read again after a reset.
State& S() {
    // A reset destroys the State, so a reference taken from S() must not be kept across one.
    static const engine::ResetOnce reset{"game::GuideComponent", [] { Slot().reset(); }};
    std::unique_ptr<State>& slot = Slot();
    if (!slot) {
        slot = std::make_unique<State>();
        for (int i = 0; i < GuideComponent::WordCount; ++i) {
            // A word that was never stored reads as 0, which means that none of its flags is set.
            slot->flags[static_cast<std::size_t>(i)] = engine::PlayerPrefs::GetInt(GuideComponent::GetSavedKey(i), 0);
        }
        for (const auto& [key, registration] : Table()) {
            // If a key stood in two rows, the later one would win the lookup, while RegisteredKeys
            // would still list both.
            slot->registries.insert_or_assign(key, registration);
        }
    }
    return *slot;
}

// Overload resolution prefers the non-template versions below for their own types; an enumeration
// without one gets its number as text.
template <typename E>
std::string EnumName(E value) {
    return std::to_string(static_cast<int>(value));
}

std::string EnumName(BubbleColor value) {
    if (const BubbleKindInfo* info = BubbleColorExtension::Find(value)) {
        return std::string(info->name);
    }
    return std::to_string(static_cast<int>(value));
}

// Scans the name list and takes the first match; a value that is not listed gives its number.
std::string EnumName(BubbleAttachment value) {
    for (const auto& [kind, name] : BubbleAttachExtension::Names) {
        if (kind == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<int>(value));
}

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// missing one; a value without a case reaches the number at the end.
std::string EnumName(BubbleDecorator value) {
    switch (value) {
    case BubbleDecorator::None: return "None";
    case BubbleDecorator::Treasure: return "Treasure";
    case BubbleDecorator::FirePower: return "FirePower";
    case BubbleDecorator::Electricity: return "Electricity";
    case BubbleDecorator::Effect: return "Effect";
    case BubbleDecorator::Energy: return "Energy";
    }
    return std::to_string(static_cast<int>(value));
}

std::string EnumName(LevelProps value) {
    switch (value) {
    case LevelProps::None: return "None";
    case LevelProps::Laser: return "Laser";
    case LevelProps::Rocket: return "Rocket";
    case LevelProps::Bomb: return "Bomb";
    case LevelProps::Nectar: return "Nectar";
    }
    return std::to_string(static_cast<int>(value));
}

std::string EnumName(ShooterMode value) {
    switch (value) {
    case ShooterMode::Default: return "Default";
    case ShooterMode::Bubble: return "Bubble";
    case ShooterMode::Bomb: return "Bomb";
    case ShooterMode::Nectar: return "Nectar";
    case ShooterMode::Laser: return "Laser";
    case ShooterMode::Rocket: return "Rocket";
    case ShooterMode::MultiShot: return "MultiShot";
    case ShooterMode::Kill: return "Kill";
    }
    return std::to_string(static_cast<int>(value));
}

} // namespace

std::string FlagKey::Text() const {
    return std::visit(
        [](const auto& key) -> std::string {
            // The choice must be made at compile time: EnumName casts its argument to int, which
            // would not compile for the string alternative.
            if constexpr (std::is_same_v<std::decay_t<decltype(key)>, std::string>) {
                return key;
            } else {
                return EnumName(key);
            }
        },
        value);
}

// Index 1 gives "GuideFlags_2"; "GuideFlags_1" is never produced. Players' flags are stored under
// these names, so with a changed name the next load would find nothing and start from 0.
std::string GuideComponent::GetSavedKey(int index) {
    return index <= 0 ? std::string("GuideFlags") : "GuideFlags_" + std::to_string(index + 1);
}

// LevelProps::Nectar gives (0, 0x10). Callers must check the word for -1 before they index with
// it.
std::pair<int, int> GuideComponent::GetFlag(const FlagKey& key) {
    const State& state = S();
    const auto it = state.registries.find(key);
    if (it == state.registries.end()) {
        return {-1, 0};
    }
    return {it->second.word, it->second.bit};
}

// Stays silent for an unregistered key, where ToggleFlag logs an error. The comparison with 0 also
// holds for the negative mask of the sign bit.
bool GuideComponent::HasFlag(const FlagKey& key) {
    const auto [word, bit] = GetFlag(key);
    if (word < 0 || word >= WordCount) {
        return false;
    }
    return (S().flags[static_cast<std::size_t>(word)] & bit) != 0;
}

// With word 0 at 0x3, setting LevelProps::Bomb (0x8) gives 0xB, and clearing it gives 0x3 again;
// the word's other flags keep their values.
void GuideComponent::ToggleFlag(const FlagKey& key, bool value) {
    const auto [word, bit] = GetFlag(key);
    if (word < 0) {
        engine::Console::LogError("Not register this key:" + key.Text());
        return;
    }
    // Catches a table row whose word lies beyond WordCount, before it could index past the array.
    if (word >= WordCount) {
        engine::Console::LogError("register's length > flags's length");
        return;
    }
    int& flags = S().flags[static_cast<std::size_t>(word)];
    flags = value ? (flags | bit) : (flags & ~bit);
    engine::PlayerPrefs::SetInt(GetSavedKey(word), flags);
}

std::vector<int> GuideComponent::GetAllFlags() {
    const State& state = S();
    return {state.flags.begin(), state.flags.end()};
}

// Replaces whole words and does not merge: a flag set here but clear in the array is lost. With
// {5}, word 0 becomes 5 and word 1 stays as it was; an empty array changes nothing.
void GuideComponent::OverrideFlags(const std::optional<std::vector<int>>& flags) {
    if (!flags) {
        return;
    }
    State& state = S();
    for (std::size_t i = 0; i < flags->size() && i < state.flags.size(); ++i) {
        state.flags[i] = (*flags)[i];
        engine::PlayerPrefs::SetInt(GetSavedKey(static_cast<int>(i)), state.flags[i]);
    }
}

// Reads the table and not State's map, which is sorted by key; it therefore does not load the
// stored words either.
std::vector<FlagKey> GuideComponent::RegisteredKeys() {
    std::vector<FlagKey> keys;
    for (const auto& row : Table()) {
        keys.push_back(row.first);
    }
    return keys;
}

} // namespace game
