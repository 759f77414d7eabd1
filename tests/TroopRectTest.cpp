// Troop rectangles: read from the asset's own section (old assets fall back to the image rect),
// checked against each region's main body, and what start-up troops follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "content/MapAssetFormat.h"
#include "content/MapData.h"
#include "content/MapTroopCheck.h"

namespace conquest {
namespace {

// Map assets are written byte by byte here, so the tests control exactly what LoadMapAsset reads.
// Payload starts with a zeroed header and appends numbers through chained calls; Sealed fills in
// the header on a copy. TwoRegions builds a small valid map and lets a callback append a section,
// which the tests use to supply good, broken or no troop rectangles. The loaded map then goes to
// CheckTroopRects with altered rectangles, and the last test compares start-up armies in two whole
// games.
struct Payload {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kMapAssetHeaderSize, 0);
    // Writes seven bits a byte, lowest first, with the top bit set while more follow: 200 becomes
    // 0xC8 0x01. The loop body runs before its test, so 0 still takes one byte.
    Payload& U(uint64_t v) {
        do {
            uint8_t b = uint8_t(v & 0x7F);
            v >>= 7;
            bytes.push_back(uint8_t(b | (v ? 0x80 : 0)));
        } while (v);
        return *this;
    }
    // Interleaves the signs so that small negative numbers stay short: 0, -1, 1 become 0, 1, 2,
    // and -10 becomes 19.
    Payload& S(int64_t v) { return U((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    // A square ring from (x, y), side d, counter-clockwise.
    Payload& Square(int64_t x, int64_t y, int64_t d) { return U(4).S(x).S(y).S(d).S(0).S(0).S(d).S(-d).S(0); }
    // Call it after everything has been appended, since size and checksum describe the payload as
    // it is now. Both leave out the header itself.
    std::vector<uint8_t> Sealed() const {
        std::vector<uint8_t> out = bytes;
        std::copy(kMapAssetMagicV1, kMapAssetMagicV1 + 8, out.begin());  // outlines point by point
        const uint32_t size = uint32_t(out.size() - kMapAssetHeaderSize);
        const uint32_t crc = MapAssetCrc32(out.data() + kMapAssetHeaderSize, size);
        // Stores both numbers lowest byte first, size at offsets 8 to 11 and checksum at 12 to 15,
        // whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) {
            out[size_t(8 + i)] = uint8_t(size >> (8 * i));
            out[size_t(12 + i)] = uint8_t(crc >> (8 * i));
        }
        return out;
    }
};

// Two regions: 0 is a 10 x 10 body at the origin with a 2 x 2 island far out at (90, 90);
// 1 is a plain square. `section` is appended after the neutral land.
std::vector<uint8_t> TwoRegions(const std::function<void(Payload&)>& section) {
    Payload p;
    p.U(1).S(0).S(0).S(200).S(200);  // quantum, bounds
    p.U(0);                          // nations
    p.U(2);
    // The image rect runs to 92 because the island starts at 90 and is 2 wide; the main body alone
    // would end at 10.
    p.U(1).U(uint64_t('a')).S(0).S(0).S(92).S(92).S(5).S(5).U(1).U(2);
    for (int level = 0; level < 2; ++level) p.U(2).Square(0, 0, 10).Square(90, 90, 2);
    p.U(1).U(uint64_t('b')).S(20).S(0).S(30).S(10).S(25).S(5).U(1).U(0);
    for (int level = 0; level < 2; ++level) p.U(1).Square(20, 0, 10);
    p.U(0).U(0);  // no neutral land
    if (section) section(p);
    return p.Sealed();
}

TEST(TroopRect, ReadFromItsSectionOrTheImageRect) {
    MapData m;
    std::string error;
    // An empty callback appends no section, which gives the old form of the asset.
    std::vector<uint8_t> old = TwoRegions({});
    ASSERT_TRUE(LoadMapAsset(old.data(), old.size(), m, error)) << error;
    EXPECT_FALSE(m.troopRects);
    EXPECT_EQ(m.regions[0].troopX1 - m.regions[0].troopX0, m.regions[0].width);
    EXPECT_EQ(m.regions[0].troopY1 - m.regions[0].troopY0, m.regions[0].height);

    std::vector<uint8_t> withRects = TwoRegions([](Payload& p) {
        p.U(kMapSectionTroopRects).U(2).S(0).S(0).S(10).S(10).S(20).S(0).S(30).S(10);
    });
    ASSERT_TRUE(LoadMapAsset(withRects.data(), withRects.size(), m, error)) << error;
    EXPECT_TRUE(m.troopRects);
    EXPECT_EQ(m.regions[0].troopX1, 10);
    EXPECT_EQ(m.regions[0].troopY1, 10);
    EXPECT_EQ(m.regions[0].width, 92);  // the image rect keeps the whole outline
    EXPECT_EQ(m.regions[1].troopX0, 20);

    struct Bad {
        const char* what;
        std::function<void(Payload&)> section;
        const char* expect;
    };
    const Bad bad[] = {
        {"count", [](Payload& p) { p.U(kMapSectionTroopRects).U(1).S(0).S(0).S(10).S(10); }, "different region count"},
        {"inverted", [](Payload& p) { p.U(kMapSectionTroopRects).U(2).S(0).S(0).S(10).S(10).S(30).S(0).S(20).S(10); },
         "inverted troop rectangle"},
        {"truncated", [](Payload& p) { p.U(kMapSectionTroopRects).U(2).S(0).S(0).S(10); }, "truncated"},
        {"twice",
         [](Payload& p) {
             // The first section is read normally; the second is then left over, which is why the
             // error is the same as for an unknown tag.
             for (int k = 0; k < 2; ++k) p.U(kMapSectionTroopRects).U(2).S(0).S(0).S(10).S(10).S(20).S(0).S(30).S(10);
         },
         "trailing bytes"},
        {"unknown tag", [](Payload& p) { p.U(7).U(0); }, "trailing bytes"},
    };
    for (const Bad& b : bad) {
        // The header is sealed after the bad section is added, so size and checksum match and the
        // refusal must come from the content.
        std::vector<uint8_t> asset = TwoRegions(b.section);
        EXPECT_FALSE(LoadMapAsset(asset.data(), asset.size(), m, error)) << b.what;
        EXPECT_NE(error.find(b.expect), std::string::npos) << b.what << ": " << error;
    }
}

TEST(TroopRect, CheckedAgainstTheMainBody) {
    MapData m;
    std::string error;
    std::vector<uint8_t> asset = TwoRegions([](Payload& p) {
        p.U(kMapSectionTroopRects).U(2).S(0).S(0).S(10).S(10).S(20).S(0).S(30).S(10);
    });
    ASSERT_TRUE(LoadMapAsset(asset.data(), asset.size(), m, error)) << error;
    struct Case {
        const char* what;
        float x0, y0, x1, y1;  // region 0's troop rectangle
        bool hasRects;
        int tooLarge, misplaced;
    };
    // Region 0's main body covers 100 square units. The rectangle out to the island covers 92 x 92
    // = 8464, a ratio of 84.64, and counts as too large only when the map has its own rectangles.
    const Case cases[] = {
        {"main body", 0, 0, 10, 10, true, 0, 0},
        {"with the far island", 0, 0, 92, 92, true, 1, 0},
        {"old map: told, not refused", 0, 0, 92, 92, false, 0, 0},
        {"short of the main body", 0, 0, 8, 10, true, 0, 1},
        {"outside the image rect", -5, 0, 10, 10, true, 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's rectangle and flag do not reach the next.
        MapData t = m;
        t.troopRects = c.hasRects;
        t.regions[0].troopX0 = c.x0, t.regions[0].troopY0 = c.y0, t.regions[0].troopX1 = c.x1, t.regions[0].troopY1 = c.y1;
        std::vector<std::string> problems;
        TroopRectFigures f;
        CheckTroopRects(t, problems, f);
        EXPECT_EQ(f.tooLarge, c.tooLarge) << c.what;
        EXPECT_EQ(f.misplaced, c.misplaced) << c.what;
        EXPECT_EQ(problems.size(), size_t(c.tooLarge + c.misplaced)) << c.what;
        // The ratio is reported even for the old map, where nothing is counted as a problem. In
        // the first case both regions fit exactly, and region 0 is expected at the front.
        if (c.misplaced == 0) {
            ASSERT_FALSE(f.worst.empty()) << c.what;
            EXPECT_EQ(f.worst[0].region, 0) << c.what;
            EXPECT_NEAR(f.worst[0].ratio, (c.x1 - c.x0) * (c.y1 - c.y0) / 100.0, 1e-6) << c.what;
        }
    }
}

TEST(TroopRect, StartUpTroopsFollowIt) {
    constexpr int kRegion = 40;
    TestWorld whole(7);
    // Half the width and half the height leave a quarter of the area. Both worlds use seed 7, so
    // the rectangle is the only difference between them.
    TestWorld quarter(7, [](MapData& m) {
        MapRegion& g = m.regions[kRegion];
        g.troopX1 = g.troopX0 + g.width / 2;
        g.troopY1 = g.troopY0 + g.height / 2;
    });
    whole.g().NewGame(1);
    quarter.g().NewGame(1);
    const std::vector<int32_t>& a = whole.g().RegArmy;
    const std::vector<int32_t>& b = quarter.g().RegArmy;
    ASSERT_EQ(a.size(), b.size());
    for (size_t r = 0; r < a.size(); ++r) {
        if (r != kRegion) {
            // Changing one region's rectangle must not shift the troops of the others.
            EXPECT_EQ(a[r], b[r]) << r;
        }
    }
    // The tolerance below is a tenth of the expected quarter: 400 troops would allow 100 give or
    // take 10. Above 40 troops it is more than one whole troop, which leaves room for rounding.
    ASSERT_GT(a[kRegion], 40);
    EXPECT_NEAR(double(b[kRegion]), a[kRegion] / 4.0, a[kRegion] / 40.0);
}

}  // namespace
}  // namespace conquest
