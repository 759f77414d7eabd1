// conquest: the command-line host.
#include <cstdio>
#include <cstring>

#include "VerbCheckMap.h"
#include "Verbs.h"

namespace {

// Finds the verb named by the first argument and hands it the words after it. The kVerbs table
// drives the lookup, the option check and the usage text, so an option that a verb reads must also
// stand in its row, or OptionsFit refuses it before the verb runs. Refusals and unknown verbs
// return 2; otherwise the verb's own exit code is passed on.
struct Verb {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
    const char* valued;  // its options that take a value, space-separated
    const char* flags;   // its options that take none
    int words;           // words before the options (script's FILE)
};

const Verb kVerbs[] = {
    {"new", conquest::VerbNew, "new --seed S [--nation N|NAME] [--map PATH] [--list]   set up a world and print it; --list: the nations and their numbers",
     "--seed --nation --map", "--list", 0},
    {"sim", conquest::VerbSim, "sim --seed S --turns T [--nation N|NAME] [--auto] [--report] [--history FILE] [--map PATH]   play T turns",
     "--seed --turns --nation --map --history", "--auto --report", 0},
    {"soak", conquest::VerbSoak, "soak [--seeds N] [--turns T] [--empire] [--active] [--map PATH]   many games, invariants every turn",
     "--seeds --turns --map", "--empire --active", 0},
    {"script", conquest::VerbScript, "script FILE [--seed S] [--prefs PATH]          drive a game from a script",
     "--seed --prefs", "", 1},
    {"timelapse", conquest::VerbTimelapse, "timelapse --seed S --turns N [--nation N|NAME] --out FILE [--fps F] [--size WxH] [--map PATH]   film a seeded game's world (.mp4, .mkv, .mov, .webm)",
     "--seed --turns --nation --out --fps --size --map", "", 0},
    {"check-map", VerbCheckMap, "check-map [--map PATH]   verify the map asset and print its summary", "--map", "", 0},
    {"resume", conquest::VerbResume, "resume [--prefs PATH] [--nation N|NAME] [--frames N] [--seed S]   play on the saved game; saves on quit or termination",
     "--prefs --nation --frames --seed", "", 0},
};

// Matches whole words only: "--see" is found inside "--seed", but the next character is neither a
// space nor the end, so the search moves on. p[-1] is read only when p is past the start of the
// list.
bool Listed(const char* list, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Every word after the verb is one of its options (with its value where it takes one), or one of
// its leading words: a misspelt, value-less or stray one is refused rather than ignored.
bool OptionsFit(const Verb& v, int argc, char** argv) {
    const char* why = nullptr;
    const char* what = "";
    for (int i = 0; i < argc && !why; ++i) {
        what = argv[i];
        if (i < v.words) {
            if (argv[i][0] == '-') why = "expects FILE first, not";
            continue;
        }
        // An option given twice would leave one of its values unused: refused, not ignored.
        for (int e = v.words; e < i && !why; e += 1 + Listed(v.valued, argv[e]))
            if (std::strcmp(argv[e], argv[i]) == 0) why = "repeats the option";
        if (why) break;
        if (Listed(v.valued, argv[i])) {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) why = "needs a value:";
            ++i;
        } else if (!Listed(v.flags, argv[i])) {
            why = argv[i][0] == '-' ? "unknown option" : "unexpected word";
        }
    }
    if (!why && argc < v.words) why = "missing", what = "FILE";
    if (!why) return true;
    std::fprintf(stderr, "conquest %s: %s \"%s\"\nusage: conquest %s\n", v.name, why, what, v.usage);
    return false;
}

// To stderr with exit 2 after a mistake; to stdout with exit 0 when asked for.
int Usage(FILE* to = stderr) {
    std::fprintf(to, "usage: conquest <verb> [options]\n");
    for (const Verb& v : kVerbs) std::fprintf(to, "  conquest %s\n", v.usage);
    std::fprintf(to, "exit status: 0 done; 1 the run failed (a broken invariant, a game that could not be saved); 2 refused:\n"
                     "  a mistake on the command line, or a file that cannot be used (a map, script or preference file\n"
                     "  that is missing, unreadable, not a regular file, too large, damaged, in use or failing the map checks)\n");
    return to == stderr ? 2 : 0;
}

bool IsHelpOption(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (IsHelpOption(argv[1]) || std::strcmp(argv[1], "help") == 0) return Usage(stdout);
    for (const Verb& v : kVerbs) {
        if (std::strcmp(argv[1], v.name) != 0) continue;
        if (argc == 3 && IsHelpOption(argv[2])) {
            std::printf("usage: conquest %s\n", v.usage);
            return 0;
        }
        return OptionsFit(v, argc - 2, argv + 2) ? v.run(argc - 2, argv + 2) : 2;
    }
    std::fprintf(stderr, "conquest: unknown verb \"%s\"\n", argv[1]);
    return Usage();
}
