/*
 * Creates the report panel, the toast and the reopen button under the canvas it is given, and
 * looks the same objects up again by path. The two halves are tied by names alone: group titles
 * and row numbers make up object names, so a name changed in one function has to change in the
 * other.
 */
#include "content/ReportContent.h"

#include <string>

#include "content/ContentBuilder.h"

namespace conquest {

namespace {

using build::Add;
using build::Button;
using build::Text;

constexpr float kWidth = 1000, kLine = 44;

}  // namespace

void BuildReportContent(DisplayTree& tree, ObjId ui) {
    // The panel: headline, then per group a title, its rows and an "and N more" line, then the
    // setting and the close button. The script lays the shown lines out from the top.
    DisplayObject& panel = Add(tree, "TurnReport", ui, {0, 20, 0}, {kWidth, 880});
    panel.image = std::make_unique<ImageComp>();
    panel.image->tint = Tint{0.08f, 0.1f, 0.14f, 0.94f};
    const ObjId p = panel.Id();
    Text(tree, "Headline", p, "", {}, {kWidth - 40, 60});
    for (int group = 0; group < kReportGroups; ++group) {
        const std::string title = kReportGroupTitles[size_t(group)];
        Text(tree, title + "Title", p, title, {}, {kWidth - 40, kLine});
        for (int row = 0; row < kReportRows; ++row) {
            // Rows are named by group title and row number, so a group titled T gets T0, T1 and so
            // on, the names FindReportObjects puts together again.
            DisplayObject& b = Button(tree, title + std::to_string(row), p, "", {}, {kWidth - 60, kLine});
            // -1 is no region's number and stands until a real one is written; the object is
            // inactive, so it holds the value without showing it.
            Text(tree, "Region", b.Id(), "-1", {}, {}).SetActive(false);  // the event's region, for hosts and scripts
        }
        Text(tree, title + "More", p, "", {}, {kWidth - 60, kLine});
    }
    Button(tree, "SettingButton", p, "", {}, {kWidth - 60, kLine});
    Button(tree, "CloseButton", p, "OK", {}, {260, 70});
    Text(tree, "ChangedHands", p, "", {}, {0, 0});
    // Comes after the last child is added, so that the call covers the whole panel.
    tree.HideWithChildren(p);

    DisplayObject& toast = Add(tree, "BattleToast", ui, {0, 340, 0}, {820, 80});
    toast.image = std::make_unique<ImageComp>();
    toast.image->tint = Tint{0.08f, 0.1f, 0.14f, 0.9f};
    Text(tree, "Text", toast.Id(), "", {}, {800, 70});
    tree.HideWithChildren(toast.Id());

    Button(tree, "ReportButton", ui, "Report", {500, 480, 0}, {180, 80});
}

ReportObjects FindReportObjects(DisplayTree& tree) {
    // Paths start at InputCanvas, so the lookup needs the canvas given to BuildReportContent to be
    // a root of that name.
    auto find = [&tree](const std::string& path) { return tree.Get(tree.Find("InputCanvas/" + path)); };
    ReportObjects o;
    o.panel = find("TurnReport");
    o.headline = find("TurnReport/Headline");
    for (int group = 0; group < kReportGroups; ++group) {
        const std::string title = std::string("TurnReport/") + kReportGroupTitles[size_t(group)];
        o.titles[size_t(group)] = find(title + "Title");
        o.more[size_t(group)] = find(title + "More");
        for (int row = 0; row < kReportRows; ++row) o.rows[size_t(group)][size_t(row)] = find(title + std::to_string(row));
    }
    o.setting = find("TurnReport/SettingButton");
    o.close = find("TurnReport/CloseButton");
    o.changedHands = find("TurnReport/ChangedHands");
    o.toast = find("BattleToast");
    o.toastText = find("BattleToast/Text");
    o.reopen = find("ReportButton");
    return o;
}

}  // namespace conquest
