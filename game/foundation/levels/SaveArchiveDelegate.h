#pragma once

#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/ArchiveTypes.h"

namespace game {

/// The codec of the ".bytes" archive kind: SavesArchive in its byte form.
class SaveArchiveDelegate final : public runtime::IObjectArchiveDelegate<SavesArchive> {
public:
    /// Replaces the file whole (scratch, flush, rename).
    void ObjectSerialize(const std::string& filePath, const SavesArchive& data) override;
    runtime::Bytes ObjectSerialize(const SavesArchive& data) override;
    std::optional<SavesArchive> DeserializeObject(const runtime::Bytes& data) override;
    /// Nothing when the file is missing or cannot be read.
    std::optional<SavesArchive> DeserializeObject(const std::string& filePath) override;
    std::optional<runtime::ImageDamage> Damage(const runtime::Bytes& data, const SavesArchive& value) override;
};

} // namespace game
