/*
 * Builds the display tree from the top down: camera, map canvas, hidden templates, then the
 * interface canvas, whose further panels come from the content builders called at the end. Objects
 * the game uses directly are returned as pointers and ids in ContentRefs; others are found by
 * path, so object names matter to code elsewhere. Regions and nations are named by their index in
 * the map data, which ties a tree object to its data row.
 */
#include "content/Interface.h"

#include <string>

#include "content/AccessContent.h"
#include "content/ContentBuilder.h"
#include "content/FilmContent.h"
#include "content/InfoContent.h"
#include "content/ReportContent.h"
#include "content/TutorialContent.h"

namespace conquest {

namespace {

// The content builder's pieces with the tree at hand.
struct Builder {
    // Held by reference, so a Builder must not outlive the tree.
    DisplayTree& tree;

    DisplayObject& Add(const std::string& name, ObjId parent, Vec3 position = {}, Vec2 size = {}) {
        return build::Add(tree, name, parent, position, size);
    }
    DisplayObject& Image(const std::string& name, ObjId parent, Vec3 position, Vec2 size, Tint tint = {}) {
        return build::Image(tree, name, parent, position, size, tint);
    }
    DisplayObject& Text(const std::string& name, ObjId parent, const std::string& text, Vec3 position = {},
                        Vec2 size = {}) {
        return build::Text(tree, name, parent, text, position, size);
    }
    // A button with its caption label "Text".
    DisplayObject& Button(const std::string& name, ObjId parent, const std::string& caption, Vec3 position,
                          Vec2 size) {
        return build::Button(tree, name, parent, caption, position, size);
    }
};

}  // namespace

// The returned refs hold raw pointers into the tree and to the map, so both must outlive them, and
// the tree must not move objects as it grows.
ContentRefs BuildInterface(DisplayTree& tree, SpriteStore& sprites, const MapData& map) {
    Builder b{tree};
    ContentRefs refs;
    refs.map = &map;

    b.Add("Main Camera", kNoObject);

    // --- the map
    DisplayObject& canvas = b.Add("Canvas", kNoObject);
    DisplayObject& mapRoot = b.Add("Map", canvas.Id());
    const int32_t regionCount = int32_t(map.regions.size());
    // Tower lookups build their path from Canvas/Map/ and the region index, so these names must
    // stay plain numbers: region 12 is Canvas/Map/12.
    for (int32_t r = 0; r < regionCount; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        std::string name = std::to_string(r);
        sprites.Register("Low/" + name, r, DetailLow);
        sprites.Register("High/" + name, r, DetailHigh);
        DisplayObject& image = b.Image(name, mapRoot.Id(), {g.centerX, g.centerY, 0}, {g.width, g.height});
        // The label is a child of the image, so its place is relative: centre x 600 and label x
        // 650 give an offset of 50.
        DisplayObject& label = b.Text("ArmyText", image.Id(), "0", {g.labelX - g.centerX, g.labelY - g.centerY, -1});
        label.text->color = Tint{1, 1, 1, 1};
    }
    DisplayObject& buttons = b.Add("Buttons", canvas.Id());
    // A second loop puts the buttons under their own root, with the same index as name and the
    // same box, so button r and image r cover the same area.
    for (int32_t r = 0; r < regionCount; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        DisplayObject& button = b.Add(std::to_string(r), buttons.Id(), {g.centerX, g.centerY, 0}, {g.width, g.height});
        button.button = std::make_unique<ButtonComp>();
    }
    DisplayObject& conturs = b.Add("CountriesConturs", canvas.Id());
    for (size_t i = 0; i < map.nations.size(); ++i) {
        const MapNation& n = map.nations[i];
        // Pushed in nation order, so countriesConturs[i] belongs to map.nations[i]. The width
        // serves for both sides, which makes the box square.
        refs.countriesConturs.push_back(&b.Add(std::to_string(i), conturs.Id(), {n.x, n.y, 0}, {n.width, n.width}));
    }
    refs.mapBounds = &b.Add("MapBounds", canvas.Id(), {map.boundsCenterX, map.boundsCenterY, 0},
                            {map.boundsWidth, map.boundsHeight});
    DisplayObject& line = b.Add("RouteLine", canvas.Id());
    line.polyline = std::make_unique<PolylineComp>();
    // A single point has no segment, so the line starts without a route.
    line.polyline->points.resize(1);
    refs.myLine = &line;

    // --- templates, never shown themselves
    DisplayObject& templates = b.Add("Templates", kNoObject);
    templates.SetActive(false);
    // The keep on a region with room for it; smaller regions get a smaller one (TowerSize.h).
    DisplayObject& tower = b.Image("Tower", templates.Id(), {}, {312, 520});
    tower.image->sprite = sprites.Register("Tower", -1, -1, true);
    // Kept as an id because towers are instantiated from it. The path of a clone is built from
    // this object's name, Tower.
    refs.towerTemplate = tower.Id();
    refs.strongholdOn = sprites.Register("StrongholdOn", -1, -1, true);
    refs.strongholdOff = sprites.Register("StrongholdOff", -1, -1, true);

    // --- the interface canvas
    ObjId ui = b.Add("InputCanvas", kNoObject).Id();

    DisplayObject& panel = b.Image("TroopsToSendPanel", ui, {0, -300, 0}, {760, 300});
    DisplayObject& slider = b.Add("TroopsSlider", panel.Id(), {0, 60, 0}, {600, 40});
    slider.slider = std::make_unique<SliderComp>();
    refs.troopsToSendText = &b.Text("TroopsToSendText", panel.Id(), "0", {0, 110, 0}, {300, 50});
    // Children are placed from the panel's centre: this button at -180, -40 in a panel at 0, -300
    // lands at -180, -340 on the canvas.
    b.Button("SendButton", panel.Id(), "Send", {-180, -40, 0}, {300, 80});
    b.Button("AllianceButton", panel.Id(), "", {180, -40, 0}, {340, 80});
    b.Button("SendMenuCloseButton", panel.Id(), "X", {350, 120, 0}, {60, 60});

    b.Button("NextTurnButton", ui, "Next Turn", {800, -470, 0}, {280, 100});
    b.Button("ReqruitButton", ui, "Reqruit More Troops", {-780, -470, 0}, {320, 100});
    b.Button("GatherTroopsButton", ui, "Gather", {-300, -470, 0}, {200, 90});
    DisplayObject& strongholdButton = b.Button("StrongholdButton", ui, "", {0, -470, 0}, {120, 120});
    strongholdButton.button->picture = refs.strongholdOn;
    b.Button("CancelButton", ui, "Cancel", {300, -470, 0}, {200, 90});

    DisplayObject& flag = b.Add("Flag", ui, {-860, 470, 0}, {160, 100});
    b.Image("Flag", flag.Id(), {}, {160, 100});
    b.Button("MenuButton", flag.Id(), "", {}, {160, 100});

    DisplayObject& powerBar = b.Add("PowerBar", ui, {-300, 470, 0}, {520, 60});
    b.Text("Title", powerBar.Id(), "Army Power: 100%", {0, 0, 0}, {520, 60});
    b.Image("PowerFiller", powerBar.Id(), {110, 0, 0}, {511.2603f, 45.092f}, ToTint(Color{154, 230, 15, 181}));

    DisplayObject& info = b.Add("Infopanel", ui, {-560, 400, 0}, {500, 50});
    b.Text("Text", info.Id(), "Your Nation: ", {}, {500, 50});

    // Quit ends at y -230 and the menu at -380; BuildFilmContent puts its row of buttons in that
    // gap.
    DisplayObject& menu = b.Image("EscapeMenu", ui, {}, {900, 760}, Tint{0.08f, 0.1f, 0.14f, 0.92f});
    b.Button("ResumeButton", menu.Id(), "Resume", {0, 180, 0}, {420, 100});
    b.Button("NewGameButton", menu.Id(), "New Game", {0, 60, 0}, {420, 100});
    DisplayObject& dropdown = b.Add("Dropdown", menu.Id(), {0, -60, 0}, {420, 80});
    dropdown.dropdown = std::make_unique<DropdownComp>();
    b.Button("QuitButton", menu.Id(), "Quit", {0, -180, 0}, {420, 100});
    b.Text("InfoText", menu.Id(), "", {0, 300, 0}, {800, 120});

    // Sound switch and the way back into the tutorial, in a corner the menu leaves free.
    DisplayObject& sound = b.Button("SoundButton", ui, "", {680, 480, 0}, {100, 80});
    sound.button->picture = sprites.Register("SoundOn", -1, -1, true);
    sprites.Register("SoundOff", -1, -1, true);
    b.Button("ShowTutorialButton", ui, "Tutorial", {840, 480, 0}, {180, 80});
    BuildAccessContent(tree, ui);

    BuildInfoInterface(tree, ui);
    // Must follow the menu and BuildInfoInterface, as it finds EscapeMenu, StandingsPanel and
    // GameSummary by path and adds nothing if one is absent.
    BuildFilmContent(tree, ui);
    BuildReportContent(tree, ui);
    BuildTutorial(tree, sprites);
    return refs;
}

}  // namespace conquest

