// libFuzzer target for the backup metadata: a saved-game slot's description and a local ".meta" file.
// Any text parses or is refused without a crash, and what parses writes a text that reads back to itself
// (an absent text is written as an empty one, so the first write is the fixed point).
// Seeds: tests/fuzz/corpus/backupmeta.
#include "runtime/backup/BackupUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    using runtime::BackupUtils;
    if (auto meta = BackupUtils::Description2Meta(text)) {
        const std::string written = BackupUtils::BackupMeta2Text(meta);
        auto again = BackupUtils::Description2Meta(written);
        if (!again || BackupUtils::BackupMeta2Text(again) != written) {
            std::abort();
        }
    }
    if (auto info = BackupUtils::Text2MetaInfo(text)) {
        const std::string written = BackupUtils::MetaInfo2Text(*info);
        auto again = BackupUtils::Text2MetaInfo(written);
        if (!again || BackupUtils::MetaInfo2Text(*again) != written) {
            std::abort();
        }
    }
    return 0;
}
