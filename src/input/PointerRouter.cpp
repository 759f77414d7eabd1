/*
 * Turns the host's pointer, wheel and key events into Input calls, clicks on region buttons,
 * region details and a spoken-style line about the cursor's region. The first pointer to go down
 * is the primary one: it alone moves the hover and can tap, while further fingers only reach
 * Input. Down, Move and Up record what is hovered or pressed, and Update adds up the time until
 * details are due. Keyboard and taps share one cursor, and Announce describes its region after
 * each change.
 */
#include "input/PointerRouter.h"

#include <cmath>
#include <vector>

#include "content/RegionHit.h"
#include "input/Keys.h"
#include "input/Panels.h"
#include "shell/Game.h"
#include "shell/RegionDetails.h"
#include "shell/RegionMarks.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {

namespace {

// The button's place among the children is the region's index, so the order of the children must
// follow the map's regions.
ObjId RegionButton(const DisplayTree& tree, int32_t region) {
    const ObjId buttons = tree.Find("Canvas/Buttons");
    const DisplayObject* b = tree.Get(buttons);
    if (!b || region < 0 || size_t(region) >= b->Children().size()) return kNoObject;
    return b->Children()[size_t(region)];
}

}  // namespace

PointerRouter::PointerRouter(Game& game) : game_(game) {}

// Hosts count y from the top, Input from the bottom: on a screen 600 high, y 100 becomes 500.
Vec2 PointerRouter::Screen(float x, float y) const { return {x, game_.input.ScreenHeight() - y}; }

int32_t PointerRouter::RegionUnder(PointerKind kind, float x, float y, int32_t label) const {
    const int32_t n = game_.game->RegN;
    // A region the caller already names wins over the hit test.
    if (label >= 0 && label < n) return label;
    const Camera& cam = game_.mainCamera;
    const Vec2 s = Screen(x, y);
    const Vec3 w = cam.ScreenToWorldPoint({s.x, s.y, 0});
    // World units per pixel, as orthographicSize is half the view's height: size 5 on 1000 pixels
    // gives 0.01. The reach in pixels thus covers the same distance on screen at every zoom; a
    // mouse has none and must be exact.
    const float perPx = 2 * cam.orthographicSize / game_.input.ScreenHeight();
    const float reach = kind == PointerKind::Touch ? kTouchReachPx : kind == PointerKind::Pen ? kPenReachPx : 0;
    const int32_t r = RegionAt(game_.map, w.x, w.y, reach * perPx, 4 * reach * perPx, DetailHigh);
    return r < n ? r : -1;
}

void PointerRouter::SetOver(int32_t region) {
    // Returning early keeps enter and exit paired: the tree hears of a region once, however many
    // moves fall inside it.
    if (region == over_) return;
    if (over_ >= 0) game_.tree.PointerExit(RegionButton(game_.tree, over_));
    over_ = region;
    if (region >= 0) game_.tree.PointerEnter(RegionButton(game_.tree, region));
}

void PointerRouter::ShowDetails(int32_t region) {
    detailsShown_ = region;
    game_.details->Show(region);
}

void PointerRouter::HideDetails() {
    // Clearing the hover as well makes the wait start from zero at the next move.
    hoverRegion_ = -1;
    hoverTime_ = 0;
    if (detailsShown_ >= 0) game_.details->Show(-1);
    detailsShown_ = -1;
}

void PointerRouter::Down(PointerKind kind, int32_t id, float x, float y, int32_t label) {
    Input& in = game_.input;
    const Vec2 s = Screen(x, y);
    HideDetails();
    if (kind == PointerKind::Touch) {
        ++fingers_;
        in.TouchDown(id, s.x, s.y);
    } else {
        in.MouseMove(s.x, s.y);
        in.MouseButton(true);
    }
    pressWait_ = -1;  // a second finger makes a pinch: no long press for either
    // Later pointers leave primary_ alone until the first is released.
    if (primary_ < 0) {
        primary_ = id;
        primaryKind_ = kind;
        const int32_t r = RegionUnder(kind, x, y, label);
        SetOver(r);
        pressRegion_ = r;
        if (r >= 0) game_.tree.PointerDown(RegionButton(game_.tree, r));
        pressAt_ = {x, y};
        // The count matters even for a primary finger: when the first of two lifts, the next to
        // land becomes primary with another still down, and that is no long press.
        if (kind == PointerKind::Touch && fingers_ == 1 && r >= 0) {
            pressWait_ = r;
            pressTime_ = 0;
        }
    } else {
        pressRegion_ = -1;  // a second finger: a pinch, not a tap
    }
}

