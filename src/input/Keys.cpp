/*
 * Turns a host's key name into the game's Key: the alias table is tried first, then a single
 * lower-case letter is raised, and anything else goes to KeyFromName as it stands.
 */
#include "input/Keys.h"

#include <cstring>

namespace conquest {

Key KeyFromHostName(const char* name, bool withModifier) {
    if (withModifier || !name || !*name) return Key::Count;
    struct Alias {
        const char* host;
        Key key;
    };
    static const Alias kAliases[] = {
        {" ", Key::Space},         {"Spacebar", Key::Space}, {"Esc", Key::Escape},
        {"ArrowLeft", Key::Left},  {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},  {"=", Key::Plus},           {"_", Key::Minus},
    };
    for (const Alias& a : kAliases)
        if (std::strcmp(a.host, name) == 0) return a.key;
    // The name is not empty here, so name[1] can be read; "a" becomes "A".
    if (name[1] == 0 && name[0] >= 'a' && name[0] <= 'z') {
        const char upper[2] = {char(name[0] - 'a' + 'A'), 0};
        return KeyFromName(upper);
    }
    return KeyFromName(name);
}

}  // namespace conquest
