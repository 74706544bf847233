#pragma once

#include "game/foundation/levels/LevelMeta.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

/// The player's progress records in level order (index = level number, no gaps): the value of the
/// "levelRecord" archive and of the level part of the cloud copy.
///
/// Byte form: for each record, an i32 little-endian length (always 17) followed by the 17-byte
/// record (LevelMeta), so 21 bytes an entry; no header, no trailer; an empty list is zero bytes.
class SavesArchive {
public:
    struct Parsed;

    SavesArchive() = default;
    /// Parses the byte form. Never throws and never reads past `bytes`: damage stops the parse and
    /// keeps the records before it (logged).
    explicit SavesArchive(std::span<const std::uint8_t> bytes);
    /// The same parse, also saying what was wrong with bytes that are not exactly a list's byte form:
    /// empty, cut short, a length that is not 17, bytes after the last record.
    static Parsed Parse(std::span<const std::uint8_t> bytes);

    /// The byte form.
    std::vector<std::uint8_t> GetBytes() const;

    int Count() const noexcept { return static_cast<int>(levelMetas.size()); }
    /// The record at `index`, nothing for a negative index or one at or beyond Count().
    std::optional<LevelMeta> operator[](int index) const;
    /// Replaces the record at 0 <= index < Count(), appends at index == Count(); any other index
    /// changes nothing (logged). An absent record is ignored.
    void Set(int index, std::optional<LevelMeta> record);
    /// Appends; an absent record is ignored.
    void Add(std::optional<LevelMeta> record);
    /// A list read back from this one's byte form.
    SavesArchive Clone() const;
    /// Takes every record of `archive`; nullptr changes nothing.
    void Overwrite(const SavesArchive* archive);
    /// Per index of `archive`: appends beyond the end, otherwise takes the incoming record when its
    /// stars are at least those here.
    void MergeArchive(const SavesArchive* archive);

    /// Makes sure the ".bytes" archive kind of this type is registered before "levelRecord" opens.
    static void TriggerDelegate();

    friend bool operator==(const SavesArchive&, const SavesArchive&) = default;

    std::vector<LevelMeta> levelMetas;
};

struct SavesArchive::Parsed {
    SavesArchive archive;              ///< the records that parsed, as the constructor keeps them
    std::optional<std::string> damage; ///< what was wrong with the bytes; nothing for a clean image
};

} // namespace game
