#include "MapSource.h"

#include <cmath>
#include <cstdlib>

#include "shell/RegionMarks.h"
#include "shell/Settings.h"

namespace conquest {

namespace {

constexpr double kFlashSeconds = 2.7;  // how long the regions a turn changed glow

bool SameTint(Tint a, Tint b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

MapSource::MapSource(Game& game) : game_(game) {
    DisplayTree& tree = game.tree;
    const ObjId map = tree.Find("Canvas/Map");
    const size_t n = game.map.regions.size();
    image_.assign(n, kNoObject);
    label_.assign(n, kNoObject);
    for (size_t r = 0; r < n && map != kNoObject; ++r) {
        image_[r] = tree.FindChild(map, std::to_string(r));
        if (image_[r] != kNoObject) label_[r] = tree.FindChild(image_[r], "ArmyText");
    }
    line_ = tree.Find("Canvas/RouteLine");
    report_ = tree.Find("InputCanvas/TurnReport");
    changedHands_ = tree.Find("InputCanvas/TurnReport/ChangedHands");
    tint_.assign(n, Tint{-1, -1, -1, -1});
    marks_.assign(n, 0);
}

bool MapSource::Refresh(MapPicture& pic, MapRaster& raster, double seconds) {
    const GameScript& g = *game_.game;
    DisplayTree& tree = game_.tree;
    const size_t n = image_.size();
    bool changed = first_;
    if (pic.shown.size() != n) pic.Resize(n);
    ComputeRegionMarks(g, marks_.data());
    pic.towers.clear();
    for (size_t r = 0; r < n; ++r) {
        const DisplayObject* image = tree.Get(image_[r]);
        if (!image) continue;
        const uint8_t shown = image->ActiveInHierarchy() ? 1 : 0;
        const Tint t = DisplayTint(g, int32_t(r));
        if (!SameTint(t, tint_[r])) {
            tint_[r] = t;
            raster.SetColour(int32_t(r), t);  // a palette write
            changed = true;
        }
        uint8_t detail = DetailLow;
        if (image->image && image->image->sprite != kNoSprite && game_.sprites.DetailOf(image->image->sprite) == DetailHigh)
            detail = DetailHigh;
        changed |= shown != pic.shown[r] || marks_[r] != pic.marks[r] || detail != pic.detail[r];
        pic.shown[r] = shown;
        pic.marks[r] = marks_[r];
        pic.detail[r] = detail;
        const DisplayObject* label = tree.Get(label_[r]);
        const std::string& text = label && label->text && label->ActiveInHierarchy() ? label->text->text : std::string();
        if (text != pic.label[r]) {
            pic.label[r] = text;
            changed = true;
        }
        if (label && label->text) pic.labelColour[r] = label->text->color;
        for (ObjId c : image->Children()) {
            const DisplayObject* o = tree.Get(c);
            if (!o || !o->ActiveInHierarchy() || o->Name().rfind("Tower", 0) != 0) continue;
            const Vec3 p = o->WorldPosition();
            pic.towers.push_back({p.x, p.y, std::max(o->Size().x, o->Size().y)});
        }
    }
    // The route line of a dragged army.
    std::vector<Vec3> route;
    if (const DisplayObject* line = tree.Get(line_); line && line->polyline && line->ActiveInHierarchy()) {
        route = line->polyline->points;
        pic.routeStart = line->polyline->startColor;
        pic.routeEnd = line->polyline->endColor;
        pic.routeWidth = line->polyline->startWidth;
    }
    if (route.size() != pic.route.size()) changed = true;
    pic.route = route;

    // The regions a turn changed glow when its report opens.
    const DisplayObject* report = tree.Get(report_);
    const bool reportShown = report && report->ActiveInHierarchy();
    const DisplayObject* hands = tree.Get(changedHands_);
    if (reportShown && !reportShown_ && hands && hands->text) {
        flash_.clear();
        const char* p = hands->text->text.c_str();
        while (*p) {
            char* end = nullptr;
            const long v = std::strtol(p, &end, 10);
            if (end == p) {
                ++p;
                continue;
            }
            if (v >= 0 && size_t(v) < n) flash_.push_back(int32_t(v));
            p = end;
        }
        flashFrom_ = flash_.empty() ? -1 : seconds;
    }
    reportShown_ = reportShown;
    const SettingsValues& settings = game_.settings->values;
    pic.still = settings.reducedMotion;
    pic.labelScale = LabelScale(settings.labelSize);
    pic.seconds = seconds;
    const bool flashing = flashFrom_ >= 0 && seconds - flashFrom_ < kFlashSeconds && !pic.still;
    if (flashing) {
        pic.flash = flash_;
        pic.flashGlow = float(0.2 + 0.4 * std::fabs(std::sin((seconds - flashFrom_) / 0.45 * 3.14159265)));
    } else if (!pic.flash.empty()) {
        pic.flash.clear();
        changed = true;
    }
    bool targets = false;
    for (uint8_t m : marks_) targets |= (m & (kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack)) != 0;
    animating_ = flashing || (targets && !pic.still);
    first_ = false;
    return changed || animating_;
}

}  // namespace conquest
