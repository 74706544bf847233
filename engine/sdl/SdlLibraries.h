#pragma once

namespace engine::sdl {

/// Starts the picture and font libraries once for the process (no video driver is needed for
/// them); throws std::runtime_error with the library's message when one does not start.
void EnsureLibraries();

} // namespace engine::sdl
