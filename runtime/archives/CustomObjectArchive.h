#pragma once

#include "runtime/archives/BasicObjectArchive.h"

namespace runtime {

/// A value of T in a file of a registered extension, encoded by the registered delegate.
template <class T>
class CustomObjectArchive final : public BasicObjectArchive<T, IObjectArchive<T>> {
public:
    CustomObjectArchive(std::string archiveName, std::shared_ptr<IObjectArchiveDelegate<T>> objectDelegate)
        : BasicObjectArchive<T, IObjectArchive<T>>(std::move(archiveName)), _delegate(std::move(objectDelegate)) {}

protected:
    Bytes ObjectSerialize(const T& data) override { return _delegate->ObjectSerialize(data); }
    std::optional<T> DeserializeObject(std::span<const std::uint8_t> data) override {
        return _delegate->DeserializeObject(Bytes(data.begin(), data.end()));
    }
    /// Whatever the delegate does: its errors are its own (the load swallows them).
    std::optional<T> DecodeFile(std::span<const std::uint8_t> data) override { return DeserializeObject(data); }
    std::optional<ImageDamage> Damage(std::span<const std::uint8_t> data, const T& value) override {
        return _delegate->Damage(Bytes(data.begin(), data.end()), value);
    }

private:
    std::shared_ptr<IObjectArchiveDelegate<T>> _delegate;
};

} // namespace runtime
