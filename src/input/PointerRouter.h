// The pointer router: a host's pointer, wheel and key events in (device kind, finger id, position
// in screen pixels with the origin at the top-left, as windows and pages give them), and out what
// the rules expect: touches or the primary button, the region buttons' enter, exit and press, a
// click on the region a press was released over, the wheel in notches; the region details after a
// mouse rests (0.35 s) or a finger holds still (0.55 s); the keyboard cursor on the map and what
// a screen reader says about it. A host only translates its platform's events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace conquest {

class Game;

enum class PointerKind : uint8_t { Mouse, Pen, Touch };

class PointerRouter {
public:
    explicit PointerRouter(Game& game);

    // `label`: the region whose troop label the host drew under the point, or -1. A press on a
    // label is its region's wherever the outlines lie (labels crowd and move).
    void Down(PointerKind kind, int32_t id, float x, float y, int32_t label = -1);
    void Move(PointerKind kind, int32_t id, float x, float y, bool buttonsHeld, int32_t label = -1);
    void Up(PointerKind kind, int32_t id, float x, float y, bool canceled, int32_t label = -1);
    void Leave(PointerKind kind);  // the pointer left the map
    // A wheel turn at (x, y): `delta` in the host's units, `mode` 0 pixels, 1 lines, 2 pages.
    void Wheel(float x, float y, float delta, int32_t mode);

    // A key; `mapFocused`: the map holds the keyboard focus (the arrows move the cursor, Enter taps
    // it). True when the game took the key (the host then keeps it from the page or window).
    bool KeyDown(const char* name, bool withModifier, bool mapFocused);
    // The map took or lost the keyboard focus; `byKeyboard`: by Tab, so the camera brings the
    // cursor into view (a click that focuses it leaves the camera where it is).
    void FocusMap(bool focused, bool byKeyboard);

    // Once a frame, before the rules: the hover and long-press clocks.
    void Update(float deltaTime);

    // The region under a screen point for a device (its reach: a fingertip 14 px, a pen 4 px).
    int32_t RegionUnder(PointerKind kind, float x, float y, int32_t label = -1) const;

    int32_t Cursor() const { return cursor_; }
    // What a screen reader says about the cursor's region: its details, and whether a tap there
    // selects, is a target (and of what) or does nothing.
    const std::string& Announcement() const { return announcement_; }
    int32_t DetailsRegion() const { return detailsShown_; }
    Vec2 DetailsPoint() const { return detailsAt_; }  // screen pixels, top-left origin

    static constexpr float kHoverSeconds = 0.35f;
    static constexpr float kLongPressSeconds = 0.55f;
    static constexpr float kLongPressSlopPx = 10;
    static constexpr float kTouchReachPx = 14;
    static constexpr float kPenReachPx = 4;

private:
    Vec2 Screen(float x, float y) const;  // to the core's bottom-left origin
    void SetOver(int32_t region);
    void ShowDetails(int32_t region);
    void HideDetails();
    void Tap(int32_t region);
    void PlaceCursor(int32_t region, bool keepInView);
    void Announce(const char* note = nullptr);
    int32_t StartRegion() const;

    Game& game_;
    int32_t over_ = -1;         // the region the primary pointer is over
    int32_t pressRegion_ = -1;  // the region the press began on; -1 once it cannot be a tap
    int32_t primary_ = -1;      // the primary pointer's id, -1 while none is down
    PointerKind primaryKind_ = PointerKind::Mouse;
    uint32_t fingers_ = 0;      // touches down
    float wheelCarry_ = 0;
    // Hover (mouse, pen) and long press (touch): the region waited on and the time waited.
    int32_t hoverRegion_ = -1;
    float hoverTime_ = 0;
    int32_t pressWait_ = -1;
    float pressTime_ = 0;
    Vec2 pressAt_;
    int32_t detailsShown_ = -1;
    Vec2 detailsAt_;
    int32_t cursor_ = -1;
    bool mapFocused_ = false;
    std::string announcement_;
    std::vector<uint8_t> marks_;  // the map's marks when the cursor was last announced
};

}  // namespace conquest
