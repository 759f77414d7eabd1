// Colours (four bytes) and tints (four reals in [0, 1]) and the two equality tests the rules use.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace conquest {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

constexpr Color MakeColor(uint32_t rrggbbaa) {
    return Color{uint8_t(rrggbbaa >> 24), uint8_t(rrggbbaa >> 16), uint8_t(rrggbbaa >> 8), uint8_t(rrggbbaa)};
}

// One 32-bit compare: the computer turn compares colours in its innermost loops.
inline bool operator==(Color a, Color b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool operator!=(Color a, Color b) { return !(a == b); }
// Exact, channel by channel: for restoring saved tints and change detection, not for ownership.
inline bool operator==(Tint a, Tint b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator!=(Tint a, Tint b) { return !(a == b); }

// byte / 255 per channel.
inline Tint ToTint(Color c) { return Tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
// Clamp to [0, 1], x 255, round half to even.
Color ToColor(Tint t);
// Tint against tint: sum of squared channel differences below 9.9999994e-11. Inline, as the
// whole-map scans ask it per region.
inline bool TintEquals(Tint a, Tint b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}
// Tint against colour, with the same threshold.
inline bool TintEquals(Tint t, Color c) { return TintEquals(t, ToTint(c)); }

uint32_t ToRgba(Color c);
// "RRGGBBAA", upper-case hex.
std::string ToHex(Color c);

}  // namespace conquest
