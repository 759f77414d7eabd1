// The native side of the determinism check: runs a replay script (see wasm/Replay.h) over the
// same map with the g++-built core and prints what the browser's cq_replay prints.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../wasm/Replay.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: replay-native SCRIPT [MAP]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "replay-native: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream script;
    script << in.rdbuf();
    conquest::MapData map;
    if (argc > 2) {
        std::string error;
        if (!conquest::LoadMapAssetFile(argv[2], map, error)) {
            std::fprintf(stderr, "replay-native: %s\n", error.c_str());
            return 1;
        }
    } else {
        map = conquest::MakeGridTestMap();
    }
    std::string out = conquest::RunReplay(map, script.str());
    std::fputs(out.c_str(), stdout);
    return out.find("error:") == std::string::npos ? 0 : 1;
}
