// Pointer, touch and keyboard input. A host feeds events as they happen; BeginFrame turns them
// into the state the rules ask for in that frame (touch phases and deltas, button held or pressed
// this frame, wheel, Escape), like the toolkit the rules were written against.
//
// Screen coordinates are pixels with the origin at the bottom-left, y up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace conquest {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int32_t fingerId = 0;
};

// The camera pans by touch on a touch platform and by mouse everywhere else.
enum class PlatformKind : uint8_t { Touch, Desktop };

// Escape is the rules' own key; the others are the keyboard commands of the interface.
enum class Key : uint8_t {
    Escape, Space, Enter, N, A, G, S, C, H, Left, Right, Up, Down, Plus, Minus,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Question,
    Count
};
static_assert(int(Key::Count) <= 32, "keys are one bit each of a 32-bit mask");

// "Escape", "Space", "Enter", "N", ..., "0".."9", "?": the names hosts and scripts use. Count when unknown.
Key KeyFromName(const char* name);
const char* KeyName(Key key);

class Input {
public:
    // --- host side, between frames ---
    void SetScreenSize(float width, float height);
    void SetPlatform(PlatformKind kind) { platform_ = kind; }
    void MouseMove(float x, float y);
    void MouseButton(bool down);  // primary button
    void Wheel(float delta);      // vertical notches, forward positive
    void KeyDown(Key key);
    void TouchDown(int32_t fingerId, float x, float y);
    void TouchMove(int32_t fingerId, float x, float y);
    void TouchUp(int32_t fingerId, bool canceled = false);

    // Starts a frame of `deltaTime` seconds: applies the queued events.
    void BeginFrame(float deltaTime);

    // --- rule side, during a frame ---
    float DeltaTime() const { return deltaTime_; }
    PlatformKind Platform() const { return platform_; }
    float ScreenWidth() const { return screenWidth_; }
    float ScreenHeight() const { return screenHeight_; }
    int TouchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }
    // Button 0 is the primary pointer: the left mouse button, or any touch.
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mousePressedThisFrame_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseReleasedThisFrame_; }
    Vec2 MousePosition() const { return mousePosition_; }
    float MouseScrollDelta() const { return wheel_; }
    bool GetKeyDown(Key key) const { return (keysDown_ >> uint32_t(key)) & 1u; }
    void ConsumeKeyDown(Key key) { keysDown_ &= ~(1u << uint32_t(key)); }  // later steps see no press

private:
    struct Finger {
        int32_t id;
        Vec2 position, framePosition;
        bool down, began, ended, canceled;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    float deltaTime_ = 0;
    PlatformKind platform_ = PlatformKind::Desktop;
    float screenWidth_ = 1920, screenHeight_ = 1080;
    Vec2 mousePosition_;
    bool mouseDown_ = false;  // the device's state
    bool mousePressedQueued_ = false, mouseReleasedQueued_ = false;
    bool mouseHeld_ = false, mousePressedThisFrame_ = false, mouseReleasedThisFrame_ = false;
    float wheelQueued_ = 0, wheel_ = 0;
    uint32_t keysQueued_ = 0, keysDown_ = 0;  // one bit per Key
};

}  // namespace conquest
