// The world map drawn for a film: an index image of the regions rasterised once (Cairo, no
// antialiasing), then every frame a colour per region from a holder table, borders where holders
// differ, and the caption drawn over it. Frames are BGRA rows, as ffmpeg's "bgra" reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "platform/Color.h"

namespace conquest {

struct FilmLegendRow {
    uint32_t rgb = 0;  // 0xRRGGBB
    std::string text;
};

struct FilmFrameText {
    std::string counter;  // "Turn 30"
    std::string date;     // "July, Year 3"
    std::string line;     // the nation followed
    std::vector<FilmLegendRow> legend;  // the largest nations
};

class WorldFilm {
public:
    // false from Ok() when Cairo could not make the surface (or was not built in).
    WorldFilm(const MapData& map, int width, int height);
    ~WorldFilm();
    WorldFilm(const WorldFilm&) = delete;
    WorldFilm& operator=(const WorldFilm&) = delete;
    bool Ok() const { return ok_; }

    // One frame: region r in colours[holders[r]] (holders of 255 or beyond the table grey).
    void Draw(const std::vector<uint8_t>& holders, const std::vector<uint32_t>& colours, const FilmFrameText& text);
    const uint8_t* Pixels() const { return pixels_.data(); }
    size_t FrameBytes() const { return pixels_.size(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    bool ok_ = false;
    std::vector<uint16_t> index_;   // per pixel: 0 sea, 1 land of no region, 2 + r region r
    std::vector<uint32_t> edges_;   // pixels whose right or lower neighbour has another index
    std::vector<uint8_t> pixels_;   // the frame, BGRA
    void* surface_ = nullptr;       // the frame's cairo surface over pixels_
};

}  // namespace conquest
