/*
 * Converts the core-progress record to and from its stored object graph and checks a decoded copy
 * before it is restored. One member walk drives encoding, decoding and comparison, so the three
 * share a single layout. Reading takes three steps in order: Decode checks names, types and array
 * caps, OverWriteMetas rebuilds the records object from its bytes, and Invalid then judges the
 * values.
 */
#include "game/foundation/backup/BackupData.h"

#include <cmath>
#include <type_traits>

namespace game {

namespace {

using engine::NrbfPrimitiveType;
using engine::NrbfTypeInfo;
using engine::NrbfValue;

constexpr std::size_t RecordBytes = 4 + LevelMeta::SizeOfBytes; ///< length prefix and record
// This cap is in bytes because levelMetas is a byte array: 100000 records times the size of one
// entry.
constexpr std::size_t MaxLevelMetaBytes = BackupData::MaxLevelRecords * RecordBytes;
// Year and month plus up to 31 days, so 33 numbers at most.
constexpr std::size_t MaxMonthList = 2 + BackupData::MaxMonthDays;

using IntArray = std::optional<std::vector<std::int32_t>>;
using ByteArray = std::optional<std::vector<std::uint8_t>>;

/// Every stored member in stored order, with the cap of its array (0 for a scalar). The one place
/// that fixes the layout: encoding, decoding and comparing all walk it.
template <class Record, class Visit>
void ForEachMember(Record& d, Visit&& visit) {
    // Decode matches members by position as well as by name, so moving, renaming, adding or
    // dropping a line here makes existing copies unreadable.
    visit("levelRanklid", d.levelRanklid, 0);
    visit("goldAmount", d.goldAmount, 0);
    visit("bombCount", d.bombCount, 0);
    visit("nectarCount", d.nectarCount, 0);
    visit("laserCount", d.laserCount, 0);
    visit("rocketCount", d.rocketCount, 0);
    visit("removeAd", d.removeAd, 0);
    visit("goldPigProgress", d.goldPigProgress, 0);
    visit("playerAbility", d.playerAbility, 0);
    visit("lastSignWeek", d.lastSignWeek, 0);
    visit("weekSignFlag", d.weekSignFlag, 0);
    visit("turnTableDay", d.turnTableDay, 0);
    visit("turnTableCount", d.turnTableCount, 0);
    visit("levelMetas", d.levelMetas, MaxLevelMetaBytes);
    visit("maxLevel", d.maxLevel, 0);
    visit("backupServiceCode", d.backupServiceCode, 0);
    visit("guideFlags", d.guideFlags, BackupData::MaxFlagWords);
    visit("bombUnlocked", d.bombUnlocked, 0);
    visit("nectarUnlocked", d.nectarUnlocked, 0);
    visit("laserUnlocked", d.laserUnlocked, 0);
    visit("rocketUnlocked", d.rocketUnlocked, 0);
    visit("task_CurrentDay", d.task_CurrentDay, 0);
    visit("task_Rank", d.task_Rank, 0);
    visit("task_TaskType", d.task_TaskType, 0);
    visit("task_IndexTask", d.task_IndexTask, 0);
    visit("task_Count", d.task_Count, 0);
    visit("task_IsUnLock", d.task_IsUnLock, 0);
    visit("task_IsTaskFinish", d.task_IsTaskFinish, 0);
    visit("dailyChallenge_CurrentMonth", d.dailyChallenge_CurrentMonth, 0);
    visit("dailyChallenge_CompleteMonthCount", d.dailyChallenge_CompleteMonthCount, 0);
    visit("dailyChallenge_OpenBoxCount", d.dailyChallenge_OpenBoxCount, 0);
    visit("dailyChallenge_CompleteAllCount", d.dailyChallenge_CompleteAllCount, 0);
    visit("dailyChallenge_LastMonthDay", d.dailyChallenge_LastMonthDay, MaxMonthList);
    visit("dailyChallenge_CurrentMonthDay", d.dailyChallenge_CurrentMonthDay, MaxMonthList);
    visit("dailyChallenge_LastMonthDayAD", d.dailyChallenge_LastMonthDayAD, BackupData::MaxMonthDays);
    visit("dailyChallenge_CurrentMonthDayAD", d.dailyChallenge_CurrentMonthDayAD, BackupData::MaxMonthDays);
}

// Derives the stored type from the C++ type, so that Encode and Decode agree on it: an optional
// int vector is an Int32 array, and a field that is neither array type is a primitive.
template <class Field>
NrbfTypeInfo TypeOf() {
    if constexpr (std::is_same_v<Field, ByteArray>) {
        return NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Byte);
    } else if constexpr (std::is_same_v<Field, IntArray>) {
        return NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32);
    } else {
        return NrbfTypeInfo::Primitive(engine::detail::NrbfTypeOf<Field>::value);
    }
}

