// Writes what the renderer drew as a PNG file (libpng): the screenshots of scripted sessions.
#pragma once

#include <SDL.h>

#include <string>

namespace conquest {

// The renderer's whole output; false with a message when it cannot be read or written.
bool WriteScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace conquest
