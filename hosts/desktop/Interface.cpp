/*
 * Draws two canvases of a display tree through SDL and turns pointer, wheel and key events into
 * changes on that tree. Layout sets the scale; RectOf and Place turn canvas positions into pixel
 * boxes, which both drawing and hit testing use. Draw walks parents before children, while HitTest
 * walks children last to first, so what was painted on top is found first. Down, Move and Up share
 * the ids of the pressed control, the dragged slider and the open list. Rendered text is kept as
 * textures, aged by the frame counter that Draw advances.
 */
#include "Interface.h"

#include <algorithm>
#include <cmath>

#include "content/TutorialContent.h"
#include "hostlib/Earcut.h"
#include "shell/DemoAds.h"

namespace conquest {

namespace {

constexpr SDL_Color kPanel{20, 26, 36, 240};
constexpr SDL_Color kButton{44, 58, 80, 240};
constexpr SDL_Color kButtonEdge{150, 175, 205, 200};
constexpr SDL_Color kTrack{70, 80, 96, 255};
constexpr SDL_Color kAccent{120, 190, 255, 255};
constexpr SDL_Color kText{235, 240, 245, 255};
// ListRowHeight in the header writes the same 44 itself, so both must change together or callers
// get a different row height from the one drawn and hit.
constexpr float kListRowCanvas = 44;  // one option of an open dropdown list, canvas units (ListRowHeight)

// Clamps before scaling, so an out-of-range tint cannot wrap around in the byte. 0.5 gives 127.5,
// which rounds to 128.
uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Tint t, float alpha = 1) { return SDL_Color{Byte(t.r), Byte(t.g), Byte(t.b), Byte(t.a * alpha)}; }
SDL_Color Faded(SDL_Color c, float alpha) { return SDL_Color{c.r, c.g, c.b, uint8_t(c.a * alpha)}; }
// Exact comparison on purpose: pure opaque white counts as "no colour chosen", and DrawObject then
// uses its own button or panel colour.
bool IsWhite(Tint t) { return t.r == 1 && t.g == 1 && t.b == 1 && t.a == 1; }
// The right and bottom edges are outside, so touching boxes never both match and an empty
// rectangle contains no point.
bool Inside(const SDL_FRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The caption object of a button, if any.
const DisplayObject* Caption(const DisplayTree& tree, const DisplayObject& o) {
    for (ObjId c : o.Children())
        if (const DisplayObject* t = tree.Get(c); t && t->text && t->Name() == "Text") return t;
    return nullptr;
}

}  // namespace

// Ids are looked up once here, so the tree must already hold the canvases; paths that are not
// found are skipped. The tree and the sprite store are held by reference and must outlive this
// object.
Interface::Interface(DisplayTree& tree, const SpriteStore& sprites, const std::string& fontPath)
    : tree_(tree), sprites_(sprites), fontPath_(fontPath) {
    boldPath_ = fontPath_;
    // "Name.ttf" becomes "Name-Bold.ttf". A path without ".ttf" stays as it is, so bold text then
    // opens the plain file.
    const size_t dot = boldPath_.rfind(".ttf");
    if (dot != std::string::npos) boldPath_.insert(dot, "-Bold");
    for (const char* root : {"InputCanvas", "TutorialCanvas"})
        if (ObjId id = tree_.Find(root); id != kNoObject) roots_.push_back(id);
    // The top bar, right to left, and the turn counter and standings below it.
    const struct {
        const char* path;
        Vec2 to;
    } kMoves[] = {
        {"InputCanvas/ShowTutorialButton", {860, 480}}, {"InputCanvas/SoundButton", {710, 480}},
        {"InputCanvas/SettingsButton", {575, 480}},     {"InputCanvas/KeysButton", {445, 480}},
        {"InputCanvas/ReportButton", {300, 480}},       {"InputCanvas/TurnText", {860, 400}},
        {"InputCanvas/StandingsButton", {630, 400}},
    };
    for (const auto& m : kMoves)
        if (ObjId id = tree_.Find(m.path); id != kNoObject) moved_.push_back({id, m.to});
    fitted_ = tree_.Find("InputCanvas/TurnReport");
}

SDL_FPoint Interface::Place(const DisplayObject& o, float x, float y) const {
    // The part of the interface o belongs to: its ancestor just under the root.
    const DisplayObject* top = &o;
    while (top->Parent() != kNoObject && tree_[top->Parent()].Parent() != kNoObject) top = &tree_[top->Parent()];
    // The shift is worked out from the top part and applied to the point, so a moved button
    // carries its caption along. topAt then becomes the new position, because the corner test
    // below must judge where the part is shown, not where the tree has it.
    Vec3 topAt = top->WorldPosition();
    for (const Moved& m : moved_)
        if (m.id == top->Id()) {
            x += m.to.x - topAt.x;
            y += m.to.y - topAt.y;
            topAt = {m.to.x, m.to.y, 0};
        }
    SDL_FPoint p = ToPixels(x, y);
    // Corner parts stay in their corner of a wider or taller window.
    if (top->Parent() != kNoObject && tree_[top->Parent()].Parent() == kNoObject) {
        // Pixels left over on each side of the fitted canvas. At 2560 x 1080 the scale is 1 and
        // spareX is 320: a part at x 860 goes from pixel 2140 to 2460, again 100 from the right
        // edge as on a 1920 wide screen. At least one of the two spares is zero, since the scale
        // is the smaller ratio.
        const float spareX = (width_ - 1920 * scale_) / 2, spareY = (height_ - 1080 * scale_) / 2;
        // Parts within 250 units of the middle line keep their place, vertically too. The test
        // uses the part's centre, not the point's, so all of a part moves by the same amount and
        // keeps its shape.
        if (std::fabs(topAt.x) > 250) {
            p.x += topAt.x > 0 ? spareX : -spareX;
            if (topAt.y > 300) p.y -= spareY;
            if (topAt.y < -300) p.y += spareY;
        }
    }
    return p;
}

// Has to run while the renderer and SDL_ttf are still alive, since the textures belong to the one
// and the fonts to the other. Fonts that failed to open are stored as null and skipped.
Interface::~Interface() {
    for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

void Interface::Layout(int width, int height) {
    // At least 1 pixel each way keeps the scale above zero; ListRows and Down divide by it.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The smaller ratio wins so the whole canvas fits: 1280 x 1024 gives min(0.667, 0.948) =
    // 0.667, with the spare height left to Place.
    scale_ = std::min(width_ / 1920.0f, height_ / 1080.0f);
}

SDL_FRect Interface::RectOf(const DisplayObject& o) const {
    // The world position is the object's centre, hence the half sizes taken off. The result can
    // have no area; callers test for that before drawing or hitting.
    const Vec3 p = o.WorldPosition();
    const Vec2 s = o.Size();
    const SDL_FPoint c = Place(o, p.x, p.y);
    return {c.x - s.x * scale_ / 2, c.y - s.y * scale_ / 2, s.x * scale_, s.y * scale_};
}

TTF_Font* Interface::Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : fontPath_).c_str(), px);
    // A missing bold file falls back to the plain one. The result is stored even when it is null,
    // so a font that cannot be opened is not tried again each frame.
    if (!f && bold) f = TTF_OpenFont(fontPath_.c_str(), px);
    return fonts_[key] = f;
}