// An absent array is written as null, which Read turns back into absent; an empty one still goes
// through ArrayOf.
template <class Field>
NrbfValue ValueOf(const Field& field) {
    if constexpr (std::is_same_v<Field, ByteArray> || std::is_same_v<Field, IntArray>) {
        return field ? NrbfValue::ArrayOf(*field) : NrbfValue::Null();
    } else {
        return NrbfValue::Of(field);
    }
}

/// Reads one member of exactly its type; arrays within their cap, null for absent.
template <class Field>
bool Read(const NrbfValue& value, Field& field, std::size_t cap) {
    if constexpr (std::is_same_v<Field, ByteArray> || std::is_same_v<Field, IntArray>) {
        using Element = typename Field::value_type::value_type;
        if (value.IsNull()) {
            field.reset();
            return true;
        }
        const auto* array = value.AsPrimitiveArray();
        // The cap is tested before the elements are read into the field. A count equal to the cap
        // passes: with a cap of 31, 31 days fit and 32 do not.
        if (array == nullptr || array->Count() > cap) {
            return false;
        }
        field = array->Get<Element>();
        // An empty result from Get fails the member, unlike a stored null, which is accepted
        // above.
        return field.has_value();
    } else {
        // Read into a local first, so a mismatch leaves the field unchanged.
        auto read = value.Get<Field>();
        if (!read) {
            return false;
        }
        field = *read;
        return true;
    }
}

// Both ends are included: 0 and 1000000000 pass, -1 and 1000000001 do not.
bool IsCount(std::int32_t value) { return value >= 0 && value <= BackupData::MaxCount; }

/// Empty, or a year and a month followed by at most a month of days.
bool IsMonthList(const IntArray& list) {
    if (!list || list->empty()) {
        return true;
    }
    // The size test comes first because it guards both element reads. {2024, 5} passes, {2024} and
    // {2024, 13} fail; the days that follow are not examined.
    return list->size() >= 2 && (*list)[0] >= 1 && (*list)[0] <= 9999 && (*list)[1] >= 1 && (*list)[1] <= 12;
}

} // namespace

void BackupData::SetLevelMetas(std::optional<SavesArchive> saves) {
    _saves = std::move(saves);
    // Taken from the kept object, so the bytes and the object describe the same records. maxLevel
    // is not updated here, although Invalid compares it with the record count.
    levelMetas = _saves ? _saves->GetBytes() : std::vector<std::uint8_t>{};
}

void BackupData::OverWriteMetas() {
    if (!levelMetas) {
        _saves.reset();
        return;
    }
    // Replaces any former object. Damage in the bytes is not reported here; Invalid finds it by
    // comparing the object's bytes with levelMetas.
    _saves.emplace(*levelMetas);
}

