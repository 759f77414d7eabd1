// The map as every host draws it: flat arrays, one entry a region (and a few for the whole map),
// filled from the game's state, never from what a label last printed, so what a host draws right
// after an input call (Next Turn) is already what the next frame prints.
//
// How a host reads it:
//   1. The live game keeps one (`Game::scene`), refreshed at the end of every `Game::Frame`, every
//      `Game::Click` and every `Game::RefreshScene` (call that after any other input call that may
//      change the game: a slider, a pointer event on a button, a toggle).
//   2. After each of those, `changed` says which parts moved since the host last looked
//      (SceneChange bits); for regions, `dirtyList[0 .. dirtyCount)` lists them and `dirty[r]` says
//      what (RegionDirty bits). Redraw those, then call `ClearDirty()`.
//   3. Per region: `colour` (RGBA bytes: a target under a highlight keeps its holder's colour),
//      `shown`, `detail` (the outline to draw: 0 low, 1 high), `marks` (RegionMark bits), the troop
//      label (`LabelText`, `labelColour`, `labelX/Y`, `labelSize` in world units, `labelAlways`:
//      drawn whatever crowds it) and the stronghold's tower (`tower`: x, y, width, height; width 0
//      for none). For the whole map: the route line, the sea links already split at the map's
//      left and right edge, and the flash of the regions that changed hands in the last turn.
//   4. Labels on screen: `LayoutLabels(view, font)` places them for one view (device pixels) the
//      way every host shows them (size steps, priority, crowding); draw `layout.placed` in order.
// Nothing here allocates after Bind, except the label grid when the screen grows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/MapData.h"
#include "platform/Color.h"
#include "shell/RegionMarks.h"

namespace conquest {

class Game;

// What changed for one region since the host last cleared (dirty[r]).
enum RegionDirty : uint8_t {
    kDirtyFill = 1,     // colour or shown
    kDirtyDetail = 2,   // outline detail
    kDirtyMarks = 4,    // marks (and with them labelAlways)
    kDirtyLabel = 8,    // text, colour, place or shown
    kDirtyTower = 16,   // built, razed, or moved
};

// What changed for the whole scene (changed).
enum SceneChange : uint32_t {
    kSceneRegions = 1,    // some region is dirty
    kSceneLine = 2,       // the route line
    kSceneFlash = 4,      // a new flash began
    kSceneSettings = 8,   // label scale, reduced motion or colour-blind patterns
    kSceneSeaLinks = 16,  // the sea links (only after Bind)
};

inline constexpr int32_t kLabelChars = 12;         // bytes a label's text may take (an int32 fits)
inline constexpr float kFlashSeconds = 1.6f;        // how long the regions that changed hands glow
inline constexpr float kMinLabelPx = 9;             // CSS pixels: a smaller label is unreadable
inline constexpr float kLabelStepSmall = 15;        // the label pictures' two sizes, CSS pixels
inline constexpr float kLabelStepLarge = 22;
inline constexpr float kLabelScreenMargin = 50;     // device pixels beyond the screen a label still counts
inline constexpr float kLabelPadShare = 0.3f;       // a label picture's outline room, of its pixel size
inline constexpr float kLabelBadgeSpan = 20;        // CSS pixels a target's badge takes left of its label

// The view labels are laid out for: the camera (world units) and the screen in device pixels.
struct LabelView {
    float x = 0, y = 0;  // camera centre
    float size = 1;      // half the view's height
    float width = 1, height = 1;  // device pixels
    float dpr = 1;       // device pixels a CSS pixel
};

// How wide the label font's digits are: advance of '0'..'9' at `atPx` pixels (bold, the host's
// label font). Other characters count as the widest digit.
struct LabelFont {
    std::array<float, 10> advance{};
    float atPx = 100;
};

// One label placed on screen: its box after crowding (device pixels, y down; a target's takes its
// badge's room on the left, kLabelBadgeSpan), its text's centre, and the picture size it is drawn
// from (step, CSS pixels) scaled by `scale`.
struct PlacedLabel {
    int32_t region = -1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float cx = 0, cy = 0;
    float step = 0, scale = 0;
};

struct LabelLayout {
    std::vector<PlacedLabel> placed;  // drawn, in drawing order (those that must show first)
    int32_t placedCount = 0;
    std::vector<PlacedLabel> hidden;  // left out because they would cover one placed before
    int32_t hiddenCount = 0;
};

class MapScene {
public:
    // The map's fixed parts: sizes, label order, sea links. Everything starts dirty.
    void Bind(const MapData& map);
    bool Bound() const { return regionCount > 0; }

