#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

/// The description stored with a cloud slot. Text form: the plain-record JSON object
/// {"fileName":<string>,"commitId":<number>}, members in this order; an absent name is written "".
struct BackupMeta {
    std::optional<std::string> fileName; ///< the source archive's file name, extension included
    std::int32_t commitId = 0;

    friend bool operator==(const BackupMeta&, const BackupMeta&) = default;
};

/// The content of a local ".meta" file. Text form: the plain-record JSON object with these four
/// members in this order, UTF-8 without byte-order mark. The default record (texts absent, numbers
/// 0) stands for a save point without a readable meta file.
struct MetaInfo {
    std::optional<std::string> savedPoint;
    std::optional<std::string> archiveName; ///< the source archive's file name, extension included
    std::int64_t saveTime = 0;              ///< UTC, ticks of 100 ns since 0001-01-01
    std::int32_t commitId = 0;

    friend bool operator==(const MetaInfo&, const MetaInfo&) = default;
};

} // namespace runtime
