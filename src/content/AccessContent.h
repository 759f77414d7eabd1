// Interface content for playing by keyboard and for the player's settings: the list of keys and
// its "?" button, the settings button and panel, and the region details panel.
#pragma once

#include "platform/DisplayTree.h"

namespace conquest {

// Under the interface canvas `ui`; every panel starts hidden.
void BuildAccessContent(DisplayTree& tree, ObjId ui);

}  // namespace conquest