void PointerRouter::Move(PointerKind kind, int32_t id, float x, float y, bool buttonsHeld, int32_t label) {
    Input& in = game_.input;
    const Vec2 s = Screen(x, y);
    if (kind == PointerKind::Touch) in.TouchMove(id, s.x, s.y);
    else in.MouseMove(s.x, s.y);
    // With nothing pressed, a mouse or pen still hovers; a finger has to be the one that pressed.
    const bool isPrimary = primary_ < 0 ? kind != PointerKind::Touch : id == primary_;
    const int32_t r = isPrimary ? RegionUnder(kind, x, y, label) : -1;
    if (isPrimary) SetOver(r);

    if (kind == PointerKind::Touch) {
        // A finger that moves on is panning or dragging an army: no details wait, none stay.
        if (id == primary_ && std::hypot(x - pressAt_.x, y - pressAt_.y) > kLongPressSlopPx) {
            pressWait_ = -1;
            HideDetails();
        }
        return;
    }
    // With a button held the move is a drag, so the hover wait begins again after the release.
    if (buttonsHeld) return HideDetails();
    detailsAt_ = {x, y};
    // Moves within one region let its wait run on.
    if (r == hoverRegion_) return;
    HideDetails();
    hoverRegion_ = r;
}

void PointerRouter::Up(PointerKind kind, int32_t id, float x, float y, bool canceled, int32_t label) {
    Input& in = game_.input;
    const Vec2 s = Screen(x, y);
    if (id == primary_) {
        // A tap needs press and release on the same region. A canceled release gives -1 here, and
        // a pinch or a long press has left -1 in pressRegion_, so none of them selects.
        const int32_t r = canceled ? -1 : RegionUnder(kind, x, y, label);
        // The click reaches the region while the press still counts as held, as in the toolkit.
        if (r >= 0 && r == pressRegion_) Tap(r);
        primary_ = -1;
        pressRegion_ = -1;
        // A lifted finger hovers over nothing, while a mouse stays where it is.
        if (kind == PointerKind::Touch) SetOver(-1);
    }
    pressWait_ = -1;
    if (kind == PointerKind::Touch) {
        if (fingers_ > 0) --fingers_;
        in.TouchUp(id, canceled);
    } else {
        in.MouseMove(s.x, s.y);
        in.MouseButton(false);
    }
}

void PointerRouter::Leave(PointerKind kind) {
    // During a press the region stays entered, since the pointer may come back before its release.
    if (kind == PointerKind::Mouse && primary_ < 0) SetOver(-1);
    HideDetails();
}

void PointerRouter::Wheel(float x, float y, float delta, int32_t mode) {
    const Vec2 s = Screen(x, y);
    game_.input.MouseMove(s.x, s.y);
    // Notches: one per line step, or per 100 pixels of a smooth wheel or trackpad; small turns add
    // up until they make a quarter notch.
    const float notches = mode == 1 ? -delta / 3 : mode == 2 ? -delta : -delta / 100;
    // Three pixel deltas of -10 add 0.1 each: the first two are held back, the third sends 0.3 and
    // empties the carry.
    wheelCarry_ += notches;
    if (std::fabs(wheelCarry_) >= 0.25f) {
        game_.input.Wheel(wheelCarry_);
        wheelCarry_ = 0;
    }
}

void PointerRouter::Update(float deltaTime) {
    // Once the details show, the two are equal and the clock stops.
    if (hoverRegion_ >= 0 && detailsShown_ != hoverRegion_) {
        hoverTime_ += deltaTime;
        if (hoverTime_ > kHoverSeconds) ShowDetails(hoverRegion_);
    }
    if (pressWait_ >= 0) {
        pressTime_ += deltaTime;
        if (pressTime_ > kLongPressSeconds) {
            detailsAt_ = pressAt_;
            ShowDetails(pressWait_);
            pressWait_ = -1;
            pressRegion_ = -1;  // a long press shows, it does not select
        }
    }
}

void PointerRouter::Tap(int32_t region) {
    // The click comes first so that the announcement describes the state it led to.
    game_.tree.Click(RegionButton(game_.tree, region));
    game_.RefreshScene();
    // The cursor follows the pointer's selection, so the next arrow starts from there.
    cursor_ = region;
    Announce();
}

// --- the keyboard

