#pragma once

#include "runtime/archives/DataCoder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace runtime {

/// One live key of a preference file: its value and where its record sits.
struct Value {
    std::uint8_t TypeId = 0;
    std::int32_t Offset = 0;       ///< start of the key's record in the file
    std::int32_t FormatLength = 0; ///< bytes after the record's length word
    BoxedValue Data;
};

/// One pending write to a preference file: a record, or a deletion marker over an old length word.
struct DataAction {
    bool Delete = false;
    std::int32_t Offset = 0; ///< file position to write at
    Bytes Data;              ///< the bytes to write there; empty until encoded
    std::string Key;
    BoxedValue Value;
    std::uint8_t TypeId = 0;

    /// A write to the same slot: same offset and same data length. A newer one replaces an older one.
    bool Compare(const DataAction& other) const noexcept {
        return Offset == other.Offset && Data.size() == other.Data.size();
    }

    runtime::Value ToValue() const;
    static DataAction FromValue(const runtime::Value& value);
};

/// Hashes std::string and std::string_view alike, so lookups by a view allocate nothing.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

/// Key -> live value of a preference file.
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

/// The result of parsing or rewriting a whole preference file.
struct PreferenceFileHandle {
    ValueMap DataFromFile;
    std::int32_t FileLength = 0;   ///< offset just past the last record handled
    std::int32_t GarbageCount = 0; ///< deleted records met
    std::int64_t LiveBytes = 0;    ///< the length of a compact image of DataFromFile
    bool OccurError = false;       ///< parsing stopped at a bad record
    std::string Error;             ///< why it stopped (empty without an error)
};

} // namespace runtime
