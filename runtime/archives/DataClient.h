#pragma once

#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/DataCoder.h"
#include "runtime/archives/PreferenceRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace runtime {

// The preference file is a run of records, all integers little-endian:
//   u32 length word: bits 0-29 (and 31) = format length, the bytes that follow; bit 30 = deleted
//   u8  type id
//   u32 key length k
//   k   key, UTF-8
//   ... value, as the type's coder encodes it (format length - 5 - k bytes)
// No header, no count, no trailer.

/// Encoder, decoder and coder table of the preference file's records.
class DataClient {
public:
    static constexpr std::uint32_t DeletedBit = 0x40000000u;
    /// Format lengths must stay below this.
    static constexpr std::int64_t MaxFormatLength = 0x40000000;
    /// Largest image the parser accepts (1 MiB).
    static constexpr std::size_t MaxImageLength = 1048576;

    /// Writes the 4 little-endian bytes of value at offset. Throws std::out_of_range past the end.
    static void Encode(std::int32_t value, std::span<std::uint8_t> bytes, std::size_t offset);
    /// The little-endian 32-bit value at offset. Throws std::out_of_range past the end.
    static std::int32_t Decode(std::span<const std::uint8_t> bytes, std::size_t offset);

    /// One complete record, length word included.
    template <detail::HasDataCoder T>
    static Bytes ToBytes(std::string_view key, const T& value) {
        return MakeRecord(key, GetDataCoder<T>().GetTypeId(), GetDataCoder<T>().Encode(value));
    }
    /// One complete record of an untyped value; the type id picks the coder (1 to 7, else
    /// NotSupportedError "Not supported for typeId {0}"). A value of another type is an InvalidCastError.
    static Bytes ToBytes(std::string_view key, const BoxedValue& value, std::uint8_t typeId);

    /// The length word of a deleted record of that format length.
    static Bytes ToDeleteBytes(std::int32_t formatLength);
    /// (deleted, format length) of the length word at offset; a word with bit 31 set gives a negative length.
    static std::pair<bool, std::int32_t> ToFlag(std::span<const std::uint8_t> bytes, std::size_t offset);

    /// (key, value) of the live record at offset. Every length is checked against the image; a bad
    /// record throws (NotSupportedError for an unknown type id, ArgumentError for a bad length).
    static std::pair<std::string, Value> ReadBytes(std::span<const std::uint8_t> bytes, std::size_t offset,
                                                   std::int32_t formatLength);

    /// (key, value) of the record whose type id is at offset, read with the coder of T.
    template <detail::HasDataCoder T>
    static std::pair<std::string, T> FromBytes(std::span<const std::uint8_t> bytes, std::size_t offset,
                                               std::int32_t formatLength) {
        const auto& coder = GetDataCoder<T>();
        if (offset >= bytes.size()) {
            throw ArgumentError("type id past the end.");
        }
        if (bytes[offset] != coder.GetTypeId()) {
            throw ArgumentError("type not matched.");
        }
        auto [key, value] = SplitRecord(bytes, offset, formatLength);
        return {std::string(key), coder.Decode(value)};
    }

    /// The coder registered for T.
    template <class T>
    static const IDataCoder<T>& GetDataCoder() {
        // The table never changes once filled, so each type is looked up once (a failed lookup
        // throws and is tried again next time).
        static const IDataCoder<T>& coder = LookUpDataCoder<T>();
        return coder;
    }

    /// Value type -> coder, filled on first use.
    static const std::unordered_map<std::type_index, const IDataCoder<>*>& DataCoders();

    /// The untyped coder of a type id, or nullptr.
    static const IDataCoder<>* CoderOfTypeId(std::uint8_t typeId) noexcept;

    /// Parses a whole file image into its live keys. Over 1 MiB: NotSupportedError
    /// "bytes is too large!=>{0}". Otherwise never throws: a bad record stops the parse cleanly,
    /// logs "Load From File failed." and keeps the records before it.
    static PreferenceFileHandle Bytes2FileHandle(std::span<const std::uint8_t> bytes);

    static std::string TypeName(const std::type_info& type);

private:
    template <class T>
    static const IDataCoder<T>& LookUpDataCoder() {
        const auto& coders = DataCoders();
        auto found = coders.find(std::type_index(typeid(T)));
        if (found == coders.end()) {
            throw NotSupportedError("Not supported type " + TypeName(typeid(T)) + ".");
        }
        auto* typed = dynamic_cast<const IDataCoder<T>*>(found->second);
        if (typed == nullptr) {
            throw ArgumentError("The IDataCoder for type " + TypeName(typeid(T)) + " is not matched. ");
        }
        return *typed;
    }

    static Bytes MakeRecord(std::string_view key, std::uint8_t typeId, const Bytes& value);
    /// Key and value bytes of the record whose type id is at offset, bounds-checked.
    static std::pair<std::string_view, std::span<const std::uint8_t>>
    SplitRecord(std::span<const std::uint8_t> bytes, std::size_t offset, std::int32_t formatLength);
};

} // namespace runtime
