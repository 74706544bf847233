#include "engine/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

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

} // namespace engine::sdl
