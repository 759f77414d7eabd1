// `conquest script FILE [--seed S] [--prefs PATH]`: drives a game through its interface.
#include <sys/stat.h>

#include <cstdio>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "hostlib/FileHistory.h"
#include "hostlib/FilePreferences.h"
#include "Host.h"
#include "Verbs.h"
#include "drive/Script.h"

namespace conquest {

namespace {

// Reads and runs the script at `path` on the game's map; the exit code (0, or 2 for a file that
// cannot be used or a bad line).
int RunScriptFile(const std::string& path, uint64_t seed, const std::string& prefsPath, const ScriptRunner::Output& out,
                  std::string& error) {
    // A directory opens like a file and reads as nothing: only a regular file is a script.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot read " + path + (::stat(path.c_str(), &st) == 0 ? ": not a regular file" : "");
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        error = "cannot read " + path;
        return 2;
    }

    MapData map;
    if (const int rc = LoadCheckedMap(map, error)) return rc;
    std::unique_ptr<PreferenceStore> prefs;
    if (prefsPath.empty()) {
        prefs = std::make_unique<MemoryPreferenceStore>();
    } else {
        auto store = std::make_unique<FilePreferenceStore>(prefsPath);
        if (!store->Open(error)) return 2;
        prefs = std::move(store);
    }
    ScriptSession session(map, *prefs, seed);
    FileHistoryStore history(prefsPath + ".history");
    if (!prefsPath.empty()) session.game->game->historyStore = &history;
    ScriptRunner runner(session, out);
    const int rc = runner.Run(text.str(), error);
    if (rc) error = path + ": " + error;
    return rc;
}


}  // namespace

int VerbScript(int argc, char** argv) {
    if (argc < 1 || argv[0][0] == '-') {
        std::fprintf(stderr, "usage: conquest script FILE [--seed S] [--prefs PATH]\n");
        return 2;
    }
    std::string seedText = "1", prefsPath;
    OptionValue(argc, argv, "--seed", seedText);
    if (OptionValue(argc, argv, "--prefs", prefsPath) && prefsPath.empty()) {
        std::fprintf(stderr, "conquest script: bad --prefs \"\": a file's path\n");
        return 2;
    }
    int64_t seed = 0;
    if (!ParseInt(seedText, seed) || seed < 0) {
        std::fprintf(stderr, "conquest script: bad --seed \"%s\"\n", seedText.c_str());
        return 2;
    }
    std::string error;
    const int rc = RunScriptFile(
        argv[0], uint64_t(seed), prefsPath, [](const std::string& line) { std::printf("%s\n", line.c_str()); }, error);
    std::fflush(stdout);
    if (rc) std::fprintf(stderr, "conquest script: %s\n", error.c_str());
    return rc;
}

}  // namespace conquest
