/*
 * Turns typed values into preference-file records and parses a file image back into a map of live
 * values. Encoding runs from ToBytes through the value's coder to MakeRecord, which lays out the
 * record. Loading runs through Bytes2FileHandle, where ViewRecord validates a record before
 * DecodeBoxed touches its value; ReadBytes and FromBytes fetch a single record through SplitRecord
 * instead. One shared, immutable coder table, built on first use, serves both directions. Loading
 * reports a bad record through the handle, whereas the single-record calls throw.
 */
#include "runtime/archives/DataClient.h"

#include "engine/core/Console.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace runtime {

namespace {

// The length word does not count itself, so a format length covers 5 of these 9 bytes plus key and
// value.
constexpr std::size_t HeaderLength = 9; // length word, type id, key length

// Does no bounds check, so callers must have proved that 4 bytes exist at offset. The casts come
// before the shifts because a plain byte would promote to signed int and a high byte of 0x80 or
// more would reach the sign bit.
std::uint32_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void WriteWord(std::uint8_t* out, std::uint32_t word) {
    out[0] = static_cast<std::uint8_t>(word);
    out[1] = static_cast<std::uint8_t>(word >> 8);
    out[2] = static_cast<std::uint8_t>(word >> 16);
    out[3] = static_cast<std::uint8_t>(word >> 24);
}

// Both tables point at coders inside the same object, so a copy's tables would still point into
// the source object. TheCoders builds the single instance in place and hands out references.
struct Coders {
    BoolDataCoder boolCoder;
    IntDataCoder intCoder;
    FloatDataCoder floatCoder;
    LongDataCoder longCoder;
    DoubleDataCoder doubleCoder;
    TextDataCoder textCoder;
    BytesDataCoder bytesCoder;
    // Indexed by type id; slot 0 is null because id 0 means "no value".
    const IDataCoder<>* byTypeId[8] = {nullptr,    &boolCoder,   &intCoder,  &floatCoder,
                                       &longCoder, &doubleCoder, &textCoder, &bytesCoder};
    std::unordered_map<std::type_index, const IDataCoder<>*> byType{
        {typeid(bool), &boolCoder},         {typeid(std::int32_t), &intCoder}, {typeid(float), &floatCoder},
        {typeid(std::int64_t), &longCoder}, {typeid(double), &doubleCoder},    {typeid(std::string), &textCoder},
        {typeid(Bytes), &bytesCoder},
    };
};

// A function-local static is initialized once, even with concurrent first calls, and is const
// afterwards, so reading it needs no lock.
const Coders& TheCoders() {
    static const Coders coders;
    return coders;
}

/// Decodes a value of a known type id into its boxed form, with the coders called directly: this
/// runs once per record of every file loaded.
BoxedValue DecodeBoxed(std::uint8_t typeId, std::span<const std::uint8_t> data) {
    const Coders& coders = TheCoders();
    // The variant index chosen is the type id itself. ToBytes relies on this when it compares
    // value.index() with the requested id.
    switch (typeId) {
    case 1: return BoxedValue(std::in_place_index<1>, coders.boolCoder.Decode(data));
    case 2: return BoxedValue(std::in_place_index<2>, coders.intCoder.Decode(data));
    case 3: return BoxedValue(std::in_place_index<3>, coders.floatCoder.Decode(data));
    case 4: return BoxedValue(std::in_place_index<4>, coders.longCoder.Decode(data));
    case 5: return BoxedValue(std::in_place_index<5>, coders.doubleCoder.Decode(data));
    case 6: return BoxedValue(std::in_place_index<6>, coders.textCoder.Decode(data));
    case 7: return BoxedValue(std::in_place_index<7>, coders.bytesCoder.Decode(data));
    default: throw NotSupportedError("Specified method is not supported.");
    }
}

// Minimum value bytes for a type id. Text and bytes give 0 because any length, even an empty
// value, is valid for them.
std::size_t FixedWidth(std::uint8_t typeId) {
    switch (typeId) {
    case 1: return 1;
    case 2:
    case 3: return 4;
    case 4:
    case 5: return 8;
    default: return 0;
    }
}

/// One record read without throwing: the reason of a bad record in `error`.
struct RecordView {
    bool deleted = false;
    std::int32_t formatLength = 0;
    // This field, key and value are filled for live records only; after a deleted one they keep
    // what they held before.
    std::uint8_t typeId = 0;
    // Key and value are views into the image and are valid only as long as it is.
    std::string_view key;
    std::span<const std::uint8_t> value;
};

/// Checks every length of the record at offset against the image; nullopt-free error reporting keeps
/// the parser's loop cheap. Deleted records are checked too, so a skip can never leave the image.
bool ViewRecord(std::span<const std::uint8_t> bytes, std::size_t offset, RecordView& out, std::string& error) {
    const std::size_t size = bytes.size();
    // Requires offset <= size, or the unsigned subtraction would wrap. The parser's loop condition
    // guarantees it.
    if (size - offset < 4) {
        error = fmt::format("length word cut off at offset {}", offset);
        return false;
    }
    const std::uint32_t word = ReadWord(bytes, offset);
    out.deleted = (word & DataClient::DeletedBit) != 0;
    // Only bit 30 is masked off, so a word with bit 31 set turns negative here and is rejected
    // below.
    out.formatLength = static_cast<std::int32_t>(word & ~DataClient::DeletedBit);
    if (out.formatLength < 0) {
        error = fmt::format("negative record length at offset {}", offset);
        return false;
    }
    const auto formatLength = static_cast<std::size_t>(out.formatLength);
    // This must come before the key check, where formatLength - 5 would wrap for a shorter record.
    if (formatLength < HeaderLength - 4) {
        error = fmt::format("record length {} shorter than its header at offset {}", formatLength, offset);
        return false;
    }
    // Compares against the bytes left rather than adding to offset, so a huge length cannot
    // overflow the sum.
    if (formatLength > size - offset - 4) {
        error = fmt::format("record of length {} at offset {} runs past the end ({})", formatLength, offset, size);
        return false;
    }
    if (out.deleted) {
        return true;
    }
    out.typeId = bytes[offset + 4];
    // An unknown id fails the record instead of being skipped, so DecodeBoxed never reaches its
    // default case from the parser.
    if (DataClient::CoderOfTypeId(out.typeId) == nullptr) {
        error = "Specified method is not supported.";
        return false;
    }
    const std::uint32_t keyLength = ReadWord(bytes, offset + 5);
    if (keyLength > formatLength - 5) {
        error = fmt::format("key length {} longer than its record at offset {}", keyLength, offset);
        return false;
    }
    const std::size_t keyStart = offset + HeaderLength;
    const std::size_t valueStart = keyStart + keyLength;
    // For key "ab" and an int, the format length is 11, which leaves 11 - 5 - 2 = 4 value bytes.
    const std::size_t valueLength = formatLength - 5 - keyLength;
    // Only a value that is too short is refused; fixed-width coders ignore extra bytes after their
    // width.
    if (valueLength < FixedWidth(out.typeId)) {
        error = fmt::format("value of type {} cut short at offset {}", out.typeId, offset);
        return false;
    }
    out.key = std::string_view(reinterpret_cast<const char*>(bytes.data() + keyStart), keyLength);
    out.value = bytes.subspan(valueStart, valueLength);
    return true;
}

} // namespace

