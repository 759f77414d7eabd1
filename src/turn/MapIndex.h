// Derived indexes under the map predicates: which rows list a region, who holds what, and how
// many foreign regions each nation holds. Never saved: rebuilt from the tints, Territory,
// RegNativeColor and Rival (GameScript::RebuildDerivedIndexes) and kept in step by
// SetRegionTint and FindRivals. Built with CONQUEST_LITERAL, the core never uses them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Color.h"

#ifndef CONQUEST_LITERAL
#define CONQUEST_LITERAL 0
#endif

namespace conquest {

constexpr bool kLiteralBuild = CONQUEST_LITERAL != 0;

// Colour -> first nation index of that colour in table order; -1 for none.
class NationColorLookup {
public:
    void Build(const Color* colors, int32_t count);
    int32_t Find(Color c) const {
        uint32_t key = ToRgba(c);
        for (uint32_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
            if (nation_[s] < 0) return -1;
            if (key_[s] == key) return nation_[s];
        }
    }

private:
    static constexpr uint32_t kSlots = 512;  // a power of two, over three times the nation count
    static uint32_t Slot(uint32_t key) { return (key * 2654435761u) >> 23; }
    std::array<uint32_t, kSlots> key_{};
    std::array<int16_t, kSlots> nation_{};
};

struct DerivedIndexes {
    static constexpr int32_t kNations = 160;
    bool built = false;
    bool distinctColors = true;  // every count below assumes one nation per colour
    int32_t regionCount = 0;
    int32_t words = 0;  // 64-bit words of one nation's bit set
    NationColorLookup nationOf;
    // Reverse adjacency: the rows listing region r are listedBy[listedByStart[r] .. listedByStart[r + 1]),
    // a row once for every time it lists r.
    std::vector<int32_t> listedByStart, listedBy;
    // Per region, from its tint: ToColor of it, whether the tint is exactly that colour's tint,
    // and the nation whose colour it equals (-1 for none).
    std::vector<Color> color;
    std::vector<uint8_t> exact;
    std::vector<int16_t> owner;
    std::vector<uint8_t> foreign;  // held by a nation that is not its native one
    std::vector<int16_t> nativeNation;  // the nation of RegNativeColor (-1 for none)
    std::vector<uint8_t> rival;    // Rival as last noted by FindRivals
    std::vector<uint64_t> held;    // nation n holds region r: bit r % 64 of word n * words + r / 64
    std::array<int32_t, kNations> regions{}, rivalRegions{}, foreignRegions{}, foreignRivalRegions{};
    // IsRegionSafe as last answered: kUnknown, kSafe or kUnsafe. A region's answer reads its own
    // tint and those of the rows listing it, so a tint change at r forgets r and the regions r's
    // row lists; a change of the empire (or of whether one emerges) forgets every answer.
    static constexpr uint8_t kUnknown = 0, kSafe = 1, kUnsafe = 2;
    mutable std::vector<uint8_t> safe;
    mutable bool safeEmpireEmerging = false;
    mutable Color safeEmpireColor{};
    // Territory walks of the computer nations as last made, by start region. A walk from an exact
    // start held by nation k lists regions of k's colour only, so it holds while no region passes
    // to or from k and no inexact tint (compared as reals) is written or replaced: the counts below.
    std::array<uint64_t, kNations> nationChanges{};
    uint64_t inexactChanges = 0;
    struct RememberedWalk {
        int32_t nation = -1;  // none remembered
        uint64_t nationChanges = 0, inexactChanges = 0;
        std::vector<int32_t> list;
    };
    std::vector<RememberedWalk> walks;
};

}  // namespace conquest
