/*
 * Cuts polygon outlines with holes into triangles by clipping ears, giving point indices rather
 * than coordinates. TriangulateOutline tells outer rings from holes by the sign of their area and
 * hands each outer ring with its holes to EarcutRing, where one Clipper builds linked rings,
 * bridges the holes in and clips. The Clipper owns the nodes for that one call and appends to the
 * caller's list. Its tests need the filled side to the left of each edge, so Ring turns outer
 * rings counter-clockwise and holes clockwise whatever the input order.
 */
#include "Earcut.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace conquest {

namespace {

// A ring as a circular doubly-linked list; a bridge or a split copies a node, so two nodes may
// stand for the same point.
struct Node {
    // Index into the caller's points. Copies of a node share it, so comparing i rather than
    // addresses tells whether two nodes are the same vertex.
    uint32_t i;
    double x, y;
    Node* prev = nullptr;
    Node* next = nullptr;
};

// Positive when p -> q -> r turns left (counter-clockwise, y up).
double Cross(const Node* p, const Node* q, const Node* r) {
    return (q->x - p->x) * (r->y - p->y) - (q->y - p->y) * (r->x - p->x);
}

bool Same(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }

// Inside or on the triangle, whichever way it turns.
bool InTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    // Each value tells on which side of one edge the point lies; zero means on that edge's line
    // and agrees with either sign.
    const double d1 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    const double d2 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
    const double d3 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

int Sign(double v) { return (v > 0) - (v < 0); }

bool OnSegment(const Node* p, const Node* q, const Node* r) {
    // Only a bounding-box test: q must already be known to lie in line with p and r, as the zero
    // checks in Intersects ensure.
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
}

bool Intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = Sign(Cross(p1, q1, p2)), o2 = Sign(Cross(p1, q1, q2));
    const int o3 = Sign(Cross(p2, q2, p1)), o4 = Sign(Cross(p2, q2, q1));
    // Each segment has its ends on different sides of the other: (0,0)-(2,2) against (0,2)-(2,0)
    // gives 1, -1 and -1, 1. The checks below catch ends lying on the other segment.
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(p1, p2, q1)) return true;
    if (o2 == 0 && OnSegment(p1, q2, q1)) return true;
    if (o3 == 0 && OnSegment(p2, p1, q2)) return true;
    if (o4 == 0 && OnSegment(p2, q1, q2)) return true;
    return false;
}

// Whether the diagonal a-b leaves a into the polygon's inside (the ring turns counter-clockwise).
bool LocallyInside(const Node* a, const Node* b) {
    // At a convex corner b must lie between both edges; at a reflex one the inner side of either
    // is enough. With a at (0,0), next (1,0) and prev (0,1), b at (1,1) passes and (-1,1) fails.
    return Cross(a->prev, a, a->next) > 0 ? Cross(a, a->next, b) >= 0 && Cross(a, b, a->prev) >= 0
                                          : Cross(a, a->next, b) > 0 || Cross(a, b, a->prev) > 0;
}

// Even-odd test of the diagonal's midpoint, needed beside LocallyInside, which looks only at the
// corners.
bool MiddleInside(const Node* a, const Node* b) {
    const double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
    bool inside = false;
    const Node* p = a;
    do {
        const Node* q = p->next;
        // Only a strictly higher end counts as above, so a ring passing through the ray at a
        // vertex is counted once, and level edges drop out before the division.
        if ((p->y > py) != (q->y > py) && q->y != p->y && px < (q->x - p->x) * (py - p->y) / (q->y - p->y) + p->x)
            inside = !inside;
        p = q;
    } while (p != a);
    return inside;
}

bool CrossesRing(const Node* a, const Node* b) {
    const Node* p = a;
    do {
        const Node* q = p->next;
        // Edges at a or b are skipped by index, because copies left by a bridge would otherwise
        // seem to cross the diagonal at its ends.
        if (p->i != a->i && q->i != a->i && p->i != b->i && q->i != b->i && Intersects(p, q, a, b)) return true;
        p = q;
    } while (p != a);
    return false;
}

