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

namespace conquest {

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
    if (!ParseInt(seedsText, seeds) || seeds < 1 || !ParseInt(turnsText, turns) || turns < 1) {
        std::fprintf(stderr, "conquest soak: --seeds and --turns take positive numbers\n");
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
    int64_t checked = 0, maxArmy = 0, maxTokens = 0, empires = 0, lost = 0, empireTurns = 0, orders[7] = {};
    std::vector<double> turnMs;
    turnMs.reserve(size_t(seeds * turns));
    for (int64_t seed = 1; seed <= seeds; ++seed) {
        SelfPlayGame game(map, uint64_t(seed), 0);
        GameScript& g = game.g();
        ActivePlayer player(game, uint64_t(seed));
        if (active) BeginSelfPlay(g, ActivePlayer::LargestNation(g));
        if (empireStart) SeedEmpire(g, g.NationsColors[size_t(seed % kNationCount)]);
        bool hadEmpire = false;
        for (int64_t t = 1; t <= turns; ++t) {
            auto start = std::chrono::steady_clock::now();
            if (active) {
                player.Act();
                std::string broken = CheckInvariants(g);
                if (!broken.empty()) {
                    std::printf("seed %lld, turn %lld, after the player's orders: %s\n", (long long)seed, (long long)t,
                                broken.c_str());
                    return 1;
                }
            }
            PlayTurn(g, false);
            turnMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::string broken = CheckInvariants(g);
            if (!broken.empty()) {
                std::printf("seed %lld, turn %lld: %s\n", (long long)seed, (long long)t, broken.c_str());
                return 1;
            }
            ++checked;
            for (int32_t a : g.RegArmy) maxArmy = std::max<int64_t>(maxArmy, a);
            for (int32_t k : g.MobilizationTokens) maxTokens = std::max<int64_t>(maxTokens, k);
            hadEmpire = hadEmpire || g.empireEmerging;
            empireTurns += g.empireEmerging;
        }
        empires += hadEmpire;
        orders[0] += player.dispatches, orders[1] += player.gathers, orders[2] += player.recruits;
        orders[3] += player.drags, orders[4] += player.alliances, orders[5] += player.strongholds;
        orders[6] += player.newGames;
        lost += g.youLost || player.newGames > 0;
        std::fprintf(stderr, "\rseed %lld/%lld done", (long long)seed, (long long)seeds);
    }
    std::fprintf(stderr, "\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soak: %lld seeds x %lld turns, %lld turns checked, all invariants held\n", (long long)seeds,
                (long long)turns, (long long)checked);
    std::printf("largest army seen: %lld; most mobilization tokens: %lld; games with an emerging empire: %lld (%lld turns); games the player lost: %lld\n",
                (long long)maxArmy, (long long)maxTokens, (long long)empires, (long long)empireTurns, (long long)lost);
    if (active)
        std::printf("the player's orders that took effect: %lld dispatches, %lld gathers, %lld recruitments, %lld drags, "
                    "%lld alliances made or broken, %lld strongholds built or razed; %lld new games after a lost one\n",
                    (long long)orders[0], (long long)orders[1], (long long)orders[2], (long long)orders[3],
                    (long long)orders[4], (long long)orders[5], (long long)orders[6]);
    std::sort(turnMs.begin(), turnMs.end());
    std::printf("turn time: median %.3f ms, p95 %.3f ms, slowest %.3f ms; wall time %.1f s\n", turnMs[turnMs.size() / 2],
                turnMs[turnMs.size() * 95 / 100], turnMs.back(), seconds);
    return 0;
}

}  // namespace conquest
