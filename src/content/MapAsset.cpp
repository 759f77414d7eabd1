// Reads the baked map asset (layout in MapAssetFormat.h) into MapData. Every read is bounds
// checked, so a damaged or truncated image gives a message instead of a crash.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/MapAssetFormat.h"
#include "content/MapData.h"

namespace conquest {

namespace {

// Far above the game's 832 regions and any outline the baker writes, low enough that a
// corrupted count cannot ask for gigabytes.
constexpr uint64_t kMaxRegions = 100000;
// Counted in bytes, not characters; it caps region names, place names and subdivision names alike.
constexpr uint64_t kMaxNameBytes = 1024;
// Coordinates (and steps between them) stay within 2^40 quanta, so sums of two never overflow.
constexpr int64_t kMaxCoord = int64_t(1) << 40;

// Both ends are allowed. Callers test the step before they form the sum, since the sum is only
// known not to overflow once both parts are in range.
bool InRange(int64_t v) { return v >= -kMaxCoord && v <= kMaxCoord; }

// A cursor over bytes it borrows, so they must outlive it. A failed read returns false and leaves
// a message but does not block later reads: the caller has to stop at the first false.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    // Seven bits a byte, lowest group first, the top bit meaning that more follow. Bytes AC 02
    // give 0x2C + (2 << 7) = 300. The shift ends at 63, so a number takes ten bytes at most.
    bool Varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return Fail("truncated number");
            uint8_t b = *p_++;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail("overlong number");
    }

    bool Signed(int64_t& v) {
        uint64_t u;
        if (!Varint(u)) return false;
        // Zigzag: the low bit is the sign, so small steps either way stay short. 4 gives 2; 3
        // gives 1 ^ -1 = -2.
        v = int64_t(u >> 1) ^ -int64_t(u & 1);
        return true;
    }

    // A count of items that each take at least `minBytes` bytes of what is left.
    bool Count(uint64_t& n, uint64_t limit, size_t minBytes, const char* what) {
        if (!Varint(n)) return false;
        // The limit is tested first so that the product stays small. Weighing the count against
        // the bytes left lets callers size containers from it: 10 nations of 3 bytes each need 30
        // bytes still unread.
        if (n > limit || n * minBytes > Left()) return Fail(what);
        return true;
    }

    bool Bytes(std::string& s, uint64_t n) {
        if (n > Left()) return Fail("truncated text");
        s.assign(reinterpret_cast<const char*>(p_), size_t(n));
        p_ += n;
        return true;
    }

    size_t Left() const { return size_t(end_ - p_); }