runtime::Value DataAction::ToValue() const {
    runtime::Value value;
    value.TypeId = TypeId;
    value.Offset = Offset;
    // Data is taken as a whole record, so its length word is subtracted. The size test keeps a
    // shorter buffer from wrapping below zero.
    value.FormatLength = Data.size() < 4 ? 0 : static_cast<std::int32_t>(Data.size() - 4);
    value.Data = Value;
    return value;
}

// Carries over the decoded value but not FormatLength, which ToValue derives from Data.
DataAction DataAction::FromValue(const runtime::Value& value) {
    DataAction action;
    action.Delete = false;
    action.Offset = value.Offset;
    action.TypeId = value.TypeId;
    action.Value = value.Data;
    return action;
}

void DataClient::Encode(std::int32_t value, std::span<std::uint8_t> bytes, std::size_t offset) {
    // The first test protects the second: with offset beyond the end, the unsigned subtraction
    // would wrap and pass.
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        throw std::out_of_range("DataClient::Encode past the end");
    }
    WriteWord(bytes.data() + offset, static_cast<std::uint32_t>(value));
}

std::int32_t DataClient::Decode(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        throw std::out_of_range("DataClient::Decode past the end");
    }
    return static_cast<std::int32_t>(ReadWord(bytes, offset));
}

