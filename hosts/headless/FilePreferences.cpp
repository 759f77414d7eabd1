/*
 * Keeps preferences in a plain text file. Open parses it through the typed setters into the
 * in-memory store, and Flush writes that store back when it is dirty. The default path comes from
 * the environment.
 */
#include "FilePreferences.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace conquest {

std::string DefaultPreferencesPath() {
    // An empty XDG_DATA_HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/conquest/prefs";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/conquest/prefs";
}

// FIXME: a first, plain version: one "i|f key value" line per key, rewritten whole on Flush.
bool FilePreferenceStore::Open(std::string& error) {
    std::ifstream in(path_);
    if (!in) return true;
    std::string kind, key, value;
    while (in >> kind >> key >> value) {
        if (kind == "i") SetInt(key, int32_t(std::strtol(value.c_str(), nullptr, 10)));
        else if (kind == "f") SetFloat(key, std::strtof(value.c_str(), nullptr));
        else {
            error = "unreadable preferences file " + path_;
            return false;
        }
    }
    // The values now match the file, so the load itself leaves nothing to flush.
    ClearDirty();
    return true;
}

bool FilePreferenceStore::Flush() {
    if (!Dirty()) return true;
    std::ofstream out(path_, std::ios::trunc);
    for (const auto& [key, v] : values_) {
        char buf[64];
        // Nine significant digits are enough to read a float back as the same value.
        if (v.isFloat) std::snprintf(buf, sizeof buf, "%.9g", double(v.f));
        else std::snprintf(buf, sizeof buf, "%d", v.i);
        out << (v.isFloat ? "f " : "i ") << key << ' ' << buf << '\n';
    }
    if (!out) return false;
    ClearDirty();
    return true;
}

}  // namespace conquest
