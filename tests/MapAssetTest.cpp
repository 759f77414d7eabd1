// The committed world map: it loads, passes the map checks, says what the game needs of real
// geography; damaged images are refused; the baker reproduces it byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/MapAssetFormat.h"
#include "content/MapCheck.h"
#include "content/MapData.h"

namespace conquest {
namespace {

// Exercises the map loader, the map checker and the baker against the one committed asset. The
// tests that need a parsed map share World(), which reads the file once and hands out a const
// reference; fault tests copy that map, spoil the copy and look for the matching text among
// CheckMap's problems. The image tests work a level lower, on raw bytes from ReadBytes, and use
// Reseal when the damage has to get past the size and checksum fields. The rebake test runs the
// external baker and is skipped where its inputs are absent.
const std::string kAssetPath = std::string(CONQUEST_CONTENT_DIR) + "/world.map";

// A file that cannot be opened yields an empty vector and no error, so a caller that indexes into
// the result must check its size first.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The map is kept for the whole process once a load succeeds. After a failed load the flag stays
// false, so each later call tries again and records the failure in the test that made it.
const MapData& World() {
    static MapData map;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = LoadMapAssetFile(kAssetPath.c_str(), map, error);
        EXPECT_TRUE(loaded) << error;
    }
    return map;
}

// True if region a has at least one neighbour numbered firstB to lastB, both ends included, whose
// link is of the wanted kind. Entry k of seaLink describes entry k of neighbours.
bool Linked(const MapData& m, int a, int firstB, int lastB, bool sea) {
    const MapRegion& r = m.regions[size_t(a)];
    for (size_t k = 0; k < r.neighbours.size(); ++k)
        if (r.neighbours[k] >= firstB && r.neighbours[k] <= lastB && bool(r.seaLink[k]) == sea) return true;
    return false;
}

TEST(MapAsset, CommittedMapPassesTheChecks) {
    const MapData& m = World();
    std::string summary;
    std::vector<std::string> problems;
    bool ok = CheckMap(m, summary, problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(ok);
    // A reverse search limited to position 0 can only match at the start, so this is a prefix
    // test; the link counts that follow are free to change.
    EXPECT_EQ(summary.rfind("regions 832, nations 160, border links ", 0), 0u) << summary;
    // Centre minus half the extent is the low edge, which must not lie below zero; the small
    // margin absorbs float rounding.
    EXPECT_GT(m.boundsCenterX - m.boundsWidth / 2, -0.001f);
    EXPECT_GT(m.boundsCenterY - m.boundsHeight / 2, -0.001f);
    EXPECT_LT(ReadBytes(kAssetPath).size(), 3u * 1024 * 1024);
}

TEST(MapAsset, NarrowWaterIsCrossedBySea) {
    const MapData& m = World();
    // Stops the test here on a wrong count, since the fixed indices below run up to 831.
    ASSERT_EQ(m.regions.size(), 832u);
    EXPECT_TRUE(Linked(m, 431, 179, 201, true)) << "Alaska to Chukotka";
    EXPECT_TRUE(Linked(m, 415, 347, 362, true)) << "Sri Lanka to India";
    bool madagascar = false;
    for (int r = 827; r <= 831; ++r) madagascar = madagascar || Linked(m, r, 779, 826, true);
    EXPECT_TRUE(madagascar) << "Madagascar to the African mainland";
    bool channel = false;
    for (int r = 53; r <= 62; ++r) channel = channel || Linked(m, r, 25, 38, true);
    EXPECT_TRUE(channel) << "Great Britain to France";
    EXPECT_TRUE(Linked(m, 0, 9, 24, false)) << "Portugal borders Spain by land";
}

// Each fault is made on a copy of the real map; the checker must name it (whole lines where the
// text carries the regions: each number in its place).
TEST(MapCheck, FindsFaults) {
    struct Case {
        const char* what;
        void (*spoil)(MapData&);
        const char* expect;
    };
    const Case cases[] = {
        {"one-way link", [](MapData& m) { m.regions[1].neighbours.erase(m.regions[1].neighbours.begin());
                                          // Both parallel lists lose the same entry, so the only
                                          // fault is the missing return link.
                                          m.regions[1].seaLink.erase(m.regions[1].seaLink.begin()); },
         "row 2 lists 1, but row 1 does not list it back"},
        {"label in the sea", [](MapData& m) { m.regions[5].labelX = 0.5f; m.regions[5].labelY = 0.5f; },
         "region 5: label anchor outside its low outline"},
        {"region cut off", [](MapData& m) {
             for (MapRegion& r : m.regions) {
                 // Walks backwards so that an erase shifts only entries already visited: three
                 // entries are visited as 2, 1, 0, and an empty list ends at once.
                 for (size_t k = r.neighbours.size(); k-- > 0;)
                     if (r.neighbours[k] == 831) {
                         r.neighbours.erase(r.neighbours.begin() + long(k));
                         r.seaLink.erase(r.seaLink.begin() + long(k));
                     }
             }
             // With the links gone from both sides the table stays symmetric, and the region is
             // unreachable rather than linked one way.
             m.regions[831].neighbours.clear();
             m.regions[831].seaLink.clear(); },
         "can be reached"},
        {"overlapping regions", [](MapData& m) { m.regions[600].outline[DetailHigh] = m.regions[599].outline[DetailHigh]; },
         "covered twice"},
        {"ranges swapped", [](MapData& m) { for (int r = 0; r < 9; ++r) std::swap(m.regions[size_t(r)].outline, m.regions[size_t(r) + 9].outline); },
         "outside its range"},
        {"nation missing", [](MapData& m) { m.nations.pop_back(); }, "160"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps faults from adding up and leaves the shared map intact.
        MapData m = World();
        c.spoil(m);
        std::string summary;
        std::vector<std::string> problems;
        EXPECT_FALSE(CheckMap(m, summary, problems)) << c.what;
        bool named = false;
        // One fault may raise several problems; it is enough that one of them holds the expected
        // text.
        for (const std::string& p : problems) named = named || p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": no problem mentions \"" << c.expect << "\"";
    }
}

// A header and checksum fitted to a payload, so damage inside it reaches the parser.
std::vector<uint8_t> Reseal(std::vector<uint8_t> bytes) {
    // Needs at least a whole header, or this unsigned subtraction wraps.
    uint32_t size = uint32_t(bytes.size() - kMapAssetHeaderSize);
    uint32_t crc = MapAssetCrc32(bytes.data() + kMapAssetHeaderSize, size);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: a size of 0x01020304 is stored as 04 03 02 01 in bytes 8 to 11, and
        // the checksum likewise in 12 to 15.
        bytes[size_t(8 + i)] = uint8_t(size >> (8 * i));
        bytes[size_t(12 + i)] = uint8_t(crc >> (8 * i));
    }
    return bytes;
}

TEST(MapAsset, DamagedImagesAreRefusedWithAMessage) {
    const std::vector<uint8_t> good = ReadBytes(kAssetPath);
    // Also catches an unreadable file, and makes the fixed offsets used below valid.
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "shorter than its header"});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10), "shorter than its header"});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"bad magic", magic, "bad magic"});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 100), "truncated"});
    std::vector<uint8_t> flipped = good;
    // XOR with a nonzero mask is sure to change the byte, and a CRC-32 detects every single-bit
    // change.
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"flipped byte", flipped, "checksum"});
    for (size_t cut : {size_t(20), good.size() / 3, good.size() - 3})
        cases.push_back({"truncated payload, resealed", Reseal(std::vector<uint8_t>(good.begin(), good.begin() + long(cut))), "map asset: "});
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    cases.push_back({"trailing byte, resealed", Reseal(trailing), "trailing"});
    std::vector<uint8_t> garbage = good;
    for (size_t i = kMapAssetHeaderSize + 1; i < garbage.size(); i += 7) garbage[i] = 0xFF;
    cases.push_back({"garbage payload, resealed", Reseal(garbage), "map asset: "});
    for (const Case& c : cases) {
        MapData m;
        std::string error;
        EXPECT_FALSE(LoadMapAsset(c.bytes.data(), c.bytes.size(), m, error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    MapData m;
    std::string error;
    EXPECT_FALSE(LoadMapAssetFile("/nonexistent/world.map", m, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The checksum is the standard CRC-32 (its check value), whole or summed in pieces.
TEST(MapAsset, ChecksumIsCrc32InAnyPieces) {
    const std::string check = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(check.data());
    EXPECT_EQ(MapAssetCrc32(p, check.size()), 0xCBF43926u);
    // The update function works on the raw running value, so the caller supplies the all-ones
    // start and the final inversion; here the nine bytes go in as 4 and 5.
    uint32_t sum = MapAssetCrc32Update(0xFFFFFFFFu, p, 4);
    sum = MapAssetCrc32Update(sum, p + 4, check.size() - 4);
    EXPECT_EQ(sum ^ 0xFFFFFFFFu, 0xCBF43926u);
}

TEST(MapAsset, RebakeIsByteIdentical) {
    std::string geodata;
    for (const std::string& dir : {std::string(CONQUEST_SOURCE_DIR) + "/../shared/geodata", std::string("/work/shared/geodata")}) {
        std::ifstream probe(dir + "/README.md");
        if (probe) {
            geodata = dir;
            break;
        }
    }
    const std::string baker = std::string(CONQUEST_BINARY_DIR) + "/tools/mapgen/mapgen";
    if (geodata.empty() || !std::ifstream(baker)) GTEST_SKIP() << "no geodata or no baker built";
    const std::string out = std::string(CONQUEST_BINARY_DIR) + "/rebaked-world.map";
    const std::string cmd = baker + " --geodata " + geodata + " --out " + out + " 2>/dev/null";
    // A failed run ends the test before the comparison, so a leftover output file is not mistaken
    // for a new one.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_TRUE(ReadBytes(out) == ReadBytes(kAssetPath)) << "the baker's output differs from content/world.map";
    std::remove(out.c_str());
}

}  // namespace
}  // namespace conquest
