/*
 * Supplies what the headless verbs share: clock and log services, map loading, option lookup and
 * the set-up of a ready game. StartVerbGame ties these together: it reads the options, loads the
 * map through LoadCheckedMap, builds a HeadlessGame on it, starts the game and only then resolves
 * the nation. Failures come back as a message and an exit status, which the verb returns to its
 * caller.
 */
#include "Host.h"

#include "content/MapCheck.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace conquest {

WallTime SystemClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The milliseconds within the second: 1234567 ms since the epoch gives 567.
    int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return WallTime{local.tm_min, local.tm_sec, ms};
}

// Taken from the steady clock, so changes to the system time do not disturb it; only differences
// between two readings mean anything.
int64_t SystemClock::MonotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StderrLog::Line(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string DefaultMapPath() {
    if (const char* env = std::getenv("CONQUEST_MAP")) return env;
    return std::string(CONQUEST_CONTENT_DIR) + "/world.map";
}

bool LoadGameMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
    std::string p = path.empty() ? DefaultMapPath() : path;
    if (usedStandIn) *usedStandIn = false;
    std::ifstream probe(p, std::ios::binary);
    // The grid stands in only when the caller named no path; a named map that cannot be opened
    // goes on to the loader and its error.
    if (!probe && path.empty()) {
        out = MakeGridTestMap();
        if (usedStandIn) *usedStandIn = true;
        return true;
    }
    return LoadMapAssetFile(p.c_str(), out, error);
}

int LoadCheckedMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
    // A local flag, because the caller may pass null while the choice below needs the answer
    // either way.
    bool standIn = false;
    if (!LoadGameMap(out, error, path, &standIn)) return 1;
    if (usedStandIn) *usedStandIn = standIn;
    if (standIn) return 0;  // the generated grid, made for tests, not for the map checks
    std::string summary;
    std::vector<std::string> problems;
    if (CheckMap(out, summary, problems)) return 0;
    error = "the map " + (path.empty() ? DefaultMapPath() : path) + " fails the map checks (" + summary + ")";
    for (const std::string& p : problems) error += "\nproblem: " + p;
    return 2;
}

HeadlessGame::HeadlessGame(const MapData& map, PreferenceStore& prefs, uint64_t seed, bool quietLog) {
    log.quiet = quietLog;
    GameOptions options;
    options.seed = seed;
    // Without the variable, the default in GameOptions stays.
    if (const char* id = std::getenv("CONQUEST_AD_GAME_ID")) options.adGameId = id;
    game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
}

// The first match wins. A name in last place has no value and is not found, and out is then
// untouched, so callers put their default in it beforehand.
bool OptionValue(int argc, char** argv, const char* name, std::string& out) {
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
    // Zero means ready; 1 (unreadable) or 2 (refused by the checks) passes straight into exitCode.
    if (const int rc = LoadCheckedMap(out.map, error, mapPath, &out.standIn)) {
        std::fprintf(stderr, "conquest %s: %s\n", verb, error.c_str());
        out.exitCode = rc;
        return false;
    }
    out.host = std::make_unique<HeadlessGame>(out.map, out.prefs, uint64_t(seed));
    out.host->game->Start();
    // Needs the game built above, as the nation text is resolved against it.
    if (!ParseNation(out.g(), nationText, out.selectedID)) {
        std::fprintf(stderr, "conquest %s: no nation \"%s\" (use 1..160, the nation table's order as `conquest new --list` shows it, 0 for random, or a name)\n", verb,
                     nationText.c_str());
        out.exitCode = 2;
        return false;
    }
    return true;
}

}  // namespace conquest
