#include "MapSource.h"

#include <cmath>

#include "scene/MapScene.h"

namespace conquest {

namespace {

Tint Unpack(uint32_t rgba) {
    return Tint{float(rgba & 0xFF) / 255, float((rgba >> 8) & 0xFF) / 255, float((rgba >> 16) & 0xFF) / 255,
                float(rgba >> 24) / 255};
}

}  // namespace

bool MapSource::Refresh(MapPicture& pic, MapRaster& raster, const MapView& view, double seconds) {
    MapScene& scene = game_.scene;
    if (!scene.Bound()) return false;
    game_.RefreshScene();  // an input call may have changed the game since the last frame
    const size_t n = size_t(scene.regionCount);
    bool changed = first_ || scene.changed != 0;
    if (pic.shown.size() != n) pic.Resize(n);
    auto copy = [&](int32_t r) {
        const size_t i = size_t(r);
        raster.SetColour(r, Unpack(scene.colour[i]));  // a palette write
        pic.shown[i] = scene.shown[i];
        pic.detail[i] = scene.detail[i];
        pic.marks[i] = scene.marks[i];
        pic.label[i].assign(scene.LabelText(r), size_t(scene.LabelLength(r)));
        pic.labelColour[i] = Unpack(scene.labelColour[i]);
    };
    if (first_) {
        for (int32_t r = 0; r < int32_t(n); ++r) copy(r);
    } else {
        for (int32_t k = 0; k < scene.dirtyCount; ++k) copy(scene.dirtyList[size_t(k)]);
    }
    pic.towers.clear();
    for (size_t r = 0; r < n; ++r) {
        const float* t = &scene.tower[4 * r];
        if (t[2] > 0) pic.towers.push_back({t[0], t[1], std::max(t[2], t[3])});
    }
    pic.route.clear();
    if (scene.lineCount >= 2)
        for (int32_t k = 0; k < scene.lineCount; ++k) pic.route.push_back({scene.line[2 * size_t(k)], scene.line[2 * size_t(k) + 1], 0});
    pic.routeStart = pic.routeEnd = Unpack(scene.lineColour);
    pic.routeWidth = scene.lineWidth;
    if (first_ || (scene.changed & kSceneSeaLinks)) {
        pic.seaLinks.clear();
        for (int32_t k = 0; k < scene.seaLinkCount; ++k) {
            const float* s = &scene.seaLinks[4 * size_t(k)];
            pic.seaLinks.push_back({s[0], s[1]});
            pic.seaLinks.push_back({s[2], s[3]});
        }
    }

    // The regions that changed hands glow for a while after each new flash.
    if (scene.flashSerial != flashSerial_) {
        flashSerial_ = scene.flashSerial;
        flashFrom_ = seconds;
        pic.flash.assign(scene.flash.begin(), scene.flash.begin() + scene.flashCount);
    }
    const bool flashing = flashFrom_ >= 0 && seconds - flashFrom_ < kFlashSeconds && !scene.reducedMotion;
    pic.flashGlow = flashing ? float(0.2 + 0.4 * std::fabs(std::sin((seconds - flashFrom_) / 0.45 * 3.14159265))) : 0;
    changed |= flashing || flashing_;  // the frame after the glow ends is drawn without it
    flashing_ = flashing;
    pic.still = scene.reducedMotion;
    pic.colourBlind = scene.colourBlind;
    pic.labelScale = scene.labelScale;
    pic.seconds = seconds;
    bool targets = false;
    for (uint8_t m : pic.marks) targets |= (m & (kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack)) != 0;
    changed |= targets && !pic.still;  // the target outlines move
    scene.ClearDirty();
    first_ = false;

    // Labels where the scene places them for this view: laid out again only when they or the
    // view changed, so an idle window does no work for them.
    const bool sameView = view.x == laidFor_.x && view.y == laidFor_.y && view.size == laidFor_.size &&
                          view.width == laidFor_.width && view.height == laidFor_.height && view.dpr == laidFor_.dpr;
    if (!changed && sameView) return false;
    laidFor_ = view;
    LabelFont font;
    raster.LabelFontMetrics(view.dpr, font.advance.data(), font.atPx);
    const LabelLayout& layout =
        scene.LayoutLabels(LabelView{view.x, view.y, view.size, float(view.width), float(view.height), view.dpr}, font);
    pic.placed.clear();
    for (int32_t k = 0; k < layout.placedCount; ++k) {
        const PlacedLabel& p = layout.placed[size_t(k)];
        pic.placed.push_back({p.region, p.cx, p.cy, int(p.step), p.scale});
    }
    return changed;
}

}  // namespace conquest
