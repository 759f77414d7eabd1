/*
 * Keeps flat per-region arrays (fill, detail, marks, label, tower) that mirror the game's display
 * tree and rule state, and notes which entries changed so that a host can redraw just those. Bind
 * sizes the arrays and comes first: Refresh, ShowHolders and LayoutLabels do nothing useful until
 * Bound() holds. Refresh compares the live game with the values it last read, while ShowHolders
 * overwrites the same arrays from a plain list of holders; both report through Touch and the
 * `changed` bits, which add up until ClearDirty. LayoutLabels reads the label arrays and decides,
 * for one view, which labels are placed and which are crowded out.
 */
#include "scene/MapScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "content/TowerSize.h"
#include "shell/Game.h"
#include "shell/RegionMarks.h"
#include "shell/ReportScript.h"
#include "shell/Settings.h"
#include "world/Nations.h"

namespace conquest {

namespace {

constexpr float kLabelCellPx = 96;              // the crowding grid's cells, device pixels
constexpr uint32_t kNoRegionColour = 0xFF96928Du;  // land of no holder in a timelapse (grey, RGBA in memory order)
// A region with one of these marks gets labelAlways: its troop label is laid out before the
// others, raised to the smallest legible size and never dropped for want of room.
constexpr uint8_t kAlwaysMarks = kMarkOwn | kMarkSource | kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack;

// Red goes in the lowest byte, so little-endian memory reads r, g, b, a. For example r 0x8D, g
// 0x92, b 0x96, a 0xFF packs to 0xFF96928D.
uint32_t Pack(Color c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }
uint32_t PackRgba(uint32_t rrggbbaa) { return Pack(MakeColor(rrggbbaa)); }

// Rounds as the hosts' own pictures do: half up.
double RoundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

// Sets every per-region array to the map's size and touches each region with all bits, so whatever
// was drawn before is replaced in full. Later passes write these arrays by index without checking
// their size, so a map with another number of regions needs a new Bind.
void MapScene::Bind(const MapData& map) {
    const int32_t n = int32_t(map.regions.size());
    regionCount = n;
    const size_t N = size_t(n);
    colour.assign(N, 0);
    shown.assign(N, 1);
    detail.assign(N, 0);
    marks.assign(N, 0);
    labelChars.assign(N * kLabelChars, 0);
    labelLength.assign(N, 0);
    labelColour.assign(N, 0xFFFFFFFFu);
    labelX.assign(N, 0);
    labelY.assign(N, 0);
    labelSize.assign(N, 0);
    labelAlways.assign(N, 0);
    tower.assign(N * 4, 0);
    dirty.assign(N, 0);
    dirtyList.assign(N, 0);
    dirtyCount = 0;
    tint_.assign(N, Tint{-1, -1, -1, -1});
    origTint_.assign(N, Tint{-1, -1, -1, -1});
    textTint_.assign(N, Tint{-1, -1, -1, -1});
    holder_.assign(N, Color{});
    highlighted_.assign(N, 0);
    army_.assign(N, -1);
    stronghold_.assign(N, 0);
    // While this is false, Refresh takes every tint and the mark context as changed, whatever the
    // start values above happen to equal.
    read_ = false;
    // A route line holds at most the whole map as its chain, its start and the pointer.
    line.assign((N + 4) * 2, 0);
    lineCount = 0;
    flash.assign(N, 0);
    flashCount = 0;
    layout.placed.assign(N, {});
    layout.hidden.assign(N, {});
    layout.placedCount = layout.hiddenCount = 0;
    // Room for eight grid cells a label. LayoutLabels clears these vectors without giving up their
    // capacity, so they allocate again only when a layout needs more.
    gridNext_.reserve(N * 8);
    gridBox_.reserve(N * 8);
    frameOrder_.assign(N, 0);

    for (int32_t r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        labelX[size_t(r)] = g.labelX;
        labelY[size_t(r)] = g.labelY;
        // 28% of the region's shorter side, held between 36 and 160 world units: 300 x 200 gives
        // 56, 100 x 100 gives 28 and is raised to 36, 1000 x 800 gives 224 and is cut to 160.
        labelSize[size_t(r)] = std::min(160.0f, std::max(36.0f, std::min(g.width, g.height) * 0.28f));
    }
    labelOrder.resize(N);
    for (int32_t r = 0; r < n; ++r) labelOrder[size_t(r)] = r;
    // The limits above make equal label sizes likely, so the region's area and then its index
    // break ties. The index makes the order total: std::sort is not stable, and labels that
    // compare equal could otherwise swap precedence.
    std::sort(labelOrder.begin(), labelOrder.end(), [&](int32_t a, int32_t b) {
        const float sa = labelSize[size_t(a)], sb = labelSize[size_t(b)];
        if (sa != sb) return sa > sb;
        const float aa = map.regions[size_t(a)].width * map.regions[size_t(a)].height;
        const float ab = map.regions[size_t(b)].width * map.regions[size_t(b)].height;
        if (aa != ab) return aa > ab;
        return a < b;
    });

    // Straits and crossings join the two troop labels; one across the map's edge runs off each
    // side towards the other end.
    seaLinks.clear();
    // The map's outer edges in world units, where links that wrap around are cut.
    const float left = map.boundsCenterX - map.boundsWidth / 2, right = map.boundsCenterX + map.boundsWidth / 2;
    for (int32_t r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[size_t(r)];
        for (size_t k = 0; k < g.neighbours.size() && k < g.seaLink.size(); ++k) {
            const int32_t o = g.neighbours[k];
            // Each pair is taken once, from its lower index, so the link has to be listed under
            // that region. The same test drops negative neighbours, and the last one drops those
            // past the end.
            if (!g.seaLink[k] || o <= r || o >= n) continue;
            const MapRegion* a = &g;
            const MapRegion* c = &map.regions[size_t(o)];
            // Up to half the map's width apart, the direct line is the shorter way; beyond that
            // the link leaves by the map's edges.
            if (std::fabs(a->labelX - c->labelX) <= map.boundsWidth / 2) {
                seaLinks.insert(seaLinks.end(), {a->labelX, a->labelY, c->labelX, c->labelY});
                continue;
            }
            // From here `a` is the western end, which runs to the left edge, and `c` the eastern
            // one, which runs to the right.
            if (a->labelX > c->labelX) std::swap(a, c);
            const float gap = a->labelX - left + (right - c->labelX);
            // Both pieces meet the edges at the same height, interpolated along the wrapped
            // distance. With edges at -1000 and 1000, a at (-900, 0) and c at (800, 300), the gap
            // is 100 + 200 = 300 and yEdge is 300 * 100 / 300 = 100.
            const float yEdge = a->labelY + (c->labelY - a->labelY) * (a->labelX - left) / gap;
            seaLinks.insert(seaLinks.end(), {a->labelX, a->labelY, left, yEdge, c->labelX, c->labelY, right, yEdge});
        }
    }
    // Four floats a segment, so a link across the edge counts as two.
    seaLinkCount = int32_t(seaLinks.size() / 4);

    // Assigned rather than added: anything still pending belonged to the previous binding. Touch
    // adds kSceneRegions.
    changed = kSceneSeaLinks | kSceneLine | kSceneSettings;
    for (int32_t r = 0; r < n; ++r) Touch(r, kDirtyFill | kDirtyDetail | kDirtyMarks | kDirtyLabel | kDirtyTower);
}

// A region enters dirtyList only when its bits go from zero to something, so the list holds no
// duplicates and cannot outgrow its one slot per region. `bits` must not be zero, or the region
// would be listed again by the next call.
void MapScene::Touch(int32_t r, uint8_t bits) {
    uint8_t& d = dirty[size_t(r)];
    if (d == 0) dirtyList[size_t(dirtyCount++)] = r;
    d |= bits;
    changed |= kSceneRegions;
}

// Resets only the listed regions, so the cost follows the number of changes and not the size of
// the map.
void MapScene::ClearDirty() {
    for (int32_t i = 0; i < dirtyCount; ++i) dirty[size_t(dirtyList[size_t(i)])] = 0;
    dirtyCount = 0;
    changed = 0;
}

// `length` must be below kLabelChars, as the terminator is written right after the text. An empty
// text is how callers take a label away.
void MapScene::SetLabel(int32_t r, const char* text, int32_t length) {
    char* at = &labelChars[size_t(r) * kLabelChars];
    if (labelLength[size_t(r)] == length && std::memcmp(at, text, size_t(length)) == 0) return;
    std::memcpy(at, text, size_t(length));
    at[length] = 0;
    labelLength[size_t(r)] = uint8_t(length);
    Touch(r, kDirtyLabel);
}

// Four zeros stand for no tower. The comparison is exact, so writing the same place again costs no
// redraw.
void MapScene::SetTower(int32_t r, float x, float y, float w, float h) {
    float* t = &tower[size_t(r) * 4];
    if (t[0] == x && t[1] == y && t[2] == w && t[3] == h) return;
    t[0] = x, t[1] = y, t[2] = w, t[3] = h;
    Touch(r, kDirtyTower);
}

// Reads the regions first, then the route line, the settings and the flash; the flash comes after
// the settings because it depends on the reducedMotion just read. `game.game` must be set, as it
// is used before any check.
void MapScene::Refresh(const Game& game) {
    const GameScript& g = *game.game;
    if (!Bound() || g.RegN != regionCount || g.RegArmy.size() != size_t(regionCount) ||
        g.ArmyText.size() != size_t(regionCount) || g.RegionImage.size() != size_t(regionCount) ||
        g.RegOrigColor.size() != size_t(regionCount))
        return;  // start-up has not bound the regions yet
    const MarkContext context = MarkContextOf(g);
    // Compared before the old context is overwritten. Marks depend on it, so a change works out
    // every region's mark again even where no tint moved.
    const bool contextMoved = !read_ || !(context == markContext_);
    markContext_ = context;
    const Tint move = ToTint(g.MoveColor);
    const DisplayObject* towerTemplate = g.tree.Get(g.towerTemplate);
    const Vec2 towerLargest = towerTemplate ? towerTemplate->Size() : Vec2{0, 0};
    // Every region image hangs under the map root: its place and whether it is shown, once.
    const ObjId root = g.RegionImage[0]->Parent();
    const DisplayObject* rootObject = g.tree.Get(root);
    const bool rootShown = rootObject && rootObject->ActiveInHierarchy();
    // Their ancestors' places, added in WorldPosition's order so every sum is the same float.
    Vec3 above[8];
    int32_t aboveCount = 0;
    bool shallow = true;
    for (const DisplayObject* a = rootObject; a; a = g.tree.Get(a->Parent())) {
        // A deeper tree does not fit in `above`, and a partial sum would misplace the labels, so
        // they fall back to WorldPosition.
        if (aboveCount == 8) {
            shallow = false;
            break;
        }
        above[aboveCount++] = a->LocalPosition();
    }
    const auto worldOf = [&](Vec3 p) {
        for (int32_t k = 0; k < aboveCount; ++k) p = p + above[k];
        return p;
    };
    const auto region = [&](int32_t r) {
        const size_t i = size_t(r);
        const DisplayObject& image = *g.RegionImage[i];
        const bool underRoot = image.Parent() == root;
        // Under the root, the state of all ancestors is already in rootShown and only the image's
        // own flags are left to ask. An image elsewhere needs the full walk.
        const uint8_t on = (underRoot ? rootShown && image.ActiveSelf() && image.Alive() : image.ActiveInHierarchy()) ? 1 : 0;
        const Tint t = image.image->tint, o = g.RegOrigColor[i];
        const bool tintMoved = !read_ || t != tint_[i] || o != origTint_[i];
        if (tintMoved) {
            tint_[i] = t;
            origTint_[i] = o;
            // A target under a highlight is drawn in its holder's colour (RegionMarks.h).
            highlighted_[i] = TintEquals(t, move) ? 1 : 0;
            holder_[i] = ToColor(highlighted_[i] ? o : t);
        }
        const uint32_t c = Pack(holder_[i]);
        // Compared after packing, so a tint change that ends in the same packed colour marks
        // nothing dirty.
        if (c != colour[i] || on != shown[i]) {
            colour[i] = c;
            shown[i] = on;
            Touch(r, kDirtyFill);
        }
        const SpriteId sprite = image.image ? image.image->sprite : kNoSprite;
        // IsLoaded goes first because it rejects ids outside the store, which DetailOf would use
        // as an index unchecked.
        const uint8_t d = game.sprites.IsLoaded(sprite) && game.sprites.DetailOf(sprite) > 0 ? 1 : 0;
        if (d != detail[i]) {
            detail[i] = d;
            Touch(r, kDirtyDetail);
        }
        // A mark follows from the context, the holder's colour and the highlight alone, so it is
        // worked out again only when one of these may have moved.
        if (tintMoved || contextMoved) {
            const uint8_t m = RegionMarkOf(context, r, holder_[i], highlighted_[i] != 0);
            if (m != marks[i]) {
                marks[i] = m;
                labelAlways[i] = (m & kAlwaysMarks) != 0 ? 1 : 0;
                Touch(r, kDirtyMarks);
            }
        }

        // The label shows the troops as the state holds them: after Next Turn, at once.
        const DisplayObject& text = *g.ArmyText[i];
        // The same shortcut as for the image: `on` already covers everything above a text that
        // hangs under it.
        const bool textShown = text.Parent() == image.Id() ? on && text.ActiveSelf() && text.Alive() : text.ActiveInHierarchy();
        if (textShown && text.text) {
            const int32_t army = g.RegArmy[i];
            // The empty-label test matters when a hidden label comes back: its text was cleared
            // but army_ kept the number, so an unchanged army must still be written.
            if (army != army_[i] || labelLength[i] == 0) {
                army_[i] = army;
                char buffer[kLabelChars];
                // One byte of the buffer is held back for the terminator SetLabel adds.
                const auto res = std::to_chars(buffer, buffer + kLabelChars - 1, army);
                SetLabel(r, buffer, int32_t(res.ptr - buffer));
            }
            const Vec3 at = text.Parent() == image.Id() && underRoot && shallow
                                ? worldOf(text.LocalPosition() + image.LocalPosition())
                                : text.WorldPosition();
            const Tint tc = text.text->color;
            if (tc != textTint_[i]) {
                textTint_[i] = tc;
                const uint32_t lc = Pack(ToColor(tc));
                if (lc != labelColour[i]) {
                    labelColour[i] = lc;
                    Touch(r, kDirtyLabel);
                }
            }
            if (at.x != labelX[i] || at.y != labelY[i]) {
                labelX[i] = at.x;
                labelY[i] = at.y;
                Touch(r, kDirtyLabel);
            }
        } else {
            SetLabel(r, "", 0);
        }

        // The tower stands where the rules put it (Strongholds.cpp): on the troop label, sized to
        // the room the region's button gives around it.
        const bool built = i < g.RegStronghold.size() && g.RegStronghold[i] && on;
        // Runs after the label code because it relies on it: a standing tower is placed again only
        // when new or when its label is dirty. That bit lasts until ClearDirty, so until then the
        // place is merely worked out again, and SetTower ignores equal values.
        if (!built) {
            if (stronghold_[i] || !read_) SetTower(r, 0, 0, 0, 0);
        } else if (!stronghold_[i] || (dirty[i] & kDirtyLabel) != 0) {
            const Vec3 at = text.WorldPosition();
            Vec2 size = towerLargest;
            // A region without a button keeps the template's full size.
            if (i < g.RegButton.size() && g.RegButton[i]) {
                const Vec3 bc = g.RegButton[i]->WorldPosition();
                size = TowerSizeInRegion(towerLargest, {bc.x, bc.y}, g.RegButton[i]->Size(), {at.x, at.y});
            }
            SetTower(r, at.x, at.y, size.x, size.y);
        }
        stronghold_[i] = built ? 1 : 0;
    };
    // An unchanged tree (and sprite store) leaves every region as it was but for what the state
    // holds outside it: troops, a saved tint under a highlight, a stronghold.
    const uint64_t revision = g.tree.Revision();
    // The loaded count fills the upper 32 bits and the unload calls the lower. If three sprites
    // were released and three others loaded, the loaded count alone would look unchanged.
    const uint64_t sprites = uint64_t(game.sprites.LoadedCount()) << 32 | uint32_t(game.sprites.UnloadCalls());
    if (read_ && !contextMoved && revision == revision_ && sprites == spriteKey_) {
        for (int32_t r = 0; r < regionCount; ++r) {
            const size_t i = size_t(r);
            // shown[i] can replace the live test here: with the tree's revision unchanged it is
            // still what the last read found.
            const bool built = i < g.RegStronghold.size() && g.RegStronghold[i] && shown[i];
            if (g.RegArmy[i] != army_[i] || (highlighted_[i] && g.RegOrigColor[i] != origTint_[i]) ||
                built != (stronghold_[i] != 0))
                region(r);
        }
    } else {
        for (int32_t r = 0; r < regionCount; ++r) region(r);
    }
    revision_ = revision;
    spriteKey_ = sprites;
    read_ = true;

    // The route line, as the drag leaves it.
    int32_t count = 0;
    uint32_t lc = lineColour;
    float lw = lineWidth;
    if (g.myLine && g.myLine->polyline) {
        const PolylineComp& p = *g.myLine->polyline;
        // Fewer than two points make no line, and longer ones are cut to the room Bind made, at
        // two floats a point.
        count = p.points.size() >= 2 ? int32_t(std::min(p.points.size(), line.size() / 2)) : 0;
        lc = Pack(ToColor(p.startColor));
        // The scene has one width for the whole line, so the two ends are averaged.
        lw = (p.startWidth + p.endWidth) / 2;
        bool moved = count != lineCount || lc != lineColour || lw != lineWidth;
        for (int32_t k = 0; k < count; ++k) {
            const Vec3 q = p.points[size_t(k)];
            float* at = &line[size_t(k) * 2];
            if (at[0] != q.x || at[1] != q.y) {
                at[0] = q.x, at[1] = q.y;
                moved = true;
            }
        }
        if (moved) changed |= kSceneLine;
    } else if (lineCount != 0) {
        // Without a polyline the host is told once; the count then drops to 0 and later passes
        // stay quiet.
        changed |= kSceneLine;
    }
    lineCount = count;
    lineColour = lc;
    lineWidth = lw;

    // Settings that change how the map is drawn.
    if (game.settings) {
        const SettingsValues& v = game.settings->values;
        const float scale = LabelScale(v.labelSize);
        if (scale != labelScale || v.reducedMotion != reducedMotion || v.colourBlind != colourBlind) {
            labelScale = scale;
            reducedMotion = v.reducedMotion;
            colourBlind = v.colourBlind;
            changed |= kSceneSettings;
        }
    }

    // The regions that changed hands glow once for each new turn report, unless motion is reduced.
    if (game.report && game.report->FlashSerial() != seenFlash_) {
        // Noted even when reduced motion suppresses the glow, so turning motion back on does not
        // replay an old report.
        seenFlash_ = game.report->FlashSerial();
        const std::vector<int32_t>& hands = game.report->Report().changedHands;
        if (!reducedMotion && !hands.empty()) {
            // The new list replaces the last one. Indexes outside the map are skipped, and the
            // count stops at the array's size even if a region is repeated.
            flashCount = 0;
            for (int32_t r : hands)
                if (r >= 0 && r < regionCount && flashCount < regionCount) flash[size_t(flashCount++)] = r;
            ++flashSerial;
            changed |= kSceneFlash;
        }
    }
}

// Paints the map from a list of holders instead of the live game. Regions beyond `count`, and
// holders outside the nation table, turn grey; labels, towers and the route line are removed, and
// the only mark left is kMarkOwn, on the regions `player` holds.
void MapScene::ShowHolders(const int16_t* holder, int32_t count, int32_t player) {
    if (!Bound()) return;
    for (int32_t r = 0; r < regionCount; ++r) {
        const size_t i = size_t(r);
        const int32_t h = r < count ? holder[i] : -1;
        const bool nation = h >= 0 && h < kNationRowCount;
        const uint32_t c = nation ? PackRgba(kNationRows[h].rgba) : kNoRegionColour;
        if (c != colour[i] || shown[i] != 1) {
            colour[i] = c;
            shown[i] = 1;
            Touch(r, kDirtyFill);
        }
        const uint8_t m = nation && h == player ? kMarkOwn : 0;
        if (m != marks[i]) {
            marks[i] = m;
            labelAlways[i] = 0;
            Touch(r, kDirtyMarks);
        }
        SetLabel(r, "", 0);
        SetTower(r, 0, 0, 0, 0);
        // With this cleared, the next Refresh places every built tower anew, as it also rewrites
        // every emptied label that is shown.
        stronghold_[i] = 0;
        army_[i] = -1;
    }
    read_ = false;  // a live refresh after this reads everything again
    if (lineCount != 0) changed |= kSceneLine;
    lineCount = 0;
    flashCount = 0;
}

// Tests a box against the placed labels listed in the grid cells it covers. Comparisons are
// strict, so boxes that only touch do not collide. With the origin at -384, a box from x 100 to
// 200 covers columns 5 and 6 (484 / 96 and 584 / 96). Clamping sends boxes beyond the grid to its
// edge cells, where their true extents are still compared.
bool MapScene::Crowded(float x0, float y0, float x1, float y1) const {
    const int32_t cx0 = std::clamp(int32_t(std::floor((x0 - gridOrigin_) / kLabelCellPx)), 0, gridCols_ - 1);
    const int32_t cx1 = std::clamp(int32_t(std::floor((x1 - gridOrigin_) / kLabelCellPx)), 0, gridCols_ - 1);
    const int32_t cy0 = std::clamp(int32_t(std::floor((y0 - gridOrigin_) / kLabelCellPx)), 0, gridRows_ - 1);
    const int32_t cy1 = std::clamp(int32_t(std::floor((y1 - gridOrigin_) / kLabelCellPx)), 0, gridRows_ - 1);
    for (int32_t cy = cy0; cy <= cy1; ++cy)
        for (int32_t cx = cx0; cx <= cx1; ++cx)
            for (int32_t e = gridHead_[size_t(cy * gridCols_ + cx)]; e >= 0; e = gridNext_[size_t(e)]) {
                const PlacedLabel& p = layout.placed[size_t(gridBox_[size_t(e)])];
                if (x0 < p.x1 && p.x0 < x1 && y0 < p.y1 && p.y0 < y1) return true;
            }
    return false;
}

// Lists a placed label in every cell its box covers. The cell sums must match those in Crowded, or
// overlaps would be missed.
void MapScene::Occupy(int32_t placedIndex, float x0, float y0, float x1, float y1) {
    const int32_t cx0 = std::clamp(int32_t(std::floor((x0 - gridOrigin_) / kLabelCellPx)), 0, gridCols_ - 1);
    const int32_t cx1 = std::clamp(int32_t(std::floor((x1 - gridOrigin_) / kLabelCellPx)), 0, gridCols_ - 1);
    const int32_t cy0 = std::clamp(int32_t(std::floor((y0 - gridOrigin_) / kLabelCellPx)), 0, gridRows_ - 1);
    const int32_t cy1 = std::clamp(int32_t(std::floor((y1 - gridOrigin_) / kLabelCellPx)), 0, gridRows_ - 1);
    for (int32_t cy = cy0; cy <= cy1; ++cy)
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            // Each cell is a linked list, newest first: the head indexes gridBox_ and gridNext_,
            // which grow together, and -1 ends it. A cell's first two boxes, if stored as entries
            // 0 and 1, leave head 1, next[1] = 0 and next[0] = -1.
            int32_t& head = gridHead_[size_t(cy * gridCols_ + cx)];
            gridBox_.push_back(placedIndex);
            gridNext_.push_back(head);
            head = int32_t(gridNext_.size()) - 1;
        }
}

// Places labels greedily: each takes its room in order of precedence and later ones must fit
// around it. Boxes are in device pixels with y down. The result is the member `layout`,
// overwritten by the next call; a view with no size gives an empty one.
const LabelLayout& MapScene::LayoutLabels(const LabelView& v, const LabelFont& font) {
    layout.placedCount = layout.hiddenCount = 0;
    if (!Bound() || v.size <= 0 || v.width <= 0 || v.height <= 0 || v.dpr <= 0) return layout;

    // The grid covers the screen and its margin; boxes beyond it fall into the edge cells.
    gridOrigin_ = -4 * kLabelCellPx;
    // Four cells of margin on each side: a 1920-pixel width gives (1920 + 768) / 96 = 28 columns.
    const int32_t cols = int32_t(std::ceil((v.width + 8 * kLabelCellPx) / kLabelCellPx));
    const int32_t rows = int32_t(std::ceil((v.height + 8 * kLabelCellPx) / kLabelCellPx));
    gridCols_ = std::max(cols, 1);
    gridRows_ = std::max(rows, 1);
    gridHead_.assign(size_t(gridCols_) * size_t(gridRows_), -1);
    gridNext_.clear();
    gridBox_.clear();

    float widest = 0;
    // Only the ten digits have measured widths; the widest stands in for any other character, such
    // as a minus sign.
    for (float a : font.advance) widest = std::max(widest, a);
    // `size` is half the view's height in world units: 1080 pixels at size 540 give one pixel a
    // unit.
    const double k = double(v.height) / (2.0 * double(v.size));  // device pixels a world unit
    // Offsets that put the view's centre in the middle of the screen. The signs differ because
    // world y runs up and screen y down. At k = 1, width 1920 and x 100, tx is 860, so world x 100
    // lands on 960.
    const double tx = v.width / 2.0 - double(v.x) * k, ty = v.height / 2.0 + double(v.y) * k;
    const double scale = labelScale;

    // Those that must show first, then the others, each group biggest first.
    int32_t n = 0;
    for (int32_t r : labelOrder)
        if (labelAlways[size_t(r)]) frameOrder_[size_t(n++)] = r;
    for (int32_t r : labelOrder)
        if (!labelAlways[size_t(r)]) frameOrder_[size_t(n++)] = r;

    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = frameOrder_[size_t(i)];
        const size_t ri = size_t(r);
        if (labelLength[ri] == 0 || !shown[ri]) continue;
        const bool always = labelAlways[ri] != 0;
        // World size times k is in device pixels, and dividing by dpr gives CSS pixels: 56 units
        // at k = 1, dpr 2 and scale 1 give 28, if the cap allows it.
        double cssPx = std::min(kLabelStepLarge * scale, double(labelSize[ri]) * k * scale / v.dpr);
        // Labels too small to read are left out altogether; `hidden` receives only those that lost
        // their room to others.
        if (cssPx < kMinLabelPx) {
            if (!always) continue;
            cssPx = kMinLabelPx;
        }
        const double sx = double(labelX[ri]) * k + tx, sy = ty - double(labelY[ri]) * k;
        if (sx < -kLabelScreenMargin || sy < -kLabelScreenMargin || sx > v.width + kLabelScreenMargin ||
            sy > v.height + kLabelScreenMargin)
            continue;
        // The picture comes in one of two sizes, and `s` below scales it to the size wanted.
        const double step = cssPx > kLabelStepSmall ? kLabelStepLarge : kLabelStepSmall;
        // The picture: the text's width plus room for its outline, its pixel size plus the same.
        const double px = RoundHalfUp(step * v.dpr), pad = std::ceil(px * kLabelPadShare);
        double textW = 0;
        const char* text = LabelText(r);
        for (int32_t c = 0; c < labelLength[ri]; ++c) {
            const char ch = text[c];
            textW += ch >= '0' && ch <= '9' ? font.advance[size_t(ch - '0')] : widest;
        }
        // Advances are measured at font.atPx: three digits of 20 at 36 pixels, drawn at 18, take
        // 60 * 18 / 36 = 30.
        textW = std::ceil(textW * px / font.atPx);
        const double s = cssPx / step;
        const double w = (textW + 2 * pad) * s, h = (px + 2 * pad) * s;
        // The glyphs and half their outline: outlines may touch.
        const double inset = std::ceil(step * v.dpr * kLabelPadShare) * s * 0.5;
        // A target's badge sits on its label's row, to its left, inside the box the label takes.
        const double badge = (marks[ri] & (kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack)) ? kLabelBadgeSpan * v.dpr : 0;
        // The badge widens the box on the left only; the label's own centre stays at sx.
        const float x0 = float(sx - w / 2 + inset - badge), x1 = float(sx + w / 2 - inset);
        float y0 = float(sy - h / 2 + inset), y1 = float(sy + h / 2 - inset);
        float dy = 0;
        if (Crowded(x0, y0, x1, y1)) {
            if (!always) {
                PlacedLabel& hid = layout.hidden[size_t(layout.hiddenCount++)];
                // Recorded with the box it would have had, but not entered in the grid, so a
                // smaller label may still take the space.
                hid = PlacedLabel{r, x0, y0, x1, y1, float(sx), float(sy), float(step), float(s)};
                continue;
            }
            // One that must show moves down or up by its height (or twice) to where it is free,
            // or else stays, over the others.
            const float lh = y1 - y0;
            for (float d : {lh, -lh, 2 * lh, -2 * lh})
                if (!Crowded(x0, y0 + d, x1, y1 + d)) {
                    dy = d;
                    break;
                }
        }
        y0 += dy;
        y1 += dy;
        const int32_t at = layout.placedCount++;
        layout.placed[size_t(at)] = PlacedLabel{r, x0, y0, x1, y1, float(sx), float(sy + dy), float(step), float(s)};
        // Done even when the label found no free spot, so later ones keep clear of it. Its entry
        // in layout.placed has to be filled by now, since Crowded reads the extents from there.
        Occupy(at, x0, y0, x1, y1);
    }
    return layout;
}

}  // namespace conquest
