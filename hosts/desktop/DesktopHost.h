// The desktop window on one game: SDL events translated into the core's input (mouse, wheel,
// keys, fingers; the region under the pointer asked of the core), the map and the interface
// drawn each frame the picture changes, resizing and high-density screens. The caller owns the
// game and its services and runs its frames; the host runs events before a frame and draws
// after it, so whatever a click changed is on screen in the frame that follows it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "Interface.h"
#include "MapSource.h"
#include "hostlib/MapMesh.h"
#include "hostlib/sdl/MapRaster.h"
#include "shell/Game.h"

namespace conquest {

class DemoAdService;

struct WindowOptions {
    int width = 1280, height = 720;  // logical pixels
    bool software = false;           // SDL's software renderer (tests, the benchmark)
    bool vsync = true;
    bool hidden = false;
    std::string fontPath;            // a TrueType font; its -Bold twin is used where there is one
};

class DesktopHost {
public:
    DesktopHost(Game& game, DemoAdService* ads, const WindowOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // False (with SDL's message) when the window or renderer could not be made.
    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Handles the waiting events. With `input` false only the window's own (resize, close) count:
    // a scripted session takes no input from the desk. False once the window is closed.
    bool PumpEvents(bool input);
    // Draws the map and the interface and shows them; with `force` false, only when something
    // changed. True when it drew.
    bool Draw(bool force);
    bool Screenshot(const std::string& path, std::string& error);

    // The window's size in logical pixels and in device pixels.
    int PixelWidth() const { return pixelW_; }
    int PixelHeight() const { return pixelH_; }
    float Dpr() const { return dpr_; }
    // Whether the core's screen size follows the window (false in scripted sessions, whose
    // screen stays the one the script was written for).
    bool followWindow = true;

    const MapPicture& Picture() const { return picture_; }
    MapRaster& Raster() { return *raster_; }
    Interface& Ui() { return *ui_; }
    SDL_Window* Window() { return window_; }
    SDL_Renderer* Renderer() { return renderer_; }
    // Where region r's troop label is in the window, in logical pixels from the top-left.
    SDL_FPoint RegionPoint(int32_t r) const;
    // The keyboard cursor's region (Tab gives the map the keys), -1 while the map has none; and
    // what it last announced (the window's title says it).
    int32_t Cursor() const { return mapFocus_ ? cursor_ : -1; }
    const std::string& Announced() const { return announced_; }

private:
    void Resized();
    MapView View() const;
    int32_t RegionAt(float px, float py, bool touch) const;  // device pixels from the top-left
    void SetOver(int32_t region);
    void PointerDown(float px, float py, bool touch);
    void PointerUp(float px, float py, bool touch, bool canceled);
    void Hover(double seconds);
    void Key(const SDL_KeyboardEvent& e);
    void PlaceCursor(int32_t r);
    void Announce(int32_t r);

    Game& game_;
    DemoAdService* ads_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
    int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
    float dpr_ = 1;
    std::unique_ptr<MapMesh> mesh_;
    std::unique_ptr<MapRaster> raster_;
    std::unique_ptr<MapSource> source_;
    std::unique_ptr<Interface> ui_;
    MapPicture picture_;
    std::vector<ObjId> regionButton_;
    bool dirty_ = true;
    float lastCamX_ = 0, lastCamY_ = 0, lastCamSize_ = 0;
    uint64_t start_ = 0;

    // The primary pointer on the map.
    int32_t over_ = -1;         // region it is over
    int32_t pressRegion_ = -1;  // region its press began on, -1 once it cannot be a tap
    bool pressOnUi_ = false;    // the press went to the interface
    bool mouseDown_ = false;
    SDL_FingerID primaryFinger_ = -1;
    int fingers_ = 0;
    float lastX_ = 0, lastY_ = 0;  // device pixels
    double restSince_ = 0;         // when the pointer last moved, for the region details
    int32_t detailsShown_ = -1;
    bool touchPrimary_ = false;
    bool mapFocus_ = false;   // Tab: the arrows move the cursor, Enter taps its region
    int32_t cursor_ = -1;
    std::string announced_;
};

}  // namespace conquest
