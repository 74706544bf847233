#pragma once

#include "engine/io/Files.h"

#include <cstdint>
#include <filesystem>
#include <span>

struct SDL_Surface;

namespace engine::sdl {

/// Starts the picture and font libraries once for the process (no video driver is needed for
/// them); throws std::runtime_error with the library's message when one does not start.
void EnsureLibraries();

/// Writes the picture as a PNG file: encoded in memory, then written with every write checked, so a
/// full disk or a file that cannot be written is a failure with its reason (the picture library's
/// own file writer ignores failed writes).
/// The file is written under a scratch name and renamed over `path`, so a failed write leaves what
/// was there before and no empty or cut picture.
FileResult WritePng(SDL_Surface* surface, const std::filesystem::path& path);
/// The surface as PNG bytes, in `png`.
FileResult EncodePng(SDL_Surface* surface, Bytes& png);
/// Writes a picture's bytes (or its listing) as WritePng does; a device or a pipe at `path` is written into.
FileResult WritePictureFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
/// Writes a picture and its listing as a pair: both under scratch names, renamed only once both are
/// whole, so a failure leaves both files as they were (a listing it had replaced is put back). The
/// failure names the file that failed. A device or a pipe at `picture` is written into first.
FileResult WritePictureAndListing(const std::filesystem::path& picture, std::span<const std::uint8_t> png,
                                  const std::filesystem::path& listing, std::span<const std::uint8_t> text);

} // namespace engine::sdl
