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

FileResult WritePng(SDL_Surface* surface, const std::filesystem::path& path) {
    // An append-only sink over a byte vector.
    Bytes bytes;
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
    return WritePictureFile(path, bytes);
}

FileResult WritePictureFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    FileSystem& files = FileSystem::Default();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        // A device or a pipe is written into: a rename would replace it with a file.
        return files.WriteAll(path, bytes);
    }
    FileResult written = WriteFileAtomic(path, bytes, files);
    // A picture is not the player's progress: its writer reports a failure itself, and the run's
    // record of failed saves does not name it.
    SaveFailures::Saved(path);
    return written;
}

} // namespace engine::sdl