Bytes DataClient::MakeRecord(std::string_view key, std::uint8_t typeId, const Bytes& value) {
    // Summed in 64 bits so that the limit test sees the true length. Key "ab" with an int gives 5
    // + 2 + 4 = 11, a record of 15 bytes.
    const std::int64_t formatLength =
        5 + static_cast<std::int64_t>(key.size()) + static_cast<std::int64_t>(value.size());
    // Staying below the limit keeps bits 30 and 31 of the length word clear, so a new record reads
    // back as live with a positive length.
    if (formatLength >= MaxFormatLength) {
        throw ArgumentError("Value is too long.");
    }
    Bytes record(static_cast<std::size_t>(formatLength) + 4);
    WriteWord(record.data(), static_cast<std::uint32_t>(formatLength));
    record[4] = typeId;
    WriteWord(record.data() + 5, static_cast<std::uint32_t>(key.size()));
    std::copy(key.begin(), key.end(), record.begin() + HeaderLength);
    std::copy(value.begin(), value.end(), record.begin() + HeaderLength + static_cast<std::ptrdiff_t>(key.size()));
    return record;
}

Bytes DataClient::ToBytes(std::string_view key, const BoxedValue& value, std::uint8_t typeId) {
    if (typeId < 1 || typeId > 7) {
        throw NotSupportedError(fmt::format("Not supported for typeId {}", typeId));
    }
    // The index must match because the overload called below takes the type id from the coder of
    // the held type, not from the argument.
    if (value.index() != typeId) {
        throw InvalidCastError(fmt::format("value of type id {} encoded as type id {}", value.index(), typeId));
    }
    return std::visit(
        [&](const auto& typed) -> Bytes {
            using T = std::decay_t<decltype(typed)>;
            // The checks above already exclude an empty value, but std::visit instantiates this
            // lambda for every alternative and monostate has no coder.
            if constexpr (std::is_same_v<T, std::monostate>) {
                throw InvalidCastError("no value to encode");
            } else {
                return ToBytes<T>(key, typed);
            }
        },
        value);
}

// Yields just the word, with no body. The length must be that of the record being marked, since
// the parser uses it to step over the old bytes. For 11 the word is 0x4000000B, stored as 0B 00 00
// 40.
Bytes DataClient::ToDeleteBytes(std::int32_t formatLength) {
    if (formatLength < 0 || formatLength >= MaxFormatLength) {
        throw ArgumentError("Value is too long.");
    }
    Bytes word(4);
    WriteWord(word.data(), static_cast<std::uint32_t>(formatLength) | DeletedBit);
    return word;
}

std::pair<bool, std::int32_t> DataClient::ToFlag(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const auto word = static_cast<std::uint32_t>(Decode(bytes, offset));
    return {(word & DeletedBit) != 0, static_cast<std::int32_t>(word & ~DeletedBit)};
}

// The returned key and value are views into bytes, so the image must outlive them.
std::pair<std::string_view, std::span<const std::uint8_t>>
DataClient::SplitRecord(std::span<const std::uint8_t> bytes, std::size_t offset, std::int32_t formatLength) {
    // offset points at the type id; the record's length word sits just before it.
    if (offset < 4 || formatLength < 5 || offset > bytes.size() ||
        static_cast<std::size_t>(formatLength) > bytes.size() - offset) {
        throw ArgumentError("record runs past the end.");
    }
    // Cannot throw: at least 5 bytes from offset were proved above, covering the type id and this
    // word.
    const auto keyLength = static_cast<std::uint32_t>(Decode(bytes, offset + 1));
    if (keyLength > static_cast<std::uint32_t>(formatLength) - 5) {
        throw ArgumentError("key longer than its record.");
    }
    std::string_view key(reinterpret_cast<const char*>(bytes.data() + offset + 5), keyLength);
    return {key, bytes.subspan(offset + 5 + keyLength, static_cast<std::size_t>(formatLength) - 5 - keyLength)};
}

