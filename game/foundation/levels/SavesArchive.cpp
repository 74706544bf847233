/*
 * Holds the progress records as a gapless vector and converts them to and from length-prefixed
 * bytes. Parse is the single reader: the byte constructor keeps its records and drops its damage
 * note, and Clone goes through GetBytes and that constructor. Set and MergeArchive add new records
 * just at the end, which keeps a record's index equal to its level number.
 */
#include "game/foundation/levels/SavesArchive.h"

#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/SaveArchiveDelegate.h"
#include "runtime/archives/Archives.h"

#include <fmt/format.h>

#include <memory>

namespace game {

namespace {

constexpr std::string_view Tag = "BackupManager";
constexpr std::int64_t EntryPrefix = 4;

// The caller must ensure four bytes are available at the offset. Bytes 11 00 00 00 (hex) give 17;
// a set top bit makes the result negative, which Parse rejects.
std::int32_t ReadLength(std::span<const std::uint8_t> bytes, std::size_t at) noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{bytes[at + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

SavesArchive::SavesArchive(std::span<const std::uint8_t> bytes) : SavesArchive(Parse(bytes).archive) {}

SavesArchive::Parsed SavesArchive::Parse(std::span<const std::uint8_t> bytes) {
    Parsed parsed;
    std::vector<LevelMeta>& metas = parsed.archive.levelMetas;
    // Keeps the first problem found, so later consequences of it do not replace the original
    // cause.
    auto damaged = [&](std::string what) {
        if (!parsed.damage) {
            parsed.damage = std::move(what);
        }
    };
    // Zero bytes are noted as damage but still yield an empty list, so cloning an empty archive
    // works through the constructor, which ignores the note.
    if (bytes.empty()) {
        parsed.damage = "it is empty";
        return parsed;
    }
    // 64-bit positions: a length near INT32_MAX cannot wrap the bounds checks.
    const auto length = static_cast<std::int64_t>(bytes.size());
    Quenmark::Log::I(Tag, fmt::format("read bytes.length = {0}.", length));
    std::int64_t position = 0;
    while (true) {
        const std::size_t record = metas.size() + 1;
        if (length - position < EntryPrefix) {
            Quenmark::Log::E(
                fmt::format("解析异常:the data ends inside the length at {0} of {1} bytes", position, length));
            damaged(fmt::format("it ends inside the length of record {0}", record));
            return parsed;
        }
        const std::int32_t a = ReadLength(bytes, static_cast<std::size_t>(position));
        // This test leaves out the four prefix bytes, so it does not prove that the record fits.
        // With 20 bytes and a length of 17 it passes, and the check on the remaining bytes below
        // stops the parse because 16 are left.
        if (a <= 0 || position + a >= length) {
            Quenmark::Log::I(Tag, fmt::format("parse bytes failed.count={0},index={1},len={2}", a, position, length));
            damaged(fmt::format("record {0} has the length {1} at byte {2}", record, a, position));
            return parsed;
        }
        // A wrong length is noted without stopping: the record is still read as
        // LevelMeta::SizeOfBytes bytes, while the stored length decides where the next one starts.
        if (a != LevelMeta::SizeOfBytes) {
            damaged(fmt::format("record {0} has the length {1}, not {2}", record, a, LevelMeta::SizeOfBytes));
        }
        const std::int64_t recordStart = position + EntryPrefix;
        if (length - recordStart < LevelMeta::SizeOfBytes) {
            Quenmark::Log::E(
                fmt::format("解析异常:the data ends inside the record at {0} of {1} bytes", recordStart, length));
            damaged(fmt::format("it ends inside record {0}", record));
            return parsed;
        }
        metas.emplace_back(bytes, recordStart);
        position += a + EntryPrefix;
        if (position >= length - 1) {
            // One stray byte after the last record ends the parse quietly, as the format has it.
            if (position != length) {
                // The position can pass the end just when a length other than 17 was stored. That
                // was noted above, so the zero count produced here is never the reported text.
                damaged(fmt::format("{0} stray byte{1} after record {2}", length - position > 0 ? length - position : 0,
                                    length - position == 1 ? "" : "s", metas.size()));
            }
            return parsed;
        }
    }
}

std::vector<std::uint8_t> SavesArchive::GetBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(levelMetas.size() * (EntryPrefix + LevelMeta::SizeOfBytes));
    for (const LevelMeta& meta : levelMetas) {
        const auto size = static_cast<std::uint32_t>(LevelMeta::SizeOfBytes);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
        }
        const auto record = meta.GetBytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    Quenmark::Log::I(Tag, fmt::format("SaveArchive's count={0},bytes's length= {1}", levelMetas.size(), bytes.size()));
    return bytes;
}

std::optional<LevelMeta> SavesArchive::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        return std::nullopt;
    }
    return levelMetas[static_cast<std::size_t>(index)];
}

void SavesArchive::Set(int index, std::optional<LevelMeta> record) {
    if (!record) {
        return;
    }
    // Appending at exactly Count() keeps the list gapless: with 3 records, index 3 appends while
    // index 5 is refused.
    if (index == Count()) {
        levelMetas.push_back(*record);
    } else if (index >= 0 && index < Count()) {
        levelMetas[static_cast<std::size_t>(index)] = *record;
    } else {
        Quenmark::Log::I(Tag, fmt::format("本地关卡进入内存失败，levelCount={0},index={1}", Count(), index));
    }
}

void SavesArchive::Add(std::optional<LevelMeta> record) {
    if (record) {
        levelMetas.push_back(*record);
    }
}

// The round trip through bytes gives the records as a save and reload would, and it writes the
// same log lines.
SavesArchive SavesArchive::Clone() const {
    const auto bytes = GetBytes();
    return SavesArchive(bytes);
}

void SavesArchive::Overwrite(const SavesArchive* archive) {
    if (archive != nullptr) {
        // Replaces the whole list, so a shorter archive also shortens this one.
        levelMetas = archive->levelMetas;
    }
}

void SavesArchive::MergeArchive(const SavesArchive* archive) {
    if (archive == nullptr) {
        return;
    }
    for (int i = 0; i < archive->Count(); ++i) {
        const LevelMeta& incoming = archive->levelMetas[static_cast<std::size_t>(i)];
        // Earlier passes have filled each lower index, so an append lands exactly at i. Stars 3, 1
        // here merged with 2, 1, 3 give 3, 1, 3; on the tie at index 1 the incoming record wins,
        // even with a lower score.
        if (i >= Count()) {
            levelMetas.push_back(incoming);
        } else if (incoming.Star() >= levelMetas[static_cast<std::size_t>(i)].Star()) {
            levelMetas[static_cast<std::size_t>(i)] = incoming;
        }
    }
}

void SavesArchive::TriggerDelegate() {
    // Registered on every call rather than once per process: the registry may have been reset
    // (tests), and registering again only replaces the creator with an equal one.
    runtime::Archives::RegisterObjectArchiveCreator<SavesArchive>(".bytes", std::make_shared<SaveArchiveDelegate>());
}

} // namespace game
