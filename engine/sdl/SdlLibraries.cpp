#include "engine/sdl/SdlLibraries.h"

#include "engine/io/SaveFailures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdl {

void EnsureLibraries() {
    static const bool started = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            throw std::runtime_error(std::string("the PNG library did not start: ") + IMG_GetError());
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            throw std::runtime_error(std::string("the font library did not start: ") + TTF_GetError());
        }
        return true;
    }();
    (void)started;
}

FileResult EncodePng(SDL_Surface* surface, Bytes& bytes) {
    // An append-only sink over a byte vector.
    bytes.clear();
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        return FileResult::Failure(SDL_GetError());
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &bytes;
    sink->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        const auto end = static_cast<Sint64>(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
        return (whence == RW_SEEK_SET && offset == end) || (whence != RW_SEEK_SET && offset == 0) ? end : -1;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        const auto* from = static_cast<const std::uint8_t*>(data);
        auto* into = static_cast<Bytes*>(rw->hidden.unknown.data1);
        into->insert(into->end(), from, from + size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, sink, 1) != 0) {
        return FileResult::Failure(std::string("the picture was not encoded: ") + IMG_GetError());
    }
    return FileResult::Success();
}

FileResult WritePng(SDL_Surface* surface, const std::filesystem::path& path) {
    Bytes bytes;
    if (FileResult encoded = EncodePng(surface, bytes); !encoded) {
        return encoded;
    }
    return WritePictureFile(path, bytes);
}

namespace {

/// A device or a pipe is written into: a rename would replace it with a file.
bool WrittenInto(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

FileResult Named(const std::filesystem::path& file, FileResult result) {
    if (!result) {
        result.error = file.string() + ": " + result.error;
    }
    return result;
}

} // namespace

FileResult WritePictureFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    FileSystem& files = FileSystem::Default();
    if (WrittenInto(path)) {
        return files.WriteAll(path, bytes);
    }
    FileResult written = WriteFileAtomic(path, bytes, files);
    // A picture is not the player's progress: its writer reports a failure itself, and the run's
    // record of failed saves does not name it.
    SaveFailures::Saved(path);
    return written;
}

FileResult WritePictureAndListing(const std::filesystem::path& picture, std::span<const std::uint8_t> png,
                                  const std::filesystem::path& listing, std::span<const std::uint8_t> text) {
    FileSystem& files = FileSystem::Default();
    if (WrittenInto(picture)) {
        if (FileResult written = files.WriteAll(picture, png); !written) {
            return Named(picture, std::move(written));
        }
        return Named(listing, WritePictureFile(listing, text));
    }
    const std::filesystem::path newPicture = AtomicScratchPath(picture);
    const std::filesystem::path newListing = AtomicScratchPath(listing);
    const std::filesystem::path oldListing = AtomicScratchPath(listing);
    const bool hadListing = files.FileSize(listing).has_value();
    // Undoes what the pair did so far; the scratch files go whatever the answers, as a scratch file
    // left behind changes neither file of the pair.
    const auto undo = [&](bool listingMoved, bool listingReplaced) {
        if (listingMoved) {
            (void)files.Rename(oldListing, listing);
        } else if (listingReplaced) {
            (void)files.Remove(listing);
        }
        (void)files.Remove(newPicture);
        (void)files.Remove(newListing);
    };
    if (FileResult written = files.WriteAll(newPicture, png); !written) {
        undo(false, false);
        return Named(picture, std::move(written));
    }
    if (FileResult written = files.WriteAll(newListing, text); !written) {
        undo(false, false);
        return Named(listing, std::move(written));
    }
    // The listing goes first, the one it replaces waiting under a scratch name: should the picture then
    // not take its place, the old listing comes back by a rename, which needs no room on the disk.
    if (hadListing) {
        if (FileResult moved = files.Rename(listing, oldListing); !moved) {
            undo(false, false);
            return Named(listing, std::move(moved));
        }
    }
    if (FileResult renamed = files.Rename(newListing, listing); !renamed) {
        undo(hadListing, false);
        return Named(listing, std::move(renamed));
    }
    if (FileResult renamed = files.Rename(newPicture, picture); !renamed) {
        undo(hadListing, true);
        return Named(picture, std::move(renamed));
    }
    if (hadListing) {
        (void)files.Remove(oldListing); // the pair is whole: the old listing is only a scratch file now
    }
    const std::filesystem::path folder = picture.has_parent_path() ? picture.parent_path() : ".";
    if (FileResult synced = files.SyncDirectory(folder); !synced) {
        return Named(picture, std::move(synced));
    }
    if (const std::filesystem::path other = listing.has_parent_path() ? listing.parent_path() : "."; other != folder) {
        return Named(listing, files.SyncDirectory(other));
    }
    return FileResult::Success();
}

} // namespace engine::sdl