std::pair<std::string, Value> DataClient::ReadBytes(std::span<const std::uint8_t> bytes, std::size_t offset,
                                                    std::int32_t formatLength) {
    // Five bytes are needed to reach the type id behind the length word.
    if (offset > bytes.size() || bytes.size() - offset < 5) {
        throw ArgumentError("record runs past the end.");
    }
    const std::uint8_t typeId = bytes[offset + 4];
    if (CoderOfTypeId(typeId) == nullptr) {
        throw NotSupportedError("");
    }
    auto [key, data] = SplitRecord(bytes, offset + 4, formatLength);
    Value value;
    value.TypeId = typeId;
    value.Offset = static_cast<std::int32_t>(offset);
    value.FormatLength = formatLength;
    // A fixed-width coder throws std::out_of_range on a short value; it is rethrown so that
    // callers see ArgumentError for every bad length.
    try {
        value.Data = DecodeBoxed(typeId, data);
    } catch (const std::out_of_range& e) {
        throw ArgumentError(e.what());
    }
    return {std::string(key), std::move(value)};
}

const std::unordered_map<std::type_index, const IDataCoder<>*>& DataClient::DataCoders() { return TheCoders().byType; }

const IDataCoder<>* DataClient::CoderOfTypeId(std::uint8_t typeId) noexcept {
    return typeId < 8 ? TheCoders().byTypeId[typeId] : nullptr;
}

PreferenceFileHandle DataClient::Bytes2FileHandle(std::span<const std::uint8_t> bytes) {
    // The limit also keeps offsets and lengths well inside the int32 fields of the handle.
    if (bytes.size() > MaxImageLength) {
        throw NotSupportedError(fmt::format("bytes is too large!=>{}", bytes.size()));
    }
    PreferenceFileHandle handle;
    // A small record is about 20 bytes; reserving avoids rehashing while a large file loads.
    handle.DataFromFile.reserve(bytes.size() / 16 + 1);
    std::size_t offset = 0;
    RecordView record;
    while (offset < bytes.size()) {
        // Records accepted before a failure stay in the handle, and parsing does not try to
        // resynchronize after it.
        if (!ViewRecord(bytes, offset, record, handle.Error)) {
            handle.OccurError = true;
            engine::Console::LogWarning("Load From File failed." + handle.Error +
                                        fmt::format("stacktrace:DataClient::Bytes2FileHandle at offset {}", offset));
            break;
        }
        if (record.deleted) {
            // The mark belongs to this record alone; its key is not read, so an earlier or later
            // live record with the same key is unaffected.
            ++handle.GarbageCount;
        } else {
            Value value;
            value.TypeId = record.typeId;
            value.Offset = static_cast<std::int32_t>(offset);
            value.FormatLength = record.formatLength;
            value.Data = DecodeBoxed(record.typeId, record.value); // lengths checked above: cannot throw
            handle.LiveBytes += 4 + record.formatLength;
            // The key is copied since the view dies with the image. try_emplace leaves value
            // untouched when the key exists, so it can still be moved from below.
            auto [slot, inserted] = handle.DataFromFile.try_emplace(std::string(record.key), std::move(value));
            if (!inserted) {
                // The last record of a key wins. The old length must be subtracted before the slot
                // is overwritten: a 15-byte record replaced by a 21-byte one goes 15, 36, 21.
                handle.LiveBytes -= 4 + slot->second.FormatLength;
                slot->second = std::move(value);
            }
        }
        // An accepted record spans at least 9 bytes, so the loop always advances.
        offset += 4 + static_cast<std::size_t>(record.formatLength);
        // Updated only after a whole record, so a broken tail is not counted.
        handle.FileLength = static_cast<std::int32_t>(offset);
    }
    return handle;
}

std::string DataClient::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace runtime