bool ValidDiagonal(const Node* a, const Node* b) {
    return a->next->i != b->i && a->prev->i != b->i && !CrossesRing(a, b) && LocallyInside(a, b) &&
           LocallyInside(b, a) && MiddleInside(a, b);
}

class Clipper {
public:
    Clipper(const std::vector<MapPoint>& points, std::vector<uint32_t>& out) : points_(points), out_(out) {}

    // The ring [b, e) turned counter-clockwise (ccw) or clockwise; null for fewer than 3 points.
    Node* Ring(uint32_t b, uint32_t e, bool ccw) {
        double area = 0;
        for (uint32_t i = b, j = e - 1; i < e; j = i++)
            area += (double(points_[i].x) - points_[j].x) * (double(points_[i].y) + points_[j].y);
        // area > 0 here means clockwise with y up.
        const bool isCcw = area < 0;
        Node* last = nullptr;
        if (isCcw == ccw) {
            for (uint32_t i = b; i < e; ++i) last = Insert(i, last);
        } else {
            for (uint32_t i = e; i-- > b;) last = Insert(i, last);
        }
        // An outline that repeats its first point at the end would leave an edge of no length, so
        // the last node goes.
        if (last && Same(last, last->next)) {
            Node* n = last->next;
            Remove(last);
            last = n;
        }
        return last;
    }

    // Removes repeated and straight-through points; returns a node still in the ring.
    Node* Filter(Node* start, Node* end = nullptr) {
        if (!start) return start;
        if (!end) end = start;
        Node* p = start;
        bool again;
        do {
            again = false;
            if (p != p->next && (Same(p, p->next) || Cross(p->prev, p, p->next) == 0)) {
                Remove(p);
                // A removed node keeps its own links, so p->prev still leads into the ring. The
                // walk steps back because that node may now be in line with its new neighbours,
                // and end moves too, so the loop does not wait for a removed node.
                p = end = p->prev;
                if (p == p->next) break;
                again = true;
            } else {
                p = p->next;
            }
        } while (again || p != end);
        return end;
    }

    // Cuts ears until two nodes are left. A full round without an ear brings a stronger remedy:
    // pass 0 filters the ring, pass 1 cuts out small crossings, pass 2 splits it. The square 0 1 2
    // 3 entered at 3 emits 2 3 0, then 0 1 2.
    void Clip(Node* ear, int pass) {
        if (!ear) return;
        Node* stop = ear;
        while (ear->prev != ear->next) {
            Node* prev = ear->prev;
            Node* next = ear->next;
            if (IsEar(ear)) {
                Emit(prev, ear, next);
                Remove(ear);
                // Stepping over next makes fewer slivers than fanning from one corner. Moving stop
                // as well gives the smaller ring a full round of its own.
                ear = next->next;
                stop = next->next;
                continue;
            }
            ear = next;
            if (ear == stop) {
                if (pass == 0) {
                    Clip(Filter(ear), 1);
                } else if (pass == 1) {
                    Clip(CureLocalIntersections(Filter(ear)), 2);
                } else {
                    Split(ear);
                }
                break;
            }
        }
    }

    // Joins each hole to the outer ring; returns the outer ring.
    Node* JoinHoles(Node* outer, const std::vector<std::pair<uint32_t, uint32_t>>& holes) {
        std::vector<Node*> queue;
        for (const auto& h : holes) {
            Node* list = Ring(h.first, h.second, false);
            if (!list) continue;
            Node* left = list;
            Node* p = list;
            do {
                if (p->x < left->x || (p->x == left->x && p->y < left->y)) left = p;
                p = p->next;
            } while (p != list);
            queue.push_back(left);
        }
        // Left to right, because Bridge looks left: a hole standing between this one and the
        // outline is by then part of the outer ring and can take the bridge.
        std::sort(queue.begin(), queue.end(), [](const Node* a, const Node* b) {
            return a->x != b->x ? a->x < b->x : a->y < b->y;
        });
        for (Node* hole : queue) outer = JoinHole(hole, outer);
        return outer;
    }

private:
    Node* Insert(uint32_t i, Node* last) {
        nodes_.push_back(Node{i, points_[i].x, points_[i].y});
        Node* p = &nodes_.back();
        if (!last) {
            p->prev = p->next = p;
        } else {
            p->next = last->next;
            p->prev = last;
            last->next->prev = p;
            last->next = p;
        }
        return p;
    }