    // Returns false so that a caller can return the call itself. The first message wins, so the
    // precise cause survives when an outer reader adds a vaguer one on the way out.
    bool Fail(const char* what) {
        if (error_.empty()) error_ = what;
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    std::string error_;
};

// Turns whole quanta into map units: at quantum 16 the scale is 0.0625 and 40 becomes 2.5. `out`
// is left as it was on failure.
bool ReadCoord(Reader& r, float scale, float& out) {
    int64_t v;
    if (!r.Signed(v)) return false;
    if (!InRange(v)) return r.Fail("coordinate out of range");
    out = float(double(v) * double(scale));
    return true;
}

// The arcs of an asset in the arc layout, in quanta, as they are met.
struct Arcs {
    std::vector<int64_t> xy{};         // x, y of every arc's points, arc after arc
    // Holds one more entry than there are arcs, the first being 0, so that an arc's end is always
    // the next entry.
    std::vector<size_t> start{0};      // arc k's pairs are [start[k], start[k + 1])
    // One allowance for the whole asset, spent by every outline in turn and not refilled between
    // regions.
    uint64_t budget = 0;               // ring points the outlines may still produce
    std::vector<int64_t> ring{};       // the ring being joined, before its rotation
};

// Rings point by point (the first layout).
bool ReadPointRings(Reader& r, float scale, MapOutline& out, uint64_t rings) {
    for (uint64_t k = 0; k < rings; ++k) {
        // A point is two varints of at least one byte each, hence the 2.
        uint64_t n;
        if (!r.Count(n, r.Left(), 2, "bad point count")) return false;
        if (n < 3) return r.Fail("ring with fewer than three points");
        out.ringStart.push_back(uint32_t(out.points.size()));
        // The cursor goes back to the origin for every ring, so a ring's first step is its
        // absolute position. Steps (10, 20), (5, 0), (0, 5) give (10, 20), (15, 20), (15, 25).
        int64_t x = 0, y = 0;
        for (uint64_t i = 0; i < n; ++i) {
            int64_t dx, dy;
            if (!r.Signed(dx) || !r.Signed(dy)) return false;
            // Checked before they are added: a step of any size must not overflow the sum.
            if (!InRange(dx) || !InRange(dy) || !InRange(x + dx) || !InRange(y + dy))
                return r.Fail("coordinate out of range");
            // The running sum stays in whole quanta and only the result is scaled, so rounding
            // does not build up along a ring.
            x += dx;
            y += dy;
            out.points.push_back(MapPoint{float(double(x) * scale), float(double(y) * scale)});
        }
    }
    return true;
}

// A ring of `fine`'s points, those its bits keep.
bool ReadThinnedRing(Reader& r, MapOutline& out, Arcs& arcs, const MapOutline& fine) {
    uint64_t ring, from;
    if (!r.Varint(ring) || ring + 1 >= fine.ringStart.size() || !r.Varint(from)) return false;
    // The last ring's length comes from the closing offset, which ReadOutline adds at its end, so
    // `fine` must be completely read by now.
    const uint32_t a = fine.ringStart[size_t(ring)], n = fine.ringStart[size_t(ring) + 1] - a;
    if (from >= n || r.Left() < (n + 7) / 8 || n > arcs.budget) return false;
    // The whole fine ring is charged, not just the points kept, because every one of its bits is
    // walked.
    arcs.budget -= n;
    out.ringStart.push_back(uint32_t(out.points.size()));
    std::string bits;
    // The result can be ignored because the bytes left were compared with this same length above.
    // Ten points take (10 + 7) / 8 = 2 bytes.
    r.Bytes(bits, (n + 7) / 8);
    // Bit i speaks for fine point (from + i) % n. With n = 10 and from = 8, bit 0 is point 8 and
    // bit 2 wraps round to point 0.
    for (uint32_t i = 0; i < n; ++i)
        if ((uint8_t(bits[i / 8]) >> (i % 8)) & 1u) out.points.push_back(fine.points[a + (uint32_t(from) + i) % n]);
    // Fewer than three kept points make no ring; the caller supplies the message for this and the
    // other silent refusals.
    return out.points.size() - out.ringStart.back() >= 3;
}

// Rings joined from arcs (layout in MapAssetFormat.h).
bool ReadArcRings(Reader& r, float scale, MapOutline& out, uint64_t rings, Arcs& arcs, const MapOutline* fine) {
    for (uint64_t k = 0; k < rings; ++k) {
        uint64_t pieces, rotation;
        if (!r.Count(pieces, r.Left(), 1, "bad piece count")) return false;
        // No real ring has zero pieces, so 0 is free to mark a thinned one. It is refused in a
        // high outline, which is read with `fine` null.
        if (pieces == 0) {
            if (!fine || !ReadThinnedRing(r, out, arcs, *fine)) return r.Fail("bad thinned ring");
            continue;
        }
        // Stored ahead of the pieces, but it can be checked only once they are joined and the
        // ring's length is known.
        if (!r.Varint(rotation)) return false;
        std::vector<int64_t>& ring = arcs.ring;
        ring.clear();
        // (x, y) is where the last piece ended; the first point is kept to prove at the end that
        // the ring closes.
        int64_t x = 0, y = 0, firstX = 0, firstY = 0;
        for (uint64_t p = 0; p < pieces; ++p) {
            uint64_t ref;
            if (!r.Varint(ref)) return false;
            size_t arc = 0;
            bool back = false;
            if (ref == 0) {
                uint64_t n;
                if (!r.Count(n, r.Left(), 2, "bad point count")) return false;
                if (n < 2) return r.Fail("arc with fewer than two points");
                // A new arc steps from the end of the last piece, but x and y stay put so that the
                // join test below can compare against them. Past the first piece, its first step
                // must therefore be (0, 0).
                int64_t ax = x, ay = y;
                for (uint64_t i = 0; i < n; ++i) {
                    int64_t dx, dy;
                    if (!r.Signed(dx) || !r.Signed(dy)) return false;
                    if (!InRange(dx) || !InRange(dy) || !InRange(ax + dx) || !InRange(ay + dy))
                        return r.Fail("coordinate out of range");
                    ax += dx;
                    ay += dy;
                    arcs.xy.push_back(ax);
                    arcs.xy.push_back(ay);
                }
                // Adding the end offset is what registers the arc. After a first arc of 5 points
                // `start` is {0, 5}, so the new arc's index is size - 2 = 0.
                arcs.start.push_back(arcs.xy.size() / 2);
                arc = arcs.start.size() - 2;
            } else {
                // References count from 1 and carry the direction in the low bit: 1 is arc 0
                // forwards, 2 is arc 0 backwards, 5 is arc 2 forwards.
                arc = size_t((ref - 1) >> 1);
                back = ((ref - 1) & 1) != 0;
                if (arc + 1 >= arcs.start.size()) return r.Fail("arc index out of range");
            }
            const size_t a = arcs.start[arc], m = arcs.start[arc + 1] - a;
            // Point i of the arc in the direction it is run, c choosing x (0) or y (1). Backwards,
            // i = 0 of a 4-point arc reads stored point 3.
            auto at = [&](size_t i, int c) { return arcs.xy[2 * (a + (back ? m - 1 - i : i)) + size_t(c)]; };
            if (p == 0) {
                firstX = at(0, 0);
                firstY = at(0, 1);
            } else if (at(0, 0) != x || at(0, 1) != y) {
                return r.Fail("arcs of a ring do not join");
            }
            // Each ring point costs the budget, so a few bytes naming a long arc again and again
            // cannot ask for more memory than a real map needs.
            if (m - 1 > arcs.budget) return r.Fail("outlines far longer than the asset");
            arcs.budget -= m - 1;
            // The last point is left out because the next piece, or the ring's own start, supplies
            // it. Pieces of 3 and 4 points thus give 2 + 3 = 5 ring points, with no joint doubled.
            for (size_t i = 0; i + 1 < m; ++i) {
                ring.push_back(at(i, 0));
                ring.push_back(at(i, 1));
            }
            x = at(m - 1, 0);
            y = at(m - 1, 1);
        }
        if (x != firstX || y != firstY) return r.Fail("arcs of a ring do not close");
        const size_t n = ring.size() / 2;
        if (n < 3) return r.Fail("ring with fewer than three points");
        if (rotation >= n) return r.Fail("bad ring rotation");
        out.ringStart.push_back(uint32_t(out.points.size()));
        for (size_t i = 0; i < n; ++i) {
            // Undoes the cut: pieces begin at a cut, which need not be the ring's own first point.
            // With n = 5 and rotation 2 the output runs 2, 3, 4, 0, 1.
            const size_t j = (i + size_t(rotation)) % n;
            // Two regions sharing an arc scale the same integers by the same factor, so both sides
            // of a border get identical floats and no gap opens.
            out.points.push_back(MapPoint{float(double(ring[2 * j]) * scale), float(double(ring[2 * j + 1]) * scale)});
        }
    }
    return true;
}

// One outline; `arcs` is null in an asset of the first layout, `fine` the region's high outline
// when this is its low one in the arc layout.
bool ReadOutline(Reader& r, float scale, MapOutline& out, Arcs* arcs, const MapOutline* fine = nullptr) {
    uint64_t rings;
    // Zero rings are accepted and leave no points and a single offset of 0.
    if (!r.Count(rings, r.Left(), 1, "bad ring count")) return false;
    out.ringStart.clear();
    out.points.clear();
    out.ringStart.reserve(size_t(rings) + 1);
    if (!(arcs ? ReadArcRings(r, scale, out, rings, *arcs, fine) : ReadPointRings(r, scale, out, rings))) return false;
    // The closing offset makes ring k the points [ringStart[k], ringStart[k + 1]) for the last
    // ring too.
    out.ringStart.push_back(uint32_t(out.points.size()));
    return true;
}

// Both detail levels: low then high, or high then low thinned from it in the arc layout.
bool ReadOutlines(Reader& r, float scale, MapOutline (&o)[2], Arcs* arcs) {
    // && runs its left side first, so each line also fixes the order in which the two outlines are
    // taken from the bytes.
    if (!arcs) return ReadOutline(r, scale, o[DetailLow], nullptr) && ReadOutline(r, scale, o[DetailHigh], nullptr);
    // High has to be finished before low, whose thinned rings pick their points out of it.
    return ReadOutline(r, scale, o[DetailHigh], arcs) && ReadOutline(r, scale, o[DetailLow], arcs, &o[DetailHigh]);
}

// Built byte by byte, so neither the host's byte order nor the alignment of `p` matters: 10 27 00
// 00 is 10000. The caller vouches for the four bytes.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One region: name, boxes, label, neighbours and both outlines.
bool ReadRegion(Reader& r, float scale, uint64_t regions, MapRegion& g, Arcs* arcs) {
    uint64_t nameLen;
    // `ok` carries the first failure through the rest of the function: later reads are skipped,
    // and what is computed meanwhile is dropped with the load.
    bool ok = r.Count(nameLen, kMaxNameBytes, 1, "bad region name length") && r.Bytes(g.name, nameLen);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ok = ok && ReadCoord(r, scale, x0) && ReadCoord(r, scale, y0) && ReadCoord(r, scale, x1) &&
         ReadCoord(r, scale, y1) && ReadCoord(r, scale, g.labelX) && ReadCoord(r, scale, g.labelY);
    // A box of no width or height passes; only reversed edges are refused.
    if (ok && (x1 < x0 || y1 < y0)) ok = r.Fail("region with an inverted bounding box");
    g.centerX = (x0 + x1) * 0.5f;
    g.centerY = (y0 + y1) * 0.5f;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.troopX0 = x0, g.troopY0 = y0, g.troopX1 = x1, g.troopY1 = y1;  // unless a section says otherwise
    uint64_t links = 0;
    ok = ok && r.Count(links, regions, 1, "bad neighbour count");
    for (uint64_t k = 0; ok && k < links; ++k) {
        uint64_t v;
        ok = r.Varint(v);
        // Compared with the total and not with the regions read so far, since a neighbour may well
        // come later in the asset.
        if (ok && (v >> 1) >= regions) ok = r.Fail("neighbour index out of range");
        if (ok) {
            // The two lists run in parallel: v = 13 adds neighbour 6 and marks the link as
            // crossing water. They are appended to, so `g` must start out empty.
            g.neighbours.push_back(int32_t(v >> 1));
            g.seaLink.push_back(uint8_t(v & 1));
        }
    }
    return ok && ReadOutlines(r, scale, g.outline, arcs);
}

// The neutral land and the optional sections after the regions.
bool ReadTail(Reader& r, float scale, uint64_t regions, MapData& out, Arcs* arcs) {
    bool ok = ReadOutlines(r, scale, out.neutral, arcs);
    // Sections have no count of their own; they go on until the payload is used up.
    while (ok && r.Left() != 0) {
        uint64_t tag = 0;
        ok = r.Varint(tag);
        if (ok && tag == kMapSectionTroopRects && !out.troopRects) {
            // Set before the data is read, so a second section with this tag no longer matches and
            // ends as trailing bytes.
            out.troopRects = true;
            uint64_t count = 0;
            ok = r.Varint(count);
            if (ok && count != regions) ok = r.Fail("troop rectangles for a different region count");
            for (uint64_t i = 0; ok && i < count; ++i) {
                MapRegion& g = out.regions[size_t(i)];
                ok = ReadCoord(r, scale, g.troopX0) && ReadCoord(r, scale, g.troopY0) && ReadCoord(r, scale, g.troopX1) &&
                     ReadCoord(r, scale, g.troopY1);
                if (ok && (g.troopX1 < g.troopX0 || g.troopY1 < g.troopY0)) ok = r.Fail("inverted troop rectangle");
            }
        } else if (ok && tag == kMapSectionPlaces && out.places.empty()) {
            uint64_t count = 0;
            ok = r.Count(count, kMaxRegions, 5, "bad place count");
            for (uint64_t i = 0; ok && i < count; ++i) {
                MapPlace p;
                uint64_t region = 0, kind = 0, len = 0;
                ok = r.Varint(region) && ReadCoord(r, scale, p.x) && ReadCoord(r, scale, p.y) && r.Varint(kind);
                // Tested at full width, before the index is narrowed to 32 bits below.
                if (ok && region >= regions) ok = r.Fail("place in no region");
                ok = ok && r.Count(len, kMaxNameBytes, 1, "bad place name length") && r.Bytes(p.name, len) &&
                     r.Count(len, kMaxNameBytes, 1, "bad place name length") && r.Bytes(p.subdivision, len);
                p.region = int32_t(region);
                // The low bit marks a capital and the rest is the population in thousands: 75 is a
                // capital of 37 thousand.
                p.capital = (kind & 1) != 0;
                p.population = int64_t(kind >> 1 & 0xFFFFFFFFu);
                if (ok) out.places.push_back(std::move(p));
            }
            // An empty list is how the test above knows that no places section has come yet, so a
            // section that added none would let a second one in.
            if (ok && out.places.empty()) ok = r.Fail("empty places section");
        } else if (ok) {
            // Reached by an unknown tag or a repeated section. Neither can be skipped, because a
            // section does not state its length.
            ok = r.Fail("trailing bytes after the map");
        }
    }
    return ok;
}

// The work done in one step while summing: a payload of 100 KiB takes seven steps.
constexpr size_t kChecksumPiece = size_t(16) << 10;
constexpr uint64_t kRegionsPerStep = 8;

}  // namespace

