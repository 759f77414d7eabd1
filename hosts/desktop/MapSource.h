// What the map shows, read from the game for the rasteriser: the one place the desktop host
// learns the map's colours, marks, labels, towers, route line and flashes. It reads the core's
// state and display tree (the region images, their troop labels and towers, the route line, the
// report's changed regions); a scene in the core that holds these arrays would replace only
// this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostlib/sdl/MapRaster.h"
#include "shell/Game.h"

namespace conquest {

class MapSource {
public:
    explicit MapSource(Game& game);
    // Refreshes `picture` and writes the palette entries whose colour changed. True when
    // anything the map shows changed since the last call.
    bool Refresh(MapPicture& picture, MapRaster& raster, double seconds);
    // Whether something on the map moves by itself now (target outlines, flashes).
    bool Animating() const { return animating_; }

private:
    Game& game_;
    std::vector<ObjId> image_, label_;
    ObjId line_ = kNoObject, changedHands_ = kNoObject, report_ = kNoObject;
    std::vector<Tint> tint_;
    std::vector<uint8_t> marks_;
    std::string changedText_;
    std::vector<int32_t> flash_;
    double flashFrom_ = -1;
    bool first_ = true, animating_ = false, reportShown_ = false;
};

}  // namespace conquest
