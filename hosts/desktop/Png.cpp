/*
 * Turns the renderer's current output into an 8-bit RGB file on disk. WriteScreenshot reads the
 * pixels back into a buffer it owns, opens the file and hands both to WriteRows, which makes the
 * libpng calls. Size and pixels are obtained before the file is opened, so a failure there leaves
 * an existing file at the path untouched.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace conquest {

namespace {

// libpng reports a failure by jumping back here: nothing with a destructor lives in this frame.
bool WriteRows(FILE* f, const unsigned char* rgb, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgb + size_t(y) * size_t(w) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no picture to write: ") + SDL_GetError();
        return false;
    }
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3) != 0) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = WriteRows(f, pixels.data(), w, h);
    // The close stands first in the condition, so the file is closed even after WriteRows failed,
    // and buffered data that cannot be flushed counts as a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace conquest