// Returns a cached texture, rendering it on the first request, or null when the font, surface or
// texture fails. The pointer belongs to the cache: use it at once, as a later call may drop old
// entries or, with another renderer, all of them.
Interface::Cached* Interface::TextPicture(SDL_Renderer* r, const std::string& text, int px, SDL_Color c, int wrap,
                                          bool bold, bool left) {
    // Textures belong to the renderer that made them, so a different renderer empties the cache.
    if (textsFor_ != r) {
        for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
        texts_.clear();
        textsFor_ = r;
    }
    // Everything that alters the picture must be in the key. An option left out would return a
    // texture drawn with another size, colour, wrap or alignment.
    std::string key = text;
    key += '\x1f' + std::to_string(px) + ',' + std::to_string(wrap) + ',' + std::to_string(c.r) + ',' +
           std::to_string(c.g) + ',' + std::to_string(c.b) + ',' + std::to_string(c.a) + (bold ? "b" : "") + (left ? "l" : "");
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(px, bold);
    if (!f) return nullptr;
    // The alignment is a setting of the shared font object, so it is set again before each
    // rendering; the previous text may have left the other one.
    TTF_SetFontWrappedAlign(f, left ? TTF_WRAPPED_ALIGN_LEFT : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, uint32_t(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), c);
    if (!s) return nullptr;
    Cached t;
    t.texture = SDL_CreateTextureFromSurface(r, s);
    t.w = s->w;
    t.h = s->h;
    t.used = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    // Pruning runs before the new entry goes in, so the entry being returned cannot be erased.
    // Above 2000 entries, those not used for more than 60 frames go; the cache may stay larger
    // when the texts are all recent.
    if (texts_.size() > 2000) {
        for (auto i = texts_.begin(); i != texts_.end();) {
            if (frame_ - i->second.used > 60) {
                SDL_DestroyTexture(i->second.texture);
                i = texts_.erase(i);
            } else {
                ++i;
            }
        }
    }
    return &(texts_[key] = t);
}

