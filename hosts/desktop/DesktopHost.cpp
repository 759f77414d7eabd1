/*
 * Runs the game's desktop window: SDL events go in through PumpEvents, and Draw puts the map and
 * interface on screen when something changed. A press is offered to the interface first, and the
 * side that takes it also gets its moves and release; presses on the map go both to the game's
 * input and, as pointer events and clicks, to the region's button in the object tree. Positions
 * are kept in device pixels from the top-left and flipped to bottom-up for the game's input.
 * Resized keeps sizes and pixel ratio current, and dirty_ carries the need to redraw from the
 * event handlers to Draw. The constructor can stop early, so Ok must be checked before anything
 * else is used.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <cmath>

#include "Png.h"
#include "content/RegionHit.h"
#include "shell/DemoAds.h"
#include "input/Panels.h"
#include "shell/RegionDetails.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {

namespace {

// RegionAt scales this by the pixel ratio and then to map units.
constexpr float kTouchReachPx = 14;  // how far a fingertip reaches, logical pixels
constexpr double kHoverSeconds = 0.35;
constexpr double kLongPressSeconds = 0.55;

// SDL's key to the game's, Count for none.
conquest::Key GameKey(const SDL_Keysym& k) {
    using conquest::Key;
    // Where plus and the question mark are shifted keys, SDL reports the unshifted symbol, so
    // Shift decides for equals and slash below.
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_n: return Key::N;
        case SDLK_a: return Key::A;
        case SDLK_g: return Key::G;
        case SDLK_s: return Key::S;
        case SDLK_c: return Key::C;
        case SDLK_h: return Key::H;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_PLUS:
        case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_EQUALS: return shift ? Key::Plus : Key::Count;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Key::Minus;
        case SDLK_QUESTION: return Key::Question;
        case SDLK_SLASH: return shift ? Key::Question : Key::Count;
        default: break;
    }
    // Relies on the game's digit keys being consecutive: SDLK_7 is seven past SDLK_0 and gives
    // Digit0 + 7.
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9 && !shift) return Key(int(Key::Digit0) + (k.sym - SDLK_0));
    // SDL orders the keypad 1 to 9 and then 0, so zero has its own test.
    if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return Key(int(Key::Digit1) + (k.sym - SDLK_KP_1));
    if (k.sym == SDLK_KP_0) return Key::Digit0;
    return Key::Count;
}

}  // namespace

DesktopHost::DesktopHost(Game& game, DemoAdService* ads, const WindowOptions& o) : game_(game), ads_(ads) {
    if (o.software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The window's own pixels (shared memory on X11), not a texture of a second renderer:
        // an idle frame costs about 1 ms instead of 18 under Xvfb at 1920x1080.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // These hints are set before the window exists. PumpEvents tells a finger's mouse events from
    // real ones by SDL_TOUCH_MOUSEID.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is no finger
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // fingers also come as mouse events; those are skipped
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Conquest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    Uint32 rflags = o.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (o.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // Second try with any driver and no flags, so vsync is no longer asked for.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    mesh_ = std::make_unique<MapMesh>(game.map);
    // Troop labels in the bold twin of the font, where there is one.
    std::string labelFont = o.fontPath;
    // "fonts/Map.ttf" becomes "fonts/Map-Bold.ttf". The file is opened only to see that it exists;
    // otherwise the plain font stays.
    if (const size_t dot = labelFont.rfind(".ttf"); dot != std::string::npos) {
        std::string bold = labelFont;
        bold.insert(dot, "-Bold");
        if (SDL_RWops* f = SDL_RWFromFile(bold.c_str(), "rb")) {
            SDL_RWclose(f);
            labelFont = bold;
        }
    }
    raster_ = std::make_unique<MapRaster>(*mesh_, labelFont);
    source_ = std::make_unique<MapSource>(game);
    ui_ = std::make_unique<Interface>(game.tree, game.sprites, o.fontPath);
    ui_->ads = ads;
    const ObjId buttons = game.tree.Find("Canvas/Buttons");
    // Region r's button is the child of Canvas/Buttons named by its number, "7" for region 7.
    // Entries stay kNoObject when the parent is missing, and each use of a button checks for that.
    regionButton_.assign(game.map.regions.size(), kNoObject);
    for (size_t r = 0; r < regionButton_.size() && buttons != kNoObject; ++r)
        regionButton_[r] = game.tree.FindChild(buttons, std::to_string(r));
    start_ = SDL_GetPerformanceCounter();
    // Comes last because it lays out ui_, which must exist by now.
    Resized();
}

DesktopHost::~DesktopHost() {
    // The interface and the raster draw with the renderer, so they go before it; left to member
    // destruction they would outlive it.
    ui_.reset();
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void DesktopHost::Resized() {
    // The window size is in logical pixels and the renderer's output in device pixels: 1280
    // against 2560 gives a ratio of 2. Mouse positions arrive in the first and are multiplied by
    // this ratio.
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
    dpr_ = windowW_ > 0 ? float(pixelW_) / float(windowW_) : 1;
    ui_->Layout(pixelW_, pixelH_);
    // Skipped when the core's screen is kept at a size of its own; the drawing still follows the
    // window.
    if (followWindow) game_.input.SetScreenSize(float(pixelW_), float(pixelH_));
    dirty_ = true;
}

MapView DesktopHost::View() const {
    const Camera& cam = game_.mainCamera;
    return MapView{cam.position.x, cam.position.y, cam.orthographicSize, pixelW_, pixelH_, dpr_};
}

SDL_FPoint DesktopHost::RegionPoint(int32_t r) const {
    const SDL_FPoint p = raster_->LabelPoint(r, View());
    return {p.x / dpr_, p.y / dpr_};
}

int32_t DesktopHost::RegionAt(float px, float py, bool touch) const {
    const MapView v = View();
    // Map units per device pixel; the camera's size is half the visible height. With size 5 and
    // 1000 pixels it is 0.01, so the top edge lies 5 units above the camera.
    const float perPx = 2 * v.size / float(pixelH_);
    // Pixels count downwards and the map upwards, so y is subtracted.
    const double wx = v.x + (px - pixelW_ / 2.0f) * perPx, wy = v.y - (py - pixelH_ / 2.0f) * perPx;
    // A mouse gets no reach. A finger at ratio 2 and 0.01 units per pixel gets 14 * 2 * 0.01 =
    // 0.28 units.
    const double reach = touch ? kTouchReachPx * dpr_ * perPx : 0;
    // Qualified, because the member of the same name hides the free function.
    return conquest::RegionAt(game_.map, wx, wy, reach, 4 * reach);
}

// Keeps enter and exit paired: the old region's button is left before the new one is entered, and
// staying on the same region sends nothing. -1 means over no region.
void DesktopHost::SetOver(int32_t region) {
    if (region == over_) return;
    if (over_ >= 0 && regionButton_[size_t(over_)] != kNoObject) game_.tree.PointerExit(regionButton_[size_t(over_)]);
    over_ = region;
    if (region >= 0 && regionButton_[size_t(region)] != kNoObject) game_.tree.PointerEnter(regionButton_[size_t(region)]);
}

void DesktopHost::PointerDown(float px, float py, bool touch) {
    const int32_t r = RegionAt(px, py, touch);
    SetOver(r);
    // Kept for PointerUp, which clicks only if the release falls on the same region; -1 here can
    // never become a click.
    pressRegion_ = r;
    if (r >= 0 && regionButton_[size_t(r)] != kNoObject) game_.tree.PointerDown(regionButton_[size_t(r)]);
}

void DesktopHost::PointerUp(float px, float py, bool touch, bool canceled) {
    // A canceled release counts as off the map, so it clears the press without a click.
    const int32_t r = canceled ? -1 : RegionAt(px, py, touch);
    // The click reaches the region while the press still counts as held, as in the toolkit.
    if (r >= 0 && r == pressRegion_ && regionButton_[size_t(r)] != kNoObject) game_.tree.Click(regionButton_[size_t(r)]);
    pressRegion_ = -1;
    // A lifted finger is over nothing, while a mouse still rests where it was.
    if (touch) SetOver(-1);
}

// A mouse resting on a region, or a finger held on one, shows its details.
void DesktopHost::Hover(double now) {
    if (!game_.details) return;
    int32_t want = -1;
    if (touchPrimary_) {
        // A second finger stops the long press from being recognised.
        if (fingers_ == 1 && over_ >= 0 && now - restSince_ >= kLongPressSeconds) {
            want = over_;
            // PointerUp then finds no matching press and sends no click when the finger lifts.
            pressRegion_ = -1;  // a long press is no tap
        }
    } else if (!mouseDown_ && over_ >= 0 && now - restSince_ >= kHoverSeconds) {
        want = over_;
    }
    // Nothing to do when the details already match. Details opened by a finger also stay while it
    // is held, even if it moves and its rest time starts again.
    if (want == detailsShown_ || (want < 0 && detailsShown_ >= 0 && touchPrimary_ && fingers_ > 0)) return;
    game_.details->Show(want);
    detailsShown_ = want;
}

void DesktopHost::Announce(int32_t r) {
    std::string line = RegionDetailsText(*game_.game, game_.map, r);
    // The window title is one line, so each line break becomes a comma and a space.
    for (size_t i = line.find('\n'); i != std::string::npos; i = line.find('\n', i)) line.replace(i, 1, ", ");
    announced_ = line;
    SDL_SetWindowTitle(window_, ("Conquest - " + line).c_str());
}

// The cursor on r, the camera following when it leaves the middle of the window.
void DesktopHost::PlaceCursor(int32_t r) {
    cursor_ = r;
    const SDL_FPoint p = raster_->LabelPoint(r, View());
    // Inside the middle 70 percent the camera stays put. In a window 1000 pixels wide, a label at
    // x = 900 is past 850, so the camera is centred on the region.
    if (p.x < pixelW_ * 0.15f || p.x > pixelW_ * 0.85f || p.y < pixelH_ * 0.15f || p.y > pixelH_ * 0.85f) {
        const MapRegion& g = game_.map.regions[size_t(r)];
        Camera& cam = game_.mainCamera;
        const Vec3 to{g.labelX, g.labelY, cam.position.z};
        // The controller, where there is one, keeps the camera within its limits, so the region
        // may end up off centre.
        cam.position = game_.cameraController ? game_.cameraController->ClampCamera(to) : to;
    }
    Announce(r);
    dirty_ = true;
}

// Offers the key in turn to the open option list, to Tab, to the map cursor and last to the game;
// the first that takes it ends the search.
void DesktopHost::Key(const SDL_KeyboardEvent& e) {
    if (ui_->ListKey(e.keysym.sym)) return;  // the option list has the keys
    if (e.keysym.sym == SDLK_TAB) {
        mapFocus_ = !mapFocus_;
        if (mapFocus_) {
            // cursor_ outlives losing the focus, so a second visit starts at the same region. The
            // marks are searched only when there has been no cursor yet.
            int32_t start = cursor_;
            for (size_t r = 0; start < 0 && r < picture_.marks.size(); ++r)
                if (picture_.marks[r] & kMarkOwn) start = int32_t(r);
            PlaceCursor(start < 0 ? 0 : start);  // where it was, else the player's first region
        }
        dirty_ = true;
        return;
    }
    if (mapFocus_ && cursor_ >= 0) {
        float dx = 0, dy = 0;
        if (e.keysym.sym == SDLK_LEFT) dx = -1;
        if (e.keysym.sym == SDLK_RIGHT) dx = 1;
        // Up is positive here, as on the map and unlike pixel rows.
        if (e.keysym.sym == SDLK_UP) dy = 1;
        if (e.keysym.sym == SDLK_DOWN) dy = -1;
        if (dx != 0 || dy != 0) {
            const int32_t n = NeighbourInDirection(game_.map, cursor_, dx, dy);
            if (n >= 0) PlaceCursor(n);
            // The arrow is used up even without a neighbour that way, so the game does not also
            // act on it.
            return;
        }
        const bool enter = e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER;
        // With the troops menu open, Enter falls through to the game as an ordinary key.
        if (enter && !game_.game->troopsMenuOpen && regionButton_[size_t(cursor_)] != kNoObject) {
            game_.tree.Click(regionButton_[size_t(cursor_)]);  // a tap on the cursor's region
            Announce(cursor_);
            return;
        }
    }
    // Qualified, because inside this class Key names the method.
    const conquest::Key k = GameKey(e.keysym);
    if (k != conquest::Key::Count) game_.input.KeyDown(k);
}

bool DesktopHost::PumpEvents(bool input) {
    // Seconds since the constructor, read once for the whole batch; the rest times are measured on
    // the same clock.
    const double now = double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (game_.panels) {  // a click may have opened or closed a panel since the last event
            game_.panels->Refresh();
            ui_->modal = game_.panels->TopModalPanel();
        }
        // The events still waiting are handled before false is returned.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
             e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            Resized();
        }
        // A held button keeps its region, so a drag that leaves the window does not end the hover.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE && !mouseDown_) SetOver(-1);
        // Window events were handled above, and Resized marks the redraw itself.
        if (!input) continue;
        Input& in = game_.input;
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const float x = float(e.motion.x) * dpr_, y = float(e.motion.y) * dpr_;
                touchPrimary_ = false;
                in.SetPlatform(PlatformKind::Desktop);
                in.MouseMove(x, float(pixelH_) - y);
                ui_->Move(x, y);
                // Only a real change of position restarts the rest time; a repeated event at the
                // same spot does not delay the details.
                if (x != lastX_ || y != lastY_) restSince_ = now;
                lastX_ = x, lastY_ = y;
                // A drag that began on the map goes on tracking regions beneath the interface;
                // without a button held, the interface hides them.
                if (!pressOnUi_) SetOver(ui_->Covers(x, y) && !mouseDown_ ? -1 : RegionAt(x, y, false));
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const float x = float(e.button.x) * dpr_, y = float(e.button.y) * dpr_;
                touchPrimary_ = false;
                in.SetPlatform(PlatformKind::Desktop);
                mouseDown_ = true;
                restSince_ = now;
                // Remembered until the release, so that Up reaches the interface even if the
                // pointer has left it.
                pressOnUi_ = ui_->Down(x, y);
                if (pressOnUi_) break;
                // The position goes in before the button, so the game sees the press where it
                // happened.
                in.MouseMove(x, float(pixelH_) - y);
                in.MouseButton(true);
                PointerDown(x, y, false);
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const float x = float(e.button.x) * dpr_, y = float(e.button.y) * dpr_;
                mouseDown_ = false;
                if (pressOnUi_) {
                    pressOnUi_ = false;
                    ui_->Up(x, y);
                    break;
                }
                // Before the game's button is released, since the click must arrive while it is
                // still held.
                PointerUp(x, y, false, false);
                in.MouseMove(x, float(pixelH_) - y);
                in.MouseButton(false);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // SDL reverses the sign for a flipped wheel; this turns it back.
                const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                if (ui_->Wheel(notches) || ui_->modal != kNoObject) break;  // nothing under a modal panel
                int mx = 0, my = 0;
                // The position is asked of SDL in logical pixels, hence the factor before it goes
                // to the game.
                SDL_GetMouseState(&mx, &my);
                in.MouseMove(float(mx) * dpr_, float(pixelH_) - float(my) * dpr_);
                in.Wheel(notches);
                break;
            }
            case SDL_FINGERDOWN: {
                // SDL gives finger positions as fractions of the window: 0.5 across 2560 pixels is
                // 1280.
                const float x = e.tfinger.x * float(pixelW_), y = e.tfinger.y * float(pixelH_);
                // The game takes 32-bit ids; the mask keeps the low 31 bits, so the result is
                // never negative.
                const int32_t id = int32_t(e.tfinger.fingerId & 0x7fffffff);
                in.SetPlatform(PlatformKind::Touch);
                touchPrimary_ = true;
                ++fingers_;
                // Only the first finger down becomes the primary one, which hovers and taps. After
                // it lifts, the others do not take its place; the next primary is the first to
                // land when none is left.
                if (fingers_ == 1) {
                    primaryFinger_ = e.tfinger.fingerId;
                    restSince_ = now;
                    pressOnUi_ = ui_->Down(x, y);
                    if (pressOnUi_) break;
                    in.TouchDown(id, x, float(pixelH_) - y);
                    PointerDown(x, y, true);
                } else {
                    if (!pressOnUi_) in.TouchDown(id, x, float(pixelH_) - y);
                    pressRegion_ = -1;  // a second finger: a pinch, not a tap
                }
                break;
            }
            case SDL_FINGERMOTION: {
                const float x = e.tfinger.x * float(pixelW_), y = e.tfinger.y * float(pixelH_);
                if (pressOnUi_) {
                    // Other fingers are ignored while the interface has the press.
                    if (e.tfinger.fingerId == primaryFinger_) ui_->Move(x, y);
                    break;
                }
                in.TouchMove(int32_t(e.tfinger.fingerId & 0x7fffffff), x, float(pixelH_) - y);
                if (e.tfinger.fingerId == primaryFinger_) {
                    // Small tremors do not break a long press: at ratio 2, x and y together must
                    // change by more than 4 device pixels between two events.
                    if (std::fabs(x - lastX_) + std::fabs(y - lastY_) > 2 * dpr_) restSince_ = now;
                    lastX_ = x, lastY_ = y;
                    SetOver(RegionAt(x, y, true));
                }
                break;
            }
            case SDL_FINGERUP: {
                const float x = e.tfinger.x * float(pixelW_), y = e.tfinger.y * float(pixelH_);
                fingers_ = std::max(0, fingers_ - 1);
                if (pressOnUi_) {
                    if (e.tfinger.fingerId == primaryFinger_) ui_->Up(x, y);
                    // The interface keeps the press until the last finger is up, so a leftover
                    // finger cannot start moving the map.
                    if (fingers_ == 0) pressOnUi_ = false;
                    break;
                }
                if (e.tfinger.fingerId == primaryFinger_) {
                    // The tap goes out before TouchUp, in the same order as for the mouse.
                    PointerUp(x, y, true, false);
                    primaryFinger_ = -1;
                }
                in.TouchUp(int32_t(e.tfinger.fingerId & 0x7fffffff));
                break;
            }
            case SDL_KEYDOWN:
                Key(e.key);
                break;
            default:
                break;
        }
        // Any event taken as input asks for a redraw, since the interface may have changed without
        // the tree recording it.
        dirty_ = true;
    }
    // Runs even when no event came, because a pointer at rest sends none and only time passes.
    if (input) Hover(now);
    return open;
}

bool DesktopHost::Draw(bool force) {
    const double seconds = double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    // Called first on every frame, so picture_ is current even when the redraw was already
    // decided.
    bool changed = source_->Refresh(picture_, *raster_, View(), seconds);
    const Camera& cam = game_.mainCamera;
    if (cam.position.x != lastCamX_ || cam.position.y != lastCamY_ || cam.orthographicSize != lastCamSize_) changed = true;
    lastCamX_ = cam.position.x, lastCamY_ = cam.position.y, lastCamSize_ = cam.orthographicSize;
    if (game_.tree.HasChanges()) {
        std::vector<Change> changes;
        // Taking the changes empties the list; left there, they would force a redraw every frame.
        game_.tree.TakeChanges(changes);  // the interface is drawn whole from the tree
        changed = true;
    }
    // A showing ad is drawn on each frame, whether or not anything else changed.
    if (ads_ && ads_->Showing()) changed = true;
    if (!force && !changed && !dirty_) return false;
    dirty_ = false;
    // The cursor is drawn only while the map has the keys, though cursor_ itself is kept.
    picture_.cursor = mapFocus_ ? cursor_ : -1;
    raster_->Draw(renderer_, picture_, View());
    ui_->Draw(renderer_, ads_);
    SDL_RenderPresent(renderer_);
    return true;
}

bool DesktopHost::Screenshot(const std::string& path, std::string& error) {
    // Read back what the last frame drew: draw it again so the back buffer holds it.
    raster_->Draw(renderer_, picture_, View());
    ui_->Draw(renderer_, ads_);
    // Read before presenting, because the back buffer's content is undefined afterwards. The
    // picture is the one Draw last refreshed.
    const bool ok = WriteScreenshot(renderer_, path, error);
    SDL_RenderPresent(renderer_);
    return ok;
}

}  // namespace conquest