bool PointerRouter::KeyDown(const char* name, bool withModifier, bool mapFocused) {
    const Key key = KeyFromHostName(name, withModifier);
    if (key == Key::Count) return false;
    mapFocused_ = mapFocused;
    GameScript& g = *game_.game;
    // An arrow is used up here even when no neighbour lies that way, so it does not reach Input
    // while the map has the cursor.
    if (mapFocused && cursor_ >= 0) {
        const float step[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const Key arrows[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
        for (int i = 0; i < 4; ++i)
            if (key == arrows[i]) {
                const int32_t n = NeighbourInDirection(game_.map, cursor_, step[i][0], step[i][1]);
                if (n >= 0) PlaceCursor(n, true);
                return true;
            }
        if (key == Key::Enter && !g.troopsMenuOpen) {
            // The click returns no verdict, so the state it could change is noted before and
            // compared after. If nothing differs the region refused it, and the announcement says
            // why.
            const bool planned = g.attackPlanned, panel = g.troopsMenuOpen;
            const int32_t source = g.attackInitiator, army = g.RegArmy[size_t(cursor_)];
            const bool recruits = g.reqruitedTroopsToBeDeployed;
            game_.tree.Click(RegionButton(game_.tree, cursor_));
            game_.RefreshScene();
            const bool changed = planned != g.attackPlanned || panel != g.troopsMenuOpen || source != g.attackInitiator ||
                                 army != g.RegArmy[size_t(cursor_)] || recruits != g.reqruitedTroopsToBeDeployed;
            if (changed || g.escapeMenuOpen) {
                Announce();
            } else if (g.targetsRed && source >= 0 && source < g.RegN) {
                const std::string note = "not a target of " + game_.map.regions[size_t(source)].name;
                Announce(note.c_str());
            } else if (g.reqruitedTroopsToBeDeployed) {
                Announce("not yours: recruits go to one of your regions");
            } else {
                Announce("not yours: select one of your regions first");
            }
            return true;
        }
    }
    if (key == Key::H && g.PlayerHasNation()) {
        // The camera glides home: the cursor goes with it, to the player's region nearest the
        // nation's middle.
        const size_t mine = size_t(g.MyColorIndex);
        if (mine < g.CountriesConturs.size() && g.CountriesConturs[mine]) {
            const Vec3 c = g.CountriesConturs[mine]->WorldPosition();
            int32_t best = -1;
            float bestD = 0;
            for (int32_t r = 0; r < g.RegN && size_t(r) < game_.map.regions.size(); ++r) {
                if (!g.RegionIs(r, g.MyColor)) continue;
                const float dx = game_.map.regions[size_t(r)].labelX - c.x, dy = game_.map.regions[size_t(r)].labelY - c.y;
                // Squared distances order the same as true ones, and best < 0 lets the first
                // region in.
                if (best < 0 || dx * dx + dy * dy < bestD) best = r, bestD = dx * dx + dy * dy;
            }
            if (best >= 0) {
                cursor_ = best;
                Announce();
            }
        }
    }
    // H arrives here too, so Input gets it after the cursor has moved.
    game_.input.KeyDown(key);
    return true;
}

void PointerRouter::FocusMap(bool focused, bool byKeyboard) {
    mapFocused_ = focused;
    // A cursor set earlier keeps its place. Only focus by keyboard may move the camera, so a
    // pointer's focus does not shift the map under it.
    if (focused) PlaceCursor(cursor_ >= 0 ? cursor_ : StartRegion(), byKeyboard);
}

// The selected region, else the player's first, else the map's first.
int32_t PointerRouter::StartRegion() const {
    const GameScript& g = *game_.game;
    if (g.targetsRed && g.attackInitiator >= 0 && g.attackInitiator < g.RegN) return g.attackInitiator;
    if (g.PlayerHasNation())
        for (int32_t r = 0; r < g.RegN; ++r)
            if (g.RegionIs(r, g.MyColor)) return r;
    return 0;
}

void PointerRouter::PlaceCursor(int32_t region, bool keepInView) {
    if (region < 0 || size_t(region) >= game_.map.regions.size()) return;
    cursor_ = region;
    // The camera moves only when the label leaves the middle 70 percent: on a width of 1000, x
    // from 150 to 850 stays put. Its z is kept.
    if (keepInView && game_.cameraController) {
        Camera& cam = game_.mainCamera;
        const MapRegion& m = game_.map.regions[size_t(region)];
        const Vec3 s = cam.WorldToScreenPoint({m.labelX, m.labelY, 0});
        const float w = game_.input.ScreenWidth(), h = game_.input.ScreenHeight();
        // Keep the cursor in the middle part of the screen.
        if (s.x < w * 0.15f || s.x > w * 0.85f || s.y < h * 0.15f || s.y > h * 0.85f)
            cam.position = game_.cameraController->ClampCamera({m.labelX, m.labelY, cam.position.z});
    }
    Announce();
}

void PointerRouter::Announce(const char* note) {
    const GameScript& g = *game_.game;
    // Without a valid cursor the old text is dropped, so it cannot outlive its region.
    if (cursor_ < 0 || cursor_ >= g.RegN) {
        announcement_.clear();
        return;
    }
    std::string s = RegionDetailsText(g, game_.map, cursor_);
    // Puts the details on one line; the search can resume at i because the inserted text holds no
    // line break.
    for (size_t i = s.find('\n'); i != std::string::npos; i = s.find('\n', i)) s.replace(i, 1, ", ");
    marks_.resize(size_t(g.RegN));
    ComputeRegionMarks(g, marks_.data());
    const uint8_t m = marks_[size_t(cursor_)];
    // The first mark that is set decides the wording, so the order of these tests is their
    // priority; "not a target" is said only while targets are shown.
    if (m & kMarkSource) s += ", selected";
    else if (m & kMarkTargetAttack) s += ", target: attack";
    else if (m & kMarkTargetMove) s += ", target: move troops here";
    else if (m & kMarkTargetGift) s += ", target: gift to an ally";
    else if (g.targetsRed) s += ", not a target";
    if (note) s.append(": ").append(note);
    announcement_ = s;
}

}  // namespace conquest
