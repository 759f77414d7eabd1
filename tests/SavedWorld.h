// Helpers for the saved-game tests: a game played into an uneven state, and the saved fields of
// a world taken together so two worlds can be compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace conquest {

// The 3140 keys of the saved game's format on the 832-region map, and the two of a waiting batch
// of recruits.
constexpr size_t kSavedKeyCount = 3140 + 2;

// Keys of the saved game's own format, leaving out the game record's (info/GameRecord.h).
inline size_t FormatKeys(const std::map<std::string, PrefValue>& values) {
    size_t n = 0;
    for (const auto& [key, value] : values) n += !IsRecordKey(key);
    return n;
}

// Moves a new game well away from any start-up state without the turn rules: conquests, armies,
// strongholds, allies, power, tokens and the counters, all from `seed`.
inline void PlayInto(GameScript& g, uint32_t seed, int32_t nation = 23) {
    g.NewGame(nation + 1);
    std::mt19937 rng(seed);
    auto pick = [&](int32_t n) { return int32_t(rng() % uint32_t(n)); };
    for (int k = 0; k < 120; ++k) g.PaintRegion(pick(g.RegN), g.NationsColors[size_t(pick(kNationCount))]);
    for (int k = 0; k < 40; ++k) g.PaintRegion(pick(g.RegN), g.MyColor);
    for (int32_t r = 0; r < g.RegN; ++r) g.RegArmy[size_t(r)] = pick(100000);
    for (int k = 0; k < 5; ++k) {
        int32_t r = pick(g.RegN);
        if (!g.RegStronghold[size_t(r)]) g.BuildStronghold(r);
    }
    for (int32_t i = 0; i < kNationCount; ++i) {
        g.militarismPerCountry[size_t(i)] = float(pick(100000)) / 997.0f;
        g.militaryPower[size_t(i)] = float(1 + pick(99)) + 0.25f;
        g.MobilizationTokens[size_t(i)] = pick(4);
    }
    g.myAllies[3] = g.NationsColors[42];
    g.myAllies[7] = g.NationsColors[100];
    g.peaceNum = 137;
    g.timeBeforeReqruit = 12.5f;
    g.canBeReqruited = false;  // a running cooldown
    g.difficulty = 57.25f;
}

// Every field the saved game holds, plus the world's tints and tower count.
struct SavedFields {
    std::vector<Tint> tints;
    std::vector<int32_t> army;
    std::vector<bool> stronghold;
    std::array<float, kNationCount> militarism{};
    std::vector<float> power;
    std::vector<int32_t> tokens;
    std::array<Color, kNationCount> allies{};
    int32_t myColorIndex = 0, peaceNum = 0;
    Color myColor;
    float timeBeforeReqruit = 0, difficulty = 0;
    bool canBeReqruited = true;
    size_t objects = 0;
};

inline SavedFields TakeFields(const GameScript& g) {
    SavedFields s;
    for (int32_t r = 0; r < g.RegN; ++r) s.tints.push_back(g.RegionTint(r));
    s.army = g.RegArmy;
    s.stronghold = g.RegStronghold;
    s.militarism = g.militarismPerCountry;
    s.power = g.militaryPower;
    s.tokens = g.MobilizationTokens;
    s.allies = g.myAllies;
    s.myColorIndex = g.MyColorIndex;
    s.peaceNum = g.peaceNum;
    s.myColor = g.MyColor;
    s.timeBeforeReqruit = g.timeBeforeReqruit;
    s.difficulty = g.difficulty;
    s.canBeReqruited = g.canBeReqruited;
    s.objects = g.tree.ObjectCount();
    return s;
}

inline void ExpectSameFields(const SavedFields& a, const SavedFields& b, bool compareObjects = true) {
    ASSERT_EQ(a.tints.size(), b.tints.size());
    for (size_t r = 0; r < a.tints.size(); ++r) ASSERT_TRUE(a.tints[r] == b.tints[r]) << "tint of region " << r;
    EXPECT_EQ(a.army, b.army);
    EXPECT_EQ(a.stronghold, b.stronghold);
    EXPECT_EQ(a.militarism, b.militarism);
    EXPECT_EQ(a.power, b.power);
    EXPECT_EQ(a.tokens, b.tokens);
    for (size_t j = 0; j < a.allies.size(); ++j) EXPECT_EQ(a.allies[j], b.allies[j]) << "ally slot " << j;
    EXPECT_EQ(a.myColorIndex, b.myColorIndex);
    EXPECT_EQ(a.myColor, b.myColor);
    EXPECT_EQ(a.peaceNum, b.peaceNum);
    EXPECT_EQ(a.timeBeforeReqruit, b.timeBeforeReqruit);
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(a.canBeReqruited, b.canBeReqruited);
    if (compareObjects) {
        EXPECT_EQ(a.objects, b.objects);
    }
}

// Live towers on region r.
inline int TowersOn(const GameScript& g, int32_t r) {
    int n = 0;
    for (ObjId c : g.RegionImage[size_t(r)]->Children())
        if (g.tree[c].Alive() && g.tree[c].Name() == "Tower(Clone)") ++n;
    return n;
}

}  // namespace conquest
