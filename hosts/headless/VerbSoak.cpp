// `conquest soak --seeds N --turns T [--empire] [--active]`: N seeded games of T turns each,
// checking the world's invariants after every turn; exits non-zero at the first broken one. With
// --empire one nation starts with 500 regions, so the empire rules play from the first turn; with
// --active the player acts every turn (drive/ActivePlayer.h) instead of idling.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Host.h"
#include "drive/ActivePlayer.h"
#include "drive/Sim.h"
#include "Verbs.h"
#include "world/SavedNumbers.h"
#include "world/Troops.h"

namespace conquest {

// Bounds that keep seeds x turns within 64 bits and a soak within a few days of this machine.
constexpr int64_t kMaxSoakSeeds = 1'000'000, kMaxSoakTurns = 1'000'000'000;
// An army a tenth of the troop cap: the summary counts how many regions hold one at once.
constexpr int32_t kLargeArmy = kTroopCap / 10;

// Turn times in microsecond buckets up to 1 s (the last bucket holds the rest): the median and
// the 95th percentile of any number of turns in fixed memory.
class TurnTimes {
public:
    // A time of 2.5 ms is 2500 us and goes in bucket 2500. The comparison is made on the double
    // before the cast, so a huge time lands in the last bucket instead of overflowing size_t, and
    // a negative one lands in bucket 0.
    void Add(double ms) {
        const double us = ms * 1000;
        ++counts_[us >= double(kBuckets - 1) ? kBuckets - 1 : size_t(us < 0 ? 0 : us)];
        ++total_;
        slowest_ = std::max(slowest_, ms);
    }
    // Walks the buckets until more than rank times have been seen, then gives the middle of that
    // bucket in milliseconds. With 200 times and per100 = 95 the rank is 190, so the bucket
    // holding the 191st smallest is chosen; bucket 2500 reads as 2.5005 ms. With no times added
    // nothing exceeds rank 0, and the result is the initial slowest_ of 0.
    double Percentile(int64_t per100) const {
        const int64_t rank = total_ * per100 / 100;
        int64_t seen = 0;
        for (size_t b = 0; b < kBuckets; ++b)
            if ((seen += counts_[b]) > rank) return (double(b) + 0.5) / 1000;
        return slowest_;
    }
    double Slowest() const { return slowest_; }

private:
    static constexpr size_t kBuckets = 1'000'000;
    // Parentheses give a million zeroed counters; braces around kBuckets would make a vector of
    // one element. The eight megabytes sit on the heap, which matters because VerbSoak holds its
    // TurnTimes as a local.
    std::vector<int64_t> counts_ = std::vector<int64_t>(kBuckets);
    int64_t total_ = 0;
    double slowest_ = 0;
};

int VerbSoak(int argc, char** argv) {
    std::string seedsText = "20", turnsText = "1000", mapPath;
    OptionValue(argc, argv, "--seeds", seedsText);
    OptionValue(argc, argv, "--turns", turnsText);
    OptionValue(argc, argv, "--map", mapPath);
    bool empireStart = false, active = false;
    for (int i = 0; i < argc; ++i) {
        empireStart = empireStart || std::strcmp(argv[i], "--empire") == 0;
        active = active || std::strcmp(argv[i], "--active") == 0;
    }
    int64_t seeds = 0, turns = 0;
    // The product is tested last, once both factors are known to be in range: at most 1e6 x 1e9 =
    // 1e15, which fits in 64 bits. A million seeds therefore go with at most 1000 turns each.
    if (!ParseInt(seedsText, seeds) || seeds < 1 || seeds > kMaxSoakSeeds || !ParseInt(turnsText, turns) || turns < 1 ||
        turns > kMaxSoakTurns || seeds * turns > kMaxSoakTurns) {
        std::fprintf(stderr, "conquest soak: bad --seeds or --turns: positive numbers, at most %lld seeds and %lld turns in all\n",
                     (long long)kMaxSoakSeeds, (long long)kMaxSoakTurns);
        return 2;
    }
    MapData map;
    std::string error;
    bool standIn = false;
    if (const int rc = LoadCheckedMap(map, error, mapPath, &standIn)) {
        std::fprintf(stderr, "conquest soak: %s\n", error.c_str());
        return rc;
    }
    if (standIn) std::printf("(no baked map found: using the generated stand-in grid)\n");

    auto begin = std::chrono::steady_clock::now();
    int64_t slowestSeed = 0, slowestTurn = 0, checked = 0, maxArmy = 0, maxTotal = 0, maxLarge = 0, maxExchanges = 0, maxTokens = 0, empires = 0, lost = 0, empireTurns = 0, orders[7] = {};
    TurnTimes turnMs;
    for (int64_t seed = 1; seed <= seeds; ++seed) {
        // A new game for each seed, all on the one loaded map, so a failure can be played again
        // from its seed alone with the same options.
        SelfPlayGame game(map, uint64_t(seed), 0);
        GameScript& g = game.g();
        ActivePlayer player(game, uint64_t(seed));
        if (active) BeginSelfPlay(g, ActivePlayer::LargestNation(g));
        // The modulo keeps the index inside the nation table and moves the empire to another
        // nation with each seed: seed 1 takes index 1, and seed kNationCount wraps to index 0.
        if (empireStart) SeedEmpire(g, g.NationsColors[size_t(seed % kNationCount)]);
        bool hadEmpire = false;
        for (int64_t t = 1; t <= turns; ++t) {
            // With --active the timed span also covers the player's orders and the check that
            // follows them; the check after PlayTurn falls outside it.
            auto start = std::chrono::steady_clock::now();
            if (active) {
                player.Act();
                // Checked before the turn is played, so that a break caused by an order is told
                // apart from one caused by the turn's own rules.
                std::string broken = CheckInvariants(g);
                if (!broken.empty()) {
                    std::printf("seed %lld, turn %lld, after the player's orders: %s\n", (long long)seed, (long long)t,
                                broken.c_str());
                    return 1;
                }
            }
            PlayTurn(g, false);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Must run before Add, which raises Slowest() to this time and would make the
            // comparison fail. On a tie the earlier turn keeps the record.
            if (ms > turnMs.Slowest()) slowestSeed = seed, slowestTurn = t;
            turnMs.Add(ms);
            std::string broken = CheckInvariants(g);
            if (!broken.empty()) {
                std::printf("seed %lld, turn %lld: %s\n", (long long)seed, (long long)t, broken.c_str());
                return 1;
            }
            ++checked;
            int64_t total = 0, large = 0;
            for (int32_t a : g.RegArmy) {
                maxArmy = std::max<int64_t>(maxArmy, a);
                total += a;
                // The comparison adds 1 for a region at or above the threshold and 0 otherwise.
                large += a >= kLargeArmy;
            }
            maxTotal = std::max(maxTotal, total);
            maxLarge = std::max(maxLarge, large);
            // Measured on the numbers a save would hold, to compare with the load limit printed in
            // the summary.
            maxExchanges = std::max(maxExchanges, BattleExchanges(TakeSavedNumbers(g), g));
            for (int32_t k : g.MobilizationTokens) maxTokens = std::max<int64_t>(maxTokens, k);
            // Latches for the whole game, so empires counts a game once, while empireTurns below
            // counts each turn that ends with the flag set.
            hadEmpire = hadEmpire || g.empireEmerging;
            empireTurns += g.empireEmerging;
        }
        empires += hadEmpire;
        // The order of these slots is the order of the arguments in the --active summary line;
        // change both together.
        orders[0] += player.dispatches, orders[1] += player.gathers, orders[2] += player.recruits;
        orders[3] += player.drags, orders[4] += player.alliances, orders[5] += player.strongholds;
        orders[6] += player.newGames;
        // Adds at most 1 a game, however many new games the player began within it.
        lost += g.youLost || player.newGames > 0;
        // Progress goes to stderr and rewrites its own line, which leaves stdout to the results.
        std::fprintf(stderr, "\rseed %lld/%lld done", (long long)seed, (long long)seeds);
    }
    std::fprintf(stderr, "\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soak: %lld seeds x %lld turns, %lld turns checked, all invariants held\n", (long long)seeds,
                (long long)turns, (long long)checked);
    std::printf("most troops on the map at once: %lld; most regions holding %lld or more: %lld; "
                "largest troops over power: %lld exchanges (limit on load %lld)\n",
                (long long)maxTotal, (long long)kLargeArmy, (long long)maxLarge, (long long)maxExchanges,
                (long long)kSavedExchangeCap);
    std::printf("largest army seen: %lld; most mobilization tokens: %lld; games with an emerging empire: %lld (%lld turns); games the player lost: %lld\n",
                (long long)maxArmy, (long long)maxTokens, (long long)empires, (long long)empireTurns, (long long)lost);
    if (active)
        std::printf("the player's orders that took effect: %lld dispatches, %lld gathers, %lld recruitments, %lld drags, "
                    "%lld alliances made or broken, %lld strongholds built or razed; %lld new games after a lost one\n",
                    (long long)orders[0], (long long)orders[1], (long long)orders[2], (long long)orders[3],
                    (long long)orders[4], (long long)orders[5], (long long)orders[6]);
    std::printf("turn time: median %.3f ms, p95 %.3f ms, slowest %.3f ms (seed %lld, turn %lld); wall time %.1f s\n",
                turnMs.Percentile(50), turnMs.Percentile(95), turnMs.Slowest(), (long long)slowestSeed, (long long)slowestTurn,
                seconds);
    return 0;
}

}  // namespace conquest
