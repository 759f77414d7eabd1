/*
 * Turns a table of region holders into finished video frames at little cost per frame. The
 * constructor does the slow polygon filling once and keeps two results: a region number for each
 * pixel and the list of pixels on a border. Draw then recolours by table lookup, darkens the
 * listed pixels and lets Cairo write the caption into the same buffer, which Pixels exposes. A
 * caller checks Ok first, then reads Pixels after each Draw, since the next Draw overwrites it.
 */
#include "WorldFilm.h"

#if CONQUEST_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <cstring>

namespace conquest {

#if CONQUEST_CAIRO

namespace {

constexpr uint32_t kSea = 0x1b2a3a, kNeutral = 0x8a8a84, kUnheld = 0x5a5a5a;
constexpr uint16_t kSeaIndex = 0, kNeutralIndex = 1, kFirstRegion = 2;

// Scales each channel separately and divides before shifting back, so no remainder spills into the
// channel below: 0x8a8a84 at 45 percent gives 0x3e3e3b (138 to 62, 132 to 59). Percent must stay
// within 0 to 100.
uint32_t Shade(uint32_t rgb, int percent) {
    auto c = [&](int shift) { return ((rgb >> shift & 0xff) * uint32_t(percent) / 100) << shift; };
    return c(16) | c(8) | c(0);
}

// Adds the rings to the current path without filling; the caller starts the path and fills it
// once, so that rings inside rings can act as holes.
void Outline(cairo_t* cr, const MapOutline& o) {
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
        const uint32_t a = o.ringStart[k], b = o.ringStart[k + 1];
        // A ring needs three points to enclose an area, and one that runs past the point array is
        // skipped.
        if (b <= a + 2 || b > o.points.size()) continue;
        cairo_move_to(cr, o.points[a].x, o.points[a].y);
        for (uint32_t i = a + 1; i < b; ++i) cairo_line_to(cr, o.points[i].x, o.points[i].y);
        cairo_close_path(cr);
    }
}

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1) {
    cairo_set_source_rgba(cr, (rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

}  // namespace

WorldFilm::WorldFilm(const MapData& map, int width, int height) : width_(width), height_(height) {
    // Every early return leaves ok_ false, which turns Draw into a no-op.
    if (width <= 0 || height <= 0 || map.boundsWidth <= 0 || map.boundsHeight <= 0) return;
    // The index image: every region painted in its own colour, 2 + r, over the land of no region (1).
    cairo_surface_t* ids = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(ids) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(ids);
    // A blended edge pixel would read back as a false number: halfway between indices 2 and 6 lies
    // 4, another region.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The smaller ratio fits the whole map without distortion. Bounds of 200 by 100 in 1920 by
    // 1080 give min(9.6, 10.8) = 9.6, leaving 60 rows of sea above and below.
    const double scale = std::min(width / double(map.boundsWidth), height / double(map.boundsHeight));
    // Cairo applies the last transform to points first: the map centre moves to the origin, is
    // scaled and flipped, then lands mid-image.
    cairo_translate(cr, width / 2.0, height / 2.0);
    cairo_scale(cr, scale, -scale);  // map y runs up
    cairo_translate(cr, -map.boundsCenterX, -map.boundsCenterY);
    auto paintIndex = [&](const MapOutline& o, uint32_t id) {
        cairo_new_path(cr);
        Outline(cr, o);
        // The number is spread over the channels as a 24-bit value: region 300 has index 302, so
        // green 1 and blue 46.
        cairo_set_source_rgb(cr, (id >> 16 & 0xff) / 255.0, (id >> 8 & 0xff) / 255.0, (id & 0xff) / 255.0);
        cairo_fill(cr);
    };
    // Painted first, so that a region wins wherever the two overlap.
    paintIndex(map.neutral[DetailLow], kNeutralIndex);
    for (size_t r = 0; r < map.regions.size(); ++r) paintIndex(map.regions[r].outline[DetailLow], uint32_t(kFirstRegion + r));
    cairo_destroy(cr);
    cairo_surface_flush(ids);
    const unsigned char* data = cairo_image_surface_get_data(ids);
    const int stride = cairo_image_surface_get_stride(ids);
    index_.resize(size_t(width) * size_t(height));
    const uint32_t limit = uint32_t(kFirstRegion + map.regions.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            // RGB24 leaves the top byte of each pixel unused, so it must not count towards the
            // number.
            v &= 0xffffff;
            index_[size_t(y) * size_t(width) + size_t(x)] = uint16_t(v < limit ? v : kSeaIndex);
        }
    cairo_surface_destroy(ids);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t p = size_t(y) * size_t(width) + size_t(x);
            // Looking only right and down records a boundary on one of its two sides, which keeps
            // border lines thin.
            const bool right = x + 1 < width && index_[p + 1] != index_[p];
            const bool down = y + 1 < height && index_[p + size_t(width)] != index_[p];
            if (right || down) edges_.push_back(uint32_t(p));
        }

    // The surface below draws straight into this memory, so the vector must not be resized while
    // the surface exists.
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
    cairo_surface_t* frame = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width, height,
                                                                 width * 4);
    // Frames are handed out as rows without padding, so Cairo's stride has to be exactly four
    // bytes a pixel.
    if (cairo_surface_status(frame) != CAIRO_STATUS_SUCCESS || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4) {
        cairo_surface_destroy(frame);
        return;
    }
    surface_ = frame;
    ok_ = true;
}

