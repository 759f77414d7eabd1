// What the map shows, for the rasteriser: the core's map scene (Game::scene) copied into the
// rasteriser's picture. Only the regions the scene marks dirty are read again, a colour change
// is a palette write, and the labels are where the scene lays them out for this view, so the
// window shows what every host shows and guesses nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "hostlib/sdl/MapRaster.h"
#include "shell/Game.h"

namespace conquest {

class MapSource {
public:
    explicit MapSource(Game& game) : game_(game) {}
    // Brings `picture` up to the scene, and lays out the labels for `view`. True when anything
    // the map shows changed since the last call, or moves by itself (target outlines, flashes).
    bool Refresh(MapPicture& picture, MapRaster& raster, const MapView& view, double seconds);

private:
    Game& game_;
    bool first_ = true;
    uint32_t flashSerial_ = 0;
    double flashFrom_ = -1;
    bool flashing_ = false;
    MapView laidFor_{0, 0, -1, 0, 0, 0};  // the view the labels were last laid out for
};

}  // namespace conquest
