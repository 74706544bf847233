/*
 * Copies a string's bytes into the archive's byte form and back unchanged, with no terminator,
 * length prefix or UTF-8 check.
 */
#pragma once

#include "runtime/archives/BasicObjectArchive.h"

namespace runtime {

/// One text, stored as its UTF-8 bytes ("<name>.txt").
class FileArchive final : public BasicObjectArchive<std::string, IFileArchive> {
public:
    using BasicObjectArchive::BasicObjectArchive;

protected:
    Bytes ObjectSerialize(const std::string& data) override { return Bytes(data.begin(), data.end()); }
    std::optional<std::string> DeserializeObject(std::span<const std::uint8_t> data) override {
        // Empty input gives an empty string, not nullopt.
        return std::string(data.begin(), data.end());
    }
};

} // namespace runtime
