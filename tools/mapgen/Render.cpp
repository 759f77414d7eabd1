// PNG pictures of the baked map for review: regions in their nation's colour, region borders,
// sea links as white lines between labels, label anchors as dots.
#include <cairo.h>

#include <cmath>
#include <string>

#include "mapgen.h"

namespace mapgen {

namespace {

// Adds each ring as a closed subpath to cairo's current path and draws nothing itself, so the
// caller must fill or stroke afterwards. Points are divided by kQuantum to get map units. Map y
// grows upward while image rows grow downward, hence y is measured down from v.y1.
void PathOutline(cairo_t* cr, const IOutline& o, const RenderView& v, double scale) {
    for (const IRing& r : o) {
        for (size_t i = 0; i < r.size(); ++i) {
            double x = (double(r[i].x) / kQuantum - v.x0) * scale;
            double y = (v.y1 - double(r[i].y) / kQuantum) * scale;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    }
}

// Red sits in the top byte; the lowest byte is ignored, so the colour is opaque. Brightening is
// capped at 1.0: a channel of 240 with shade 1.24 would give about 1.17.
void SetRgba(cairo_t* cr, uint32_t rgba, double shade) {
    double r = ((rgba >> 24) & 0xFF) / 255.0, g = ((rgba >> 16) & 0xFF) / 255.0, b = ((rgba >> 8) & 0xFF) / 255.0;
    cairo_set_source_rgb(cr, std::min(1.0, r * shade), std::min(1.0, g * shade), std::min(1.0, b * shade));
}

}  // namespace

bool RenderPng(const std::string& path, const Partition& part, const Topology& topo,
               const std::vector<LabelAnchor>& labels, const std::vector<Link>& links, bool high,
               const RenderView& v) {
    // Pixels per map unit, taken from the width alone, so v.x1 must be greater than v.x0. A view
    // 800 units wide at 1600 pixels gives 2, and a height of 300.2 units then rounds up to 601
    // rows.
    double scale = v.pixelWidth / (v.x1 - v.x0);
    int height = int(std::ceil((v.y1 - v.y0) * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, v.pixelWidth, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.55, 0.70, 0.85);
    cairo_paint(cr);
    // With even-odd filling, a ring inside another cuts a hole whichever way the two run, so
    // enclaves and lakes stay open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const std::vector<IOutline>& level = high ? topo.high : topo.low;

    PathOutline(cr, level[kNeutralOwner], v, scale);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.74);
    cairo_fill(cr);
    for (int r = 0; r < kRegionCount; ++r) {
        PathOutline(cr, level[size_t(r)], v, scale);
        // Alternate shades inside a nation so its regions stand apart.
        int local = r - kNations[part.regions[size_t(r)].nation].firstRegion;
        // The shade cycles through 1.0, 1.12 and 1.24; the nation's fourth region starts again at
        // 1.0.
        SetRgba(cr, kNations[part.regions[size_t(r)].nation].rgba, 1.0 + 0.12 * (local % 3));
        cairo_fill(cr);
    }
    // The width follows the zoom between limits: scale 0.1 gives 0.4 pixels, 0.5 gives 1.0, and
    // anything from 0.75 up gives 1.5.
    cairo_set_line_width(cr, std::max(0.4, std::min(1.5, scale * 2)));
    // Borders need their own pass after all fills, or a neighbour filled later would cover half of
    // a line. A border shared by two regions is stroked twice and so comes out darker.
    for (int r = 0; r < kRegionCount; ++r) {
        PathOutline(cr, level[size_t(r)], v, scale);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.8);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.0);
    for (const Link& l : links) {
        if (!l.sea) continue;
        // Label positions are already in map units, so unlike outline points they are not divided
        // by kQuantum.
        double ax = (labels[size_t(l.a)].x - v.x0) * scale, ay = (v.y1 - labels[size_t(l.a)].y) * scale;
        double bx = (labels[size_t(l.b)].x - v.x0) * scale, by = (v.y1 - labels[size_t(l.b)].y) * scale;
        if (std::fabs(ax - bx) > v.pixelWidth / 2.0) continue;  // across the map's edge
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_stroke(cr);
    }
    if (v.troops) {
        const double dash[] = {4, 3};
        cairo_set_dash(cr, dash, 2, 0);
        for (int r = 0; r < kRegionCount; ++r) {
            const TroopRect& t = (*v.troops)[size_t(r)];
            double x0 = (double(t.x0) / kQuantum - v.x0) * scale, x1 = (double(t.x1) / kQuantum - v.x0) * scale;
            // The top and bottom swap with the flipped axis: t.y1 becomes the smaller image y,
            // which keeps the rectangle's height positive.
            double y0 = (v.y1 - double(t.y1) / kQuantum) * scale, y1 = (v.y1 - double(t.y0) / kQuantum) * scale;
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_set_source_rgba(cr, 0.6, 0, 0, 0.7);
            cairo_stroke(cr);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_set_font_size(cr, 11);
    for (int r = 0; r < kRegionCount; ++r) {
        double x = (labels[size_t(r)].x - v.x0) * scale, y = (v.y1 - labels[size_t(r)].y) * scale;
        cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        // Text is drawn only for anchors inside the picture, and v.names has no effect unless
        // v.numbers is set.
        if (v.numbers && x > 0 && y > 0 && x < v.pixelWidth && y < height) {
            cairo_move_to(cr, x + 2, y - 2);
            std::string text = std::to_string(r);
            if (v.names) text += " " + part.regions[size_t(r)].name;
            cairo_show_text(cr, text.c_str());
        }
    }
    cairo_destroy(cr);
    // The surface outlives the context and must exist until the file is written. If it could not
    // be created, cairo reports that here too, so the function returns false.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

// Stops at the first picture that fails; those already written stay in dir.
bool RenderCloseViews(const std::string& dir, const Partition& part, const Topology& topo,
                      const std::vector<LabelAnchor>& labels, const std::vector<Link>& links,
                      const std::vector<TroopRect>& troops) {
    struct View {
        const char* name;
        // South-west corner first, then north-east, in degrees.
        double lon0, lat0, lon1, lat1;
        bool review = false;  // names and troop rectangles drawn too
    };
    // Each name becomes part of a file name, so it must be unique: the two New Zealand entries
    // share a box but write separate files.
    const View views[] = {
        {"europe", -12, 34, 42, 62},        {"caribbean", -90, 9, -59, 27},     {"southeast-asia", 92, -11, 142, 22},
        {"middle-east", 25, 12, 63, 42},    {"great-lakes", 26, -16, 38, 4},    {"new-zealand", 165, -48, 179, -33},
        {"north-america", -140, 24, -52, 62}, {"east-asia", 70, 18, 150, 56},  {"africa", -20, -36, 55, 38},      {"pyrenees", -3, 41.5, 4, 45},     {"denmark", 7, 53.5, 16, 58},
        {"japan", 127, 24, 147, 46, true},  {"great-britain", -11, 49.5, 3, 61, true}, {"russia-west", 18, 50, 62, 72, true},
        {"canada-arctic", -125, 62, -60, 84, true}, {"new-zealand-names", 165, -48, 179, -33, true},
        {"europe-names", -12, 35, 32, 60, true},  {"egypt-levant", 24, 21, 40, 37, true},
        {"north-atlantic", -75, 50, 15, 80, true}, {"south-asia", 60, 5, 98, 37, true},
        {"lake-baikal", 96, 48, 124, 60, true},
    };
    for (const View& w : views) {
        RenderView v{ProjectX(w.lon0), ProjectY(w.lat0), ProjectX(w.lon1), ProjectY(w.lat1), 1600, true, w.review,
                     w.review ? &troops : nullptr};
        if (!RenderPng(dir + "/view-" + w.name + ".png", part, topo, labels, links, true, v)) return false;
    }
    return true;
}

}  // namespace mapgen
