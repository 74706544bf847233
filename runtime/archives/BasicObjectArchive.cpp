#include "runtime/archives/BasicObjectArchive.h"

namespace runtime::detail {

std::filesystem::path ObjectFilesRoot(engine::FileSystem& fs) {
    auto root = engine::Application::persistentDataPath() / "ObjectFiles";
    (void)fs.CreateDirectories(root); // a folder not made fails each save, which says so
    return root;
}

void LogDeserializeFailed(std::string_view message) {
    engine::Console::LogError("Deserialize failed:" + std::string(message));
}

void SetAsideUndecodable(engine::FileSystem& fs, const std::filesystem::path& file, const std::string& why) {
    const auto moved = engine::MoveAside(file, fs);
    engine::Console::LogError(file.string() + " is damaged (" + why + "); nothing in it could be read; " +
                              (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                            : "it could not be set aside: " + moved.result.error));
}

void SetAsideDamaged(engine::FileSystem& fs, const std::filesystem::path& file, std::span<const std::uint8_t> image,
                     std::span<const std::uint8_t> kept, const ImageDamage& damage) {
    const auto aside = engine::FreeSetAsidePath(file, fs);
    // The damaged bytes are copied aside before the file is replaced: a failure on the way leaves
    // the damaged file in place, which still decodes to the same value.
    std::string outcome;
    if (auto copied = engine::WriteFileAtomic(aside, image, fs); !copied) {
        outcome = "it could not be set aside: " + copied.error;
    } else {
        outcome = "the damaged file is kept as " + aside.string();
        auto replaced = kept.empty() ? fs.Remove(file) : engine::WriteFileAtomic(file, kept, fs);
        // The copy aside flushed its folder itself; the damaged file, were it back, decodes the same.
        (void)fs.SyncDirectory(file.parent_path());
        if (!replaced) {
            outcome += " (and stays in place: " + replaced.error + ")";
        }
    }
    engine::Console::LogError(file.string() + " is damaged (" + damage.reason + "); " + damage.kept + "; " + outcome);
}

} // namespace runtime::detail
