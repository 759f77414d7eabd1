#include "drive/Parse.h"

#include <cerrno>
#include <cstdlib>

namespace conquest {

bool ParseInt(const std::string& text, int64_t& out) {
    // Digits only, after an optional minus: strtoll alone would also take leading spaces and a plus.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first >= text.size() || text[first] < '0' || text[first] > '9') return false;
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
