// `conquest new --seed S [--nation N]`: sets up a world and prints who holds what.
// `conquest new --list`: the nations with the numbers `--nation` takes and their place in the
// page's menu list, which is alphabetical and so counts differently.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Host.h"
#include "Verbs.h"

namespace conquest {

namespace {

// Prints two numberings side by side: the one --nation takes, which is the table index plus 1, and
// the position in the menu. The nation at index 0 is listed as 1, while its menu position is found
// by searching for its name.
void PrintNationList(const GameScript& g) {
    const std::vector<std::string>& options = g.CountriesDropdown->dropdown->options;
    std::printf("%8s  %-26s %9s\n", "--nation", "nation", "page list");
    for (int32_t i = 0; i < kNationCount; ++i) {
        const auto at = std::find(options.begin(), options.end(), g.CountryName[size_t(i)]);
        std::printf("%8d  %-26s %9d\n", i + 1, g.CountryName[size_t(i)].c_str(), int(at - options.begin()));
    }
    std::printf("--nation 0 and the page's option 0 (\"%s\") draw a nation at random.\n",
                options.empty() ? "" : options[0].c_str());
}

}  // namespace

// The listing also goes through the full set-up, because the names and the menu options live in
// the started game. It returns before NewGame, so no world is drawn for it.
int VerbNew(int argc, char** argv) {
    VerbGame v;
    if (!StartVerbGame("new", argc, argv, v)) return v.exitCode;
    GameScript& g = v.g();
    for (int i = 0; i < argc; ++i)
        if (std::string(argv[i]) == "--list") {
            PrintNationList(g);
            return 0;
        }
    const unsigned long long seed = v.seed;
    g.NewGame(v.selectedID);

    std::vector<int32_t> regions(kNationCount, 0);
    std::vector<int64_t> troops(kNationCount, 0);
    int64_t total = 0;
    // The world total includes regions without a nation, while the per-nation counts leave them
    // out: 5 troops in an unowned region and 7 in an owned one give a total of 12 and 7 for the
    // owner.
    for (int32_t r = 0; r < g.RegN; ++r) {
        int32_t n = g.ColorToNationID(g.RegionColor(r));
        total += g.RegArmy[size_t(r)];
        // Must come before the indexing below, as kNoNation is not a place in these vectors.
        if (n == kNoNation) continue;
        ++regions[size_t(n)];
        troops[size_t(n)] += g.RegArmy[size_t(r)];
    }
    // Read after NewGame, as with --nation 0 the choice is not known from the options. It is an
    // index from 0, hence me + 1 where the --nation number is printed.
    const int32_t me = g.MyColorIndex;
    if (v.standIn) std::printf("(no baked map found: using the generated stand-in grid)\n");
    std::printf("Seed %llu: a world of %d regions, %d nations and %lld troops.\n", seed, g.RegN,
                kNationCount, (long long)total);
    std::printf("Your nation: %s (index %d, --nation %d), holding regions %d to %d: %d regions, %lld troops.\n",
                g.CountryName[size_t(me)].c_str(), me, me + 1, g.everyFirstRegion[size_t(me)], g.LastRegionOf(me),
                regions[size_t(me)], (long long)troops[size_t(me)]);
    std::printf("Difficulty: %g   Peace number: %d\n\n", double(g.difficulty), g.peaceNum);
    std::printf("%5s  %-26s %8s %9s %11s\n", "index", "nation", "regions", "troops", "militarism");
    for (int32_t i = 0; i < kNationCount; ++i)
        std::printf("%5d  %-26s %8d %9lld %11.4f%s\n", i, g.CountryName[size_t(i)].c_str(), regions[size_t(i)],
                    (long long)troops[size_t(i)], double(g.militarismPerCountry[size_t(i)]), i == me ? "  <- you" : "");
    return 0;
}

}  // namespace conquest
