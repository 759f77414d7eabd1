/*
 * Converts tints to byte colours, and colours to packed integers or hex text.
 */
#include "platform/Color.h"

#include <cmath>
#include <cstdio>

namespace conquest {

// Both limits are applied before the cast, so the result fits a byte; 0.5 gives 127.5 and rounds
// to 128.
static uint8_t ChannelToByte(float v) {
    if (!(v > 0.0f)) v = 0.0f;  // also maps NaN to 0
    if (v > 1.0f) v = 1.0f;
    return uint8_t(std::nearbyint(v * 255.0f));
}

Color ToColor(Tint t) {
    return Color{ChannelToByte(t.r), ChannelToByte(t.g), ChannelToByte(t.b), ChannelToByte(t.a)};
}

uint32_t ToRgba(Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

std::string ToHex(Color c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace conquest
