// `conquest script FILE [--seed S] [--prefs PATH]`: drives a game through its interface.
#include <cstdio>
#include <string>

#include "Script.h"
#include "Verbs.h"

namespace conquest {

int VerbScript(int argc, char** argv) {
    if (argc < 1 || argv[0][0] == '-') {
        std::fprintf(stderr, "usage: conquest script FILE [--seed S] [--prefs PATH]\n");
        return 2;
    }
    std::string seedText = "1", prefsPath;
    OptionValue(argc, argv, "--seed", seedText);
    OptionValue(argc, argv, "--prefs", prefsPath);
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
