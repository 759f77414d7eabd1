// The buttons into the timelapse and the watched worlds: on the game menu ("Timelapse", "Watch
// the World", "Today's World"), in the standings and on the end-of-game summary ("Timelapse",
// "Keep Watching"). FilmScript (shell/FilmScript.h) handles them.
#pragma once

#include "platform/DisplayTree.h"

namespace conquest {

// After the menu, the standings and the summary were built.
void BuildFilmContent(DisplayTree& tree, ObjId interfaceCanvas);

}  // namespace conquest
