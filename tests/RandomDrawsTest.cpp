// The generator's draws are part of every seeded game (saved tests, scripted sessions, the
// differential games): a fingerprint of many draws over many ranges pins them down.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Random.h"

namespace conquest {
namespace {

TEST(Random, TheSameDrawsForEverySeedAndRange) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 255)) * 1099511628211ULL;
    };
    const int32_t spans[][2] = {{0, 3},       {1, 11},     {0, 2},      {0, 5},       {0, 10},
                                {5, 11},      {0, 160},    {0, 832},    {0, 8320},    {1, 3001},
                                {3, 10},      {25, 500},   {0, 300},    {-7, 7},      {0, 1},
                                {5, 5},       {9, 2},      {INT32_MIN, INT32_MAX},    {0, INT32_MAX},
                                {-1000000000, 1500000000}, {0, 1 << 30}, {0, (1 << 30) + 12345}};
    const size_t count = sizeof spans / sizeof spans[0];
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random r(seed);
        for (int i = 0; i < 50000; ++i) {
            const auto& s = spans[(size_t(i) * 7 + seed) % count];
            mix(uint32_t(r.Range(s[0], s[1])));
            if (i % 13 == 0) {
                float f = r.Range(0.0f, 6000.0f);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                mix(bits);
            }
        }
        mix(uint32_t(r.Draws()));
        mix(uint32_t(r.State()));
        mix(uint32_t(r.State() >> 32));
    }
    EXPECT_EQ(h, 0x76a8e74271ba43a2ULL);
}

}  // namespace
}  // namespace conquest
