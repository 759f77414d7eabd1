/*
 * Builds a game with its headless services and sets one up from a verb's arguments. StartVerbGame
 * reads the options through OptionValue, loads the map, constructs HeadlessGame on it, runs Start
 * and only then resolves the nation. Each failure there prints a message and leaves an exit code.
 */
#include "Host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace conquest {

HeadlessGame::HeadlessGame(const MapData& map, PreferenceStore& prefs, uint64_t seed, bool quietLog) {
    log.quiet = quietLog;
    GameOptions options;
    options.seed = seed;
    if (const char* id = std::getenv("CONQUEST_AD_GAME_ID")) options.adGameId = id;
    // The services come from members declared before game, so they are constructed before it and
    // destroyed after it.
    game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
}

bool OptionValue(int argc, char** argv, const char* name, std::string& out) {
    // Stops one short of the end so that argv[i + 1] exists; a name in last place is not matched,
    // and out keeps the caller's default.
    for (int i = 0; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) {
            out = argv[i + 1];
            return true;
        }
    return false;
}

bool StartVerbGame(const char* verb, int argc, char** argv, VerbGame& out) {
    std::string seedText = "1", nationText = "0", mapPath;
    OptionValue(argc, argv, "--seed", seedText);
    OptionValue(argc, argv, "--nation", nationText);
    OptionValue(argc, argv, "--map", mapPath);
    int64_t seed = 0;
    if (!ParseInt(seedText, seed) || seed < 0) {
        std::fprintf(stderr, "conquest %s: bad --seed \"%s\"\n", verb, seedText.c_str());
        out.exitCode = 2;
        return false;
    }
    out.seed = uint64_t(seed);
    std::string error;
    if (const int rc = LoadCheckedMap(out.map, error, mapPath, &out.standIn)) {
        std::fprintf(stderr, "conquest %s: %s\n", verb, error.c_str());
        out.exitCode = rc;
        return false;
    }
    out.host = std::make_unique<HeadlessGame>(out.map, out.prefs, uint64_t(seed));
    out.host->game->Start();
    if (!ParseNation(out.g(), nationText, out.selectedID)) {
        std::fprintf(stderr, "conquest %s: no nation \"%s\" (use 1..160, the nation table's order as `conquest new --list` shows it, 0 for random, or a name)\n", verb,
                     nationText.c_str());
        out.exitCode = 2;
        return false;
    }
    return true;
}

}  // namespace conquest
