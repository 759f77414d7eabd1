#include "drive/Sim.h"

#include "platform/Fnv.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "world/Troops.h"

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
    g.autoWar = true;
    g.LateUpdate();
    g.autoWar = false;
}

void SeedEmpire(GameScript& g, Color empire) {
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
    f.Value(g.random.State()), f.Value(g.random.Draws());
    return f.Hash();
}

std::string CheckInvariants(const GameScript& g, bool duringPlay) {
    char buf[160];
    for (int32_t r = 0; r < g.RegN; ++r) {
        const bool target = duringPlay && g.targetsRed && g.RegionIs(r, g.MoveColor);
        const Tint held = target ? g.RegOrigColor[size_t(r)] : g.RegionTint(r);
        const int32_t k = g.ColorToNationID(ToColor(held));
        if (k == kNoNation || !TintEquals(held, g.NationsColors[size_t(k)])) {
            std::snprintf(buf, sizeof buf, "region %d: tint %s is no nation's colour", r, ToHex(ToColor(held)).c_str());
            return buf;
        }
        if (g.RegArmy[size_t(r)] < 0) {
            std::snprintf(buf, sizeof buf, "region %d: army %d", r, g.RegArmy[size_t(r)]);
            return buf;
        }
    }
    for (int32_t n = 0; n < kNationCount; ++n) {
        const float p = g.militaryPower[size_t(n)], m = g.militarismPerCountry[size_t(n)];
        if (!(p >= 1 && p <= 100)) {
            std::snprintf(buf, sizeof buf, "nation %d: military power %g", n, double(p));
            return buf;
        }
        const float floor = (n == kChina || n == kIndia) ? 10.0f : g.minMilitarism;
        const float top = std::max(float(g.RegN), 100 * floor);
        if (!(m >= floor && m <= top)) {
            std::snprintf(buf, sizeof buf, "nation %d: militarism %g outside [%g, %g]", n, double(m), double(floor),
                          double(top));
            return buf;
        }
    }
    // Troops within the cap; a tower on every stronghold and on nothing else.
    const DisplayObject* tower = g.tree.Get(g.towerTemplate);
    const std::string towerName = (tower ? tower->Name() : std::string("Tower")) + "(Clone)";
    for (int32_t r = 0; r < g.RegN; ++r) {
        if (g.RegArmy[size_t(r)] > kTroopCap) {
            std::snprintf(buf, sizeof buf, "region %d: army %d above the cap", r, g.RegArmy[size_t(r)]);
            return buf;
        }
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
    for (int32_t n = 0; n < kNationCount; ++n)
        if (g.MobilizationTokens[size_t(n)] < 0) {
            std::snprintf(buf, sizeof buf, "nation %d: %d mobilization tokens", n, g.MobilizationTokens[size_t(n)]);
            return buf;
        }
    if (!(g.difficulty >= 1 && g.difficulty <= 100)) {
        std::snprintf(buf, sizeof buf, "difficulty %g outside [1, 100]", double(g.difficulty));
        return buf;
    }
    if (g.peaceNum != 0 && !(g.peaceNum >= 25 && g.peaceNum < 500)) {
        std::snprintf(buf, sizeof buf, "peace number %d neither 0 nor 25 to 499", g.peaceNum);
        return buf;
    }
    // Allies: real nations, not the player's own, none twice.
    for (size_t j = 0; j < g.myAllies.size(); ++j) {
        const Color c = g.myAllies[j];
        if (c == g.NullColor) continue;
        bool repeated = false;
        for (size_t e = 0; e < j; ++e) repeated = repeated || g.myAllies[e] == c;
        if (g.ColorToNationID(c) == kNoNation || c == g.MyColor || repeated) {
            std::snprintf(buf, sizeof buf, "ally slot %d: %s is %s", int(j), ToHex(c).c_str(),
                          repeated ? "repeated" : c == g.MyColor ? "the player's own nation" : "no nation");
            return buf;
        }
    }
    if (!g.DerivedIndexesInStep()) return "the derived indexes left the tints and tables";
    return "";
}

}  // namespace conquest
