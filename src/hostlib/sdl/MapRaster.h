// Draws the map with an SDL renderer: regions as triangles coloured from a palette (a recolour is
// a palette write), the land of no region, borders, the region marks, towers, the route line,
// flashes and the troop labels where the layout placed them.
//
// It needs no window: to render a picture off screen (a timelapse frame, a test), make a surface
// and a software renderer on it, and draw:
//
//     SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
//     SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
//     MapMesh mesh(map);  MapRaster raster(mesh, fontPath);
//     raster.Draw(r, picture, MapView{x, y, size, w, h, 1});   // then read s->pixels
//
// (TTF_Init must have run; SDL_Init is not needed for a software renderer on a surface.) What it
// draws comes from a MapPicture the host fills from the core, region by region; MapRaster reads
// nothing of the game itself.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostlib/MapMesh.h"
#include "platform/Color.h"
#include "platform/Math.h"

namespace conquest {

// What one picture of the map shows.
struct MapPicture {
    std::vector<uint8_t> shown;          // the region is drawn at all
    std::vector<uint8_t> marks;          // RegionMark bits
    std::vector<uint8_t> detail;         // the outline to draw: DetailLow or DetailHigh
    std::vector<std::string> label;      // troop label text, empty for none
    std::vector<Tint> labelColour;
    // The labels to draw, in order, where the layout put them for this view (the core's map
    // scene lays them out): centre in pixels, picture size step (logical pixels) and its scale.
    struct Placed {
        int32_t region;
        float cx, cy;
        int step;
        float scale;
    };
    std::vector<Placed> placed;
    struct Tower {
        float x, y, size;  // world centre and height
    };
    std::vector<Tower> towers;
    std::vector<Vec3> route;  // the route line's world points (fewer than 2: none)
    Tint routeStart, routeEnd;
    float routeWidth = 0;  // world units
    std::vector<MapPoint> seaLinks;  // links over water as world segments (two points each),
                                     // those across the map's edge already cut in two there
    int32_t cursor = -1;         // the keyboard cursor's region, -1 for none
    std::vector<int32_t> flash;  // regions glowing now
    float flashGlow = 0;         // 0..1
    float labelScale = 1;        // the player's label size (the layout applied it)
    bool still = false;          // reduced motion: outlines stand still
    bool colourBlind = false;    // the marks get patterns of their own, not hue alone
    double seconds = 0;          // time, for the moving target outlines

    void Resize(size_t regions);
};

// Where the camera looks: centre and half the view's height in world units, the picture's size
// in pixels, and pixels per logical pixel (2 on a high-density screen).
struct MapView {
    float x = 0, y = 0, size = 1;
    int width = 1, height = 1;
    float dpr = 1;
};

class MapRaster {
public:
    MapRaster(MapMesh& mesh, const std::string& fontPath);
    ~MapRaster();
    MapRaster(const MapRaster&) = delete;
    MapRaster& operator=(const MapRaster&) = delete;

    // The label font's digit advances at `atPx` pixels, for a layout that sizes label boxes.
    void LabelFontMetrics(float dpr, float advance[10], float& atPx);
    // The colour region r is filled with: the palette entry, written when its tint changes.
    void SetColour(int32_t region, Tint tint);
    void Draw(SDL_Renderer* renderer, const MapPicture& picture, const MapView& view);

    // What the last Draw drew, for tests and the benchmark.
    struct Stats {
        int regions = 0, triangles = 0, labels = 0, towers = 0;
    };
    const Stats& LastStats() const { return stats_; }
    // Where region r's label sits on screen in the last view (pixels from the top-left).
    SDL_FPoint LabelPoint(int32_t r, const MapView& view) const;

private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    void Fill(SDL_Renderer* renderer);
    void Polyline(const MapPoint* p, uint32_t n, bool closed, float width, SDL_Color c);
    void Dashed(const MapPoint* p, uint32_t n, bool closed, float width, float on, float off, float phase, SDL_Color c);
    void Outline(int32_t r, MapDetail d, float width, SDL_Color c);
    // Parallel lines across region r at `degrees` (0: across the screen), `spacing` pixels apart
    // on the screen's grid so neighbouring regions' lines meet; dotted where `dot` > 0.
    void Hatch(int32_t r, MapDetail d, float degrees, float spacing, float width, float dot, SDL_Color c);
    void Segment(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c);
    void DrawLabels(SDL_Renderer* renderer, const MapPicture& picture);
    void DrawTower(float x, float y, float size);
    Label* LabelPicture(SDL_Renderer* renderer, const std::string& text, Tint colour, int step);
    void OpenFonts(float dpr);
    void Disc(float x, float y, float radius, SDL_Color c);
    SDL_FPoint Screen(float x, float y) const { return {(x - view_.x) * k_ + ox_, oy_ - (y - view_.y) * k_}; }

    MapMesh& mesh_;
    const MapData& map_;
    std::vector<SDL_Color> palette_;
    TTF_Font* font_[2] = {nullptr, nullptr};     // 15 and 22 px at dpr 1
    TTF_Font* outline_[2] = {nullptr, nullptr};  // the same with a dark outline
    std::string fontPath_;
    float metricsDpr_ = -1;
    float advance_[10] = {};
    float fontDpr_ = 0;
    std::unordered_map<std::string, Label> labels_;
    SDL_Renderer* labelsFor_ = nullptr;
    uint64_t frame_ = 0;

    // One frame's scratch, reused.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int32_t> order_;
    std::vector<SDL_FPoint> lineScratch_;
    std::vector<SDL_FPoint> hatchPoints_;  // a region's outline turned to the hatch's frame
    std::vector<float> crossings_;
    std::vector<MapPoint> routeScratch_;
    MapView view_;
    float k_ = 1, ox_ = 0, oy_ = 0;
    Stats stats_;
};

}  // namespace conquest
