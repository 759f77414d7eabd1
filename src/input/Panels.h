// The panels a player opens over the map, in the order they were opened. Escape closes the one on
// top, as its own close button would; only with none open (or with the game menu or the dispatch
// panel on top, whose Escape the rules define) does it reach the rules.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DisplayTree.h"
#include "platform/Input.h"

namespace conquest {

class PanelStack {
public:
    PanelStack(DisplayTree& tree, Input& input);

    // First in a frame, after the input: notes what opened or closed since the last frame, then
    // closes the top panel if Escape went down (and the rules see no Escape).
    void Update();

    // Notes what opened or closed since: hosts ask between frames, after clicks.
    void Refresh() { Note(); }
    ObjId Top() const { return open_.empty() ? kNoObject : panels_[size_t(open_.back())].object; }
    bool TopModal() const { return !open_.empty() && panels_[size_t(open_.back())].modal; }
    // The topmost modal panel (what holds the keyboard focus), or none.
    ObjId TopModalPanel() const;
    int OpenCount() const { return int(open_.size()); }

private:
    struct Panel {
        ObjId object;
        ObjId close;  // its close button; none where the rules own its Escape
        bool modal;   // takes the whole screen's input while it shows
    };
    void Note();
    std::vector<Panel> panels_;
    std::vector<int32_t> open_;  // indexes into panels_, bottom first
    DisplayTree& tree_;
    Input& input_;
};

}  // namespace conquest