// Everything that has to survive between steps. The payload is walked twice, by `data` and `left`
// for the checksum and then from its start by `reader`. Both the bytes and `out` are borrowed and
// must outlive the loader.
struct MapAssetLoader::State {
    enum class Phase { Checksum, Head, Regions, Tail, Done, Failed };
    State(const uint8_t* payload, size_t size, MapData& m) : out(m), reader(payload, size), data(payload), left(size) {}
    MapData& out;
    Reader reader;
    const uint8_t* data;  // the payload not yet summed
    size_t left;
    uint32_t sum = 0xFFFFFFFFu, expected = 0;
    Phase phase = Phase::Checksum;
    float scale = 1.0f;
    uint64_t regions = 0, next = 0;
    bool arcLayout = true;
    // Kept for the whole load, not per region: a border stored with one region is named by number
    // from another, so the arcs must stay in reading order.
    Arcs arcs;
    std::string error;
    // The null is what tells the outline readers to use the point by point layout.
    Arcs* arcsOrNull() { return arcLayout ? &arcs : nullptr; }

    void Fail(std::string message) {
        error = std::move(message);
        phase = Phase::Failed;
    }
    void FailReading() { Fail("map asset: " + reader.Error()); }
};

// Looks at the header only. A refusal is stored, not thrown: the loader starts out in the Failed
// phase, so the first Step returns false and `out` is never touched.
MapAssetLoader::MapAssetLoader(const uint8_t* data, size_t size, MapData& out) {
    const bool whole = data != nullptr && size >= kMapAssetHeaderSize;
    const uint8_t* payload = whole ? data + kMapAssetHeaderSize : nullptr;
    // Made even when the input is too short, because Step, Failed and Error all look into it.
    state_ = std::make_unique<State>(payload, whole ? size - kMapAssetHeaderSize : 0, out);
    if (!whole) {
        state_->Fail("map asset: shorter than its header");
        return;
    }
    state_->arcLayout = std::memcmp(data, kMapAssetMagic, sizeof kMapAssetMagic) == 0;
    if (!state_->arcLayout && std::memcmp(data, kMapAssetMagicV1, sizeof kMapAssetMagicV1) != 0) {
        state_->Fail("map asset: not a map asset of this version (bad magic)");
        return;
    }
    // Far more ring points than a real map's outlines join from its arcs (under one a byte).
    state_->arcs.budget = uint64_t(size) * 4 + 4096;
    uint32_t payloadSize = ReadU32(data + 8);
    state_->expected = ReadU32(data + 12);
    // The sizes must match exactly, so extra bytes at the end are refused as well as missing ones.
    if (payloadSize != size - kMapAssetHeaderSize) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "map asset: truncated or padded (payload %zu bytes, header says %u)",
                      size - kMapAssetHeaderSize, unsigned(payloadSize));
        state_->Fail(buf);
    }
}

