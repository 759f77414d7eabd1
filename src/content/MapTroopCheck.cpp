/*
 * Compares each region's troop rectangle with the bounding box of its largest high-detail ring and
 * with its image rectangle. A rectangle outside the one or not covering the other is reported as
 * misplaced and gets no ratio; the rest are measured by area against the ring's box. The three
 * largest ratios stay in the figures, from which the summary text is made, so that step needs the
 * same map.
 */
#include "content/MapTroopCheck.h"

#include <algorithm>
#include <cstdio>

namespace conquest {

namespace {

constexpr float kSlack = 0.5f;  // map units: quanta rounding between the rectangles

// Signed shoelace area, positive for rings that run counter-clockwise with y upwards. Rings of the
// opposite direction come out negative and so lose to any positive ring in the search for the main
// body.
double RingArea(const MapOutline& o, size_t k) {
    double a2 = 0;
    uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
    for (uint32_t i = b; i < e; ++i) {
        const MapPoint& p = o.points[i];
        const MapPoint& q = o.points[i + 1 < e ? i + 1 : b];
        a2 += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a2 / 2;
}

}  // namespace

void CheckTroopRects(const MapData& map, std::vector<std::string>& problems, TroopRectFigures& figures) {
    figures = TroopRectFigures();
    std::vector<TroopRectFigures::Worst> all;
    char buf[200];
    for (size_t r = 0; r < map.regions.size(); ++r) {
        const MapRegion& g = map.regions[r];
        const MapOutline& o = g.outline[DetailHigh];
        // ringStart has one entry more than there are rings, so fewer than two entries means no
        // ring to measure.
        if (o.ringStart.size() < 2) continue;  // the outline checks report it
        size_t main = 0;
        for (size_t k = 1; k + 1 < o.ringStart.size(); ++k)
            if (RingArea(o, k) > RingArea(o, main)) main = k;
        // The box starts from the ring's first point, so the main ring must have one.
        float x0 = o.points[o.ringStart[main]].x, x1 = x0, y0 = o.points[o.ringStart[main]].y, y1 = y0;
        for (uint32_t i = o.ringStart[main]; i < o.ringStart[main + 1]; ++i) {
            x0 = std::min(x0, o.points[i].x);
            x1 = std::max(x1, o.points[i].x);
            y0 = std::min(y0, o.points[i].y);
            y1 = std::max(y1, o.points[i].y);
        }
        const float ix0 = g.centerX - g.width / 2, ix1 = g.centerX + g.width / 2;
        const float iy0 = g.centerY - g.height / 2, iy1 = g.centerY + g.height / 2;
        if (g.troopX0 < ix0 - kSlack || g.troopY0 < iy0 - kSlack || g.troopX1 > ix1 + kSlack || g.troopY1 > iy1 + kSlack ||
            g.troopX0 > x0 + kSlack || g.troopY0 > y0 + kSlack || g.troopX1 < x1 - kSlack || g.troopY1 < y1 - kSlack) {
            ++figures.misplaced;
            std::snprintf(buf, sizeof buf, "region %zu: troop rectangle outside its image rect or short of its main body", r);
            problems.push_back(buf);
            continue;
        }
        // The floor keeps a main body of no width or height from dividing by zero. A 10 x 4 body
        // with a 20 x 12 troop rectangle gives 240 / 40 = 6, over the limit of 5.
        double body = std::max(double(x1 - x0) * double(y1 - y0), 1e-6);
        double ratio = double(g.troopX1 - g.troopX0) * double(g.troopY1 - g.troopY0) / body;
        all.push_back({int(r), ratio});
        // A map without troop rectangles keeps its old start-up troops: told, not refused.
        if (ratio > kMaxTroopRectRatio && map.troopRects) {
            ++figures.tooLarge;
            std::snprintf(buf, sizeof buf, "region %zu: troop rectangle %.1f times its main body's (at most %.0f)", r,
                          ratio, kMaxTroopRectRatio);
            problems.push_back(buf);
        }
    }
    // Equal ratios stay in region order, so the summary is the same on each run.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.ratio > b.ratio; });
    all.resize(std::min<size_t>(all.size(), 3));
    figures.worst = all;
}

// Region numbers index map.regions unchecked. Each entry is cut at 199 characters, which a very
// long name could reach.
std::string DescribeWorstTroopRects(const MapData& map, const TroopRectFigures& figures) {
    std::string out;
    char buf[200];
    for (const TroopRectFigures::Worst& w : figures.worst) {
        std::snprintf(buf, sizeof buf, "%s%.1fx (%d %s)", out.empty() ? "" : ", ", w.ratio, w.region,
                      map.regions[size_t(w.region)].name.c_str());
        out += buf;
    }
    return out.empty() ? "none" : out;
}

}  // namespace conquest
