// libFuzzer target for the backup metadata: a saved-game slot's description and a local ".meta" file.
// Any text parses or is refused without a crash, and what parses writes back to the same record.
// Seeds: tests/fuzz/corpus/backupmeta.
#include "runtime/BackupUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto meta = runtime::BackupUtils::Description2Meta(text)) {
        if (runtime::BackupUtils::Description2Meta(runtime::BackupUtils::BackupMeta2Text(meta)) != meta) {
            std::abort();
        }
    }
    if (auto info = runtime::BackupUtils::Text2MetaInfo(text)) {
        if (runtime::BackupUtils::Text2MetaInfo(runtime::BackupUtils::MetaInfo2Text(*info)) != info) {
            std::abort();
        }
    }
    return 0;
}
