/*
 * Converts backup records to and from JSON text, checks file names and converts times to ticks.
 * Parsing is strict about types and ranges but lenient about missing members, and a bad text gives
 * no record instead of an exception. Both record parsers go through the same object parser and
 * member readers, so they accept and refuse values alike.
 */
#include "runtime/backup/BackupUtils.h"

#include "runtime/core/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace runtime {

namespace {

using Json = nlohmann::ordered_json;

/// The text member: absent when missing or null; false when the member is of another type.
bool ReadText(const Json& object, const char* name, std::optional<std::string>& out) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) {
        out.reset();
        return true;
    }
    if (!found->is_string()) {
        return false;
    }
    out = found->get<std::string>();
    return true;
}

/// The integer member within [low, high]: 0 when missing; false when it is not an integer or out of range.
bool ReadInteger(const Json& object, const char* name, std::int64_t low, std::int64_t high, std::int64_t& out) {
    // Unlike the text reader, this one refuses an explicit null: only a missing member counts as
    // 0. A fraction such as 1.0 is refused too.
    auto found = object.find(name);
    if (found == object.end()) {
        out = 0;
        return true;
    }
    // The parser stores non-negative integers as unsigned, so they are compared before the cast,
    // which could otherwise turn a huge value negative. For commitId, 2147483648 is one above the
    // limit and fails. The lower bound needs no test here because the callers pass negative ones.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(high)) {
            return false;
        }
        out = static_cast<std::int64_t>(value);
        return true;
    }
    if (!found->is_number_integer()) {
        return false;
    }
    const auto value = found->get<std::int64_t>();
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

std::optional<Json> ParseObject(std::string_view text) {
    // With exceptions switched off, malformed text comes back as a discarded value; valid JSON of
    // another kind, such as [1], is turned away by the object test.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

std::string Dump(const Json& json) {
    // Never throws: a name that is not valid UTF-8 is written with replacement characters.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
/// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;

} // namespace

std::optional<BackupMeta> BackupUtils::Description2Meta(const std::optional<std::string>& description) {
    if (!description) {
        return std::nullopt;
    }
    auto json = ParseObject(*description);
    if (!json) {
        return std::nullopt;
    }
    // Missing members keep their defaults and unknown ones are ignored, so {} gives a record with
    // no name and commit id 0.
    BackupMeta meta;
    std::int64_t commitId = 0;
    if (!ReadText(*json, "fileName", meta.fileName) ||
        !ReadInteger(*json, "commitId", kInt32Min, kInt32Max, commitId)) {
        return std::nullopt;
    }
    // The cast cannot lose anything, as the reader has already held the value to the 32-bit range.
    meta.commitId = static_cast<std::int32_t>(commitId);
    return meta;
}

std::string BackupUtils::BackupMeta2Text(const std::optional<BackupMeta>& meta) {
    if (!meta) {
        return {};
    }
    // The ordered JSON type writes members as they were inserted, so the order of these
    // assignments is the order in the text. An absent name is written as an empty string and reads
    // back as present but empty.
    Json json;
    json["fileName"] = meta->fileName.value_or("");
    json["commitId"] = meta->commitId;
    return Dump(json);
}

engine::Task<void> BackupUtils::Backup(std::shared_ptr<IArchive> archive, Bytes bytes) {
    return archive->WriteAllAsync(std::move(bytes));
}

std::string BackupUtils::MetaInfo2Text(const MetaInfo& meta) {
    Json json;
    json["savedPoint"] = meta.savedPoint.value_or("");
    json["archiveName"] = meta.archiveName.value_or("");
    json["saveTime"] = meta.saveTime;
    json["commitId"] = meta.commitId;
    return Dump(json);
}

std::optional<MetaInfo> BackupUtils::Text2MetaInfo(std::string_view text) {
    auto json = ParseObject(text);
    if (!json) {
        return std::nullopt;
    }
    MetaInfo meta;
    std::int64_t commitId = 0;
    if (!ReadText(*json, "savedPoint", meta.savedPoint) || !ReadText(*json, "archiveName", meta.archiveName) ||
        !ReadInteger(*json, "saveTime", std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), meta.saveTime) ||
        !ReadInteger(*json, "commitId", kInt32Min, kInt32Max, commitId)) {
        return std::nullopt;
    }
    meta.commitId = static_cast<std::int32_t>(commitId);
    return meta;
}

bool BackupUtils::IsPlainFileName(std::string_view name) noexcept {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") {
        return false;
    }
    bool blank = true;
    // Taken as unsigned, the bytes of a multi-byte UTF-8 character stay above 0x7f; as negative
    // chars they would fall below 0x20 and be refused.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) {
            return false;
        }
        blank = blank && std::isspace(c) != 0;
    }
    return !blank;
}

bool BackupUtils::IsBlank(const std::optional<std::string>& text) noexcept {
    // An empty text counts as blank, because all_of holds for an empty range.
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::int64_t BackupUtils::TicksFromUnixMs(std::int64_t unixMs) noexcept {
    // Held to the years 1 to 9999, so a wild time from a store cannot overflow.
    constexpr std::int64_t kFirstMs = -62135596800000;
    constexpr std::int64_t kLastMs = 253402300799999;
    // One millisecond is 10000 ticks, so 1000 ms gives 621355968010000000. The lower clamp bound
    // gives exactly 0 ticks, so the result is never negative.
    return kUnixEpochTicks + std::clamp(unixMs, kFirstMs, kLastMs) * 10000;
}

std::int64_t BackupUtils::UtcNowTicks() { return TicksFromUnixMs(Kelvra::TimeUtil::TimeMilliseconds()); }

} // namespace runtime
