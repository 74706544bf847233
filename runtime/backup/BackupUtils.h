#pragma once

#include "engine/core/Task.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/backup/BackupMeta.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

/// Helpers shared by the backup stores.
class BackupUtils {
public:
    /// The description parsed as a BackupMeta; nothing for an absent text or one that does not parse
    /// (not JSON, not an object, a member of the wrong type or out of range), never an error.
    static std::optional<BackupMeta> Description2Meta(const std::optional<std::string>& description);
    /// The JSON text; "" for an absent record.
    static std::string BackupMeta2Text(const std::optional<BackupMeta>& meta);
    /// Hands the bytes to the archive, which decodes them into its value and saves itself.
    static engine::Task<void> Backup(std::shared_ptr<IArchive> archive, Bytes bytes);

    /// The local meta record's JSON text and its strict parse (nothing when it does not parse).
    static std::string MetaInfo2Text(const MetaInfo& meta);
    static std::optional<MetaInfo> Text2MetaInfo(std::string_view text);

    /// A name that can only ever mean a file directly inside one folder: not blank, no path separator,
    /// not "." or "..", no control character, at most 255 bytes. Names read from a store are outside
    /// input and are checked with this before they reach a path or the archive registry.
    static bool IsPlainFileName(std::string_view name) noexcept;
    static bool IsBlank(const std::optional<std::string>& text) noexcept;

    /// UTC ticks of 100 ns since 0001-01-01 for UTC ms since 1970-01-01, and the current time.
    static std::int64_t TicksFromUnixMs(std::int64_t unixMs) noexcept;
    static std::int64_t UtcNowTicks();
};

} // namespace runtime
