#pragma once

#include "engine/core/Console.h"
#include "runtime/archives/BasicObjectArchive.h"

#include <optional>
#include <span>
#include <string>

namespace runtime {

// The XML, data-contract and data-contract JSON kinds. No stored archive of the game uses them; they
// keep their file names, folder and error rules, and take their encoding from a codec the record type
// supplies (which library writes the text is the record's choice). A codec is a specialisation:
//   template <> struct runtime::XmlArchiveCodec<Settings> {
//       static Bytes Encode(const Settings& value);
//       static Settings Decode(std::span<const std::uint8_t> data); // throws on text it cannot read
//   };
template <class T>
struct XmlArchiveCodec;
template <class T>
struct DataContractArchiveCodec;
template <class T>
struct DataContractJsonArchiveCodec;

namespace detail {

/// A kind whose both forms go through Codec, whose file form logs a failure as a warning
/// "Failed to serialize. Reason: " + message, and whose copy is an encode and decode.
template <class T, class Kind, class Codec>
class CodecObjectArchive final : public BasicObjectArchive<T, Kind> {
public:
    using BasicObjectArchive<T, Kind>::BasicObjectArchive;

protected:
    Bytes ObjectSerialize(const T& data) override { return Codec::Encode(data); }
    std::optional<T> DeserializeObject(std::span<const std::uint8_t> data) override { return Codec::Decode(data); }
    std::optional<T> DecodeFile(std::span<const std::uint8_t> data) override {
        try {
            return Codec::Decode(data);
        } catch (const std::exception& e) {
            engine::Console::LogWarning(std::string("Failed to serialize. Reason: ") + e.what());
            return std::nullopt;
        }
    }
    T Clone(const T& obj) const override {
        const Bytes bytes = Codec::Encode(obj);
        return Codec::Decode(bytes);
    }
};

} // namespace detail

/// "<name>.xml"
template <class T>
using XmlArchive = detail::CodecObjectArchive<T, IXmlArchive<T>, XmlArchiveCodec<T>>;
/// "<name>.xxml"
template <class T>
using DataContractArchive = detail::CodecObjectArchive<T, IDataContractArchive<T>, DataContractArchiveCodec<T>>;
/// "<name>.xjson"
template <class T>
using DataContractJsonArchive =
    detail::CodecObjectArchive<T, IDataContractJsonArchive<T>, DataContractJsonArchiveCodec<T>>;

} // namespace runtime
