// The interface canvases (heads-up display, dispatch panel, menu, report, standings, settings,
// tutorial) drawn from the display tree, and the pointer on them: which control a point hits,
// presses, slider drags, toggles and the dropdown's option list. Canvas units are a 1920 x 1080
// screen centred on the origin, y up; the window shows them scaled to fit, centred.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DisplayTree.h"
#include "platform/Resources.h"

namespace conquest {

class DemoAdService;

class Interface {
public:
    Interface(DisplayTree& tree, const SpriteStore& sprites, const std::string& fontPath);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    void Layout(int width, int height);  // the picture's size in pixels
    void Draw(SDL_Renderer* renderer, const DemoAdService* ad);

    // Pointer events at pixel (x, y) from the top-left. Down returns false when nothing of the
    // interface is there (the map gets the pointer), true when the interface took it.
    bool Down(float x, float y);
    void Move(float x, float y);
    void Up(float x, float y);
    // The wheel over the open option list scrolls it; false when no list is open.
    bool Wheel(float notches);
    // Keys for the open option list (Up, Down, Enter, Escape); false when none is open.
    bool ListKey(SDL_Keycode key);
    bool ListOpen() const { return list_ != kNoObject; }
    // Where the open option list is, in pixels, and one option's height.
    SDL_FRect ListRect() const;
    float ListRowHeight() const { return 44 * scale_; }
    // Whether (x, y) lies on the interface (a control or a panel).
    bool Covers(float x, float y);

    // The topmost modal panel (the core's panel stack says which), kNoObject for none: while one
    // is open, only its own controls take the pointer, and nothing under it does.
    ObjId modal = kNoObject;
    // The demonstration ad's skip button (set by Draw while an ad shows).
    SDL_FRect adSkip{0, 0, 0, 0};
    DemoAdService* ads = nullptr;

    // Canvas point to pixels and back.
    SDL_FPoint ToPixels(float x, float y) const { return {width_ / 2.0f + x * scale_, height_ / 2.0f - y * scale_}; }
    SDL_FRect RectOf(const DisplayObject& o) const;
    // Where the window shows canvas point (x, y) of object o's part of the screen (its corner).
    SDL_FPoint Place(const DisplayObject& o, float x, float y) const;
    float Scale() const { return scale_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    enum class Hit { None, Block, Control };
    void DrawObject(SDL_Renderer* r, const DisplayObject& o, float alpha);
    void DrawText(SDL_Renderer* r, const DisplayObject& o, float alpha);
    void DrawList(SDL_Renderer* r);
    void DrawAd(SDL_Renderer* r, const DemoAdService& ad);
    void FillRect(SDL_Renderer* r, SDL_FRect rect, SDL_Color c);
    void FrameRect(SDL_Renderer* r, SDL_FRect rect, SDL_Color c, float width);
    void FillPolygon(SDL_Renderer* r, const std::vector<SDL_FPoint>& points, SDL_Color c);
    // A text's picture: `px` tall, wrapped at `wrap` pixels (0: one line).
    Cached* TextPicture(SDL_Renderer* r, const std::string& text, int px, SDL_Color c, int wrap, bool bold, bool left);
    TTF_Font* Font(int px, bool bold);
    Hit HitTest(ObjId id, float x, float y, ObjId& out);
    ObjId ControlAt(float x, float y, bool& blocked);
    void SetSliderFrom(DisplayObject& o, float x);
    int ListRows() const;
    SDL_FRect ContentBox(const DisplayObject& o) const;

    // The window's own arrangement: a few controls moved in the canvas (the top bar), and each
    // part of the interface kept at its corner of the window when the window is not 16:9.
    struct Moved {
        ObjId id;
        Vec2 to;  // canvas centre
    };
    std::vector<Moved> moved_;
    ObjId fitted_ = kNoObject;  // the turn report: its panel fits the lines shown

    DisplayTree& tree_;
    const SpriteStore& sprites_;
    std::string fontPath_, boldPath_;
    std::vector<ObjId> roots_;  // drawn in order, the last on top
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Cached> texts_;
    SDL_Renderer* textsFor_ = nullptr;
    uint64_t frame_ = 0;
    int width_ = 1920, height_ = 1080;
    float scale_ = 1;
    ObjId pressed_ = kNoObject;   // button or control the pointer went down on
    ObjId dragging_ = kNoObject;  // slider being dragged
    ObjId list_ = kNoObject;      // dropdown whose option list is open
    int listTop_ = 0;             // first option shown
    bool adPressed_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace conquest
