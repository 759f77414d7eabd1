// Writes outlines in the asset's arc layout (see MapAssetFormat.h): every ring is cut where the
// set of rings that share its edges changes, and each piece is stored once, the first time it
// is met; a ring that meets it again (usually the neighbour on the other side of a border, which
// runs it backwards) names it. Header-only so that the baker, which does not link the core, and
// the tests share it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace conquest {

struct ArcPoint {
    int64_t x = 0, y = 0;
    bool operator==(const ArcPoint& o) const { return x == o.x && y == o.y; }
    bool operator<(const ArcPoint& o) const { return x != o.x ? x < o.x : y < o.y; }
};
using ArcRing = std::vector<ArcPoint>;      // closed implicitly: last point != first
using ArcOutline = std::vector<ArcRing>;

class ArcOutlineWriter {
public:
    // Every outline that will be written, so that each ring knows who shares its edges.
    explicit ArcOutlineWriter(const std::vector<const ArcOutline*>& all) {
        int id = 0;
        for (const ArcOutline* o : all)
            for (const ArcRing& r : *o) {
                for (size_t i = 0; i < r.size(); ++i) AddEdge(r[i], r[(i + 1) % r.size()], id);
                ++id;
            }
    }

    // Appends one outline: ring count; per ring piece count, rotation, pieces. A ring whose
    // points all lie, in order, on a ring of `fine` (the same region at high detail, written
    // before it) is written as that ring and the points it keeps.
    void Write(const ArcOutline& o, std::vector<uint8_t>& out, const ArcOutline* fine = nullptr) {
        Varint(out, o.size());
        for (const ArcRing& r : o)
            if (!fine || !WriteThinned(r, *fine, out)) WriteRing(r, out);
    }

private:
    struct EdgeHash {
        size_t operator()(const std::pair<ArcPoint, ArcPoint>& e) const {
            uint64_t h = uint64_t(e.first.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(e.first.y) * 0xC2B2AE3D27D4EB4Full;
            h ^= (uint64_t(e.second.x) * 0x165667B19E3779F9ull) ^ ((uint64_t(e.second.y) * 0x27D4EB2F165667C5ull) + (h << 6));
            return size_t(h ^ (h >> 29));
        }
    };

    static std::pair<ArcPoint, ArcPoint> Key(ArcPoint a, ArcPoint b) { return b < a ? std::make_pair(b, a) : std::make_pair(a, b); }

    void AddEdge(ArcPoint a, ArcPoint b, int ring) {
        std::vector<int>& rings = edges_[Key(a, b)];
        if (std::find(rings.begin(), rings.end(), ring) == rings.end()) rings.push_back(ring);
    }

    const std::vector<int>& Sharers(ArcPoint a, ArcPoint b) const {
        static const std::vector<int> none;
        auto found = edges_.find(Key(a, b));
        return found == edges_.end() ? none : found->second;
    }

    // Piece count 0, the fine ring's index, the point the ring starts at, then a bit for each
    // fine point from there on (lowest bit first): kept or not.
    bool WriteThinned(const ArcRing& r, const ArcOutline& fine, std::vector<uint8_t>& out) {
        for (size_t k = 0; k < fine.size(); ++k) {
            const ArcRing& f = fine[k];
            const size_t n = f.size();
            for (size_t s = 0; s < n; ++s) {
                if (!(f[s] == r[0])) continue;
                std::vector<uint8_t> bits((n + 7) / 8, 0);
                size_t next = 0;
                for (size_t i = 0; i < n && next < r.size(); ++i)
                    if (f[(s + i) % n] == r[next]) {
                        bits[i / 8] = uint8_t(bits[i / 8] | (1u << (i % 8)));
                        ++next;
                    }
                if (next != r.size()) continue;
                Varint(out, 0);
                Varint(out, k);
                Varint(out, s);
                out.insert(out.end(), bits.begin(), bits.end());
                return true;
            }
        }
        return false;
    }

    static void Varint(std::vector<uint8_t>& out, uint64_t v) {
        while (v >= 0x80) {
            out.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        out.push_back(uint8_t(v));
    }
    static void Signed(std::vector<uint8_t>& out, int64_t v) { Varint(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63)); }

    void WriteRing(const ArcRing& r, std::vector<uint8_t>& out) {
        const size_t n = r.size();
        // Cuts: points where the rings sharing the edge before differ from those sharing the
        // edge after. Both sides of a border see the same sets, so they cut it at the same points.
        std::vector<size_t> cuts;
        for (size_t i = 0; i < n; ++i)
            if (Sharers(r[(i + n - 1) % n], r[i]) != Sharers(r[i], r[(i + 1) % n])) cuts.push_back(i);
        // A ring that one border runs all the way round is cut at its least point, on both sides.
        if (cuts.empty()) cuts.push_back(size_t(std::min_element(r.begin(), r.end()) - r.begin()));
        Varint(out, cuts.size());
        Varint(out, (n - cuts[0]) % n);  // rotation: the ring starts that many points into its pieces
        ArcPoint cursor;
        for (size_t k = 0; k < cuts.size(); ++k) {
            const size_t from = cuts[k], to = k + 1 < cuts.size() ? cuts[k + 1] : cuts[0] + n;
            ArcRing piece;
            for (size_t i = from; i <= to; ++i) piece.push_back(r[i % n]);
            auto found = arcs_.find(piece);
            if (found != arcs_.end()) {
                Varint(out, 1 + uint64_t(found->second) * 2);
            } else {
                ArcRing back(piece.rbegin(), piece.rend());
                found = arcs_.find(back);
                if (found != arcs_.end()) {
                    Varint(out, 2 + uint64_t(found->second) * 2);
                } else {
                    // A new arc, inline: its points as steps from where the last piece ended.
                    Varint(out, 0);
                    Varint(out, piece.size());
                    for (const ArcPoint& p : piece) {
                        Signed(out, p.x - cursor.x);
                        Signed(out, p.y - cursor.y);
                        cursor = p;
                    }
                    arcs_.emplace(std::move(piece), int(arcs_.size()));
                }
            }
            cursor = r[to % n];
        }
    }

    std::unordered_map<std::pair<ArcPoint, ArcPoint>, std::vector<int>, EdgeHash> edges_;
    std::map<ArcRing, int> arcs_;  // every arc written so far, by its points in written order
};

}  // namespace conquest
