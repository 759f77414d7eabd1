/*
 * Creates the objects that show battle odds, standings and the final summary, with many texts left
 * empty and the charts without points. The odds go under the existing dispatch panel, the rest
 * under the canvas passed in, so the dispatch panel has to be built first. The standings and the
 * summary each get their own chart from the same helper.
 */
#include "content/InfoContent.h"

#include <memory>
#include <string>

#include "content/ContentBuilder.h"

namespace conquest {

namespace {

using build::Add;
using build::Button;
using build::Image;
using build::Text;

// A line chart: one polyline per line in the chart's own units (origin at its centre), a legend
// label per line, and the axis captions.
void Chart(DisplayTree& tree, ObjId parent, Vec3 position, Vec2 size) {
    DisplayObject& chart = Add(tree, "Chart", parent, position, size);
    // A line and its legend are paired by the index in their names, so both loops must run over
    // the same count.
    for (int i = 0; i < kChartLines; ++i) {
        DisplayObject& line = Add(tree, "Line" + std::to_string(i), chart.Id(), {}, size);
        line.polyline = std::make_unique<PolylineComp>();
    }
    // Legends form a column to the right of the plot, 50 apart for a height of 44. In the 900 by
    // 240 chart the first is centred at x 600, y 90 and the second at y 40.
    for (int i = 0; i < kChartLines; ++i)
        Text(tree, "Legend" + std::to_string(i), chart.Id(), "", {size.x / 2 + 150, size.y / 2 - 30 - 50.0f * i, 0},
             {280, 44});
    Text(tree, "AxisY", chart.Id(), "", {-size.x / 2, size.y / 2 + 24, 0}, {300, 40});
    Text(tree, "AxisX", chart.Id(), "", {0, -size.y / 2 - 28, 0}, {size.x, 40});
}

}  // namespace

void BuildInfoInterface(DisplayTree& tree, ObjId ui) {
    const Tint panelTint{0.08f, 0.1f, 0.14f, 0.94f};

    // Odds of the battle the dispatch panel would fight.
    const ObjId dispatch = tree.Find("InputCanvas/TroopsToSendPanel");
    // The lookup path starts at the root and not at `ui`, so renaming the canvas or the panel
    // breaks it. The panel's buttons end at y -80 and this text begins at -88.
    Text(tree, "Odds", dispatch, "", {0, -110, 0}, {740, 44});
    Text(tree, "OddsTargets", dispatch, "", {0, -145, 0}, {740, 36});

    Text(tree, "TurnText", ui, "Turn 0", {460, 470, 0}, {200, 60});
    Button(tree, "StandingsButton", ui, "Standings", {450, 400, 0}, {220, 70});
    DisplayObject& warning = Text(tree, "EmpireWarning", ui, "", {0, 360, 0}, {1100, 80});
    warning.text->color = Tint{1, 0.85f, 0.4f, 1};
    warning.SetActive(false);

    DisplayObject& panel = Image(tree, "StandingsPanel", ui, {0, 0, 0}, {1500, 900}, panelTint);
    Text(tree, "Title", panel.Id(), "Standings", {0, 410, 0}, {600, 60});
    Button(tree, "CloseButton", panel.Id(), "X", {710, 410, 0}, {60, 60});
    Text(tree, "Rank", panel.Id(), "", {0, 350, 0}, {1400, 50});
    // Two columns of 700 centred at -370 and 370 leave a gap of 40 in the middle.
    Text(tree, "ByRegions", panel.Id(), "", {-370, 130, 0}, {700, 380});
    Text(tree, "ByTroops", panel.Id(), "", {370, 130, 0}, {700, 380});
    DisplayObject& meter = Image(tree, "EmpireMeter", panel.Id(), {0, -110, 0}, {1200, 36}, Tint{1, 1, 1, 0.15f});
    Image(tree, "Fill", meter.Id(), {}, {1200, 36}, Tint{0.85f, 0.3f, 0.25f, 1});
    // 20 units taller than the bar, so it stands out by 10 above and below; it has the colour of
    // the warning text.
    Image(tree, "Line", meter.Id(), {}, {6, 56}, Tint{1, 0.85f, 0.4f, 1});
    Text(tree, "EmpireText", panel.Id(), "", {0, -160, 0}, {1400, 50});
    Chart(tree, panel.Id(), {-150, -320, 0}, {900, 240});
    panel.SetActive(false);

    // The end-of-game summary, shown on the game menu once the game is over.
    DisplayObject& summary = Image(tree, "GameSummary", ui, {0, -380, 0}, {900, 300}, panelTint);
    Text(tree, "Text", summary.Id(), "", {-250, 0, 0}, {380, 280});
    // Also named "Chart": only the parent separates it from the one in the standings.
    Chart(tree, summary.Id(), {150, 0, 0}, {320, 220});
    summary.SetActive(false);
}

}  // namespace conquest
