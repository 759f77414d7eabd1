// Encodes the map asset (layout in src/content/MapAssetFormat.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/MapAssetArcs.h"
#include "content/MapAssetFormat.h"
#include "mapgen.h"

namespace mapgen {

namespace {

// Nation contour rect: the focus move zooms to an orthographic size of 1.5 x its width, a view
// 3 x width high and 3 x width x aspect wide. Sized for a 4:3 view with a 15% margin, so wider
// screens frame the nation too.
constexpr double kFrameAspect = 4.0 / 3.0;
constexpr double kFrameMargin = 1.15;

// Collects the encoded payload in one growing byte buffer. Nothing is aligned or padded, so a
// reader has to decode the fields in exactly the order they were appended.
class Out {
public:
    // Seven bits a byte, lowest group first, with the top bit set while more follow; 300 becomes
    // AC 02. The cast drops whatever lies above the low eight bits.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(uint8_t(v));
    }
    // Zigzag: the sign moves to the lowest bit, so small values of either sign stay short. -1
    // becomes 1, 1 becomes 2, and -3 becomes 5.
    void Signed(int64_t v) { Varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Text(const std::string& s) {
        Varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // Outlines go through `arcs`, which stores each shared border once.
    void Outline(const conquest::ArcOutline& o, const conquest::ArcOutline* fine = nullptr) { arcs->Write(o, bytes, fine); }
    // Not owned; it must be set before the first Outline call and outlive the last one.
    conquest::ArcOutlineWriter* arcs = nullptr;
    std::vector<uint8_t> bytes;
};

conquest::ArcOutline ToArcs(const IOutline& o) {
    conquest::ArcOutline out;
    for (const IRing& r : o) {
        out.emplace_back();
        for (const IPt& p : r) out.back().push_back(conquest::ArcPoint{p.x, p.y});
    }
    return out;
}

// Map units to the nearest quantum: 10.3 units x 4 = 41.2, stored as 41.
int64_t Q(double units) { return std::llround(units * kQuantum); }

// Starts inside out, so the first point added sets all four sides. Take a width or centre only
// after at least one point has gone in.
struct Box {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    void Add(const IOutline& o) {
        for (const IRing& r : o)
            for (const IPt& p : r) {
                x0 = std::min<int64_t>(x0, p.x);
                y0 = std::min<int64_t>(y0, p.y);
                x1 = std::max<int64_t>(x1, p.x);
                y1 = std::max<int64_t>(y1, p.y);
            }
    }
};

}  // namespace

std::vector<uint8_t> WriteAsset(const Partition& part, const Topology& topo, const std::vector<Link>& links,
                                const std::vector<LabelAnchor>& labels, const std::vector<TroopRect>& troops) {
    // Every outline in the order written, high before low: the arcs are numbered as they are
    // first met, and the low rings are thinned from the high ones. Borders are found at high
    // detail.
    std::vector<conquest::ArcOutline> outlines;
    // Runs one past the last region to take in the neutral land, leaving each owner's high outline
    // at an even index and its low one right after it.
    for (int r = 0; r <= kRegionCount; ++r) {
        const size_t k = r < kRegionCount ? size_t(r) : size_t(kNeutralOwner);
        outlines.push_back(ToArcs(topo.high[k]));
        outlines.push_back(ToArcs(topo.low[k]));
    }
    // These point into `outlines`, which must not grow from here on.
    std::vector<const conquest::ArcOutline*> high;
    for (size_t k = 0; k < outlines.size(); k += 2) high.push_back(&outlines[k]);
    conquest::ArcOutlineWriter arcs(high);
    size_t nextOutline = 0;
    // Takes the next high and low pair by position, so the calls must follow the order `outlines`
    // was filled in: regions by index, then the neutral land.
    auto both = [&](Out& o) {
        o.Outline(outlines[nextOutline]);
        o.Outline(outlines[nextOutline + 1], &outlines[nextOutline]);
        nextOutline += 2;
    };

    Out o;
    o.arcs = &arcs;
    o.Varint(kQuantum);
    o.Signed(0);
    o.Signed(0);
    o.Signed(Q(kMapWidth));
    o.Signed(Q(MapHeight()));

    o.Varint(kNationCount);
    for (int n = 0; n < kNationCount; ++n) {
        Box b;
        for (int r = kNations[n].firstRegion; r < kNations[n].firstRegion + kNations[n].regionCount; ++r)
            b.Add(topo.high[size_t(r)]);
        double w = double(b.x1 - b.x0), h = double(b.y1 - b.y0);
        // For a box 1200 x 600 quanta, 1200 / (4/3) = 900 outweighs 600, and 900 x 1.15 / 3 = 345.
        // The view is then 1035 high and 1380 wide at 4:3, which is 1200 plus 15%.
        double width = std::max(h, w / kFrameAspect) * kFrameMargin / 3.0;
        o.Signed((b.x0 + b.x1) / 2);
        o.Signed((b.y0 + b.y1) / 2);
        o.Varint(uint64_t(std::llround(width)));
    }

    // Each link is entered under both its ends, so a region's row lists its neighbours whichever
    // end it was.
    std::vector<std::vector<std::pair<int, bool>>> rows(kRegionCount);
    for (const Link& l : links) {
        rows[size_t(l.a)].push_back({l.b, l.sea});
        rows[size_t(l.b)].push_back({l.a, l.sea});
    }
    o.Varint(kRegionCount);
    for (int r = 0; r < kRegionCount; ++r) {
        o.Text(part.regions[size_t(r)].name);
        Box b;
        b.Add(topo.high[size_t(r)]);
        o.Signed(b.x0);
        o.Signed(b.y0);
        o.Signed(b.x1);
        o.Signed(b.y1);
        o.Signed(Q(labels[size_t(r)].x));
        o.Signed(Q(labels[size_t(r)].y));
        std::vector<std::pair<int, bool>>& row = rows[size_t(r)];
        // Sorting by neighbour index, land before sea, keeps the bytes independent of the order of
        // `links`.
        std::sort(row.begin(), row.end());
        o.Varint(row.size());
        // The low bit marks a sea link: neighbour 12 is 24 by land and 25 by sea.
        for (const auto& [other, sea] : row) o.Varint(uint64_t(other) * 2 + (sea ? 1 : 0));
        both(o);
    }
    // The regions have used up their pairs, so this writes the neutral land.
    both(o);
    o.Varint(conquest::kMapSectionTroopRects);
    // The count is the constant while the loop follows `troops`, so the vector must hold one
    // rectangle a region, in index order.
    o.Varint(kRegionCount);
    for (const TroopRect& t : troops) {
        o.Signed(t.x0);
        o.Signed(t.y0);
        o.Signed(t.x1);
        o.Signed(t.y1);
    }

    if (!part.namedPlaces.empty()) {
        o.Varint(conquest::kMapSectionPlaces);
        o.Varint(part.namedPlaces.size());
        for (const BakedPlace& bp : part.namedPlaces) {
            o.Varint(uint64_t(bp.region));
            o.Signed(Q(bp.place->x));
            o.Signed(Q(bp.place->y));
            // Thousands of people with the capital flag in the low bit: a capital of 2,345,600
            // gives 2346 x 2 + 1 = 4693.
            o.Varint(uint64_t(std::llround(bp.place->population / 1000)) * 2 + (bp.capital ? 1 : 0));
            o.Text(bp.name);
            o.Text(bp.subdivision);
        }
    }

    // Size and checksum cover the payload alone, not the header, so both wait until the last
    // section is in.
    uint32_t size = uint32_t(o.bytes.size());
    uint32_t crc = conquest::MapAssetCrc32(o.bytes.data(), o.bytes.size());
    std::vector<uint8_t> file;
    file.reserve(conquest::kMapAssetHeaderSize + o.bytes.size());
    for (char c : conquest::kMapAssetMagic) file.push_back(uint8_t(c));
    // Shifted out low byte first, so the file does not depend on the byte order of the machine
    // that bakes it.
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(size >> (8 * i)));
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(crc >> (8 * i)));
    for (uint8_t b : o.bytes) file.push_back(b);
    return file;
}

}  // namespace mapgen