// Defined here because destroying `state_` needs the full definition of State.
MapAssetLoader::~MapAssetLoader() = default;

// Does one slice of work and says whether more remains, so a host can spread the load over frames.
// False means finished or failed, which Failed tells apart; calling again after that changes
// nothing.
bool MapAssetLoader::Step() {
    State& s = *state_;
    Reader& r = s.reader;
    using Phase = State::Phase;
    switch (s.phase) {
    case Phase::Checksum: {
        const size_t n = std::min(s.left, kChecksumPiece);
        s.sum = MapAssetCrc32Update(s.sum, s.data, n);
        s.data += n;
        s.left -= n;
        if (s.left == 0) {
            // Nothing is parsed until the whole payload has matched. An empty payload gets here on
            // the first step, with a sum of 0 after the flip.
            if ((s.sum ^ 0xFFFFFFFFu) != s.expected) s.Fail("map asset: damaged (checksum mismatch)");
            else s.phase = Phase::Head;
        }
        break;
    }
    case Phase::Head: {
        MapData& out = s.out;
        // Clears what an earlier load left, which the readers that append rely on. It waits for
        // the checksum, so a damaged asset leaves the caller's old map alone.
        out = MapData();
        uint64_t quantum = 0;
        bool ok = r.Varint(quantum);
        // Zero would divide by zero on the next line. A quantum of 100 gives a scale of 0.01.
        if (ok && (quantum == 0 || quantum > 4096)) ok = r.Fail("bad coordinate quantum");
        s.scale = ok ? float(1.0 / double(quantum)) : 1.0f;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        ok = ok && ReadCoord(r, s.scale, minX) && ReadCoord(r, s.scale, minY) && ReadCoord(r, s.scale, maxX) &&
             ReadCoord(r, s.scale, maxY);
        if (ok) {
            out.boundsCenterX = (minX + maxX) * 0.5f;
            out.boundsCenterY = (minY + maxY) * 0.5f;
            out.boundsWidth = maxX - minX;
            out.boundsHeight = maxY - minY;
        }
        uint64_t nations = 0;
        ok = ok && r.Count(nations, kMaxRegions, 3, "bad nation count");
        if (ok) out.nations.resize(size_t(nations));
        for (uint64_t i = 0; ok && i < nations; ++i) {
            MapNation& n = out.nations[size_t(i)];
            uint64_t w = 0;
            ok = ReadCoord(r, s.scale, n.x) && ReadCoord(r, s.scale, n.y) && r.Varint(w);
            n.width = float(double(w) * s.scale);
        }
        ok = ok && r.Count(s.regions, kMaxRegions, 12, "bad region count");
        // Sized in full up front, so each later step fills its regions in place by index.
        if (ok) out.regions.resize(size_t(s.regions));
        if (!ok) s.FailReading();
        else s.phase = Phase::Regions;
        break;
    }
    case Phase::Regions: {
        bool ok = true;
        // `next` carries over between steps: 20 regions are read as 8, 8 and 4, and the third step
        // moves on to the tail. With no regions the first step moves on at once.
        for (uint64_t k = 0; ok && k < kRegionsPerStep && s.next < s.regions; ++k, ++s.next)
            ok = ReadRegion(r, s.scale, s.regions, s.out.regions[size_t(s.next)], s.arcsOrNull());
        if (!ok) s.FailReading();
        else if (s.next == s.regions) s.phase = Phase::Tail;
        break;
    }
    case Phase::Tail:
        if (ReadTail(r, s.scale, s.regions, s.out, s.arcsOrNull())) s.phase = Phase::Done;
        else s.FailReading();
        break;
    case Phase::Done:
    case Phase::Failed:
        break;
    }
    return s.phase != Phase::Done && s.phase != Phase::Failed;
}

