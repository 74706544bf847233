/*
 * Reads typed values out of the settings JSON, one member at a time. Each reader looks its key up
 * through Member or ListMember, gives a fallback or default when the member is unset, and converts
 * the rest with strict kind checks. Every mismatch ends in Reject, which throws an error that
 * starts with the key. Kinds may be written as numbers or as names, and ReadKind handles both for
 * the public readers.
 */
#include "game/foundation/settings/SettingsJson.h"

#include "engine/core/Console.h"

#include <array>
#include <limits>
#include <utility>

namespace game::detail {

namespace {

// The size must equal the number of rows: a larger one would add zeroed rows with an empty text,
// which an empty name would then match.
template <typename Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, std::string_view>, N>;

// Bound to the extension's own table, so attachment names are kept in one place; the three tables
// below are defined here.
constexpr const auto& kAttachments = BubbleAttachExtension::Names;

constexpr NameTable<BubbleDecorator, 6> kDecorators{{
    {BubbleDecorator::None, "None"},
    {BubbleDecorator::Treasure, "Treasure"},
    {BubbleDecorator::FirePower, "FirePower"},
    {BubbleDecorator::Electricity, "Electricity"},
    {BubbleDecorator::Effect, "Effect"},
    {BubbleDecorator::Energy, "Energy"},
}};

constexpr NameTable<BubbleProp, 4> kProps{{
    {BubbleProp::Bomb, "Bomb"},
    {BubbleProp::Nectar, "Nectar"},
    {BubbleProp::Laser, "Laser"},
    {BubbleProp::Rocket, "Rocket"},
}};

constexpr NameTable<BubbleTreasure, 7> kTreasures{{
    {BubbleTreasure::DIAMOND_RED, "DIAMOND_RED"},
    {BubbleTreasure::DIAMOND_YELLOW, "DIAMOND_YELLOW"},
    {BubbleTreasure::DIAMOND_BLUE, "DIAMOND_BLUE"},
    {BubbleTreasure::DIAMOND_PINK, "DIAMOND_PINK"},
    {BubbleTreasure::DIAMOND_ORANGE, "DIAMOND_ORANGE"},
    {BubbleTreasure::DIAMOND_CYAN, "DIAMOND_CYAN"},
    {BubbleTreasure::DIAMOND_GREEN, "DIAMOND_GREEN"},
}};

// Accepts whole numbers only: 2 is read, 2.0 is rejected because JSON keeps it as a floating-point
// value.
int ToInt(const Json& value, std::string_view key) {
    if (value.is_number_integer()) {
        // Read as 64 bits before narrowing, so 3000000000 is seen to exceed 2147483647 and is
        // rejected instead of being cut to another value.
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Reject(key, "a whole number out of range");
        }
        return static_cast<int>(number);
    }
    if (value.is_number_unsigned()) {
        Reject(key, "a whole number out of range");
    }
    Reject(key, "expected a whole number");
}

// Whole numbers pass as well, so 3 reads as 3.0.
float ToFloat(const Json& value, std::string_view key) {
    if (!value.is_number()) {
        Reject(key, "expected a number");
    }
    return value.get<float>();
}

/// A kind by number, or by name through `byName`.
template <typename Enum, typename ByName>
Enum ReadKind(const Json& object, std::string_view key, ByName&& byName) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        // An unset kind becomes the enum's zero value, whichever enumerator that is, and raises
        // nothing.
        return Enum{};
    }
    if (value->is_string()) {
        if (auto kind = byName(value->get_ref<const std::string&>())) {
            return *kind;
        }
        Reject(key, "unknown kind name \"" + value->get<std::string>() + "\"");
    }
    // A number is taken as it stands; only names are looked up.
    return static_cast<Enum>(ToInt(*value, key));
}

// Wraps a table in the name lookup that the general overload expects. The match is exact, so
// "Bomb" is found in kProps and "bomb" is rejected as unknown.
template <typename Enum, std::size_t N>
Enum ReadKind(const Json& object, std::string_view key, const NameTable<Enum, N>& table) {
    return ReadKind<Enum>(object, key, [&](const std::string& name) -> std::optional<Enum> {
        for (const auto& [kind, text] : table) {
            if (text == name) {
                return kind;
            }
        }
        return std::nullopt;
    });
}

/// The list member, or nullptr when it is unset.
const Json* ListMember(const Json& object, std::string_view key) {
    // Absent and null lists both come back as nullptr, while an empty array comes back as a list
    // with no items.
    const Json* list = Member(object, key);
    if (list != nullptr && !list->is_array()) {
        Reject(key, "expected a list");
    }
    return list;
}

} // namespace

// Throws on every call, which is why ToInt can end on it without returning a value.
void Reject(std::string_view key, std::string_view what) {
    throw SettingsFormatError(std::string(key) + ": " + std::string(what));
}

