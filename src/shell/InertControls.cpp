// Controls whose press would do nothing right now are shown inert, so they do not look live: Next
// Turn while the menu is open or a selection is under way, and the Alliance button while it only
// names a move between the player's own regions.
#include "world/GameScript.h"

namespace conquest {

void GameScript::ShowInertControls() {
    NextTurnButton->SetInteractable(!attackPlanned && !escapeMenuOpen);
    AllianceButton->SetInteractable(allyStatus != "MyRegion");
}

}  // namespace conquest
