// What a host needs to know beyond the scene and the display tree: the interface's reference
// screen and the component bits a host is told an object carries. Hosts written in other
// languages get these generated from here (hosts/web/tools/constants.mjs), never copied.
#pragma once

#include <cstdint>

namespace conquest {

// Interface canvas units: a 1920 x 1080 reference screen centred on the canvas origin.
inline constexpr float kReferenceWidth = 1920;
inline constexpr float kReferenceHeight = 1080;

// The components an object carries.
enum ComponentBit : uint32_t {
    kComponentImage = 1,
    kComponentButton = 2,
    kComponentText = 4,
    kComponentSlider = 8,
    kComponentToggle = 16,
    kComponentDropdown = 32,
    kComponentLine = 64,
};

}  // namespace conquest
