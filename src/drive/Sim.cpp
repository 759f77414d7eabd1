/*
 * Starts games without anyone at the menu, plays them turn by turn and measures the result.
 * BeginSelfPlay comes first, SeedEmpire may then repaint the board, and PlayTurn runs once per
 * turn. FullStateHash and CheckInvariants only read the game, so they fit between turns. All state
 * lives in the GameScript passed in.
 */
#include "drive/Sim.h"

#include "platform/Fnv.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "world/SavedNumbers.h"

namespace conquest {

void BeginSelfPlay(GameScript& g, int32_t selectedID) {
    g.NewGame(selectedID);
    g.escapeMenuOpen = false;
    g.tree.HideWithChildren(g.QuitMenu->Id());
}

void PlayTurn(GameScript& g, bool autoTurn) {
    if (!autoTurn) {
        g.NextTurn();
        return;
    }
    // The flag is up for this one LateUpdate only; left up, a later after-frame step would find it
    // still set.
    g.autoWar = true;
    g.LateUpdate();
    g.autoWar = false;
}

void SeedEmpire(GameScript& g, Color empire) {
    // The limit is on region indexes, not on regions painted: a player holding 20 of regions 0 to
    // 499 leaves 480 for the empire.
    for (int32_t r = 0; r < g.RegN && r < 500; ++r)
        if (!g.RegionIs(r, g.MyColor)) g.PaintRegion(r, empire);
    g.FindRivals();
}

// This fingerprint has always started from a basis a digit short of FNV's; kept, so hashes
// recorded from earlier builds still compare.
constexpr uint64_t kFullStateBasis = 1469598103934665603ull;

uint64_t FullStateHash(const GameScript& g) {
    Fnv1a f(kFullStateBasis);
    for (int32_t r = 0; r < g.RegN; ++r) {
        const size_t i = size_t(r);
        Tint t = g.RegionTint(r);
        f.Value(t.r), f.Value(t.g), f.Value(t.b), f.Value(t.a);
        f.Value(g.RegArmy[i]);
        // Three flags share one byte: stronghold in bit 0, need for help in bit 1, rival in bit 2,
        // so a stronghold that is also a rival gives 1 + 4 = 5.
        f.Value(uint8_t(g.RegStronghold[i] | g.RegNeedHelp[i] << 1 | g.Rival[i] << 2));
        f.Value(g.countMine[i]);
    }
    for (int32_t n = 0; n < kNationCount; ++n) {
        const size_t i = size_t(n);
        f.Value(g.militarismPerCountry[i]);
        f.Value(g.militaryPower[i]);
        f.Value(g.MobilizationTokens[i]);
        f.Value(ToRgba(g.myAllies[i]));
    }
    for (int32_t n : g.shuffledCountriesList) f.Value(n);
    for (int32_t n : g.allNeighbouringRegions) f.Value(n);
    f.Value(g.empireEmerging), f.Value(ToRgba(g.EmpireColor));
    f.Value(g.difficulty), f.Value(g.rounds), f.Value(g.troopsToLeave);
    f.Value(g.youWon), f.Value(g.youLost), f.Value(g.gameOver);
    // Equal boards whose generators stand at different points can play on differently, so the
    // generator counts too.
    f.Value(g.random.State()), f.Value(g.random.Draws());
    return f.Hash();
}

std::string CheckInvariants(const GameScript& g, bool duringPlay) {
    char buf[160];
    for (int32_t r = 0; r < g.RegN; ++r) {
        const bool target = duringPlay && g.targetsRed && g.RegionIs(r, g.MoveColor);
        const Tint held = target ? g.RegOrigColor[size_t(r)] : g.RegionTint(r);
        const int32_t k = g.ColorToNationID(ToColor(held));
        // The kNoNation test comes first because k indexes NationsColors right after it.
        if (k == kNoNation || !TintEquals(held, g.NationsColors[size_t(k)])) {
            std::snprintf(buf, sizeof buf, "region %d: tint %s is no nation's colour", r, ToHex(ToColor(held)).c_str());
            return buf;
        }
    }
    // A tower on every stronghold and on nothing else.
    const DisplayObject* tower = g.tree.Get(g.towerTemplate);
    // Towers are recognised by name alone, so this must match what the placed copies are called.
    const std::string towerName = (tower ? tower->Name() : std::string("Tower")) + "(Clone)";
    for (int32_t r = 0; r < g.RegN; ++r) {
        int towers = 0;
        for (ObjId c : g.RegionImage[size_t(r)]->Children()) {
            const DisplayObject* o = g.tree.Get(c);
            towers += o && o->Alive() && o->Name() == towerName;
        }
        if (towers != (g.RegStronghold[size_t(r)] ? 1 : 0)) {
            std::snprintf(buf, sizeof buf, "region %d: %d towers, stronghold flag %d", r, towers, int(g.RegStronghold[size_t(r)]));
            return buf;
        }
    }
    // The numbers a save holds: the loader's own list, so every state reached here loads.
    if (std::string broken = BrokenSavedNumber(TakeSavedNumbers(g), g); !broken.empty()) return broken;
    if (!g.DerivedIndexesInStep()) return "the derived indexes left the tints and tables";
    return "";
}

}  // namespace conquest
