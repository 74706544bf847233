#pragma once

#include "runtime/archives/BasicObjectArchive.h"
#include "runtime/archives/JsonCodec.h"

namespace runtime {

/// One record as compact JSON text in UTF-8 without byte-order mark ("<name>.json").
template <class T>
class JsonArchive final : public BasicObjectArchive<T, IJsonArchive<T>> {
public:
    using BasicObjectArchive<T, IJsonArchive<T>>::BasicObjectArchive;

protected:
    Bytes ObjectSerialize(const T& data) override {
        const std::string text = JsonCodec::ToJson(data);
        return Bytes(text.begin(), text.end());
    }
    /// Both forms log a failure as "Deserialize failed:" + message and give nothing.
    std::optional<T> DeserializeObject(std::span<const std::uint8_t> data) override {
        try {
            return JsonCodec::FromJson<T>(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        } catch (const std::exception& e) {
            detail::LogDeserializeFailed(e.what());
            return std::nullopt;
        }
    }
};

} // namespace runtime
