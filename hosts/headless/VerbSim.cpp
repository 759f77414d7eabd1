// `conquest sim --seed S --turns T [--nation N] [--auto] [--report]`: plays T turns (the player's
// nation idle, or with --auto the self-play turn), then prints who leads and the per-turn timing;
// --report prints each turn's headline for the player's nation as it goes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Host.h"
#include "info/GameRecord.h"
#include "drive/Sim.h"
#include "drive/TurnTiming.h"
#include "info/TurnReport.h"
#include "shell/StateHash.h"
#include "Verbs.h"

namespace conquest {

namespace {

// Plays one game for the requested number of turns and prints the final standings. VerbSim parses
// its options, starts the world through StartVerbGame, then times, reports and records one turn
// after another; regions and troops are tallied once, from the map as it stands after the last
// turn. The summary goes to stdout, while the progress bar and errors go to stderr, so redirecting
// one keeps it free of the other. A bad turn count or an unwritable history file returns 2, and a
// failed start returns the code left in v.exitCode.
bool HasFlag(int argc, char** argv, const char* name) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

void Progress(int done, int total) {
    // The width may not exceed the number of # characters in the literal below, since the
    // precision in %.*s can only cut that string short, not lengthen it.
    constexpr int kWidth = 40;
    // 25 of 100 turns gives 25 * 40 / 100 = 10 marks, and the empty string padded to 30 fills the
    // rest. A total of zero shows a full bar instead of dividing by zero.
    int filled = total > 0 ? done * kWidth / total : kWidth;
    std::fprintf(stderr, "\r[%.*s%*s] %d/%d turns", filled, "########################################",
                 kWidth - filled, "", done, total);
    // The carriage return redraws the bar in place, so the line is ended only once the last turn
    // is done.
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

int VerbSim(int argc, char** argv) {
    std::string turnsText = "100";
    OptionValue(argc, argv, "--turns", turnsText);
    const bool autoTurn = HasFlag(argc, argv, "--auto");
    const bool report = HasFlag(argc, argv, "--report");
    int64_t turns = 0;
    // The upper limit keeps the later casts to int and the product done * kWidth in Progress (at
    // most 400,000,000) within 32 bits. Zero turns is accepted and skips the turn loop.
    if (!ParseInt(turnsText, turns) || turns < 0 || turns > 10000000) {
        std::fprintf(stderr, "conquest sim: bad --turns \"%s\"\n", turnsText.c_str());
        return 2;
    }
    VerbGame v;
    if (!StartVerbGame("sim", argc, argv, v)) return v.exitCode;
    GameScript& g = v.g();
    BeginSelfPlay(g, v.selectedID);

    // --history FILE: every nation's regions after every turn, as CSV.
    std::string historyPath;
    std::FILE* history = nullptr;
    if (OptionValue(argc, argv, "--history", historyPath)) {
        history = std::fopen(historyPath.c_str(), "w");
        if (!history) {
            std::fprintf(stderr, "conquest sim: cannot write --history \"%s\"\n", historyPath.c_str());
            return 2;
        }
        std::fprintf(history, "turn");
        // One column per nation, in CountryName order; the rows line up only while TakeSample
        // lists its regions in that same order.
        for (const std::string& name : g.CountryName) std::fprintf(history, ",%s", name.c_str());
        std::fprintf(history, "\n");
    }
    auto writeHistory = [&](int64_t turn) {
        if (!history) return;
        const TerritorySample s = TakeSample(g, int32_t(turn));
        std::fprintf(history, "%lld", (long long)turn);
        for (int16_t n : s.regions) std::fprintf(history, ",%d", int(n));
        std::fprintf(history, "\n");
    };
    // Row 0 is the world before the first turn, so T turns give T + 1 rows.
    writeHistory(0);

    std::vector<double> ms;
    ms.reserve(size_t(turns));
    int64_t lostAt = -1, wonAt = -1;
    // 1000 turns redraw the bar every 10th turn. Under 100 turns the division gives 0, and the
    // floor of 1 keeps the modulo below from dividing by zero.
    const int step = std::max<int>(1, int(turns / 100));
    for (int64_t t = 0; t < turns; ++t) {
        auto start = std::chrono::steady_clock::now();
        // Only PlayTurn sits between the two clock readings, so the game-end test, the headline
        // and the history row do not count towards the turn time.
        PlayTurn(g, autoTurn);
        auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (autoTurn) g.DetectGameOver();  // the self-play turn has no game-end test of its own
        if (report) std::printf("turn %lld: %s\n", (long long)(t + 1), ReportHeadline(g.events.Turn()).c_str());
        // -1 means not yet, so only the first turn of a loss or win is kept, counted from 1.
        if (g.youLost && lostAt < 0) lostAt = t + 1;
        if (g.youWon && wonAt < 0) wonAt = t + 1;
        writeHistory(t + 1);
        if ((t + 1) % step == 0 || t + 1 == turns) Progress(int(t + 1), int(turns));
    }

    // Rows are buffered, so a write error such as a full disk may only show when the file is
    // closed.
    if (history && std::fclose(history) != 0) {
        std::fprintf(stderr, "conquest sim: could not finish --history \"%s\"\n", historyPath.c_str());
        return 2;
    }

    std::vector<int32_t> regions(kNationCount, 0);
    std::vector<int64_t> troops(kNationCount, 0);
    for (int32_t r = 0; r < g.RegN; ++r) {
        int32_t n = g.ColorToNationID(g.RegionColor(r));
        // Land held by no nation is skipped before n serves as an index.
        if (n == kNoNation) continue;
        ++regions[size_t(n)];
        troops[size_t(n)] += g.RegArmy[size_t(r)];
    }
    std::vector<int32_t> order;
    for (int32_t n = 0; n < kNationCount; ++n)
        if (regions[size_t(n)] > 0) order.push_back(n);
    // More regions rank first and troops break ties: 12 regions with 900 troops come before 12
    // with 400. Nations equal in both stay in number order, because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        if (regions[size_t(a)] != regions[size_t(b)]) return regions[size_t(a)] > regions[size_t(b)];
        return troops[size_t(a)] > troops[size_t(b)];
    });

