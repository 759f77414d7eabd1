// Limits of the map reader and checker: files read to a stated size only, coordinates checked
// before they are summed, map bounds the overlap raster cannot sample, and a host that refuses
// a map failing the checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HostRun.h"

#include "content/MapAssetFormat.h"
#include "content/MapCheck.h"
#include "content/MapData.h"

namespace conquest {
namespace {

// A payload writer for hand-made assets.
struct Payload {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kMapAssetHeaderSize, 0);
    Payload& U(uint64_t v) {
        do {
            uint8_t b = uint8_t(v & 0x7F);
            v >>= 7;
            bytes.push_back(uint8_t(b | (v ? 0x80 : 0)));
        } while (v);
        return *this;
    }
    Payload& S(int64_t v) { return U((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    std::vector<uint8_t> Sealed() const {
        std::vector<uint8_t> out = bytes;
        std::copy(kMapAssetMagicV1, kMapAssetMagicV1 + 8, out.begin());  // outlines point by point
        const uint32_t size = uint32_t(out.size() - kMapAssetHeaderSize);
        const uint32_t crc = MapAssetCrc32(out.data() + kMapAssetHeaderSize, size);
        for (int i = 0; i < 4; ++i) {
            out[size_t(8 + i)] = uint8_t(size >> (8 * i));
            out[size_t(12 + i)] = uint8_t(crc >> (8 * i));
        }
        return out;
    }
};

TEST(MapLimits, StepsAreRangeCheckedBeforeTheyAreAdded) {
    // One region whose outline's second point steps by the largest 64-bit value from 2^40.
    Payload p;
    p.U(1).S(0).S(0).S(10).S(10);    // quantum, bounds
    p.U(0);                          // nations
    p.U(1).U(1).U(uint64_t('a'));    // one region named "a"
    p.S(0).S(0).S(10).S(10).S(5).S(5).U(0);  // box, label, no neighbours
    p.U(1).U(3).S(int64_t(1) << 40).S(0).S(INT64_MAX).S(0).S(1).S(1);  // low outline
    const std::vector<uint8_t> asset = p.Sealed();
    MapData m;
    std::string error;
    EXPECT_FALSE(LoadMapAsset(asset.data(), asset.size(), m, error));
    EXPECT_NE(error.find("coordinate out of range"), std::string::npos) << error;
}

TEST(MapLimits, AFileIsReadOnlyUpToTheLimit) {
    MapData m;
    std::string error;
    EXPECT_FALSE(LoadMapAssetFile("/dev/zero", m, error));  // endless: read up to the limit, then refused
    EXPECT_NE(error.find("larger than 64 MiB"), std::string::npos) << error;
}

TEST(MapLimits, BoundsTooLargeToSampleAreAProblemNotACrash) {
    MapData m;
    std::string error;
    ASSERT_TRUE(LoadMapAssetFile((std::string(CONQUEST_CONTENT_DIR) + "/world.map").c_str(), m, error)) << error;
    for (float width : {1e12f, -1e12f}) {
        m.boundsWidth = width;
        std::string summary;
        std::vector<std::string> problems;
        EXPECT_FALSE(CheckMap(m, summary, problems));
        ASSERT_FALSE(problems.empty());
    }
    m.boundsWidth = 1e12f;
    std::string summary;
    std::vector<std::string> problems;
    CheckMap(m, summary, problems);
    bool named = false;
    for (const std::string& p : problems) named = named || p.find("too large to sample") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(MapLimits, TheHostRefusesAWellFormedMapThatFailsTheChecks) {
    // Three triangles in a row, linked in a chain: it reads, but is no map of the game.
    Payload p;
    p.U(1).S(0).S(0).S(30).S(10).U(0);
    p.U(3);
    for (int r = 0; r < 3; ++r) {
        p.U(1).U(uint64_t('a' + r));
        p.S(10 * r).S(0).S(10 * r + 10).S(10).S(10 * r + 3).S(3);
        if (r == 1) p.U(2).U(0).U(2 * 2);
        else p.U(1).U(2 * 1);
        for (int level = 0; level < 2; ++level) p.U(1).U(3).S(10 * r).S(0).S(10).S(0).S(-10).S(10);
    }
    p.U(0).U(0);  // no neutral land
    const std::vector<uint8_t> asset = p.Sealed();
    MapData m;
    std::string error;
    ASSERT_TRUE(LoadMapAsset(asset.data(), asset.size(), m, error)) << error;

    const std::string path = std::string(CONQUEST_BINARY_DIR) + "/three-regions.map";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(asset.data(), 1, asset.size(), f);
    std::fclose(f);
    for (const char* verb : {"new", "sim --turns 1", "soak --seeds 1 --turns 1"}) {
        const HostRun run = RunConquest(std::string(verb) + " --map " + path + " 2>&1");
        EXPECT_EQ(run.code, 2) << verb << ": " << run.out;
        EXPECT_NE(run.out.find("fails the map checks"), std::string::npos) << verb << ": " << run.out;
        EXPECT_NE(run.out.find("problem: 3 regions"), std::string::npos) << verb << ": " << run.out;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace conquest
