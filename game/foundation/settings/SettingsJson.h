#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Vector.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/board/BubbleTreasure.h"
#include "game/foundation/settings/EaseCurve.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Readers of the settings asset's JSON. A field of the wrong kind throws SettingsFormatError naming
// the field; the asset's reader then rejects the piece that holds it, which the managers treat as
// missing. Absent and null fields read as unset (an empty name, the default number, no list).
namespace game::detail {

using Json = nlohmann::json;

class SettingsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The member, or nullptr when it is absent or null. Throws when `object` is not an object.
const Json* Member(const Json& object, std::string_view key);

float ReadFloat(const Json& object, std::string_view key, float fallback = 0);
int ReadInt(const Json& object, std::string_view key, int fallback = 0);
bool ReadBool(const Json& object, std::string_view key, bool fallback = false);
/// An asset name; empty when unset.
std::string ReadName(const Json& object, std::string_view key);
/// [x, y, z]; z may be left out.
engine::Vector3 ReadVector3(const Json& object, std::string_view key);
/// [r, g, b, a] in 0..1; a may be left out (opaque).
engine::Color ReadColor(const Json& object, std::string_view key);
EaseCurve ReadEase(const Json& object, std::string_view key);

// Kinds are written by number or by their name in the cell vocabulary ("RED", "ICE", "FirePower").
BubbleColor ReadBubbleColor(const Json& object, std::string_view key);
BubbleAttachment ReadAttachment(const Json& object, std::string_view key);
BubbleDecorator ReadDecorator(const Json& object, std::string_view key);
BubbleProp ReadProp(const Json& object, std::string_view key);
BubbleTreasure ReadTreasure(const Json& object, std::string_view key);

std::vector<std::string> ReadNames(const Json& object, std::string_view key);
std::vector<int> ReadInts(const Json& object, std::string_view key);

[[noreturn]] void Reject(std::string_view key, std::string_view what);
void LogSkippedEntry(std::string_view where);

/// A list of records; nothing when the list is absent or null. Null entries are skipped with an
/// error line; an entry that does not read throws, naming its position.
template <typename Read>
auto ReadRecords(const Json& object, std::string_view key, Read&& read)
    -> std::optional<std::vector<decltype(read(std::declval<const Json&>()))>> {
    using Record = decltype(read(std::declval<const Json&>()));
    const Json* list = Member(object, key);
    if (list == nullptr) {
        return std::nullopt;
    }
    if (!list->is_array()) {
        Reject(key, "expected a list");
    }
    std::vector<Record> records;
    records.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (entry.is_null()) {
            LogSkippedEntry(where);
            continue;
        }
        if (!entry.is_object()) {
            Reject(where, "expected an object");
        }
        try {
            records.push_back(read(entry));
        } catch (const SettingsFormatError& error) {
            Reject(where, error.what());
        }
    }
    return records;
}

} // namespace game::detail
