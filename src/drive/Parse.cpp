/*
 * Reads words as whole numbers or nations, and writes the result argument only on success, so a
 * caller's default survives a refused word.
 */
#include "drive/Parse.h"

#include <cerrno>
#include <cstdlib>

namespace conquest {

bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0' || errno == ERANGE) return false;  // past 64 bits is no number, not the largest one
    out = v;
    return true;
}

bool ParseNation(const GameScript& g, const std::string& text, int32_t& selectedID) {
    int64_t v = 0;
    // A number is settled here: one out of range is refused, never tried as a name.
    if (ParseInt(text, v)) {
        if (v < 0 || v > kNationCount) return false;
        selectedID = int32_t(v);
        return true;
    }
    for (int32_t i = 0; i < kNationCount; ++i)
        if (g.CountryName[size_t(i)] == text) {
            selectedID = i + 1;
            return true;
        }
    return false;
}

}  // namespace conquest
