/*
 * Builds the key list, the settings panel, the drag odds line and the region details under the
 * interface canvas, plus the buttons for the first two. It creates objects with their starting
 * values and attaches no handlers, so other code has to reach the controls through the tree. Each
 * settings row has its own name, which keeps apart the repeated child names Slider and Toggle.
 */
#include "content/AccessContent.h"

#include <memory>
#include <string>

#include "content/ContentBuilder.h"

namespace conquest {

namespace {

// One line per entry, 12 in all, in a text box 500 units high, which leaves about 41 units a line.
const char kKeyHelpText[] =
    "N or Space: Next Turn\n"
    "Enter: Send\n"
    "A: Alliance\n"
    "G: Gather\n"
    "S: Stronghold\n"
    "C: Cancel\n"
    "Escape: close the panel on top, or the menu\n"
    "Arrows: pan; on the focused map, move its cursor\n"
    "+ and -: zoom\n"
    "H: your nation\n"
    "1 to 9, 0: send 10% to 100%\n"
    "?: show or hide this list";

const Tint kPanelTint{0.08f, 0.1f, 0.14f, 0.94f};

using build::Add;
using build::Button;
using build::Text;

// Callers keep the returned reference while they add children and then call SetActive on it, so
// the tree must keep an object in place when others are created.
DisplayObject& Panel(DisplayTree& tree, const char* name, ObjId parent, Vec3 position, Vec2 size) {
    DisplayObject& o = Add(tree, name, parent, position, size);
    o.image = std::make_unique<ImageComp>();
    o.image->tint = kPanelTint;
    return o;
}

// A labelled row of the settings panel: "Label" then the control.
DisplayObject& Row(DisplayTree& tree, const char* name, ObjId panel, const char* label, float y) {
    // Offsets are from the row's centre: the label spans -310 to -10, and a 300 wide control at x
    // 170 spans 20 to 320, the row's right edge.
    DisplayObject& row = Add(tree, name, panel, {0, y, 0}, {640, 80});
    Text(tree, "Label", row.Id(), label, {-160, 0, 0}, {300, 70});
    return row;
}

}  // namespace

void BuildAccessContent(DisplayTree& tree, ObjId ui) {
    Button(tree, "KeysButton", ui, "?", {420, 480, 0}, {90, 80});
    Button(tree, "SettingsButton", ui, "Settings", {545, 480, 0}, {150, 80});

    DisplayObject& help = Panel(tree, "KeyHelp", ui, {0, 20, 0}, {760, 700});
    Text(tree, "Title", help.Id(), "Keys", {0, 300, 0}, {700, 60});
    Text(tree, "Text", help.Id(), kKeyHelpText, {0, 0, 0}, {700, 500});
    Button(tree, "CloseButton", help.Id(), "Close", {0, -290, 0}, {300, 80});
    help.SetActive(false);

    // Rows are 80 high and 90 apart, from y 215 down to -235. The last ends at -275, where the
    // Close button begins, so a seventh row needs a taller panel.
    DisplayObject& settings = Panel(tree, "SettingsPanel", ui, {0, 20, 0}, {760, 730});
    Text(tree, "Title", settings.Id(), "Settings", {0, 305, 0}, {700, 60});
    {
        DisplayObject& row = Row(tree, "MusicVolume", settings.Id(), "Music volume", 215);
        Add(tree, "Slider", row.Id(), {170, 0, 0}, {300, 40}).slider = std::make_unique<SliderComp>();
    }
    {
        DisplayObject& row = Row(tree, "Effects", settings.Id(), "Sound effects", 125);
        Add(tree, "Toggle", row.Id(), {170, 0, 0}, {60, 60}).toggle = std::make_unique<ToggleComp>();
    }
    {
        DisplayObject& row = Row(tree, "EffectsVolume", settings.Id(), "Effects volume", 35);
        Add(tree, "Slider", row.Id(), {170, 0, 0}, {300, 40}).slider = std::make_unique<SliderComp>();
    }
    {
        DisplayObject& row = Row(tree, "ReducedMotion", settings.Id(), "Reduced motion", -55);
        Add(tree, "Toggle", row.Id(), {170, 0, 0}, {60, 60}).toggle = std::make_unique<ToggleComp>();
    }
    {
        DisplayObject& row = Row(tree, "LabelSize", settings.Id(), "Label size", -145);
        DisplayObject& d = Add(tree, "Dropdown", row.Id(), {170, 0, 0}, {300, 70});
        d.dropdown = std::make_unique<DropdownComp>();
        d.dropdown->options = {"Small", "Normal", "Large"};
        // Options count from 0, so 1 starts on Normal.
        d.dropdown->value = 1;
    }
    {
        DisplayObject& row = Row(tree, "ColourBlind", settings.Id(), "Colour-blind patterns", -235);
        Add(tree, "Toggle", row.Id(), {170, 0, 0}, {60, 60}).toggle = std::make_unique<ToggleComp>();
    }
    Button(tree, "CloseButton", settings.Id(), "Close", {0, -315, 0}, {300, 80});
    settings.SetActive(false);

    // What a dragged army would face, shown while a drag marks a target.
    Text(tree, "DragOdds", ui, "", {0, 380, 0}, {1100, 56}).SetActive(false);

    DisplayObject& details = Panel(tree, "RegionDetails", ui, {700, 250, 0}, {460, 260});
    Text(tree, "Text", details.Id(), "", {}, {420, 240});
    details.SetActive(false);
}

}  // namespace conquest
