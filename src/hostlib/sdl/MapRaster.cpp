/*
 * Paints a picture back to front, turning shapes into coloured triangles that collect in vertices_
 * and indices_ until Fill submits them as one batch. Draw first stores the view and its scale,
 * because Screen and the helpers that take world points read them. Border lines and label textures
 * go straight to the renderer, so pending triangles must be flushed before them or the paint order
 * changes. Label pictures are kept as textures from frame to frame and dropped when the pixel
 * density or the renderer changes.
 */
#include "MapRaster.h"

#include <algorithm>
#include <cmath>

#include "shell/RegionMarks.h"

namespace conquest {

namespace {

constexpr SDL_Color kSea{13, 34, 53, 255};
constexpr SDL_Color kNeutral{141, 146, 150, 255};
constexpr SDL_Color kSeaLink{235, 245, 255, 102};
constexpr SDL_Color kBorder{10, 16, 24, 140};
constexpr SDL_Color kOwn{255, 255, 255, 230};
constexpr SDL_Color kSource{255, 255, 255, 255};
constexpr SDL_Color kAlly{230, 240, 255, 110};
constexpr SDL_Color kAllyBold{255, 255, 255, 190};
constexpr SDL_Color kEmpireHatch{60, 0, 0, 120};
constexpr SDL_Color kOwnDots{255, 255, 255, 170};
constexpr SDL_Color kDark{15, 18, 24, 170};
constexpr SDL_Color kEmpire{110, 16, 16, 230};
constexpr SDL_Color kMove{0, 220, 255, 255};
constexpr SDL_Color kGift{255, 200, 40, 255};
constexpr SDL_Color kAttack{255, 60, 60, 255};
constexpr SDL_Color kTowerBody{217, 210, 192, 255};
constexpr SDL_Color kTowerDark{42, 37, 32, 255};
constexpr uint8_t kTargets = kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack;

// Clamping comes before the cast, so a channel outside 0..1 saturates instead of wrapping round;
// 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Tint t) { return SDL_Color{Byte(t.r), Byte(t.g), Byte(t.b), Byte(t.a)}; }
SDL_Color WithAlpha(SDL_Color c, uint8_t a) { return SDL_Color{c.r, c.g, c.b, a}; }

// With several target bits set, move wins over gift and gift over attack. No target bit at all
// also yields the attack colour, so callers test kTargets first.
SDL_Color TargetColour(uint8_t marks) {
    if (marks & kMarkTargetMove) return kMove;
    if (marks & kMarkTargetGift) return kGift;
    return kAttack;
}

}  // namespace

// Draw indexes shown, marks and detail by region without a bounds check, so n must cover the map's
// regions. Towers, route, sea links, cursor and flash keep their contents.
void MapPicture::Resize(size_t n) {
    shown.assign(n, 1);
    marks.assign(n, 0);
    detail.assign(n, DetailLow);
    label.assign(n, std::string());
    labelColour.assign(n, Tint{});
    placed.clear();
}

// The mesh and its map are held by reference and must outlive the raster. Regions are neutral grey
// until SetColour writes their entry.
MapRaster::MapRaster(MapMesh& mesh, const std::string& fontPath)
    : mesh_(mesh), map_(mesh.map), palette_(mesh.map.regions.size(), kNeutral), fontPath_(fontPath) {}

// Destroy the raster before its renderer and before TTF_Quit: SDL frees a renderer's textures
// along with it, and fonts cannot be closed once SDL_ttf has shut down.
MapRaster::~MapRaster() {
    for (auto& [key, l] : labels_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    for (int i = 0; i < 2; ++i) {
        if (font_[i]) TTF_CloseFont(font_[i]);
        if (outline_[i]) TTF_CloseFont(outline_[i]);
    }
}

void MapRaster::SetColour(int32_t region, Tint tint) { palette_[size_t(region)] = ToSdl(tint); }

// Works from the view passed in, not the stored one, so it needs no earlier Draw. With height 600
// and size 10, k is 30, and a label 5 units above the view's centre lands at y = 300 - 150 = 150.
SDL_FPoint MapRaster::LabelPoint(int32_t r, const MapView& v) const {
    const float k = float(v.height) / (2 * v.size);
    const MapRegion& g = map_.regions[size_t(r)];
    return {(g.labelX - v.x) * k + v.width / 2.0f, v.height / 2.0f - (g.labelY - v.y) * k};
}

// Both buffers are emptied together because the indices are positions in vertices_. Clearing keeps
// their capacity for the next batch.
void MapRaster::Fill(SDL_Renderer* renderer) {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// Takes world points but a width in pixels, and makes a separate quad per segment. Four points
// give three segments when open and four when closed, the modulo joining the last point to the
// first. Fewer than two points draw nothing.
void MapRaster::Polyline(const MapPoint* p, uint32_t n, bool closed, float width, SDL_Color c) {
    if (n < 2) return;
    const float h = width / 2;
    const uint32_t segments = closed ? n : n - 1;
    for (uint32_t i = 0; i < segments; ++i) {
        const SDL_FPoint a = Screen(p[i].x, p[i].y), b = Screen(p[(i + 1) % n].x, p[(i + 1) % n].y);
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points would divide by a zero length below.
        if (len < 1e-3f) continue;
        // Half a width past each end, so that joints close.
        const float ux = dx / len * h, uy = dy / len * h, nx = -uy, ny = ux;
        const int base = int(vertices_.size());
        vertices_.push_back({{a.x - ux + nx, a.y - uy + ny}, c, {0, 0}});
        vertices_.push_back({{a.x - ux - nx, a.y - uy - ny}, c, {0, 0}});
        vertices_.push_back({{b.x + ux - nx, b.y + uy - ny}, c, {0, 0}});
        vertices_.push_back({{b.x + ux + nx, b.y + uy + ny}, c, {0, 0}});
        for (int j : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + j);
    }
}

// Walks the line in screen pixels and carries the distance over from segment to segment, so the
// pattern runs on round corners. With 7 on, 5 off and a phase of 10, the first 2 pixels finish a
// gap and a dash of 7 follows. A growing phase moves the dashes back towards the first point.
void MapRaster::Dashed(const MapPoint* p, uint32_t n, bool closed, float width, float on, float off, float phase,
                       SDL_Color c) {
    const float period = on + off;
    float along = std::fmod(phase, period);
    for (uint32_t i = 0; i < (closed ? n : n - 1); ++i) {
        const SDL_FPoint a = Screen(p[i].x, p[i].y), b = Screen(p[(i + 1) % n].x, p[(i + 1) % n].y);
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        float t = 0;
        while (t < len) {
            const float inPeriod = std::fmod(along + t, period);
            const float run = inPeriod < on ? on - inPeriod : period - inPeriod;
            const float end = std::min(len, t + run);
            if (inPeriod < on && end > t) {
                // Back to world points for Polyline.
                const float x0 = view_.x + (a.x + dx * t / len - ox_) / k_, y0 = view_.y + (oy_ - (a.y + dy * t / len)) / k_;
                const float x1 = view_.x + (a.x + dx * end / len - ox_) / k_, y1 = view_.y + (oy_ - (a.y + dy * end / len)) / k_;
                const MapPoint seg[2] = {{x0, y0}, {x1, y1}};
                // Polyline adds half a width at both ends, so dashes look longer than `on` and
                // gaps shorter: at width 2, 7 on and 5 off show as 9 and 3.
                Polyline(seg, 2, false, width, c);
            }
            t = end;
        }
        along += len;
    }
}

// Unlike Polyline this takes screen points and adds nothing at the ends, so hatch lines stop at
// the region's outline instead of spilling over it.
void MapRaster::Segment(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const int base = int(vertices_.size());
    vertices_.push_back({{a.x + nx, a.y + ny}, c, {0, 0}});
    vertices_.push_back({{a.x - nx, a.y - ny}, c, {0, 0}});
    vertices_.push_back({{b.x - nx, b.y - ny}, c, {0, 0}});
    vertices_.push_back({{b.x + nx, b.y + ny}, c, {0, 0}});
    for (int j : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + j);
}

// Fills by scanline: the outline is rotated so that the hatch lines become horizontal, the
// crossings of each line with the rings are sorted, and the stretches between pairs are drawn.
// Crossings at 10, 20, 30 and 50 give lines from 10 to 20 and from 30 to 50, so a hole stays empty
// without special handling.
void MapRaster::Hatch(int32_t r, MapDetail d, float degrees, float spacing, float width, float dot, SDL_Color c) {
    const MapOutline& o = map_.regions[size_t(r)].outline[d];
    // Screen y grows downwards, so a positive angle slopes down to the right.
    const float a = degrees * 3.14159265f / 180, tx = std::cos(a), ty = std::sin(a), nx = -ty, ny = tx;
    // Each point as (along the lines, across them).
    hatchPoints_.clear();
    float lo = 1e30f, hi = -1e30f;
    for (const MapPoint& p : o.points) {
        const SDL_FPoint s = Screen(p.x, p.y);
        const SDL_FPoint q{s.x * tx + s.y * ty, s.x * nx + s.y * ny};
        lo = std::min(lo, q.y), hi = std::max(hi, q.y);
        hatchPoints_.push_back(q);
    }
    if (hi - lo < 1 || (hi - lo) / spacing > 2000) return;
    // Lines lie on multiples of the spacing, not at the region's own edge: from lo = 23 with
    // spacing 10 the first is at 30.
    for (float v = std::ceil(lo / spacing) * spacing; v < hi; v += spacing) {
        crossings_.clear();
        // In each ring j starts at the last point, so the edge that closes the ring is tested too.
        for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
            for (uint32_t i = o.ringStart[k], j = o.ringStart[k + 1] - 1; i < o.ringStart[k + 1]; j = i++) {
                const SDL_FPoint p = hatchPoints_[i], q = hatchPoints_[j];
                // A point exactly on the line counts as not above it, so passing through a corner
                // gives one crossing and merely touching it gives none or two. That keeps the
                // count even for the pairing below, and the differing sides rule out a zero
                // divisor.
                if ((p.y > v) != (q.y > v)) crossings_.push_back(p.x + (q.x - p.x) * (v - p.y) / (q.y - p.y));
            }
        std::sort(crossings_.begin(), crossings_.end());
        for (size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            float u0 = crossings_[k], u1 = crossings_[k + 1];
            // Without dots the step is the whole stretch and the loop draws it once. With dot = 2
            // the step is 6, so a stretch from 10 to 25 gets dots at 12 to 14, 18 to 20 and 24 to
            // 25, the last cut at the outline.
            const float step = dot > 0 ? dot * 3 : u1 - u0;
            if (dot > 0) u0 = std::ceil(u0 / step) * step;  // dots on the screen's grid too
            for (float u = u0; u < u1; u += step) {
                const float e = std::min(u1, u + (dot > 0 ? dot : step));
                Segment({u * tx + v * nx, u * ty + v * ny}, {e * tx + v * nx, e * ty + v * ny}, width, c);
            }
        }
    }
}

// ringStart holds one entry more than there are rings, so ring k runs from its own start up to the
// next one.
void MapRaster::Outline(int32_t r, MapDetail d, float width, SDL_Color c) {
    const MapOutline& o = map_.regions[size_t(r)].outline[d];
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
        Polyline(o.points.data() + o.ringStart[k], o.ringStart[k + 1] - o.ringStart[k], true, width, c);
}

// A fan around the centre vertex at base. The rim's first point is repeated at the end, giving 17
// rim vertices for 16 triangles; rim point i sits at base + i + 1, so triangle i joins it to the
// one before.
void MapRaster::Disc(float x, float y, float radius, SDL_Color c) {
    const int base = int(vertices_.size());
    vertices_.push_back({{x, y}, c, {0, 0}});
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = float(i) * 6.2831853f / kSteps;
        vertices_.push_back({{x + radius * std::cos(a), y + radius * std::sin(a)}, c, {0, 0}});
        if (i > 0) {
            indices_.push_back(base);
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
        }
    }
}

// A small keep: body, battlements and a door, `size` world units tall.
void MapRaster::DrawTower(float x, float y, float size) {
    // Positions here are world units with y upwards, so y - s is the foot. The dark shapes are
    // drawn first and `edge` larger, leaving a rim once the body covers them.
    const float s = size / 2;
    auto rect = [this](float x0, float y0, float x1, float y1, SDL_Color c) {
        const SDL_FPoint a = Screen(x0, y0), b = Screen(x1, y1);
        const int base = int(vertices_.size());
        vertices_.push_back({{a.x, a.y}, c, {0, 0}});
        vertices_.push_back({{b.x, a.y}, c, {0, 0}});
        vertices_.push_back({{b.x, b.y}, c, {0, 0}});
        vertices_.push_back({{a.x, b.y}, c, {0, 0}});
        for (int j : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + j);
    };
    const float edge = size * 0.05f;
    rect(x - s * 0.6f - edge, y - s - edge, x + s * 0.6f + edge, y + s * 0.5f + edge, kTowerDark);
    for (int i = 0; i < 3; ++i) {
        // bx is a battlement's right side, stepping leftwards: with s = 10 the three sit at x + 6,
        // x + 1.5 and x - 3, each 2.5 wide.
        const float bx = x + s * 0.6f - float(i) * s * 0.45f;
        rect(bx - s * 0.25f - edge, y + s * 0.5f, bx + edge, y + s + edge, kTowerDark);
    }
    rect(x - s * 0.6f, y - s, x + s * 0.6f, y + s * 0.5f, kTowerBody);
    for (int i = 0; i < 3; ++i) {
        const float bx = x + s * 0.6f - float(i) * s * 0.45f;
        // Starting a little below the body's top hides the dark rim there, so battlement and body
        // join without a line between them.
        rect(bx - s * 0.25f, y + s * 0.45f, bx, y + s, kTowerBody);
    }
    rect(x - s * 0.15f, y - s, x + s * 0.15f, y - s * 0.45f, kTowerDark);
}

// Returns the cached picture for this text, size and colour, rendering it on first use. Null means
// it could not be made, and callers then skip the drawing. Map entries keep their address when
// others are added, so the pointer holds until its own entry is dropped.
MapRaster::Label* MapRaster::LabelPicture(SDL_Renderer* renderer, const std::string& text, Tint colour, int step) {
    const SDL_Color c = ToSdl(colour);
    std::string key = text;
    key += '|';
    key += char('0' + step / 10);
    key += char(c.r);
    key += char(c.g);
    key += char(c.b);
    auto it = labels_.find(key);
    if (it != labels_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    const int f = step > 15 ? 1 : 0;
    if (!font_[f]) return nullptr;
    SDL_Surface* back = TTF_RenderUTF8_Blended(outline_[f], text.c_str(), SDL_Color{20, 24, 30, 235});
    SDL_Surface* front = TTF_RenderUTF8_Blended(font_[f], text.c_str(), c);
    Label l;
    if (back && front) {
        // Outlined text is larger by the outline's width on every side, so the coloured text is
        // shifted by that much to sit centred on its dark backing: 3 pixels for the 22 pixel font.
        SDL_Rect at{TTF_GetFontOutline(outline_[f]), TTF_GetFontOutline(outline_[f]), front->w, front->h};
        // Blending lets the clear pixels around the letters leave the dark backing in place.
        SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(front, nullptr, back, &at);
        l.texture = SDL_CreateTextureFromSurface(renderer, back);
        l.w = back->w;
        l.h = back->h;
    }
    if (back) SDL_FreeSurface(back);
    if (front) SDL_FreeSurface(front);
    if (!l.texture) return nullptr;
    l.used = frame_;
    if (labels_.size() > 6000) {  // a long game's numbers: forget the ones not drawn lately
        for (auto i = labels_.begin(); i != labels_.end();) {
            // Pictures used in the last 120 frames stay, including those handed out in this one,
            // so the cache may exceed the limit while its entries are recent.
            if (frame_ - i->second.used > 120) {
                SDL_DestroyTexture(i->second.texture);
                i = labels_.erase(i);
            } else {
                ++i;
            }
        }
    }
    return &(labels_[key] = l);
}

// Reopens both font sizes when the density changes: at 2 they are 30 and 44 pixels with outlines
// of 4 and 5. Cached labels were rendered at the old size and are dropped. The density is recorded
// even if opening fails, so a missing font is not retried on each frame.
void MapRaster::OpenFonts(float dpr) {
    if (fontDpr_ == dpr) return;
    for (int i = 0; i < 2; ++i) {
        if (font_[i]) TTF_CloseFont(font_[i]);
        if (outline_[i]) TTF_CloseFont(outline_[i]);
        const int px = int(std::lround((i ? 22 : 15) * dpr));
        font_[i] = TTF_OpenFont(fontPath_.c_str(), px);
        outline_[i] = TTF_OpenFont(fontPath_.c_str(), px);
        if (outline_[i]) TTF_SetFontOutline(outline_[i], std::max(1, int(std::lround(px * 0.12f))));
    }
    for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
    labels_.clear();
    fontDpr_ = dpr;
}

// Measures the larger font without its outline and keeps the result per density. If the font or a
// glyph is unavailable, 0.6 of the pixel size stands in, 13.2 at density 1. A density other than
// the one being drawn makes the next Draw reopen the fonts and lose its labels.
void MapRaster::LabelFontMetrics(float dpr, float advance[10], float& atPx) {
    OpenFonts(dpr);
    atPx = std::lround(22 * dpr);
    if (metricsDpr_ != dpr) {
        for (int d = 0; d < 10; ++d) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            advance_[d] = font_[1] && TTF_GlyphMetrics(font_[1], Uint16('0' + d), &minx, &maxx, &miny, &maxy, &adv) == 0
                              ? float(adv)
                              : atPx * 0.6f;
        }
        metricsDpr_ = dpr;
    }
    for (int d = 0; d < 10; ++d) advance[d] = advance_[d];
}

void MapRaster::DrawLabels(SDL_Renderer* renderer, const MapPicture& pic) {
    OpenFonts(view_.dpr);
    if (labelsFor_ != renderer) {  // textures belong to one renderer
        for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
        labels_.clear();
        labelsFor_ = renderer;
    }
    const float dpr = view_.dpr;
    for (const MapPicture::Placed& p : pic.placed) {
        const size_t r = size_t(p.region);
        // A negative region turns into a huge size_t and fails this bounds test too.
        if (r >= pic.label.size() || pic.label[r].empty()) continue;
        Label* l = LabelPicture(renderer, pic.label[r], pic.labelColour[r], p.step);
        if (!l) continue;
        const float w = float(l->w) * p.scale, h = float(l->h) * p.scale;
        const SDL_FRect box{p.cx - w / 2, p.cy - h / 2, w, h};
        SDL_RenderCopyF(renderer, l->texture, nullptr, &box);
        ++stats_.labels;
        const uint8_t target = pic.marks[r] & kTargets;
        if (!target) continue;
        // The badge straddles the top of the label: at density 1 the radius is 7, its centre lies
        // 4.2 pixels above the box and its lower edge 2.8 inside.
        const float radius = 7 * dpr, bx = p.cx, by = box.y - radius * 0.6f;
        Disc(bx, by, radius + dpr, SDL_Color{20, 24, 30, 230});
        Disc(bx, by, radius, TargetColour(target));
        // The discs must reach the renderer before the glyph is copied, or they would cover it.
        Fill(renderer);
        const char* glyph = target & kMarkTargetMove ? "\xe2\x86\x92" : target & kMarkTargetGift ? "+" : "\xc3\x97";
        if (Label* g = LabelPicture(renderer, glyph, Tint{1, 1, 1, 1}, 15)) {
            const float gs = radius * 2.2f / float(g->h);
            const SDL_FRect at{bx - g->w * gs / 2, by - g->h * gs / 2, g->w * gs, g->h * gs};
            SDL_RenderCopyF(renderer, g->texture, nullptr, &at);
        }
    }
}

// Each stage ends with its triangles flushed, so the next starts on empty buffers and paints over
// it. Reordering stages changes what covers what.
void MapRaster::Draw(SDL_Renderer* renderer, const MapPicture& pic, const MapView& view) {
    ++frame_;
    stats_ = Stats{};
    view_ = view;
    k_ = float(view.height) / (2 * view.size);
    ox_ = view.width / 2.0f;
    oy_ = view.height / 2.0f;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kSea.r, kSea.g, kSea.b, 255);
    SDL_RenderClear(renderer);
    // The view's size is half its height, so the half width follows from the picture's shape: size
    // 10 at 800 by 600 gives about 13.3.
    const float halfW = view.size * float(view.width) / float(view.height);
    const float x0 = view.x - halfW, x1 = view.x + halfW, y0 = view.y - view.size, y1 = view.y + view.size;
    const float dpr = view.dpr;

    // The land of no region, then the regions in view.
    const MapDetail landDetail = 2 * view.size < 0.25f * map_.boundsHeight ? DetailHigh : DetailLow;
    {
        const MapOutline& o = map_.neutral[landDetail];
        const std::vector<uint32_t>& tri = mesh_.NeutralTriangles(landDetail);
        for (const MapPoint& p : o.points) vertices_.push_back({Screen(p.x, p.y), kNeutral, {0, 0}});
        // No base offset is needed, since the buffer was empty before these points.
        for (uint32_t i : tri) indices_.push_back(int(i));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);  // opaque: no read of what is under
        Fill(renderer);
    }
    order_.clear();
    for (size_t r = 0; r < map_.regions.size(); ++r) {
        const MapRegion& g = map_.regions[r];
        // Skips regions that are hidden or whose bounding box misses the view. Borders and marks
        // reuse the resulting list.
        if (!pic.shown[r] || g.centerX + g.width / 2 < x0 || g.centerX - g.width / 2 > x1 ||
            g.centerY + g.height / 2 < y0 || g.centerY - g.height / 2 > y1)
            continue;
        order_.push_back(int32_t(r));
    }
    for (int32_t r : order_) {
        const MapDetail d = MapDetail(pic.detail[size_t(r)]);
        const MapOutline& o = map_.regions[size_t(r)].outline[d];
        const std::vector<uint32_t>& tri = mesh_.Triangles(r, d);
        const int base = int(vertices_.size());
        const SDL_Color c = palette_[size_t(r)];
        for (const MapPoint& p : o.points) vertices_.push_back({Screen(p.x, p.y), c, {0, 0}});
        for (uint32_t i : tri) indices_.push_back(base + int(i));
        stats_.triangles += int(tri.size() / 3);
        // Flushing between regions keeps batches bounded without splitting a shape; the next
        // region's base then starts again at 0.
        if (vertices_.size() > 60000) Fill(renderer);
    }
    Fill(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    stats_.regions = int(order_.size());

    // Straits and crossings: dashed, from troop label to troop label.
    for (size_t i = 0; i + 1 < pic.seaLinks.size(); i += 2) {
        const MapPoint& a = pic.seaLinks[i];
        const MapPoint& b = pic.seaLinks[i + 1];
        if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1 || std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y1) continue;
        Dashed(&pic.seaLinks[i], 2, false, 1.5f * dpr, 4 * dpr, 6 * dpr, 0, kSeaLink);
        if (vertices_.size() > 60000) Fill(renderer);
    }
    Fill(renderer);

