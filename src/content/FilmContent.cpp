/*
 * Adds the film buttons to three panels that already exist, finding each by its path from the
 * root. TimelapseButton is used three times, under different parents, so only the full path tells
 * them apart.
 */
#include "content/FilmContent.h"

#include "content/ContentBuilder.h"

namespace conquest {

void BuildFilmContent(DisplayTree& tree, ObjId ui) {
    using build::Button;
    const ObjId menu = tree.Find("InputCanvas/EscapeMenu");
    const ObjId standings = tree.Find("InputCanvas/StandingsPanel");
    const ObjId summary = tree.Find("InputCanvas/GameSummary");
    // All or nothing: if one panel is missing, the other two get no buttons either.
    if (menu == kNoObject || standings == kNoObject || summary == kNoObject) return;
    Button(tree, "TimelapseButton", menu, "Timelapse", {-290, -300, 0}, {270, 80});
    Button(tree, "WatchWorldButton", menu, "Watch the World", {0, -300, 0}, {270, 80});
    Button(tree, "TodaysWorldButton", menu, "Today's World", {290, -300, 0}, {270, 80});
    Button(tree, "TimelapseButton", standings, "Timelapse", {-560, 410, 0}, {260, 60});
    Button(tree, "TimelapseButton", summary, "Timelapse", {370, 70, 0}, {150, 80});
    Button(tree, "KeepWatchingButton", summary, "Keep Watching", {370, -70, 0}, {150, 80});
    (void)ui;
}

}  // namespace conquest
