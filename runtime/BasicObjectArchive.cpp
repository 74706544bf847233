/*
 * Supplies the archive's non-template helpers: one creates the object directory before returning
 * its path, the other logs deserialization failures without throwing.
 */
#include "runtime/BasicObjectArchive.h"

namespace runtime::detail {

std::filesystem::path ObjectFilesRoot(engine::FileSystem& fs) {
    auto root = engine::Application::persistentDataPath() / "ObjectFiles";
    fs.CreateDirectories(root);
    return root;
}

void LogDeserializeFailed(std::string_view message) {
    engine::Console::LogError("Deserialize failed:" + std::string(message));
}

} // namespace runtime::detail