    const int32_t me = g.MyColorIndex;
    if (v.standIn) std::printf("(no baked map found: using the generated stand-in grid)\n");
    std::printf("Seed %lld, %lld turns (%s), you: %s (nation %d)\n", (long long)v.seed, (long long)turns,
                autoTurn ? "self-play turn" : "end-of-turn sequence, player idle", g.CountryName[size_t(me)].c_str(),
                me);
    std::printf("%4s  %-26s %8s %11s %11s %7s\n", "rank", "nation", "regions", "troops", "militarism", "power");
    for (size_t i = 0; i < order.size() && i < 10; ++i) {
        int32_t n = order[i];
        std::printf("%4zu  %-26s %8d %11lld %11.4f %7.2f%s\n", i + 1, g.CountryName[size_t(n)].c_str(),
                    regions[size_t(n)], (long long)troops[size_t(n)], double(g.militarismPerCountry[size_t(n)]),
                    double(g.militaryPower[size_t(n)]), n == me ? "  <- you" : "");
    }
    std::printf("Nations left: %zu of %d\n", order.size(), kNationCount);
    if (g.empireEmerging)
        std::printf("Emerging empire: %s\n", g.CountryName[size_t(std::max(0, g.ColorToNationID(g.EmpireColor)))].c_str());
    else
        std::printf("Emerging empire: none\n");
    int allies = 0;
    // A slot holding NullColor is empty; each other slot adds one.
    for (const Color& slot : g.myAllies) allies += slot != g.NullColor;
    std::printf("Alliances left: %d\n", allies);
    if (lostAt >= 0) std::printf("You lost your last region in turn %lld; the world played on.\n", (long long)lostAt);
    if (wonAt >= 0) std::printf("You held every region in turn %lld.\n", (long long)wonAt);
    std::printf("Difficulty: %g   state hash: %016llx\n", double(g.difficulty), (unsigned long long)FullStateHash(g));
    const TurnTimes times = SummariseTurns(ms);
    std::printf("turns=%lld measured=%d-%d median_ms=%.3f mean_ms=%.3f p95_ms=%.3f max_ms=%.3f\n", (long long)turns,
                times.first, times.last, times.medianMs, times.meanMs, times.p95Ms, times.maxMs);
    return 0;
}

}  // namespace conquest
