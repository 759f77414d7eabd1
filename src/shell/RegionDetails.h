// What a region is, without selecting it: its name, nation, troops, stronghold and whether it is
// allied, shown while the mouse rests on it or after a long press (the host says which region),
// and the keyboard's region cursor, which steps to the neighbour lying in a direction.
#pragma once

#include <cstdint>
#include <string>

#include "content/MapData.h"
#include "platform/DisplayTree.h"

namespace conquest {

class GameScript;

// The nation holding region r, seeing through a target highlight (kNoNation for none).
int32_t RegionHolder(const GameScript& game, int32_t r);

// "Provence\nFrance\n1,234 troops\nStronghold\nAllied": the lines of the details panel.
std::string RegionDetailsText(const GameScript& game, const MapData& map, int32_t r);

// The neighbour of `r` (adjacency row, sea links included) whose label lies most nearly in the
// direction (dx, dy), y up, within 70 degrees of it; -1 when none does.
int32_t NeighbourInDirection(const MapData& map, int32_t r, float dx, float dy);

// "1234" as "1,234".
std::string GroupThousands(int64_t n);

class RegionDetails {
public:
    RegionDetails(DisplayTree& tree, const GameScript& game, const MapData& map);

    void Show(int32_t region);  // -1 hides
    // Each frame: the shown region's text follows the game (a battle, a turn).
    void Update();
    int32_t Shown() const { return shown_; }

private:
    DisplayTree& tree_;
    const GameScript& game_;
    const MapData& map_;
    DisplayObject *panel_ = nullptr, *text_ = nullptr;
    int32_t shown_ = -1;
};

}  // namespace conquest
