/*
 * Finds, vets and loads the map file for a host. LoadCheckedMap is the full path: LoadGameMap
 * picks the file or the generated grid, MapFileUsable refuses what is not a regular file before
 * the reader opens it, and CheckMap judges what was read. Failures come back as text in `error`.
 */
#include "GameMap.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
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

bool MapFileUsable(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "map asset: cannot open " + path;
        return false;
    }
    // A FIFO would hold the reader up forever, a device feed it without end.
    if (!S_ISREG(st.st_mode)) {
        error = "map asset: " + path + " is not a regular file";
        return false;
    }
    return true;
}

bool LoadGameMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
    std::string p = path.empty() ? DefaultMapPath() : path;
    if (usedStandIn) *usedStandIn = false;
    struct stat st {};
    // Only the default path may fall back to the grid, and only when nothing is there; a missing
    // file named by the caller is an error, reported by MapFileUsable.
    if (path.empty() && ::stat(p.c_str(), &st) != 0 && errno == ENOENT) {
        out = MakeGridTestMap();
        if (usedStandIn) *usedStandIn = true;
        return true;
    }
    return MapFileUsable(p, error) && LoadMapAssetFile(p.c_str(), out, error);
}

int LoadCheckedMap(MapData& out, std::string& error, const std::string& path, bool* usedStandIn) {
    // A local flag, because the caller may pass null, yet the answer decides whether the checks
    // run.
    bool standIn = false;
    if (!LoadGameMap(out, error, path, &standIn)) return 2;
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
