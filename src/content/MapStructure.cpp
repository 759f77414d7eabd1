/*
 * Decides whether a loaded map has a shape that other code can index and draw, and words the first
 * fault it meets. The checks run from cheap to deep: region and nation counts, map bounds, nation
 * contours, then each region's name, neighbour row, rectangles and outlines, and last the neutral
 * land. Region names go through a strict UTF-8 decoder, and outlines through a ring checker that
 * also adds to a running point total per detail level. Nothing in the map is changed.
 */
#include "content/MapStructure.h"

#include <cmath>
#include <cstdint>

#include "world/Nations.h"

namespace conquest {

// Decodes one code point per pass: the lead byte gives the length and top bits, and each following
// byte adds six more. Bytes C3 A4 give 3, then 3 << 6 | 0x24 = 0xE4. Empty text passes, so a
// caller that needs a name must test for that itself.
bool IsPrintableUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) cp = c, len = 1;
        else if (c >= 0xC2 && c <= 0xDF) cp = c & 0x1F, len = 2;
        else if (c >= 0xE0 && c <= 0xEF) cp = c & 0x0F, len = 3;
        else if (c >= 0xF0 && c <= 0xF4) cp = c & 0x07, len = 4;
        else return false;
        // Must come before the loop below, which would otherwise read past the end when the text
        // stops in mid-character.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. E0 80 80 decodes to 0 with
        // len 3, under 0x800, so it is refused.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, surrogate
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;                               // control bytes
        // Byte order mark and noncharacters. The mask drops the plane and the lowest bit, so
        // 0x1FFFE and 0x1FFFF are caught as well as 0xFFFE and 0xFFFF.
        if (cp == 0xFEFF || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return false;
        i += len;
    }
    return true;
}

namespace {

bool Finite(float v) { return std::isfinite(v); }

// Ring k runs from ringStart[k] up to ringStart[k + 1], so the list holds one entry more than
// there are rings. On failure `what` gets a phrase for the caller to finish its sentence with; on
// success it is left alone.
bool OutlineFits(const MapOutline& o, size_t& levelPoints, std::string& what) {
    if (o.ringStart.empty() && o.points.empty()) return true;  // nothing to draw
    if (o.ringStart.empty() || o.ringStart.back() != o.points.size()) return what = "ring starts that do not end at its points", false;
    for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) {
        // Adding 3 rather than subtracting catches falling starts: 10 then 4 fails as 4 < 13,
        // where 4 - 10 would wrap to a huge unsigned length.
        if (o.ringStart[k + 1] < o.ringStart[k] + 3) return what = "a ring of fewer than 3 points", false;
        if (o.ringStart[k + 1] - o.ringStart[k] > kMapMaxRingPoints)
            return what = "a ring of over " + std::to_string(kMapMaxRingPoints) + " points", false;
    }
    for (const MapPoint& p : o.points)
        if (!Finite(p.x) || !Finite(p.y)) return what = "a point that is not a finite number", false;
    levelPoints += o.points.size();
    // The total carries over from earlier outlines of the same level, so a small outline can be
    // the one that fails.
    if (levelPoints > kMapMaxLevelPoints)
        return what = "outlines of over " + std::to_string(kMapMaxLevelPoints) + " points at one detail level", false;
    return true;
}

}  // namespace

// Stops at the first fault and writes `error` only then; a map that passes leaves its old text in
// place.
bool CheckMapStructure(const MapData& map, std::string& error) {
    const size_t n = map.regions.size();
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (n != kMapRegionCount)
        return fail(std::to_string(n) + " regions, the nation table needs " + std::to_string(kMapRegionCount));
    if (map.nations.size() != size_t(kNationRowCount))
        return fail(std::to_string(map.nations.size()) + " nations, the nation table has " + std::to_string(kNationRowCount));
    if (!Finite(map.boundsCenterX) || !Finite(map.boundsCenterY) || !(Finite(map.boundsWidth) && map.boundsWidth > 0) ||
        !(Finite(map.boundsHeight) && map.boundsHeight > 0))
        return fail("the map bounds are empty or not finite");
    for (size_t i = 0; i < map.nations.size(); ++i) {
        const MapNation& c = map.nations[i];
        if (!Finite(c.x) || !Finite(c.y) || !Finite(c.width) || c.width < 0)
            return fail("nation " + std::to_string(i) + "'s contour is not a finite place and width");
    }
    // One total per detail level, shared by all regions and then the neutral land.
    size_t points[2] = {0, 0};
    std::string what;
    for (size_t r = 0; r < n; ++r) {
        const MapRegion& g = map.regions[r];
        const std::string region = "region " + std::to_string(r);
        if (g.name.empty() || g.name.size() > kMapMaxNameBytes || !IsPrintableUtf8(g.name))
            return fail(region + "'s name is not printable text of 1 to " + std::to_string(kMapMaxNameBytes) + " bytes");
        if (g.neighbours.empty() || g.neighbours.size() > kMapMaxRow)
            return fail(region + " has " + std::to_string(g.neighbours.size()) + " neighbours (1 to " +
                        std::to_string(kMapMaxRow) + " allowed)");
        // An empty list of sea flags is accepted; otherwise there must be one flag per neighbour.
        if (!g.seaLink.empty() && g.seaLink.size() != g.neighbours.size()) return fail(region + "'s sea flags do not match its neighbours");
        for (int32_t b : g.neighbours)
            if (b < 0 || size_t(b) >= n || size_t(b) == r) return fail(region + " lists " + std::to_string(b) + " as a neighbour");
        for (float v : {g.centerX, g.centerY, g.width, g.height, g.labelX, g.labelY, g.troopX0, g.troopY0, g.troopX1, g.troopY1})
            if (!Finite(v)) return fail(region + "'s rect, label or troop rectangle is not finite");
        // Relies on the finiteness test above, since NaN < 0 is false and would pass here.
        if (g.width < 0 || g.height < 0) return fail(region + "'s rect has a negative size");
        for (int level = 0; level < 2; ++level)
            if (!OutlineFits(g.outline[level], points[level], what)) return fail(region + "'s outline has " + what);
    }
    for (int level = 0; level < 2; ++level)
        if (!OutlineFits(map.neutral[level], points[level], what)) return fail("the neutral land's outline has " + what);
    return true;
}

}  // namespace conquest