std::optional<std::string> BackupData::Invalid() const {
    // Checked in this order, and the first value out of range is the one reported.
    const std::pair<const char*, std::int32_t> counts[] = {
        {"goldAmount", goldAmount}, {"bombCount", bombCount},     {"nectarCount", nectarCount},
        {"laserCount", laserCount}, {"rocketCount", rocketCount}, {"goldPigProgress", goldPigProgress},
    };
    for (const auto& [name, value] : counts) {
        if (!IsCount(value)) {
            return std::string(name) + " out of range: " + std::to_string(value);
        }
    }
    // A stored float can be NaN or infinite, and Decode does not look at its value.
    if (!std::isfinite(playerAbility)) {
        return "playerAbility is not a finite number";
    }
    // Guards the dereferences below, and also stops a record whose OverWriteMetas step was left
    // out.
    if (!levelMetas || !_saves) {
        return "no level records";
    }
    // The byte form is fixed-size entries; anything the parse skipped or cut makes the copy damaged.
    if (levelMetas->size() % RecordBytes != 0 || _saves->GetBytes() != *levelMetas) {
        return "the level records do not decode exactly";
    }
    // With 20 records, a maxLevel of 0 to 20 passes and 21 fails.
    if (maxLevel < 0 || maxLevel > _saves->Count()) {
        return "maxLevel " + std::to_string(maxLevel) + " is not within the " + std::to_string(_saves->Count()) +
               " level records";
    }
    if (!IsMonthList(dailyChallenge_LastMonthDay) || !IsMonthList(dailyChallenge_CurrentMonthDay)) {
        return "a daily-challenge month list does not start with a year and a month";
    }
    return std::nullopt;
}

bool operator==(const BackupData& a, const BackupData& b) {
    using Codec = runtime::NrbfCodec<BackupData>;
    // Comparing the encoded graphs needs no second member list; a field left out of ForEachMember
    // would not take part.
    return Codec::Encode(a) == Codec::Encode(b);
}

} // namespace game

engine::NrbfValue runtime::NrbfCodec<game::BackupData>::Encode(const game::BackupData& value) {
    engine::NrbfValue graph =
        engine::NrbfValue::Object(std::string(game::BackupData::ClassName), std::string(game::BackupData::LibraryName));
    // Refers into graph, so members added through it are part of the returned value.
    engine::NrbfObject& object = *graph.AsObject();
    // The cap argument is unused because caps bind the reader: a writer has to stay within them
    // for Decode to accept the copy.
    game::ForEachMember(value, [&](const char* name, const auto& field, std::size_t) {
        using Field = std::decay_t<decltype(field)>;
        object.Add(name, game::TypeOf<Field>(), game::ValueOf(field));
    });
    return graph;
}

std::optional<game::BackupData> runtime::NrbfCodec<game::BackupData>::Decode(const engine::NrbfValue& graph) {
    const engine::NrbfObject* object = graph.AsObject();
    if (object == nullptr || object->className != game::BackupData::ClassName ||
        object->libraryName != game::BackupData::LibraryName) {
        return std::nullopt;
    }
    game::BackupData data;
    std::size_t index = 0;
    bool ok = true;
    game::ForEachMember(data, [&](const char* name, auto& field, std::size_t cap) {
        using Field = std::decay_t<decltype(field)>;
        // The walk cannot be stopped, so after a failure the remaining visits do nothing. The
        // index test also catches a graph with too few members before the lookup below.
        if (!ok || index >= object->members.size()) {
            ok = false;
            return;
        }
        const engine::NrbfMember& member = object->members[index++];
        // The name and declared type are compared before Read runs. Fields already filled when a
        // later one fails are dropped with data.
        ok = member.name == name && member.type == game::TypeOf<Field>() && game::Read(member.value, field, cap);
    });
    // Surplus members at the end leave index below the size, and the graph is refused.
    if (!ok || index != object->members.size()) {
        return std::nullopt;
    }
    return data;
}

engine::NrbfLimits runtime::NrbfCodec<game::BackupData>::Limits() {
    engine::NrbfLimits limits;
    // 4 shifted left by 20 bits is 4194304 bytes.
    limits.maxTotalBytes = 4u << 20;
    limits.maxRecords = 64;
    // The level records are the layout's longest array, so their cap serves as the general one;
    // Read applies the tighter cap of each other array.
    limits.maxArrayLength = game::MaxLevelMetaBytes;
    limits.maxStringBytes = 256;
    limits.maxMembers = 64;
    limits.maxDepth = 4;
    limits.maxNodes = 256;
    return limits;
}
