/*
 * Keeps the open panels as a stack and gives Escape to the one on top. Note brings the stack in
 * line with what the display tree shows; Update runs it before reading the key, so that the top is
 * current, and again after clicking a close button. The stack holds indexes into panels_, which
 * the constructor fills once and whose order must not change afterwards.
 */
#include "input/Panels.h"

#include <algorithm>

namespace conquest {

namespace {

struct Known {
    const char* path;
    const char* close;  // nullptr: Escape is the rules' (the menu toggles, the dispatch panel closes)
    bool modal;
};

// Opened in the same frame, later entries count as above earlier ones.
const Known kPanels[] = {
    {"InputCanvas/TroopsToSendPanel", nullptr, false},
    {"InputCanvas/TurnReport", "InputCanvas/TurnReport/CloseButton", false},
    {"InputCanvas/StandingsPanel", "InputCanvas/StandingsPanel/CloseButton", false},
    {"InputCanvas/EscapeMenu", nullptr, true},
    {"InputCanvas/SettingsPanel", "InputCanvas/SettingsPanel/CloseButton", true},
    {"InputCanvas/KeyHelp", "InputCanvas/KeyHelp/CloseButton", true},
    {"TutorialCanvas", "TutorialCanvas/EndTutorialButton", true},
};

}  // namespace

PanelStack::PanelStack(DisplayTree& tree, Input& input) : tree_(tree), input_(input) {
    for (const Known& k : kPanels) {
        const ObjId o = tree.Find(k.path);
        // A panel the tree lacks is left out, so positions in panels_ need not match those in
        // kPanels.
        if (o == kNoObject) continue;
        panels_.push_back({o, k.close ? tree.Find(k.close) : kNoObject, k.modal});
    }
    open_.reserve(panels_.size());
}

ObjId PanelStack::TopModalPanel() const {
    for (size_t i = open_.size(); i-- > 0;)
        if (panels_[size_t(open_[i])].modal) return panels_[size_t(open_[i])].object;
    return kNoObject;
}

void PanelStack::Note() {
    // Closed panels leave first; the others keep their order, and newly shown ones join on top.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [this](int32_t i) {
                                   const DisplayObject* o = tree_.Get(panels_[size_t(i)].object);
                                   return !o || !o->ActiveInHierarchy();
                               }),
                open_.end());
    for (int32_t i = 0; i < int32_t(panels_.size()); ++i) {
        const DisplayObject* o = tree_.Get(panels_[size_t(i)].object);
        if (o && o->ActiveInHierarchy() && std::find(open_.begin(), open_.end(), i) == open_.end()) open_.push_back(i);
    }
}

void PanelStack::Update() {
    Note();
    if (!input_.GetKeyDown(Key::Escape) || open_.empty()) return;
    const Panel& top = panels_[size_t(open_.back())];
    // Escape stays unconsumed here, for the rules to read.
    if (top.close == kNoObject) return;
    input_.ConsumeKeyDown(Key::Escape);
    tree_.Click(top.close);
    Note();
}

}  // namespace conquest
