// The tutorial's content: its own canvas (a root drawn over the game) with a three-region island,
// the instruction text and the tutorial's buttons. The island's regions are images showing the
// sprites "Tutorial/Region01" to "Tutorial/Region03"; a host fills each with the image's tint
// inside the outline below.
#pragma once

#include <vector>

#include "platform/DisplayTree.h"
#include "platform/Resources.h"
#include "shell/TutorialScript.h"

namespace conquest {

// Builds "TutorialCanvas" (hidden until the tutorial opens) and registers the island's sprites.
void BuildTutorial(DisplayTree& tree, SpriteStore& sprites);

// Outline of region 0 (left), 1 (central) or 2 (right): a simple polygon in interface units,
// relative to the centre of the region's image, y up. Empty for any other index.
std::vector<Vec2> TutorialRegionOutline(int region);

// The tutorial's objects in a built tree, "InputCanvas/ShowTutorialButton" included.
TutorialObjects FindTutorialObjects(DisplayTree& tree);

}  // namespace conquest
