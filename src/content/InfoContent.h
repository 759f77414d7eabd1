// The interface content of the information panels: battle odds in the dispatch panel, the turn
// counter, the standings panel with the empire meter and the territory chart, the empire-line
// warning and the end-of-game summary on the game menu.
#pragma once

#include "platform/DisplayTree.h"

namespace conquest {

// Lines of the territory chart: the player and the five largest nations.
constexpr int kChartLines = 6;

void BuildInfoInterface(DisplayTree& tree, ObjId inputCanvas);

}  // namespace conquest
