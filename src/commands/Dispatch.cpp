// Troop dispatch and battle: the Send button moves troops to an own region, gives them to an
// ally, or fights the target's holder in random exchanges.
#include <algorithm>

#include "world/GameScript.h"
#include "world/SavedNumbers.h"
#include "world/Troops.h"

namespace conquest {

void GameScript::SendTroops() {
    const int32_t s = attackInit, t = attackedRegion;
    const size_t us = size_t(s), ut = size_t(t);
    // The source may have lost troops since the slider was set (a drag can empty it): never
    // send more than it holds.
    const int32_t N = std::clamp(troopsToSend, 0, std::max(RegArmy[us], 0));
    const Color Ct = ToColor(RegOrigColor[ut]);
    const Color Cs = RegionColor(s);

    if (TintEquals(RegOrigColor[ut], MyColor)) {
        // Relocation between own regions.
        AddTroops(RegArmy[ut], N);
        RegArmy[us] -= N;
        RestoreRegionTint(t);
    } else {
        // Battle parameters are drawn for every foreign target, allies included.
        const float Pm = militaryPower[size_t(MyColorIndex)];
        const int32_t kD = std::clamp(RealToInt(Pm / 10 + 2), 1, N + 1);
        const float Pd = RegionMilitaryPower(t);
        const int32_t kA = RealToInt(Pd / 10 + 2);
        const int32_t m = RegStronghold[ut] ? random.Range(strongholdMin, strongholdMax) : 1;
        int64_t d = int64_t(RegArmy[ut]) * m;

        if (IsAlly(Ct, MyColor)) {
            AddTroops(RegArmy[ut], N);
            RegArmy[us] -= N;
            RestoreRegionTint(t);
        } else if (N == 0) {
            RestoreRegionTint(t);
        } else {
            int32_t n = N;
            const BattleNote note = events.OpenSend(*this, s, t, N, m);
            do {
                const int32_t la = random.Range(0, kA);
                const int32_t ld = random.Range(0, kD);
                n = std::max(n - la, 0);
                d = std::max<int64_t>(d - ld, 0);
            } while (n > 0 && d > 0);

            if (n == 0) {
                // Defeat, also when both sides fall in the same exchange.
                DecreaseMilitarism(Ct);
                DecreaseMilitaryPower(Ct);
                DecreaseMilitarism(Cs);
                DecreaseMilitaryPower(Cs);
                RegArmy[ut] = int32_t(d / m);
                RegArmy[us] -= N;
                RestoreRegionTint(t);
                events.CloseBattle(*this, note, 0);
            } else {
                if (TintEquals(RegOrigColor[ut], RegNativeColor[ut])) {
                    const int32_t native = ColorToNationID(RegNativeColor[ut]);
                    if (native != kNoNation) AddToken(MobilizationTokens[size_t(native)]);
                }
                DecreaseMilitarism(Ct);
                DecreaseMilitaryPower(Ct);
                RegArmy[ut] = n;
                RegArmy[us] -= N;
                SetRegionTint(t, RegionTint(s));
                events.CloseBattle(*this, note, n);
                DecreaseMilitarism(Cs);
                DecreaseMilitaryPower(Cs);
            }
        }
    }

    attackPlanned = false;
    tree.HideWithChildren(ToSendPanel->Id());
    troopsMenuOpen = false;
    FindRivals();
    DetectGameOver();
    SetGameDifficulty();
    PowerBar();
}

}  // namespace conquest
