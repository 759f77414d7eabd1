/*
 * Holds the shapes of a three-region island, builds the tutorial canvas around it and finds its
 * objects again by path. The outlines are kept in shared island units; Bounds gives each region's
 * box, whose centre places the region's image, and the label and the public outline are both made
 * relative to that same centre. The region names link the tree objects, the sprite names and the
 * later lookup, so they have to agree in all three.
 */
#include "content/TutorialContent.h"

#include <algorithm>
#include <string>

#include "content/ContentBuilder.h"

namespace conquest {

namespace {

// The island in island units, three regions side by side. Neighbours share their border points
// exactly, so the shapes meet without gaps.
const Vec2 kLeft[] = {{-145, -170}, {-230, -175}, {-320, -150}, {-400, -90}, {-440, 0},  {-420, 90},
                      {-350, 150},  {-250, 180},  {-140, 175},  {-165, 90},  {-135, 10}, {-160, -80}};
// Runs back along the left region's border with the same five points, from (-145, -170) to (-165,
// 90) and round to (-140, 175); moving one of them means changing both arrays.
const Vec2 kCentral[] = {{-140, 175}, {-80, 190},  {0, 200},     {70, 185},    {150, 165},  {130, 80},
                         {160, 0},    {135, -90},  {155, -160},  {80, -185},   {0, -195},   {-70, -180},
                         {-145, -170}, {-160, -80}, {-135, 10},  {-165, 90}};
const Vec2 kRight[] = {{150, 165}, {230, 170},  {320, 140},  {400, 80},  {430, 0},  {410, -80},
                       {340, -140}, {250, -165}, {155, -160}, {135, -90}, {160, 0}, {130, 80}};
// Where each region's troop number sits, in island units.
const Vec2 kLabels[] = {{-300, 0}, {0, 0}, {290, 0}};

const Vec3 kIslandPosition{0, 150, 0};  // on the tutorial canvas

std::vector<Vec2> IslandOutline(int region) {
    switch (region) {
        case 0: return {std::begin(kLeft), std::end(kLeft)};
        case 1: return {std::begin(kCentral), std::end(kCentral)};
        case 2: return {std::begin(kRight), std::end(kRight)};
        default: return {};
    }
}

struct Box {
    Vec2 center, size;
};

// Needs at least one point, as it starts from points[0]. The left region spans x -440 to -135 and
// y -175 to 180, which gives centre (-287.5, 2.5) and size 305 by 355.
Box Bounds(const std::vector<Vec2>& points) {
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {hi.x - lo.x, hi.y - lo.y}};
}

using build::Add;
using build::Button;
using build::Text;

const char* const kRegionNames[] = {"Region01", "Region02", "Region03"};

}  // namespace

std::vector<Vec2> TutorialRegionOutline(int region) {
    std::vector<Vec2> outline = IslandOutline(region);
    // Has to come before Bounds, which can't take an empty list.
    if (outline.empty()) return outline;
    Vec2 c = Bounds(outline).center;
    // Matches the image position set in BuildTutorial: the left region's (-440, 0) becomes
    // (-152.5, -2.5), and adding the image's centre gives the island point back.
    for (Vec2& p : outline) p = p - c;
    return outline;
}

void BuildTutorial(DisplayTree& tree, SpriteStore& sprites) {
    DisplayObject& canvas = Add(tree, "TutorialCanvas", kNoObject, {}, {1920, 1080});
    canvas.SetActive(false);
    ObjId root = canvas.Id();

    DisplayObject& sea = Add(tree, "Sea", root, {}, {1920, 1080});
    sea.image = std::make_unique<ImageComp>();
    sea.image->tint = Tint{0.11f, 0.29f, 0.45f, 0.97f};

    DisplayObject& island = Add(tree, "Island", root, kIslandPosition, {900, 420});
    for (int i = 0; i < 3; ++i) {
        std::vector<Vec2> outline = IslandOutline(i);
        Box box = Bounds(outline);
        DisplayObject& image = Add(tree, kRegionNames[i], island.Id(), {box.center.x, box.center.y, 0}, box.size);
        image.image = std::make_unique<ImageComp>();
        image.image->sprite = sprites.Register(std::string("Tutorial/") + kRegionNames[i], -1, -1, true);
        // The text is a child of the image, so its place is counted from the image's centre:
        // (-300, 0) on the left region becomes (-12.5, -2.5).
        Vec2 label = kLabels[i] - box.center;
        Text(tree, "ArmyText", image.Id(), "0", {label.x, label.y, -1}, {140, 60});
        // The tap area is the region's whole box, not only its outline.
        DisplayObject& tap = Add(tree, "Button", image.Id(), {}, box.size);
        tap.button = std::make_unique<ButtonComp>();
    }

    Text(tree, "StepText", root, "", {0, -190, 0}, {1500, 230});
    Button(tree, "NextButton", root, "Next ->", {0, -420, 0}, {340, 100});
    Button(tree, "NextTurnButton", root, "Next Turn", {800, -470, 0}, {280, 100});
    Button(tree, "EndTutorialButton", root, "End Tutorial", {790, 480, 0}, {300, 80});
}

TutorialObjects FindTutorialObjects(DisplayTree& tree) {
    auto find = [&tree](const std::string& path) { return tree.Get(tree.Find(path)); };
    TutorialObjects o;
    o.canvas = find("TutorialCanvas");
    o.showTutorialButton = find("InputCanvas/ShowTutorialButton");
    o.endTutorialButton = find("TutorialCanvas/EndTutorialButton");
    o.nextButton = find("TutorialCanvas/NextButton");
    o.nextTurnButton = find("TutorialCanvas/NextTurnButton");
    for (int i = 0; i < 3; ++i) {
        std::string region = std::string("TutorialCanvas/Island/") + kRegionNames[i];
        o.regionImage[i] = find(region);
        o.armyText[i] = find(region + "/ArmyText");
        o.regButton[i] = find(region + "/Button");
    }
    o.stepText = find("TutorialCanvas/StepText");
    o.nextButtonText = find("TutorialCanvas/NextButton/Text");
    return o;
}

}  // namespace conquest