    // Borders: one pixel lines, each ring closed.
    std::vector<SDL_FPoint>& line = lineScratch_;
    SDL_SetRenderDrawColor(renderer, kBorder.r, kBorder.g, kBorder.b, kBorder.a);
    auto strokeRings = [&](const MapOutline& o) {
        for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
            line.clear();
            for (uint32_t i = o.ringStart[k]; i < o.ringStart[k + 1]; ++i) line.push_back(Screen(o.points[i].x, o.points[i].y));
            if (line.empty()) continue;
            line.push_back(line.front());
            SDL_RenderDrawLinesF(renderer, line.data(), int(line.size()));
        }
    };
    for (int32_t r : order_) strokeRings(map_.regions[size_t(r)].outline[pic.detail[size_t(r)]]);
    strokeRings(map_.neutral[landDetail]);

    // Marks, from the state: never a changed tint.
    const float phase = pic.still ? 0 : float(std::fmod(pic.seconds * 24.0 * dpr, 1000.0));
    for (int32_t r : order_) {
        const uint8_t m = pic.marks[size_t(r)];
        if (!m) continue;
        const MapDetail d = MapDetail(pic.detail[size_t(r)]);
        if (m & kTargets) {
            const MapOutline& o = map_.regions[size_t(r)].outline[d];
            const std::vector<uint32_t>& tri = mesh_.Triangles(r, d);
            const int base = int(vertices_.size());
            // The low alpha lets the region's palette colour show through.
            const SDL_Color c = WithAlpha(TargetColour(m), 70);
            for (const MapPoint& p : o.points) vertices_.push_back({Screen(p.x, p.y), c, {0, 0}});
            for (uint32_t i : tri) indices_.push_back(base + int(i));
            // The phase advances 24 logical pixels a second, two of these 12 pixel periods.
            for (size_t k = 0; k + 1 < o.ringStart.size(); ++k)
                Dashed(o.points.data() + o.ringStart[k], o.ringStart[k + 1] - o.ringStart[k], true, 2 * dpr, 7 * dpr,
                       5 * dpr, phase, TargetColour(m));
        }
        // The empire cross-hatched, allies striped; with colour-blind patterns also the player's
        // land dotted, allies boldly striped, a gift dotted and an attack darkly cross-hatched.
        const bool cb = pic.colourBlind;
        if (m & kMarkEmpire) {
            Hatch(r, d, 45, 10 * dpr, 1.2f * dpr, 0, kEmpireHatch);
            Hatch(r, d, -45, 10 * dpr, 1.2f * dpr, 0, kEmpireHatch);
            Outline(r, d, 2 * dpr, kEmpire);
        }
        if (m & kMarkAlly) Hatch(r, d, 45, (cb ? 8 : 9) * dpr, (cb ? 3 : 1.5f) * dpr, 0, cb ? kAllyBold : kAlly);
        if (cb && (m & kMarkOwn)) Hatch(r, d, 0, 7 * dpr, 2 * dpr, 2 * dpr, kOwnDots);
        if (cb && (m & kMarkTargetGift)) Hatch(r, d, 0, 6 * dpr, 2.5f * dpr, 2.5f * dpr, kDark);
        if (cb && (m & kMarkTargetAttack)) {
            Hatch(r, d, 45, 7 * dpr, 1.6f * dpr, 0, kDark);
            Hatch(r, d, -45, 7 * dpr, 1.6f * dpr, 0, kDark);
        }
        if (m & kMarkOwn) Outline(r, d, 1.6f * dpr, kOwn);
        // Drawn last and wider, the source outline covers the player's own one.
        if (m & kMarkSource) Outline(r, d, 3 * dpr, kSource);
        if (vertices_.size() > 60000) Fill(renderer);
    }
    Fill(renderer);

    // Flashes: the regions that changed hands glow.
    if (!pic.flash.empty() && pic.flashGlow > 0) {
        const SDL_Color c{255, 255, 255, Byte(pic.flashGlow)};
        for (int32_t r : pic.flash) {
            if (r < 0 || size_t(r) >= map_.regions.size()) continue;
            const MapDetail d = MapDetail(pic.detail[size_t(r)]);
            const MapOutline& o = map_.regions[size_t(r)].outline[d];
            const int base = int(vertices_.size());
            for (const MapPoint& p : o.points) vertices_.push_back({Screen(p.x, p.y), c, {0, 0}});
            for (uint32_t i : mesh_.Triangles(r, d)) indices_.push_back(base + int(i));
        }
        Fill(renderer);
    }

    // The keyboard cursor: a bright ring around its region.
    if (pic.cursor >= 0 && size_t(pic.cursor) < map_.regions.size()) {
        // The dark line is twice as wide as the bright one over it, leaving a one pixel rim on
        // both sides at density 1.
        Outline(pic.cursor, MapDetail(pic.detail[size_t(pic.cursor)]), 4 * dpr, SDL_Color{20, 24, 30, 255});
        Outline(pic.cursor, MapDetail(pic.detail[size_t(pic.cursor)]), 2 * dpr, kMove);
        Fill(renderer);
    }

    // Towers, skipped when too small to see.
    for (const MapPicture::Tower& t : pic.towers) {
        // Measured in logical pixels: at k_ = 30 and density 1 a tower 0.15 units tall is 4.5 and
        // skipped.
        if (t.size * k_ / dpr < 6) continue;
        if (std::fabs(t.x - view.x) > halfW + t.size || std::fabs(t.y - view.y) > view.size + t.size) continue;
        DrawTower(t.x, t.y, t.size);
        ++stats_.towers;
    }
    Fill(renderer);

    // The route line of a dragged army.
    if (pic.route.size() >= 2) {
        std::vector<MapPoint>& pts = routeScratch_;
        pts.clear();
        for (const Vec3& p : pic.route) pts.push_back({p.x, p.y});
        // The width follows the zoom but stays at least 3 logical pixels, so the route remains
        // visible from afar.
        Polyline(pts.data(), uint32_t(pts.size()), false, std::max(pic.routeWidth * k_, 3 * dpr), ToSdl(pic.routeStart));
        Fill(renderer);
    }

    DrawLabels(renderer, pic);
}

}  // namespace conquest
