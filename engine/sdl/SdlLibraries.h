#pragma once

#include "engine/io/Files.h"

#include <filesystem>

struct SDL_Surface;

namespace engine::sdl {

/// Starts the picture and font libraries once for the process (no video driver is needed for
/// them); throws std::runtime_error with the library's message when one does not start.
void EnsureLibraries();

/// Writes the picture as a PNG file: encoded in memory, then written with every write checked, so a
/// full disk or a file that cannot be written is a failure with its reason (the picture library's
/// own file writer ignores failed writes).
FileResult WritePng(SDL_Surface* surface, const std::filesystem::path& path);

} // namespace engine::sdl