    // Leaves p's own links as they were; Filter and CureLocalIntersections read them after the
    // removal.
    static void Remove(Node* p) {
        p->next->prev = p->prev;
        p->prev->next = p->next;
    }

    void Emit(const Node* a, const Node* b, const Node* c) {
        out_.push_back(a->i);
        out_.push_back(b->i);
        out_.push_back(c->i);
    }

    bool IsEar(const Node* ear) const {
        const Node* a = ear->prev;
        const Node* b = ear;
        const Node* c = ear->next;
        if (Cross(a, b, c) <= 0) return false;  // reflex or flat
        for (const Node* p = c->next; p != a; p = p->next) {
            // Bridges leave copies of points at the corners, which must not block the ear.
            if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
            if (InTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && Cross(p->prev, p, p->next) <= 0)
                return false;
        }
        return true;
    }

    Node* CureLocalIntersections(Node* start) {
        if (!start) return start;
        Node* p = start;
        do {
            Node* a = p->prev;
            Node* b = p->next->next;
            // When the edges a-p and p->next-b cross, the triangle a p b replaces the knot and
            // both middle nodes go.
            if (!Same(a, b) && Intersects(a, p, p->next, b) && LocallyInside(a, b) && LocallyInside(b, a)) {
                Emit(a, p, b);
                Remove(p);
                // p is out of the ring but still points to its old neighbour, whose prev is now a,
                // so this ties a to b.
                Remove(p->next);
                p = start = b;
            }
            p = p->next;
        } while (p != start && p->next != p);
        return Filter(p);
    }

    void Split(Node* start) {
        Node* a = start;
        do {
            // The neighbours of a are left out, as they already share an edge with it.
            for (Node* b = a->next->next; b != a->prev; b = b->next) {
                if (a->i != b->i && ValidDiagonal(a, b)) {
                    Node* c = SplitRing(a, b);
                    a = Filter(a, a->next);
                    c = Filter(c, c->next);
                    Clip(a, 0);
                    Clip(c, 0);
                    return;
                }
            }
            a = a->next;
        } while (a != start);
    }

    // Links a to b by a two-way bridge, making two rings; returns the copy of b.
    Node* SplitRing(Node* a, Node* b) {
        // Splitting ring 0 1 2 3 between 0 and 2 leaves 0 2 3 on the old nodes and 0 1 2 with the
        // copies. When a and b lie on different rings, the same links join them into one, as
        // JoinHole needs.
        nodes_.push_back(Node{a->i, a->x, a->y});
        Node* a2 = &nodes_.back();
        nodes_.push_back(Node{b->i, b->x, b->y});
        Node* b2 = &nodes_.back();
        Node* an = a->next;
        Node* bp = b->prev;
        a->next = b;
        b->prev = a;
        a2->next = an;
        an->prev = a2;
        b2->next = a2;
        a2->prev = b2;
        bp->next = b2;
        b2->prev = bp;
        return b2;
    }

    Node* JoinHole(Node* hole, Node* outer) {
        Node* bridge = Bridge(hole, outer);
        if (!bridge) return outer;
        Node* back = SplitRing(bridge, hole);
        // Given an end, Filter starts with just the nodes before it, enough to tidy both sides of
        // the new bridge.
        Filter(back, back->next);
        return Filter(bridge, bridge->next);
    }

