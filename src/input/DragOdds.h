// The odds of a dragged army: while a drag has marked a foreign target, a line says what the
// chain's whole army (half of it from a stronghold, as the battle sends) would face there, so a
// drag gives the same warning before it attacks that the dispatch panel gives.
#pragma once

#include <cstdint>

namespace conquest {

class DisplayObject;
class DisplayTree;
class GameScript;

class DragOdds {
public:
    DragOdds(DisplayTree& tree, const GameScript& game);
    void Update();  // after the frame's drag step

private:
    struct Key {
        int32_t end = -1, target = -1, troops = 0, defenders = 0;
        float power = 0, defenderPower = 0;
        bool fortified = false, ally = false;
        bool operator==(const Key& o) const {
            return end == o.end && target == o.target && troops == o.troops && defenders == o.defenders &&
                   power == o.power && defenderPower == o.defenderPower && fortified == o.fortified && ally == o.ally;
        }
    };
    DisplayObject* text_;
    const GameScript& g_;
    Key shown_;
};

}  // namespace conquest
