/*
 * Reads and writes legacy part files in thread pool jobs. Load awaits a ReadPart job, while Save
 * queues a WritePart job and returns. Each job takes the shared mutex itself, so the caller does
 * not wait for it, and turns the failures it detects into log lines. DeletePart works directly on
 * the calling thread and reports failure by throwing.
 */
#include "game/foundation/levels/BinaryStore.h"

#include "engine/core/Console.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/DataPaths.h"
#include "runtime/archives/ArchiveErrors.h"

#include <fmt/format.h>

#include <mutex>

namespace game {

namespace {

// Tries size, read and decode in turn; the first to fail sets the error, and all three failures
// end in nothing.
std::optional<GamePart> ReadPart(const std::string& path) {
    std::shared_lock lock(BinaryStore::BinaryLock());
    engine::FileSystem& files = engine::FileSystem::Default();
    std::string error;
    // Only a failed read clears this: such a file may be intact, so it stays in place, whereas an
    // oversized or undecodable one is moved aside.
    bool damaged = true;
    // The size is tested before ReadAll so that an oversized file is not loaded into memory. When
    // the size is unknown, the read decides.
    if (auto size = files.FileSize(path); size && *size > GamePart::MaxFileBytes) {
        error = "the file is larger than " + std::to_string(GamePart::MaxFileBytes) + " bytes";
    } else if (auto bytes = files.ReadAll(path); !bytes) {
        error = "the file cannot be read";
        damaged = false;
    } else if (auto part = GamePart::Read(*bytes); !part) {
        error = part.error().reason + " at byte " + std::to_string(part.error().offset);
    } else {
        return std::move(part).value();
    }
    Quenmark::Log::E("load gamepart failed of path:" + path + " exception=>" + error);
    if (!damaged) {
        engine::Console::LogError(path + " cannot be read; its legacy level records were not moved");
        return std::nullopt;
    }
    // Out of the way of later starts, and kept for whoever can mend it.
    const auto moved = engine::MoveAside(path, files);
    engine::Console::LogError(path + " is damaged (" + error + "); none of its legacy level records were moved; " +
                              (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                            : "it could not be set aside: " + moved.result.error));
    return std::nullopt;
}

void WritePart(const GamePart& gamePart, const std::string& path) {
    std::unique_lock lock(BinaryStore::BinaryLock());
    std::string error;
    // The part is encoded before the file is touched, so an encoding error leaves the earlier file
    // as it was.
    if (auto bytes = gamePart.GetBytes(); !bytes) {
        error = bytes.error().reason;
    } else if (auto written = engine::WriteFileAtomic(path, bytes.value()); !written) {
        error = written.error;
    } else {
        Quenmark::Log::I("Save part succeed");
        return;
    }
    Quenmark::Log::E(fmt::format("Save leve about part:{0} failed!=>{1}", gamePart.part, error));
}

} // namespace

// Level 257 belongs to part 2 (257 / 100), stored as "_part2.save".
std::filesystem::path BinaryStore::PartPath(int part) {
    return DataPaths::DataFolderPath() / fmt::format("_part{0}.save", part);
}

std::shared_mutex& BinaryStore::BinaryLock() {
    static std::shared_mutex lock;
    return lock;
}

engine::Task<std::optional<GamePart>> BinaryStore::DeSerializeAsync(int part) {
    const std::filesystem::path path = PartPath(part);
    // A part without a file is an ordinary case and returns here, before ReadPart could log it as
    // an error.
    if (!engine::FileSystem::Default().Exists(path)) {
        co_return std::nullopt;
    }
    std::optional<GamePart> read = co_await Load(path.string());
    co_return read;
}

// The path is taken by value because the coroutine's frame must own it across the suspension.
engine::Task<std::optional<GamePart>> BinaryStore::Load(std::string path) {
    // A named lambda: gcc 12 destroys an init-captured temporary inside `co_return co_await` twice.
    auto read = [path = std::move(path)] { return ReadPart(path); };
    std::optional<GamePart> part = co_await engine::RunOnPool(std::move(read));
    co_return part;
}

// An empty optional writes nothing; otherwise the part's own number chooses the file.
void BinaryStore::SerializeAsync(const std::optional<GamePart>& gamePart) {
    if (gamePart) {
        Save(*gamePart, PartPath(gamePart->part).string());
    }
}

// Both arguments are moved into the job, so the caller may change or destroy its own part while
// the write is pending.
void BinaryStore::Save(GamePart gamePart, std::string path) {
    engine::ThreadPool::Shared().Enqueue(
        [gamePart = std::move(gamePart), path = std::move(path)] { WritePart(gamePart, path); });
}

void BinaryStore::DeletePart(int part) {
    engine::FileSystem& files = engine::FileSystem::Default();
    const std::filesystem::path path = PartPath(part);
    // Deleting a part that has no file is not an error.
    if (files.Exists(path)) {
        if (auto removed = files.Remove(path); !removed) {
            throw runtime::FileError(removed.error);
        }
    }
}

} // namespace game