    // The outer point the hole's leftmost point can see, looking left first.
    static Node* Bridge(const Node* hole, Node* outer) {
        const double hx = hole->x, hy = hole->y;
        double qx = -std::numeric_limits<double>::infinity();
        Node* m = nullptr;
        Node* p = outer;
        do {
            const Node* q = p->next;
            // With the filled side to the left of travel, an edge going down has it toward larger
            // x, where the hole is. For the hole point (5,5) and the edge (0,10) to (2,0), x is 1
            // and m becomes (0,10).
            if (hy <= p->y && hy >= q->y && q->y != p->y) {
                const double x = p->x + (hy - p->y) * (q->x - p->x) / (q->y - p->y);
                if (x <= hx && x > qx) {
                    qx = x;
                    m = p->x < q->x ? p : p->next;
                    if (x == hx) return m;
                }
            }
            p = p->next;
        } while (p != outer);
        if (!m) return nullptr;
        // Any ring point inside the triangle hole - hit - m could block the view; take the one
        // at the smallest angle from the ray.
        Node* stop = m;
        // The triangle keeps the first m as its corner while m itself moves on to better points.
        const double mx = m->x, my = m->y;
        double best = std::numeric_limits<double>::infinity();
        p = m;
        do {
            if (hx >= p->x && p->x >= mx && hx != p->x &&
                InTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
                // Slope away from the ray; hx != p->x above keeps the divisor from zero. On a tie
                // the point nearer the hole wins.
                const double tan = std::fabs(hy - p->y) / (hx - p->x);
                if (LocallyInside(p, hole) && (tan < best || (tan == best && p->x > m->x))) {
                    m = p;
                    best = tan;
                }
            }
            p = p->next;
        } while (p != stop);
        return m;
    }

    const std::vector<MapPoint>& points_;
    std::vector<uint32_t>& out_;
    std::deque<Node> nodes_;  // stable addresses
};

// Positive for counter-clockwise, the opposite of the sum in Ring: (0,0), (1,0), (1,1), (0,1)
// gives 1, its reverse -1.
double RingArea(const MapOutline& o, size_t k) {
    double a = 0;
    const uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
    for (uint32_t i = b, j = e - 1; i < e; j = i++)
        a += (double(o.points[j].x) * o.points[i].y - double(o.points[i].x) * o.points[j].y);
    return a / 2;
}

bool RingHolds(const MapOutline& o, size_t k, double x, double y) {
    bool inside = false;
    const uint32_t b = o.ringStart[k], e = o.ringStart[k + 1];
    for (uint32_t i = b, j = e - 1; i < e; j = i++) {
        const MapPoint p = o.points[i], q = o.points[j];
        if ((p.y > y) != (q.y > y) && x < double(q.x - p.x) * (y - p.y) / double(q.y - p.y) + p.x) inside = !inside;
    }
    return inside;
}

}  // namespace

void EarcutRing(const std::vector<MapPoint>& points, uint32_t outerBegin, uint32_t outerEnd,
                const std::vector<std::pair<uint32_t, uint32_t>>& holes, std::vector<uint32_t>& out) {
    if (outerEnd < outerBegin + 3) return;
    Clipper c(points, out);
    Node* outer = c.Ring(outerBegin, outerEnd, true);
    if (!outer || outer->next == outer->prev) return;
    if (!holes.empty()) outer = c.JoinHoles(outer, holes);
    c.Clip(c.Filter(outer), 0);
}

void TriangulateOutline(const MapOutline& o, std::vector<uint32_t>& out) {
    if (o.ringStart.size() < 2) return;
    // Ring k runs from entry k up to entry k + 1, so ringStart holds one entry more than there are
    // rings.
    const size_t rings = o.ringStart.size() - 1;
    std::vector<double> area(rings);
    for (size_t k = 0; k < rings; ++k) area[k] = RingArea(o, k);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> holes(rings);
    for (size_t k = 0; k < rings; ++k) {
        if (area[k] >= 0) continue;
        const MapPoint p = o.points[o.ringStart[k]];
        size_t best = rings;
        // best == rings means none found yet. A pond on an island in a lake may lie in outer rings
        // of area 100 and 10; it goes to the 10, the island.
        for (size_t j = 0; j < rings; ++j)
            if (area[j] > 0 && (best == rings || area[j] < area[best]) && RingHolds(o, j, p.x, p.y)) best = j;
        if (best < rings) holes[best].push_back({o.ringStart[k], o.ringStart[k + 1]});
    }
    for (size_t k = 0; k < rings; ++k)
        if (area[k] > 0) EarcutRing(o.points, o.ringStart[k], o.ringStart[k + 1], holes[k], out);
}

}  // namespace conquest
