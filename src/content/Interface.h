// The interface content: builds the whole display tree (the map root with one image, troop label
// and button per region; the heads-up display, dispatch panel, command buttons and game menu) and
// registers the sprites the content knows. The hosts decide how it looks.
#pragma once

#include "content/MapData.h"
#include "platform/DisplayTree.h"
#include "platform/Resources.h"
#include "world/GameScript.h"

namespace conquest {

// Interface canvas units: a 1920 x 1080 reference screen centred on the canvas origin.
ContentRefs BuildInterface(DisplayTree& tree, SpriteStore& sprites, const MapData& map);

}  // namespace conquest
