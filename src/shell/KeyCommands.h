// The keyboard commands of the interface: N or Space ends the turn, Enter sends, A, G, S and C
// press Alliance, Gather, Stronghold and Cancel, the arrows pan, + and - zoom, H glides to the
// player's nation, 1..9 and 0 set the troops slider to 10%..100%, ? shows the list of keys.
// Every command presses the same button or moves the same camera a pointer would, so a key can do
// nothing a click could not. Escape stays the rules' own key (the game menu).
#pragma once

#include "platform/DisplayTree.h"
#include "platform/Input.h"

namespace conquest {

class GameScript;
class ZoomInZoomOutScript;

class KeyCommands {
public:
    KeyCommands(DisplayTree& tree, const Input& input, GameScript& game, ZoomInZoomOutScript& camera);

    // After the frame's other steps: the keys that went down this frame.
    void Update();

    // The list of keys that ? shows and hides.
    DisplayObject* keyHelp = nullptr;

private:
    void ToggleHelp();
    bool Press(ObjId button);  // a click, when the button is shown
    void Pan(float dx, float dy);
    void Zoom(float factor);
    void FocusOwnNation();

    DisplayTree& tree_;
    const Input& input_;
    GameScript& game_;
    ZoomInZoomOutScript& camera_;
    ObjId nextTurn_, send_, alliance_, gather_, stronghold_, cancel_, closePanel_, panel_, slider_, tutorial_;
};

}  // namespace conquest
