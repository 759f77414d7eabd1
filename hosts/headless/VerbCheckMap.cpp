// conquest check-map [--map PATH]: loads the map asset, runs the map checks, prints the summary
// line and any problems; exit status 0 when the map passes, 2 when it cannot be used.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VerbCheckMap.h"
#include "content/MapCheck.h"
#include "content/MapData.h"
#include "hostlib/GameMap.h"

int VerbCheckMap(int argc, char** argv) {
    std::string path = std::string(CONQUEST_CONTENT_DIR) + "/world.map";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else if (std::strncmp(argv[i], "--", 2) == 0) {  // the program and verb names pass
            std::fprintf(stderr, "usage: conquest check-map [--map PATH]\n");
            return 2;
        }
    }
    conquest::MapData map;
    std::string error;
    if (!conquest::MapFileUsable(path, error) || !conquest::LoadMapAssetFile(path.c_str(), map, error)) {
        std::fprintf(stderr, "check-map: %s\n", error.c_str());
        return 2;
    }
    std::string summary;
    std::vector<std::string> problems;
    bool ok = conquest::CheckMap(map, summary, problems);
    std::printf("%s\n", summary.c_str());
    for (const std::string& p : problems) std::printf("problem: %s\n", p.c_str());
    return ok ? 0 : 2;
}
