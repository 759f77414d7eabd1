// The computer nations' battle, also fought by the player's dragged armies: exchanges of random
// losses until one side is spent; the winner's share of the survivors moves in.
#include <algorithm>

#include "world/GameScript.h"
#include "world/SavedNumbers.h"

namespace conquest {

// Settles one battle in a single call: each exchange takes random losses from both sides, bounded
// by the other side's military power, until one reaches zero. A seeded game depends on the order
// of the draws, and troopsToLeave is drawn even when the source then has nobody to send. A win
// repaints the target and withdraws the source's help request; either outcome lowers militarism
// and military power for both colours.
void GameScript::GenerateAttack(int32_t FromRegion, int32_t ToRegion) {
    const size_t s = size_t(FromRegion), t = size_t(ToRegion);
    float Q = TintIs(FromRegion, MyColor) ? 0.0f : std::clamp(difficulty / 100, 0.0f, 1.0f);
    float a = RegStronghold[s] ? 0.9f : Q;
    troopsToLeave = random.Range(a * a * 0.5f, a * 0.5f);
    int32_t m = RegStronghold[t] ? random.Range(strongholdMin, strongholdMax) : 1;
    int64_t d = int64_t(RegArmy[t]) * m;  // a fortified large army must not overflow
    // Half of a fortified garrison stays out of the battle as h and is added back whoever wins.
    int32_t h = RegStronghold[s] ? RegArmy[s] / 2 : 0;
    int32_t n = RegStronghold[s] ? h : RegArmy[s];
    float Ps = RegionMilitaryPower(FromRegion), Pt = RegionMilitaryPower(ToRegion);
    if (n < 1) return;
    const BattleNote note = events.OpenBattle(*this, FromRegion, ToRegion, n, m, BattleWay::Drag);

    int32_t kD = RealToInt(Ps / 10 + 2);
    // The upper bound is exclusive: power 50 gives kD = 7, so losses of 0 to 6, but 3 attackers
    // cap it at 4, so 0 to 3.
    kD = kD < 1 ? 1 : std::min(kD, n + 1);
    int32_t kA = RealToInt(Pt / 10 + 2);
    do {
        int32_t la = random.Range(0, kA);
        int32_t ld = random.Range(0, kD);
        n = std::max(n - la, 0);
        d = std::max<int64_t>(d - ld, 0);
    } while (n > 0 && d > 0);

    // Tested first, so if both sides reach zero together the defender keeps the region.
    if (n == 0) {
        // Takes the fortification factor back out, rounding down: d = 250 with m = 3 leaves 83.
        RegArmy[t] = int32_t(d / m);
        RegArmy[s] = h;
        events.CloseBattle(*this, note, n);
        Color cs = RegionColor(FromRegion), ct = RegionColor(ToRegion);
        DecreaseMilitarism(cs);
        DecreaseMilitaryPower(cs);
        DecreaseMilitarism(ct);
        DecreaseMilitaryPower(ct);
        return;
    }

    // This test and the loser's colour must be read before SetRegionTint replaces the target's
    // tint.
    if (TintIs(ToRegion, RegNativeColor[t])) {
        int32_t native = ColorToNationID(RegNativeColor[t]);
        if (native != kNoNation) AddToken(MobilizationTokens[size_t(native)]);
    }
    Color loser = RegionColor(ToRegion);
    DecreaseMilitarism(loser);
    DecreaseMilitaryPower(loser);
    // With Q = 0.5, no stronghold and 100 survivors, 50 move in, 12 to 25 stay behind and the rest
    // are lost.
    RegArmy[t] = int32_t((1 - Q) * float(n));
    RegArmy[s] = h + int32_t(troopsToLeave * float(n));
    SetRegionTint(ToRegion, RegionTint(FromRegion));
    events.CloseBattle(*this, note, n);
    RegNeedHelp[s] = false;
    Color winner = RegionColor(FromRegion);
    DecreaseMilitarism(winner);
    DecreaseMilitaryPower(winner);
}

}  // namespace conquest
