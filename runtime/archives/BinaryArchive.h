#pragma once

#include "engine/formats/Nrbf.h"
#include "runtime/archives/BasicObjectArchive.h"
#include "runtime/archives/DataClient.h"

#include <optional>
#include <string>

namespace runtime {

/// How a record type is stored as an object graph in a binary archive. Specialise for each record:
///   template <> struct runtime::NrbfCodec<BackupData> {
///       static engine::NrbfValue Encode(const BackupData& value);
///       /// nullopt when the graph is not exactly the record's layout (no lookup of types by name).
///       static std::optional<BackupData> Decode(const engine::NrbfValue& graph);
///       /// Optional: tighter caps for reading the record's streams.
///       static engine::NrbfLimits Limits();
///   };
template <class T>
struct NrbfCodec;

/// byte[]
template <>
struct NrbfCodec<Bytes> {
    static engine::NrbfValue Encode(const Bytes& value) { return engine::NrbfValue::Bytes(value); }
    static std::optional<Bytes> Decode(const engine::NrbfValue& graph) {
        const auto* array = graph.AsPrimitiveArray();
        return array ? array->Get<std::uint8_t>() : std::nullopt;
    }
};

/// string
template <>
struct NrbfCodec<std::string> {
    static engine::NrbfValue Encode(const std::string& value) { return engine::NrbfValue::String(value); }
    static std::optional<std::string> Decode(const engine::NrbfValue& graph) {
        const auto* text = graph.AsString();
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
};

/// One record as an [MS-NRBF] object graph ("<name>.bin"). The graph is read strictly: the reader
/// bounds every length and builds a plain tree, and the record's codec accepts only its own layout.
template <class T>
class BinaryArchive final : public BasicObjectArchive<T, IBinaryArchive<T>> {
public:
    explicit BinaryArchive(std::string archiveName)
        : BasicObjectArchive<T, IBinaryArchive<T>>(std::move(archiveName)), _reader(Limits()) {}

protected:
    Bytes ObjectSerialize(const T& data) override {
        auto written = _writer.Write(NrbfCodec<T>::Encode(data));
        if (!written) {
            throw std::runtime_error("Serialize failed: " + written.error().reason);
        }
        return std::move(written).value();
    }
    /// Throws on a stream that does not read, or on a graph that is not a T (InvalidCastError).
    std::optional<T> DeserializeObject(std::span<const std::uint8_t> data) override {
        auto read = _reader.Read(data);
        if (!read) {
            throw std::runtime_error(read.error().reason + " at offset " + std::to_string(read.error().offset));
        }
        auto value = NrbfCodec<T>::Decode(read.value());
        if (!value) {
            throw InvalidCastError("the object graph is not a " + DataClient::TypeName(typeid(T)));
        }
        return value;
    }

private:
    /// The record's own caps when its codec gives them (a record of known small size), else these.
    static engine::NrbfLimits Limits() {
        if constexpr (requires { NrbfCodec<T>::Limits(); }) {
            return NrbfCodec<T>::Limits();
        }
        engine::NrbfLimits limits;
        limits.maxTotalBytes = 64u << 20; // a save may be large; this still bounds a hostile one
        return limits;
    }

    engine::NrbfReader _reader;
    engine::NrbfWriter _writer;
};

} // namespace runtime
