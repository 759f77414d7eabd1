// What the computer turn remembers or marks, against asking afresh: IsRegionSafe's answers
// through the writes the game makes (conquests, highlights, an empire named and lapsing), the
// territory walk's marks against a plain search of the list, and what the computer turn reads
// once per turn or per source against a turn that hands every pair to AIAttack on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "drive/Sim.h"
#include "TurnSupport.h"

namespace conquest {
namespace {

// A mid-game world: real borders, a few big nations and many small ones.
void MidGame(GameScript& g, int turns) {
    BeginSelfPlay(g, 0);
    for (int t = 0; t < turns; ++t) g.NextTurn();
}

#if !CONQUEST_LITERAL
// One of the tint writes the game makes, at region r: taken by a neighbour (kind 0), an uprising
// (1), or highlighted as a target and put back (2), with `highlighted` run in between. Its name.
const char* WriteTint(GameScript& g, Random& rng, int32_t r, int kind, const std::function<void()>& highlighted) {
    const std::vector<int32_t>& row = g.Territory[size_t(r)];
    switch (kind) {
        case 0:
            if (!row.empty()) g.SetRegionTint(r, g.RegionTint(row[size_t(rng.Range(0, int32_t(row.size())))]));
            return "conquest";
        case 1:
            g.PaintRegion(r, g.NationsColors[size_t(rng.Range(0, kNationCount))]);
            return "uprising";
        default:
            g.RegOrigColor[size_t(r)] = g.RegionTint(r);
            g.PaintRegion(r, g.MoveColor);
            highlighted();
            g.RestoreRegionTint(r);
            return "highlight";
    }
}

TEST(RegionSafetyMemory, AnswersFollowEveryTintWriteAndEmpireChange) {
    TestWorld w(7);
    GameScript& g = w.g();
    MidGame(g, 30);
    Random rng(5);
    std::vector<bool> before(size_t(g.RegN));
    int changed = 0;
    for (int step = 0; step < 300; ++step) {
        for (int32_t r = 0; r < g.RegN; ++r) before[size_t(r)] = g.IsRegionSafe(r);  // all remembered now
        const int32_t r = rng.Range(0, g.RegN);
        std::string what;
        if (step % 4 < 3) {
            what = WriteTint(g, rng, r, step % 4, [&] {
                for (int32_t q = 0; q < g.RegN; ++q) before[size_t(q)] = g.IsRegionSafe(q);
            });
        } else {  // an empire named after region r's holder, or lapsing
            what = "empire";
            g.empireEmerging = !g.empireEmerging;
            g.EmpireColor = g.RegionColor(r);
        }
        const bool literalToo = step % 60 == 0;
        for (int32_t q = 0; q < g.RegN; ++q) {
            const bool now = g.IsRegionSafe(q);
            ASSERT_EQ(now, g.RegionSafeAfresh(q)) << "step " << step << " (" << what << " at " << r << "), region " << q;
            if (literalToo) {
                UseLiteral(g, true);
                ASSERT_EQ(now, g.IsRegionSafe(q)) << "step " << step << ", region " << q << " against the scan";
                UseLiteral(g, false);
            }
            changed += now != before[size_t(q)];
        }
        ASSERT_TRUE(g.DerivedIndexesInStep()) << "step " << step;
    }
    EXPECT_GT(changed, 300) << "the writes changed answers, so a stale one would have shown";
}
#endif

// The walk as first written: breadth first, each candidate searched for in the list so far.
std::vector<int32_t> WalkBySearch(GameScript& g, int32_t start) {
    std::vector<int32_t> list;
    const bool players = g.RegionIs(start, g.MyColor);
    auto step = [&](int32_t from) {
        for (int32_t n : g.Territory[size_t(from)]) {
            if (std::find(list.begin(), list.end(), n) != list.end() || n == start) continue;
            if (players ? !g.Rival[size_t(n)] : TintEquals(g.RegionTint(n), g.RegionTint(start))) list.push_back(n);
        }
    };
    step(start);
    for (size_t k = 0; k < list.size(); ++k) step(list[k]);
    return list;
}

#if !CONQUEST_LITERAL
TEST(RememberedWalks, AreTheWalksMadeAfreshThroughEveryTintWrite) {
    TestWorld w(13);
    GameScript& g = w.g();
    MidGame(g, 30);
    Random rng(8);
    std::vector<int32_t> starts;  // walked again after every write
    for (int i = 0; i < 40; ++i) starts.push_back(rng.Range(0, g.RegN));
    auto walkAll = [&](int step, const char* what) {
        int remembered = 0;
        for (int32_t s : starts) {
            remembered += g.RememberedWalkOf(s) != nullptr;
            g.PopulateConnectedRegionsList(s);
            EXPECT_EQ(g.allNeighbouringRegions, WalkBySearch(g, s)) << "step " << step << " (" << what << "), start " << s;
        }
        return remembered;
    };
    int remembered = 0;
    for (int step = 0; step < 400 && !HasFailure(); ++step) {
        const int32_t r = rng.Range(0, g.RegN);
        const char* what = "";
        if (step % 4 < 3) {
            what = WriteTint(g, rng, r, step % 4, [&] { remembered += walkAll(step, "highlighted"); });
        } else {  // a barely-off tint: still its colour, compared as reals
            what = "barely off";
            Tint t = g.RegionTint(r);
            t.g += 2e-6f;
            g.SetRegionTint(r, t);
        }
        remembered += walkAll(step, what);
        if (step % 50 == 0) {
            ASSERT_TRUE(g.DerivedIndexesInStep()) << "step " << step;
        }
    }
    EXPECT_GT(remembered, 2000) << "walks were handed out again";
}
#endif

TEST(TerritoryWalk, ListsWhatAPlainSearchListsInTheSameOrder) {
    for (bool literal : PredicateModes()) {
        TestWorld w(9);
        GameScript& g = w.g();
        MidGame(g, 40);
        UseLiteral(g, literal);
        Random rng(3);
        size_t longest = 0;
        for (int i = 0; i < 300; ++i) {
            if (i % 3 == 0) {  // a barely-off tint: equal to its colour, not its exact tint
                const int32_t r = rng.Range(0, g.RegN);
                Tint t = g.RegionTint(r);
                t.g += 2e-6f;
                g.SetRegionTint(r, t);
            }
            const int32_t start = i % 10 == 0 ? g.everyFirstRegion[size_t(g.MyColorIndex)] : rng.Range(0, g.RegN);
            g.PopulateConnectedRegionsList(start);
            ASSERT_EQ(g.allNeighbouringRegions, WalkBySearch(g, start)) << ModeName(literal) << ", start " << start;
            longest = std::max(longest, g.allNeighbouringRegions.size());
        }
        EXPECT_GT(longest, 20u) << ModeName(literal) << ": some walk crossed a large territory";
        EXPECT_TRUE(std::all_of(g.walkMark.begin(), g.walkMark.end(), [](uint8_t m) { return m == 0; }));
    }
}

// The computer turn as first written: every pair handed to AIAttack, which reads all afresh.
void ComputerTurnPairByPair(GameScript& g) {
    g.shuffledCountriesList.clear();
    std::array<bool, kNationCount> listed{};
    while (g.shuffledCountriesList.size() < size_t(kNationCount)) {
        const int32_t n = g.random.Range(0, kNationCount);
        if (listed[size_t(n)]) continue;
        listed[size_t(n)] = true;
        g.shuffledCountriesList.push_back(n);
    }
    for (int32_t N : g.shuffledCountriesList) {
        const Color colour = g.NationsColors[size_t(N)];
        const int32_t passes = int32_t(std::clamp(float(g.rounds) / g.militarismPerCountry[size_t(N)], 1.0f, 9.0f));
        for (int32_t pass = 0; pass < passes; ++pass)
            for (int32_t r = 0; r < g.RegN; ++r) {
                if (!g.Rival[size_t(r)] || !g.RegionIs(r, colour)) continue;
                for (int32_t j : g.Territory[size_t(r)]) {
                    if (g.RegionIs(r, g.MyColor)) continue;
                    if (!g.IsAlly(g.RegionColor(r), g.RegionColor(j))) g.AIAttack(r, j);
                }
            }
    }
}

// A strong player at difficulty 100, where threatened sources gather their territory, allied to
// the nations along its border; or an emerging empire of 500 regions.
void StrongAlliedPlayer(GameScript& g) {
    for (int32_t r = 0; r < 300; ++r) g.PaintRegion(r, g.MyColor);
    g.FindRivals();
}
void Empire(GameScript& g) {
    for (int32_t r = 0; r < 500; ++r)
        if (!g.RegionIs(r, g.MyColor)) g.PaintRegion(r, g.NationsColors[84]);
    g.FindRivals();
}
void KeepStrong(GameScript& g) {
    g.difficulty = 100;
    g.rounds = 3;
    size_t slot = 0;
    for (int32_t r = 300; r < 420 && slot < 6; r += 20)
        if (g.ColorOf(r) != g.MyColor) g.myAllies[slot++] = g.ColorOf(r);
}

TEST(ComputerTurn, EqualsATurnOfSinglePairDecisions) {
    struct Case {
        const char* name;
        void (*prelude)(GameScript&);
        void (*eachTurn)(GameScript&);
    };
    const Case cases[] = {{"strong allied player", StrongAlliedPlayer, KeepStrong}, {"empire", Empire, nullptr}};
    for (const Case& c : cases) {
        TestWorld a(21), b(21);
        for (TestWorld* w : {&a, &b}) {
            BeginSelfPlay(w->g(), 0);
            c.prelude(w->g());
        }
        int changed = 0, walks = 0;
        for (int t = 0; t < 12; ++t) {
            for (TestWorld* w : {&a, &b}) {
                w->g().NextTurn();
                if (c.eachTurn) c.eachTurn(w->g());
            }
            const uint64_t before = FullStateHash(a.g());
            a.g().AITurn();
            ComputerTurnPairByPair(b.g());
            ASSERT_EQ(FullStateHash(a.g()), FullStateHash(b.g())) << c.name << ", turn " << t;
            changed += FullStateHash(a.g()) != before;
            walks += !a.g().allNeighbouringRegions.empty();
        }
        EXPECT_EQ(changed, 12) << c.name;
        if (c.eachTurn) {
            EXPECT_GT(walks, 0) << c.name << ": threatened sources gathered";
        }
    }
}

}  // namespace
}  // namespace conquest