// The body runs before the members are destroyed, so the surface goes before the pixels it points
// into.
WorldFilm::~WorldFilm() {
    if (surface_) cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
}

void WorldFilm::Draw(const std::vector<uint8_t>& holders, const std::vector<uint32_t>& colours,
                     const FilmFrameText& text) {
    if (!ok_) return;
    auto* surface = static_cast<cairo_surface_t*>(surface_);
    // Cairo must finish any pending drawing before the pixels are written directly.
    cairo_surface_flush(surface);
    // Colour by index: sea, no region's land, then each region's holder.
    std::vector<uint32_t> lut(kFirstRegion + holders.size());
    // Sea stays -2 and neutral land gets -1, values no 8-bit holder can equal, so both always
    // differ from a nation.
    std::vector<int32_t> owner(lut.size(), -2);
    lut[kSeaIndex] = kSea;
    lut[kNeutralIndex] = kNeutral;
    owner[kNeutralIndex] = -1;
    for (size_t r = 0; r < holders.size(); ++r) {
        const uint8_t h = holders[r];
        lut[kFirstRegion + r] = h < colours.size() ? colours[h] : kUnheld;
        owner[kFirstRegion + r] = h;
    }
    uint32_t* px = reinterpret_cast<uint32_t*>(pixels_.data());
    const size_t n = index_.size();
    for (size_t p = 0; p < n; ++p) {
        const uint16_t i = index_[p];
        // Rewriting every pixel as opaque also wipes the previous frame's borders and caption.
        px[p] = 0xff000000u | (i < lut.size() ? lut[i] : kSea);
    }
    // Borders: dark between nations and at the coast, faint between one nation's regions.
    for (uint32_t p : edges_) {
        const uint16_t a = index_[p];
        // In the last column p + 1 would be the start of the next row, so the pixel stands in for
        // its own neighbour.
        const size_t q1 = p + 1 < n && (p + 1) % size_t(width_) != 0 ? p + 1 : p;
        const size_t q2 = p + size_t(width_) < n ? p + size_t(width_) : p;
        // When both neighbours differ, the right one decides the kind of border.
        const uint16_t b = index_[q1] != a ? index_[q1] : index_[q2];
        if (a == kSeaIndex) continue;
        const bool nationEdge = b == kSeaIndex || owner[a] != owner[b];
        const uint32_t base = a < lut.size() ? lut[a] : kSea;
        // Shades the table colour, not the pixel: a channel of 200 becomes 90 on a nation's edge
        // and 164 inside it.
        px[p] = 0xff000000u | Shade(base, nationEdge ? 45 : 82);
    }
    // Tells Cairo that the memory changed behind its back, before it blends the caption over it.
    cairo_surface_mark_dirty(surface);

    // The caption: counter and date at the top left, the nation followed under them, the legend.
    cairo_t* cr = cairo_create(surface);
    // All caption sizes follow the frame height: at 1080 rows a unit is 30 pixels, the counter's
    // font 48 and the box 420 wide.
    const double unit = height_ / 36.0;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    SetRgb(cr, 0x000000, 0.55);
    cairo_rectangle(cr, unit * 0.6, unit * 0.6, unit * 14, unit * (text.line.empty() ? 3.6 : 4.8));
    cairo_fill(cr);
    SetRgb(cr, 0xffffff);
    cairo_set_font_size(cr, unit * 1.6);
    // Text is placed by its baseline, not its top.
    cairo_move_to(cr, unit * 1.1, unit * 2.3);
    cairo_show_text(cr, text.counter.c_str());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, unit * 0.9);
    cairo_move_to(cr, unit * 1.1, unit * 3.5);
    cairo_show_text(cr, text.date.c_str());
    if (!text.line.empty()) {
        cairo_move_to(cr, unit * 1.1, unit * 4.7);
        cairo_show_text(cr, text.line.c_str());
    }
    if (!text.legend.empty()) {
        const double w = unit * 14, rowH = unit * 1.25;
        const double x0 = width_ - w - unit * 0.6, y0 = unit * 0.6;
        SetRgb(cr, 0x000000, 0.55);
        // The box grows with the rows: ten take 12.5 + 0.5 = 13 units, or 390 pixels at 1080 rows.
        cairo_rectangle(cr, x0, y0, w, rowH * double(text.legend.size()) + unit * 0.5);
        cairo_fill(cr);
        cairo_set_font_size(cr, unit * 0.8);
        for (size_t i = 0; i < text.legend.size(); ++i) {
            const double y = y0 + unit * 0.35 + rowH * double(i);
            SetRgb(cr, text.legend[i].rgb);
            cairo_rectangle(cr, x0 + unit * 0.4, y + unit * 0.15, unit * 0.8, unit * 0.8);
            cairo_fill(cr);
            SetRgb(cr, 0xffffff);
            cairo_move_to(cr, x0 + unit * 1.5, y + unit * 0.85);
            cairo_show_text(cr, text.legend[i].text.c_str());
        }
    }
    cairo_destroy(cr);
    // Completes the drawing in memory, so that Pixels returns the frame with its caption.
    cairo_surface_flush(surface);
}

#else  // built without Cairo: no film

// ok_ stays false and the pixel buffer empty, so callers learn from Ok that no film can be made.
WorldFilm::WorldFilm(const MapData&, int width, int height) : width_(width), height_(height) {}
WorldFilm::~WorldFilm() = default;
void WorldFilm::Draw(const std::vector<uint8_t>&, const std::vector<uint32_t>&, const FilmFrameText&) {}

#endif

}  // namespace conquest
