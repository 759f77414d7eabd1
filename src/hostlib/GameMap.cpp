#include "GameMap.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "content/MapCheck.h"

namespace conquest {

std::string ContentDir() {
    if (const char* env = std::getenv("CONQUEST_CONTENT"); env && *env) return env;
    return CONQUEST_CONTENT_DIR;
}

std::string DefaultMapPath() {
    if (const char* env = std::getenv("CONQUEST_MAP")) return env;
    return ContentDir() + "/world.map";
}

bool LoadGameMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
    std::string p = path.empty() ? DefaultMapPath() : path;
    if (usedStandIn) *usedStandIn = false;
    std::ifstream probe(p, std::ios::binary);
    if (!probe && path.empty()) {
        out = MakeGridTestMap();
        if (usedStandIn) *usedStandIn = true;
        return true;
    }
    return LoadMapAssetFile(p.c_str(), out, error);
}

int LoadCheckedMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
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

}  // namespace conquest
