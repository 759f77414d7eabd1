// Troop label anchors: the pole of inaccessibility (centre of the largest inscribed circle) of
// the region, found inside both detail levels at once so the label sits inside either picture.
#include <algorithm>
#include <cmath>
#include <queue>

#include "mapgen.h"

namespace mapgen {

namespace {

// Finds a label point far from the edges of both outlines by splitting squares, most promising
// first. Crossing parity over all rings decides what is inside, so holes count as outside whatever
// their direction; that sign and the nearest edge distance score each square's centre.
bool Inside(const IOutline& o, double x, double y) {
    bool in = false;
    for (const IRing& r : o)
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
            const IPt& a = r[i];
            const IPt& b = r[j];
            if ((a.y > y) != (b.y > y) && x < (double(b.x) - a.x) * (y - a.y) / (double(b.y) - a.y) + a.x) in = !in;
        }
    return in;
}

double EdgeDistance(const IOutline& o, double x, double y) {
    double best = 1e300;
    for (const IRing& r : o)
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
            double ax = r[j].x, ay = r[j].y, dx = r[i].x - ax, dy = r[i].y - ay;
            double len2 = dx * dx + dy * dy;
            // Clamping keeps the nearest point on the segment: from (0,0) to (10,0), the point
            // (13,4) gives 1.3, cut to 1, and a distance of 5. A zero-length edge counts as its
            // one point.
            double t = len2 > 0 ? std::max(0.0, std::min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2)) : 0;
            double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
            best = std::min(best, ex * ex + ey * ey);
        }
    return std::sqrt(best);
}

struct Probe {
    double x, y, half, d, potential;
    // Puts the largest potential, the upper bound on the distance anywhere in the square, on top
    // of the queue.
    bool operator<(const Probe& o) const { return potential < o.potential; }
};

}  // namespace

LabelAnchor PlaceLabel(const IOutline& low, const IOutline& high) {
    auto signedDistance = [&](double x, double y) {
        double d = std::min(EdgeDistance(low, x, y), EdgeDistance(high, x, y));
        return Inside(low, x, y) && Inside(high, x, y) ? d : -d;
    };
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const IRing& r : high)
        for (const IPt& p : r) {
            x0 = std::min(x0, double(p.x));
            y0 = std::min(y0, double(p.y));
            x1 = std::max(x1, double(p.x));
            y1 = std::max(y1, double(p.y));
        }
    // At least 1, or a flat box would give a zero step and endless loops below.
    double size = std::max(1.0, std::min(x1 - x0, y1 - y0));
    std::priority_queue<Probe> queue;
    auto push = [&](double x, double y, double half) {
        double d = signedDistance(x, y);
        queue.push(Probe{x, y, half, d, d + half * std::sqrt(2.0)});
    };
    for (double y = y0; y < y1; y += size)
        for (double x = x0; x < x1; x += size) push(x + size / 2, y + size / 2, size / 2);
    Probe best{(x0 + x1) / 2, (y0 + y1) / 2, 0, -1e300, 0};
    best.d = signedDistance(best.x, best.y);
    const double precision = 1.0;  // quanta
    int budget = 20000;
    while (!queue.empty() && budget-- > 0) {
        Probe p = queue.top();
        queue.pop();
        if (p.d > best.d) best = p;
        // With d 10 and half 4 the potential is about 15.7; against a best of 15 the gain is under
        // one quantum, so the square is not split.
        if (p.potential - best.d <= precision) continue;
        double h = p.half / 2;
        push(p.x - h, p.y - h, h);
        push(p.x + h, p.y - h, h);
        push(p.x - h, p.y + h, h);
        push(p.x + h, p.y + h, h);
    }
    // On the grid, and still inside both levels.
    double gx = std::round(best.x), gy = std::round(best.y);
    // Rounding can carry the point over an edge in a narrow place, so it is tested again.
    if (!(Inside(low, gx, gy) && Inside(high, gx, gy))) {
        gx = std::floor(best.x);
        gy = std::floor(best.y);
    }
    return LabelAnchor{gx / kQuantum, gy / kQuantum};
}

}  // namespace mapgen