// Translucent colours depend on the blend mode that Draw sets before anything is painted.
void Interface::FillRect(SDL_Renderer* r, SDL_FRect rect, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
}

void Interface::FrameRect(SDL_Renderer* r, SDL_FRect rect, SDL_Color c, float width) {
    // The frame lies inside the rectangle and is never thinner than one pixel, so it stays visible
    // at small scales.
    const float w = std::max(1.0f, width);
    FillRect(r, {rect.x, rect.y, rect.w, w}, c);
    FillRect(r, {rect.x, rect.y + rect.h - w, rect.w, w}, c);
    FillRect(r, {rect.x, rect.y, w, rect.h}, c);
    FillRect(r, {rect.x + rect.w - w, rect.y, w, rect.h}, c);
}

void Interface::FillPolygon(SDL_Renderer* r, const std::vector<SDL_FPoint>& points, SDL_Color c) {
    if (points.size() < 3) return;
    std::vector<MapPoint> pts;
    // Only the triangulator sees the flipped y. Its indices follow the order of the input points,
    // so they fit the unflipped vertices built below.
    for (const SDL_FPoint& p : points) pts.push_back({p.x, -p.y});  // y up for the triangulator
    std::vector<uint32_t> tri;
    EarcutRing(pts, 0, uint32_t(pts.size()), {}, tri);
    vertices_.clear();
    indices_.clear();
    for (const SDL_FPoint& p : points) vertices_.push_back({p, c, {0, 0}});
    for (uint32_t i : tri) indices_.push_back(int(i));
    if (!indices_.empty())
        SDL_RenderGeometry(r, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

void Interface::DrawText(SDL_Renderer* r, const DisplayObject& o, float alpha) {
    const std::string& text = o.text->text;
    const Vec2 size = o.Size();
    if (text.empty() || size.x <= 0 || size.y <= 0) return;
    const SDL_FRect box = RectOf(o);
    const bool lines = text.find('\n') != std::string::npos;
    const DisplayObject* parent = tree_.Get(o.Parent());
    // Text directly under a button is drawn bold.
    const bool caption = parent && parent->button;
    // Sizes are in canvas units until px. A single line in a box 60 high gets 30 units, which is
    // 15 pixels at scale 0.5.
    float canvasPx = lines ? 26 : std::clamp(size.y * 0.5f, 18.0f, 34.0f);
    if (lines) {
        // Fit the lines into the box.
        const int count = int(std::count(text.begin(), text.end(), '\n')) + 1;
        // Allows 1.25 times the font size per line: 10 lines in a box 300 high give 300 / 12.5 =
        // 24. The floor of 14 keeps long reports legible even if they run past the box.
        canvasPx = std::min(canvasPx, std::max(14.0f, size.y / (float(count) * 1.25f)));
    }
    int px = std::max(8, int(std::lround(canvasPx * scale_)));
    if (!lines) {
        // One line shrinks to fit its box before it wraps.
        int w = 0, h = 0;
        if (TTF_Font* f = Font(px, caption); f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w > box.w * 0.92f) {
            // With px 30, a box 200 wide and a text 230 wide, this gives 30 * 184 / 230 = 24,
            // above the limit of 18, so the text shrinks. A text 400 wide would need 13, so it
            // stays at 30 and wraps at the box width.
            const int fitted = int(float(px) * box.w * 0.92f / float(w));
            if (fitted >= px * 6 / 10) px = std::max(8, fitted);  // a long text wraps instead
        }
    }
    Cached* t = TextPicture(r, text, px, ToSdl(o.text->color, alpha), int(box.w), caption, lines);
    if (!t) return;
    SDL_FRect at{box.x + (box.w - float(t->w)) / 2, box.y + (box.h - float(t->h)) / 2, float(t->w), float(t->h)};
    // Several lines start near the top, at most 8 units down, and never above the box even when
    // the text is taller than it.
    if (lines) at.y = box.y + std::max(0.0f, std::min((box.h - float(t->h)) / 2, 8 * scale_));
    SDL_RenderCopyF(r, t->texture, nullptr, &at);
}

void Interface::DrawObject(SDL_Renderer* r, const DisplayObject& o, float alpha) {
    // Leaving here hides the whole subtree, and HitTest skips it in the same way.
    if (!o.ActiveSelf()) return;
    const SDL_FRect box = RectOf(o);
    const bool hasArea = box.w > 0 && box.h > 0;
    if (o.button && hasArea) {
        const DisplayObject* cap = Caption(tree_, o);
        // A button with neither caption text nor picture paints no box of its own, yet HitTest
        // still finds it, so it works as an invisible click area.
        const bool bare = (!cap || cap->text->text.empty()) && o.button->picture == kNoSprite;
        // This fade covers the box and picture; the children below are drawn with the unfaded
        // alpha.
        const float a = alpha * (o.button->interactable ? 1.0f : 0.45f);
        if (!bare && o.image) {
            FillRect(r, box, Faded(IsWhite(o.image->tint) ? kButton : ToSdl(o.image->tint), a));
            FrameRect(r, box, Faded(kButtonEdge, a), 1.5f * scale_);
        }
        if (o.button->picture != kNoSprite) {
            const std::string& path = sprites_.PathOf(o.button->picture);
            const float cx = box.x + box.w / 2, cy = box.y + box.h / 2, s = std::min(box.w, box.h) * 0.32f;
            if (path.rfind("Stronghold", 0) == 0) {
                // A keep, crossed out when the button razes one.
                FillRect(r, {cx - s * 0.6f, cy - s * 0.5f, s * 1.2f, s * 1.5f}, Faded(SDL_Color{217, 210, 192, 255}, a));
                for (int i = 0; i < 3; ++i)
                    FillRect(r, {cx - s * 0.6f + float(i) * s * 0.45f, cy - s, s * 0.3f, s * 0.5f},
                             Faded(SDL_Color{217, 210, 192, 255}, a));
                FillRect(r, {cx - s * 0.15f, cy + s * 0.45f, s * 0.3f, s * 0.55f}, Faded(SDL_Color{42, 37, 32, 255}, a));
                if (path == "StrongholdOff")
                    for (float d = -s; d < s; d += 1) {
                        FillRect(r, {cx + d - 1.5f, cy + d - 1.5f, 3, 3}, Faded(SDL_Color{230, 60, 60, 255}, a));
                        FillRect(r, {cx + d - 1.5f, cy - d - 1.5f, 3, 3}, Faded(SDL_Color{230, 60, 60, 255}, a));
                    }
            } else {
                const bool off = path == "SoundOff";
                // The added 1 keeps the font size above zero in a very small window.
                if (Cached* t = TextPicture(r, off ? "\xe2\x99\xaa off" : "\xe2\x99\xaa", int(30 * scale_) + 1,
                                            Faded(kText, a), 0, true, false)) {
                    const SDL_FRect at{cx - t->w / 2.0f, cy - t->h / 2.0f, float(t->w), float(t->h)};
                    SDL_RenderCopyF(r, t->texture, nullptr, &at);
                }
            }
        }
    } else if (o.image && hasArea) {
        // Of the images that name a sprite, just the tutorial regions are painted here; images
        // without one become plain filled rectangles.
        const std::string* sprite = o.image->sprite != kNoSprite ? &sprites_.PathOf(o.image->sprite) : nullptr;
        if (sprite && sprite->rfind("Tutorial/Region", 0) == 0) {
            // The prefix is 15 characters long, so "Tutorial/Region3" reads 3 and becomes index 2.
            const int i = std::atoi(sprite->c_str() + 15) - 1;
            const Vec3 c = o.WorldPosition();
            std::vector<SDL_FPoint> pts;
            for (Vec2 p : TutorialRegionOutline(i)) pts.push_back(Place(o, c.x + p.x, c.y + p.y));
            FillPolygon(r, pts, ToSdl(o.image->tint, alpha));
            // Closes the outline for the line drawing. It comes after FillPolygon, which takes the
            // ring without its first point repeated.
            pts.push_back(pts.front());
            SDL_SetRenderDrawColor(r, 10, 16, 24, 160);
            SDL_RenderDrawLinesF(r, pts.data(), int(pts.size()));
        } else if (!sprite) {
            SDL_FRect filled = o.Id() == fitted_ ? ContentBox(o) : box;
            // A backdrop takes the whole window, otherwise the strips beside the fitted canvas
            // would stay uncovered.
            if (o.Size().x >= 1920 && o.Size().y >= 1080) filled = {0, 0, float(width_), float(height_)};  // a backdrop
            // Bars shrink from the right: a fill of 0.25 on a box 200 wide paints the left 50
            // pixels.
            filled.w *= std::clamp(o.image->fill, 0.0f, 1.0f);
            FillRect(r, filled, IsWhite(o.image->tint) ? Faded(kPanel, alpha) : ToSdl(o.image->tint, alpha));
        }
    }
    if (o.slider && hasArea) {
        const SliderComp& s = *o.slider;
        // An empty range puts the knob at the left instead of dividing by zero.
        const float t = s.maxValue > s.minValue ? (s.value - s.minValue) / (s.maxValue - s.minValue) : 0;
        const float h = std::max(4.0f, box.h * 0.25f);
        FillRect(r, {box.x, box.y + (box.h - h) / 2, box.w, h}, Faded(kTrack, alpha));
        FillRect(r, {box.x, box.y + (box.h - h) / 2, box.w * t, h}, Faded(kAccent, alpha));
        const float k = box.h * 0.9f;
        FillRect(r, {box.x + box.w * t - k / 2, box.y + (box.h - k) / 2, k, k}, Faded(kText, alpha));
    }
    if (o.toggle && hasArea) {
        FillRect(r, box, Faded(kTrack, alpha));
        FrameRect(r, box, Faded(kButtonEdge, alpha), 2 * scale_);
        if (o.toggle->isOn) {
            const float m = box.w * 0.22f;
            FillRect(r, {box.x + m, box.y + m, box.w - 2 * m, box.h - 2 * m}, Faded(kAccent, alpha));
        }
    }
    if (o.dropdown && hasArea) {
        FillRect(r, box, Faded(kButton, alpha));
        FrameRect(r, box, Faded(kButtonEdge, alpha), 1.5f * scale_);
        const DropdownComp& d = *o.dropdown;
        // A value outside the options leaves the box empty rather than reading past the list.
        if (d.value >= 0 && size_t(d.value) < d.options.size()) {
            const int px = std::max(8, int(std::lround(std::min(30.0f, o.Size().y * 0.45f) * scale_)));
            if (Cached* t = TextPicture(r, d.options[size_t(d.value)] + "  \xe2\x96\xbe", px, Faded(kText, alpha), 0, false, false)) {
                const SDL_FRect at{box.x + (box.w - t->w) / 2, box.y + (box.h - t->h) / 2, float(t->w), float(t->h)};
                SDL_RenderCopyF(r, t->texture, nullptr, &at);
            }
        }
    }
    if (o.polyline && o.polyline->points.size() >= 2) {
        // A chart line, in its object's units around its centre.
        const Vec3 c = o.WorldPosition();
        std::vector<SDL_FPoint> pts;
        for (const Vec3& p : o.polyline->points) pts.push_back(Place(o, c.x + p.x, c.y + p.y));
        const SDL_Color col = ToSdl(o.polyline->startColor, alpha);
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        // Draws the line three times, one pixel apart vertically, to thicken it; each pass undoes
        // its own shift.
        for (int dy = -1; dy <= 1; ++dy) {
            for (SDL_FPoint& p : pts) p.y += dy;
            SDL_RenderDrawLinesF(r, pts.data(), int(pts.size()));
            for (SDL_FPoint& p : pts) p.y -= dy;
        }
    }
    if (o.text) DrawText(r, o, alpha);
    // Siblings in order, a plain text over the pictures beside it (a bar's title over its fill).
    for (int pass = 0; pass < 2; ++pass)
        for (ObjId c : o.Children())
            if (const DisplayObject* child = tree_.Get(c)) {
                // Texts with an image or children count as pictures and go in the first pass, so
                // each child is drawn exactly once.
                const bool plainText = child->text && !child->image && child->ChildCount() == 0;
                if (plainText == (pass == 1)) DrawObject(r, *child, alpha);
            }
}

// The box around what a panel shows now, with a margin.
SDL_FRect Interface::ContentBox(const DisplayObject& o) const {
    // Starts inside out, so x1 < x0 afterwards means that no child counted and the full panel is
    // used. The horizontal extent serves just that test.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (ObjId c : o.Children()) {
        const DisplayObject* child = tree_.Get(c);
        if (!child || !child->ActiveSelf() || child->Size().x <= 0 || child->Size().y <= 0) continue;
        if (child->text && child->text->text.empty() && !child->button) continue;
        const SDL_FRect r = RectOf(*child);
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    const SDL_FRect whole = RectOf(o);
    if (x1 < x0) return whole;
    const float m = 24 * scale_;
    // Fits the height but keeps the panel's width. At scale 1, children from y 300 to 700 give a
    // box from 276, 448 high.
    return {whole.x, y0 - m, whole.w, y1 - y0 + 2 * m};
}

// Needs an open list, as it reads the dropdown directly. The list opens below its box, or above
// when it would pass the window's bottom: a box at y 660, 40 high, with a list of 616 in a 1080
// window puts the list at 44.
SDL_FRect Interface::ListRect() const {
    const DisplayObject& o = tree_[list_];
    const SDL_FRect box = RectOf(o);
    const float row = kListRowCanvas * scale_;
    const float h = row * float(ListRows());
    float y = box.y + box.h;
    if (y + h > height_) y = std::max(0.0f, box.y - h);
    return {box.x, y, std::max(box.w, 420 * scale_), h};
}

int Interface::ListRows() const {
    const int n = int(tree_[list_].dropdown->options.size());
    // At most 60 percent of the window height: 648 / 44 gives 14 rows at 1920 x 1080. At least one
    // row remains even for an empty list.
    return std::max(1, std::min(n, int(height_ * 0.6f / (kListRowCanvas * scale_))));
}

void Interface::DrawList(SDL_Renderer* r) {
    const DisplayObject& o = tree_[list_];
    const DropdownComp& d = *o.dropdown;
    const SDL_FRect area = ListRect();
    FillRect(r, area, SDL_Color{16, 20, 28, 250});
    FrameRect(r, area, kButtonEdge, 1.5f * scale_);
    const float row = kListRowCanvas * scale_;
    const int rows = ListRows();
    for (int i = 0; i < rows && listTop_ + i < int(d.options.size()); ++i) {
        const int option = listTop_ + i;
        const SDL_FRect line{area.x, area.y + row * float(i), area.w, row};
        if (option == d.value) FillRect(r, line, SDL_Color{60, 90, 130, 255});
        if (Cached* t = TextPicture(r, d.options[size_t(option)], std::max(8, int(24 * scale_)), kText, 0, false, false)) {
            const SDL_FRect at{line.x + 12 * scale_, line.y + (row - t->h) / 2, float(t->w), float(t->h)};
            SDL_RenderCopyF(r, t->texture, nullptr, &at);
        }
    }
}

void Interface::DrawAd(SDL_Renderer* r, const DemoAdService& ad) {
    FillRect(r, {0, 0, float(width_), float(height_)}, SDL_Color{8, 10, 16, 245});
    const std::string line = "Advertisement - " + std::to_string(ad.WholeSecondsLeft());
    if (Cached* t = TextPicture(r, line, std::max(8, int(48 * scale_)), kText, 0, true, false)) {
        const SDL_FRect at{(width_ - t->w) / 2.0f, height_ / 2.0f - t->h, float(t->w), float(t->h)};
        SDL_RenderCopyF(r, t->texture, nullptr, &at);
    }
    const SDL_FPoint c = ToPixels(0, -200);  // the advertisement covers the whole window
    // Down and Up test this rectangle, so the button can be pressed only after a frame with the
    // advertisement has been drawn. At 1920 x 1080 it is {810, 700, 300, 80}.
    adSkip = {c.x - 150 * scale_, c.y - 40 * scale_, 300 * scale_, 80 * scale_};
    FillRect(r, adSkip, kButton);
    FrameRect(r, adSkip, kButtonEdge, 1.5f * scale_);
    if (Cached* t = TextPicture(r, "Skip", std::max(8, int(34 * scale_)), kText, 0, true, false)) {
        const SDL_FRect at{adSkip.x + (adSkip.w - t->w) / 2, adSkip.y + (adSkip.h - t->h) / 2, float(t->w), float(t->h)};
        SDL_RenderCopyF(r, t->texture, nullptr, &at);
    }
}

void Interface::Draw(SDL_Renderer* r, const DemoAdService* ad) {
    // Advances first, so texts used in this frame carry its number and count as fresh when the
    // cache is pruned.
    ++frame_;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (ObjId root : roots_)
        if (const DisplayObject* o = tree_.Get(root)) DrawObject(r, *o, 1);
    if (list_ != kNoObject) {
        const DisplayObject* o = tree_.Get(list_);
        // The tree can hide or remove the dropdown while its list is open; the id is dropped
        // before DrawList would read it.
        if (!o || !o->ActiveInHierarchy() || !o->dropdown) list_ = kNoObject;
        else DrawList(r);
    }
    // Cleared each frame so that no skip area outlives the advertisement; an empty rectangle
    // cannot be hit.
    adSkip = {0, 0, 0, 0};
    if (ad && ad->Showing()) DrawAd(r, *ad);
}

// The topmost control under (x, y) in the subtree at `id`, drawn last = on top.
Interface::Hit Interface::HitTest(ObjId id, float x, float y, ObjId& out) {
    const DisplayObject* o = tree_.Get(id);
    if (!o || !o->ActiveSelf()) return Hit::None;
    const std::vector<ObjId>& kids = o->Children();
    // Children come before the parent's own box, so a child reaching outside its parent can still
    // be hit.
    for (size_t i = kids.size(); i-- > 0;) {
        const Hit h = HitTest(kids[i], x, y, out);
        if (h != Hit::None) return h;
    }
    // Must be the box DrawObject paints for the fitted panel, or its undrawn part would hold the
    // pointer back from the map.
    const SDL_FRect box = o->Id() == fitted_ ? ContentBox(*o) : RectOf(*o);
    if (box.w <= 0 || box.h <= 0 || !Inside(box, x, y)) return Hit::None;
    // A button that is not interactable still counts as a control, so a press on it does not reach
    // the map.
    if (o->button || o->slider || o->toggle || o->dropdown) {
        out = id;
        return Hit::Control;
    }
    if (o->image && o->image->tint.a > 0.3f)
        return Hit::Block;  // a panel keeps the pointer from the map under it
    return Hit::None;
}

ObjId Interface::ControlAt(float x, float y, bool& blocked) {
    blocked = false;
    if (modal != kNoObject) {
        ObjId out = kNoObject;
        if (HitTest(modal, x, y, out) == Hit::Control) return out;
        blocked = true;  // outside it, or on its background
        return kNoObject;
    }
    // Reverse of the drawing order, so the canvas painted last gets the pointer first.
    for (size_t i = roots_.size(); i-- > 0;) {
        ObjId out = kNoObject;
        const Hit h = HitTest(roots_[i], x, y, out);
        if (h == Hit::Control) return out;
        if (h == Hit::Block) {
            blocked = true;
            return kNoObject;
        }
    }
    return kNoObject;
}

bool Interface::Covers(float x, float y) {
    bool blocked = false;
    // An open list covers the whole window, because the next press anywhere belongs to it.
    return ControlAt(x, y, blocked) != kNoObject || blocked || list_ != kNoObject;
}

void Interface::SetSliderFrom(DisplayObject& o, float x) {
    const SDL_FRect box = RectOf(o);
    // The clamp holds the value at an end when the pointer is dragged past it. For a box at 100,
    // 200 wide, x 150 gives 0.25, which is 2 on a range of 0 to 8.
    const float t = box.w > 0 ? std::clamp((x - box.x) / box.w, 0.0f, 1.0f) : 0;
    o.SetSliderValue(o.slider->minValue + t * (o.slider->maxValue - o.slider->minValue));
}

bool Interface::Down(float x, float y) {
    if (ads && ads->Showing()) {
        adPressed_ = Inside(adSkip, x, y);
        return true;  // the advertisement covers everything
    }
    if (list_ != kNoObject) {
        const SDL_FRect area = ListRect();
        if (Inside(area, x, y)) {
            // At scale 1, a press 100 pixels below the list's top is row 100 / 44 = 2, counted
            // from the first option shown.
            const int option = listTop_ + int((y - area.y) / (kListRowCanvas * scale_));
            DisplayObject& o = tree_[list_];
            if (option >= 0 && size_t(option) < o.dropdown->options.size()) o.SetDropdownValue(option);
        }
        // A press outside the list also ends here: it closes the list and is used up. With
        // pressed_ cleared, the matching release does nothing.
        list_ = kNoObject;
        pressed_ = kNoObject;
        return true;
    }
    bool blocked = false;
    const ObjId id = ControlAt(x, y, blocked);
    pressed_ = id;
    if (id == kNoObject) return blocked;
    DisplayObject& o = tree_[id];
    if (o.slider) {
        // The slider jumps to the pointer at once and then follows Move by id, so the drag goes on
        // when the pointer leaves its box.
        dragging_ = id;
        SetSliderFrom(o, x);
    }
    return true;
}

void Interface::Move(float x, float y) {
    if (dragging_ != kNoObject)
        if (DisplayObject* o = tree_.Get(dragging_); o && o->slider) SetSliderFrom(*o, x);
}

void Interface::Up(float x, float y) {
    if (adPressed_) {
        adPressed_ = false;
        // Skipping needs both the press and the release on the button, with the advertisement
        // still showing.
        if (ads && ads->Showing() && Inside(adSkip, x, y)) ads->Skip();
        return;
    }
    const ObjId pressed = pressed_;
    // Cleared before acting, so one press can cause at most one click.
    pressed_ = kNoObject;
    if (dragging_ != kNoObject) {
        // A slider was already set during the drag, so its release ends here and is not a click.
        dragging_ = kNoObject;
        return;
    }
    if (pressed == kNoObject) return;
    bool blocked = false;
    if (ControlAt(x, y, blocked) != pressed) return;  // released elsewhere: no click
    DisplayObject& o = tree_[pressed];
    if (o.toggle) {
        o.SetToggle(!o.toggle->isOn);
    } else if (o.dropdown) {
        // Set before ListRows, which reads the open list's options.
        list_ = pressed;
        const int rows = ListRows();
        // Opens with the current option near the middle. With 30 options and 14 rows, value 20
        // gives 20 - 7 = 13, while value 28 gives 21, held to 16 so the last page is full.
        listTop_ = std::clamp(o.dropdown->value - rows / 2, 0, std::max(0, int(o.dropdown->options.size()) - rows));
    } else if (o.button) {
        tree_.Click(pressed);
    }
}

bool Interface::Wheel(float notches) {
    if (list_ == kNoObject) return false;
    const int n = int(tree_[list_].dropdown->options.size());
    // Three rows a notch, and a positive notch goes towards the start: from 10, one notch leads to
    // 7. The limits keep the page within the options.
    listTop_ = std::clamp(listTop_ - int(std::lround(notches * 3)), 0, std::max(0, n - ListRows()));
    return true;
}

bool Interface::ListKey(SDL_Keycode key) {
    if (list_ == kNoObject) return false;
    DisplayObject& o = tree_[list_];
    const int n = int(o.dropdown->options.size());
    int v = o.dropdown->value;
    if (key == SDLK_UP) v = std::max(0, v - 1);
    if (key == SDLK_DOWN) v = std::min(n - 1, v + 1);
    if (v != o.dropdown->value) {
        // Arrow keys apply the choice at once, so Escape closes the list without bringing back the
        // earlier value.
        o.SetDropdownValue(v);
        const int rows = ListRows();
        if (v < listTop_) listTop_ = v;
        // Scrolls just far enough: with 14 rows from 0, moving to option 14 makes the first row 1.
        if (v >= listTop_ + rows) listTop_ = v - rows + 1;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) list_ = kNoObject;
    // An open list takes each key, including those it has no use for.
    return true;
}

}  // namespace conquest
