// conquest: the command-line host.
#include <cstdio>
#include <cstring>

#include "VerbCheckMap.h"
#include "Verbs.h"

namespace {

struct Verb {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Verb kVerbs[] = {
    {"new", conquest::VerbNew, "new --seed S [--nation N|NAME] [--map PATH] [--list]   set up a world and print it; --list: the nations and their numbers"},
    {"sim", conquest::VerbSim, "sim --seed S --turns T [--nation N|NAME] [--auto] [--report] [--map PATH]   play T turns"},
    {"soak", conquest::VerbSoak, "soak [--seeds N] [--turns T] [--empire] [--map PATH]   many games, invariants every turn"},
    {"script", conquest::VerbScript, "script FILE [--seed S] [--prefs PATH]          drive a game from a script"},
    {"check-map", VerbCheckMap, "check-map [--map PATH]   verify the map asset and print its summary"},
    {"resume", conquest::VerbResume, "resume [--prefs PATH] [--nation N|NAME] [--frames N] [--seed S]   play on the saved game; saves on quit or termination"},
};

int Usage() {
    std::fprintf(stderr, "usage: conquest <verb> [options]\n");
    for (const Verb& v : kVerbs) std::fprintf(stderr, "  conquest %s\n", v.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Verb& v : kVerbs)
        if (std::strcmp(argv[1], v.name) == 0) return v.run(argc - 2, argv + 2);
    std::fprintf(stderr, "conquest: unknown verb \"%s\"\n", argv[1]);
    return Usage();
}