// Reports without throwing, so reading can go on. With "props[2]" the line says
// "asset_GameSettings: empty entry props[2] skipped".
void LogSkippedEntry(std::string_view where) {
    engine::Console::LogError("asset_GameSettings: empty entry " + std::string(where) + " skipped");
}

// Treats a null member like an absent one, so the readers need a single test for unset. The
// pointer refers into the object passed in and must not outlive it.
const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        Reject(key, "the piece that holds it is not an object");
    }
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// The fallback covers an unset member only; a value of the wrong kind still raises.
float ReadFloat(const Json& object, std::string_view key, float fallback) {
    const Json* value = Member(object, key);
    return value ? ToFloat(*value, key) : fallback;
}

int ReadInt(const Json& object, std::string_view key, int fallback) {
    const Json* value = Member(object, key);
    return value ? ToInt(*value, key) : fallback;
}

bool ReadBool(const Json& object, std::string_view key, bool fallback) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        Reject(key, "expected true or false");
    }
    return value->get<bool>();
}

// An unset name and an empty string give the same result, so callers cannot tell them apart.
std::string ReadName(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        Reject(key, "expected a name");
    }
    return value->get<std::string>();
}

engine::Vector3 ReadVector3(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array() || value->size() < 2 || value->size() > 3) {
        Reject(key, "expected [x, y, z]");
    }
    // Two numbers are enough: [1, 2] sets x and y and leaves z at its default, and [1, 2, 5] also
    // sets z to 5.
    engine::Vector3 v{ToFloat((*value)[0], key), ToFloat((*value)[1], key)};
    if (value->size() == 3) {
        v.z = ToFloat((*value)[2], key);
    }
    return v;
}

engine::Color ReadColor(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        // An unset colour is the clear colour, not the default-constructed one.
        return engine::Color::clear();
    }
    if (!value->is_array() || value->size() < 3 || value->size() > 4) {
        Reject(key, "expected [r, g, b, a]");
    }
    engine::Color c{ToFloat((*value)[0], key), ToFloat((*value)[1], key), ToFloat((*value)[2], key)};
    // Alpha is optional; with three numbers it keeps the value that Color's own initialization
    // gives it.
    if (value->size() == 4) {
        c.a = ToFloat((*value)[3], key);
    }
    return c;
}

EaseCurve ReadEase(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        Reject(key, "expected an ease name");
    }
    // A misspelt ease raises, while an unset one gives the default curve.
    auto ease = EaseCurve::FromName(value->get_ref<const std::string&>());
    if (!ease) {
        Reject(key, "unknown ease \"" + value->get<std::string>() + "\"");
    }
    return EaseCurve{*ease};
}

BubbleColor ReadBubbleColor(const Json& object, std::string_view key) {
    // Colour names come from the list in BubbleColorExtension, not from a pair table, so this
    // reader brings its own lookup.
    return ReadKind<BubbleColor>(object, key, [](const std::string& name) -> std::optional<BubbleColor> {
        for (const auto& kind : BubbleColorExtension::Kinds()) {
            if (kind.name == name) {
                return kind.color;
            }
        }
        return std::nullopt;
    });
}

BubbleAttachment ReadAttachment(const Json& object, std::string_view key) {
    return ReadKind(object, key, kAttachments);
}

BubbleDecorator ReadDecorator(const Json& object, std::string_view key) { return ReadKind(object, key, kDecorators); }

BubbleProp ReadProp(const Json& object, std::string_view key) { return ReadKind(object, key, kProps); }

BubbleTreasure ReadTreasure(const Json& object, std::string_view key) { return ReadKind(object, key, kTreasures); }

std::vector<std::string> ReadNames(const Json& object, std::string_view key) {
    std::vector<std::string> names;
    const Json* list = ListMember(object, key);
    if (list == nullptr) {
        return names;
    }
    names.reserve(list->size());
    for (const Json& item : *list) {
        if (item.is_null()) {
            // A null item is kept as an empty name so that later items keep their positions: ["a",
            // null, "b"] gives three names, the middle one empty.
            names.emplace_back();
        } else if (item.is_string()) {
            names.push_back(item.get<std::string>());
        } else {
            Reject(key, "expected a list of names");
        }
    }
    return names;
}

std::vector<int> ReadInts(const Json& object, std::string_view key) {
    std::vector<int> numbers;
    const Json* list = ListMember(object, key);
    if (list == nullptr) {
        return numbers;
    }
    numbers.reserve(list->size());
    for (const Json& item : *list) {
        // Unlike in ReadNames, a null item is rejected here, since ToInt takes numbers only. One
        // bad item raises and the whole list is lost.
        numbers.push_back(ToInt(item, key));
    }
    return numbers;
}

} // namespace game::detail
