/*
 * Collects mouse, wheel, key and touch events as they arrive and turns them into a steady state
 * for each frame. Event calls queue presses, releases, keys and wheel movement; BeginFrame
 * publishes the queues and empties them. The mouse position is the exception and changes at once.
 * Touches also drive the mouse, so code that reads only the mouse works with a finger.
 */
#include "platform/Input.h"

#include <cstring>

#include <algorithm>

namespace conquest {

void Input::SetScreenSize(float width, float height) {
    // The minimum of 1 keeps divisions by the screen size away from zero; NaN fails the test and
    // also becomes 1.
    screenWidth_ = width > 1 ? width : 1;
    screenHeight_ = height > 1 ? height : 1;
}

void Input::MouseMove(float x, float y) { mousePosition_ = {x, y}; }

void Input::MouseButton(bool down) {
    // Only a change of state queues an event, so repeated downs count as one press.
    if (down && !mouseDown_) mousePressedQueued_ = true;
    if (!down && mouseDown_) mouseReleasedQueued_ = true;
    mouseDown_ = down;
}

void Input::Wheel(float delta) { wheelQueued_ += delta; }

void Input::KeyDown(Key key) {
    if (key < Key::Count) keysQueued_ |= 1u << uint32_t(key);
}

namespace {
const char* const kKeyNames[] = {"Escape", "Space", "Enter", "N", "A", "G", "S", "C", "H", "Left", "Right", "Up",
                                 "Down", "+", "-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "?"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count), "a name for every key");
}  // namespace

Key KeyFromName(const char* name) {
    for (size_t i = 0; i < size_t(Key::Count); ++i)
        if (std::strcmp(kKeyNames[i], name) == 0) return Key(i);
    // Count stands for an unknown name, and KeyDown ignores it.
    return Key::Count;
}

const char* KeyName(Key key) { return key < Key::Count ? kKeyNames[size_t(key)] : ""; }

void Input::TouchDown(int32_t fingerId, float x, float y) {
    for (Finger& f : fingers_)
        if (f.id == fingerId && f.down) return;
    fingers_.push_back({fingerId, {x, y}, {x, y}, true, true, false, false});
    // A touch is also the primary pointer, and the pointer follows the first finger.
    if (!mouseDown_) {
        mousePosition_ = {x, y};
        MouseButton(true);
    }
}

void Input::TouchMove(int32_t fingerId, float x, float y) {
    for (Finger& f : fingers_)
        if (f.id == fingerId && f.down) {
            f.position = {x, y};
            if (&f == &fingers_.front()) mousePosition_ = {x, y};
        }
}

void Input::TouchUp(int32_t fingerId, bool canceled) {
    for (Finger& f : fingers_)
        if (f.id == fingerId && f.down) {
            f.down = false;
            f.ended = true;
            f.canceled = canceled;
        }
    bool anyDown = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; });
    // The mouse button is released only when the last finger lifts.
    if (!anyDown) MouseButton(false);
}

void Input::BeginFrame(float deltaTime) {
    deltaTime_ = deltaTime;
    // Touches that ended last frame are gone now.
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // A new touch reports no movement, even if the finger moved before its first frame.
        t.deltaPosition = f.began ? Vec2{} : f.position - f.framePosition;
        if (f.began) t.phase = TouchPhase::Began;
        else if (f.ended) t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (!(t.deltaPosition == Vec2{})) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        touches_.push_back(t);
        f.framePosition = f.position;
        f.began = false;
    }
    // Ended fingers go only after their touch was added above, so this frame still shows them.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                   fingers_.end());

    // A press and release inside one frame still counts as a press held for that frame.
    mousePressedThisFrame_ = mousePressedQueued_;
    mouseReleasedThisFrame_ = mouseReleasedQueued_ && !mousePressedQueued_;
    mouseHeld_ = mouseDown_ || mousePressedQueued_;
    mousePressedQueued_ = mouseReleasedQueued_ = false;
    // For a down and up between two frames, the first frame reads pressed and held, and the next
    // reads released and not held.
    if (mousePressedThisFrame_ && !mouseDown_) mouseReleasedQueued_ = true;  // released next frame
    wheel_ = wheelQueued_;
    wheelQueued_ = 0;
    keysDown_ = keysQueued_;
    keysQueued_ = 0;
}

}  // namespace conquest