// Also false while loading is still under way, so it means success only after Step has returned
// false.
bool MapAssetLoader::Failed() const { return state_->phase == State::Phase::Failed; }

const std::string& MapAssetLoader::Error() const { return state_->error; }

// The whole load in one call. When it fails, `out` may hold the part read before the error and
// should not be used.
bool LoadMapAsset(const uint8_t* data, size_t size, MapData& out, std::string& error) {
    error.clear();
    MapAssetLoader loader(data, size, out);
    while (loader.Step()) {
    }
    if (!loader.Failed()) return true;
    error = loader.Error();
    return false;
}

bool LoadMapAssetFile(const char* path, MapData& out, std::string& error) {
    // Binary mode, so no byte is translated as a line ending on the way in.
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        error = std::string("map asset: cannot open ") + path;
        return false;
    }
    // Read at most one byte past the limit: a larger file (or an endless one such as a device)
    // is refused without reading on.
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while (bytes.size() <= kMaxMapAssetBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    // Asked before the file is closed, since the stream cannot be used afterwards. It separates a
    // failed read from the end of the file, as fread returns 0 for both.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error = std::string("map asset: read error on ") + path;
        return false;
    }
    if (bytes.size() > kMaxMapAssetBytes) {
        error = std::string("map asset: ") + path + " is larger than " + std::to_string(kMaxMapAssetBytes >> 20) + " MiB";
        return false;
    }
    // The loader borrows `bytes` only during this call. An empty file arrives with size 0 and is
    // refused as shorter than its header.
    return LoadMapAsset(bytes.data(), bytes.size(), out, error);
}

}  // namespace conquest