    // From the live game's state (after a frame or an input call).
    void Refresh(const Game& game);

    // A timelapse frame: each region in its holder's nation colour (`holder[r]`, -1 for none, as
    // grey), no labels, towers, line or flash; `player`'s land (a nation index, or -1) marked own.
    // The live game is not read.
    void ShowHolders(const int16_t* holder, int32_t count, int32_t player);

    // Places the labels for `view`; the result is in `layout` until the next call.
    const LabelLayout& LayoutLabels(const LabelView& view, const LabelFont& font);

    void ClearDirty();

    const char* LabelText(int32_t r) const { return &labelChars[size_t(r) * kLabelChars]; }
    int32_t LabelLength(int32_t r) const { return labelLength[size_t(r)]; }

    // ---------------------------------------------------------------- per region (regionCount each)
    int32_t regionCount = 0;
    std::vector<uint32_t> colour;       // RGBA bytes in memory order (r first)
    std::vector<uint8_t> shown;         // the region is drawn at all
    std::vector<uint8_t> detail;        // 0 low, 1 high outline
    std::vector<uint8_t> marks;         // RegionMark bits
    std::vector<char> labelChars;       // kLabelChars a region, NUL-terminated; empty: no label
    std::vector<uint8_t> labelLength;
    std::vector<uint32_t> labelColour;  // RGBA bytes
    std::vector<float> labelX, labelY;  // world point the label is centred on
    std::vector<float> labelSize;       // world units the label is tall at most (from the region's size)
    std::vector<uint8_t> labelAlways;   // the player's, the source's and a target's: never crowded out
    std::vector<int32_t> labelOrder;    // every region, biggest label first (crowding's tie-break)
    std::vector<float> tower;           // x, y, width, height a region; width 0: no tower
    std::vector<uint8_t> dirty;         // RegionDirty bits since ClearDirty
    std::vector<int32_t> dirtyList;     // regions with dirty bits, dirtyCount of them
    int32_t dirtyCount = 0;

    // ---------------------------------------------------------------- the whole map
    uint32_t changed = 0;               // SceneChange bits since ClearDirty
    std::vector<float> line;            // route line: x, y a point, lineCount points (none below 2)
    int32_t lineCount = 0;
    uint32_t lineColour = 0xFFFFFFFFu;
    float lineWidth = 0;
    std::vector<float> seaLinks;        // segments x0, y0, x1, y1; a link across the edge is two
    int32_t seaLinkCount = 0;           // segments
    std::vector<int32_t> flash;         // regions glowing since the flash began, flashCount of them
    int32_t flashCount = 0;
    uint32_t flashSerial = 0;           // moves with every new flash
    float labelScale = 1;               // the player's label size setting
    bool reducedMotion = false;         // nothing flashes or moves
    bool colourBlind = false;           // the marks get patterns of their own

    LabelLayout layout;

private:
    void Touch(int32_t r, uint8_t bits);
    void SetLabel(int32_t r, const char* text, int32_t length);
    void SetTower(int32_t r, float x, float y, float w, float h);
    bool Crowded(float x0, float y0, float x1, float y1) const;
    void Occupy(int32_t placedIndex, float x0, float y0, float x1, float y1);

    // What Refresh last read, so that a pass over an unchanged game only compares.
    std::vector<Tint> tint_, origTint_, textTint_;
    std::vector<Color> holder_;
    std::vector<uint8_t> highlighted_;
    std::vector<int32_t> army_;
    std::vector<uint8_t> stronghold_;   // the state the towers were placed for
    MarkContext markContext_;
    bool read_ = false;                 // the caches hold a refresh
    uint64_t revision_ = 0;             // of the display tree at that refresh
    uint64_t spriteKey_ = 0;            // and of the sprite store (loaded count, unload calls)
    uint32_t seenFlash_ = 0;            // the report's flash serial last copied
    // Label crowding: a coarse grid of the boxes placed so far (head per cell, then links).
    std::vector<int32_t> gridHead_;
    std::vector<int32_t> gridNext_, gridBox_;
    int32_t gridCols_ = 0, gridRows_ = 0;
    float gridOrigin_ = 0;
    std::vector<int32_t> frameOrder_;
};

}  // namespace conquest
