// Alliances: the Alliance button's label and price, buying and breaking an alliance, and the
// hand-over of a dragged army to an ally.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

int32_t GameScript::AllTroopsOnMap() const {
    // Summed wide: a long game's world total must not wrap around.
    int64_t sum = 0;
    for (int32_t a : RegArmy) sum += a;
    return int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void GameScript::AllianceButtonText(Color targetRegionColor, float regionDensity) {
    (void)regionDensity;  // handed over by the panel, but the price follows the nation's density
    const Color c = targetRegionColor;
    allyTargetColor = c;
    float f = 1;
    for (int32_t i = 0; i < kNationCount; ++i)
        if (NationsColors[size_t(i)] == c) {
            f = densityPerCountry[size_t(i)] / 100;
            break;
        }

    bool ally = false;
    for (const Color& slot : myAllies) ally = ally || slot == c;

    std::string label;
    if (ally) {
        allyStatus = "Ally";
        label = "This is your ally. Click to break alliance.";
    } else {
        float b = float(AllTroopsOnMap()) * 0.01f;
        float q = f * b;
        q = q / 100;
        allyCost = Troops(100 * int64_t(RealToInt(std::nearbyint(q))) + 100);
        label = "Click to dispatch " + std::to_string(allyCost) + " troops to form alliance";
        allyStatus = "Enemy";
    }
    if (c == MyColor) {
        allyStatus = "MyRegion";
        label = "Relocate troops between your regions";
    }
    AllianceText->SetText(label);
}

void GameScript::AllianceClick() {
    const size_t s = size_t(attackInit), t = size_t(attackedRegion);
    if (allyStatus == "Enemy") {
        if (RegArmy[s] >= allyCost) {
            // The price goes to the new ally's region.
            RegArmy[s] -= allyCost;
            AddTroops(RegArmy[t], allyCost);
            RestoreRegionTint(attackedRegion);
            attackPlanned = false;
            tree.HideWithChildren(ToSendPanel->Id());
            troopsMenuOpen = false;
            for (Color& slot : myAllies)
                if (slot == NullColor) {
                    slot = RegionColor(attackedRegion);
                    break;
                }
            // The ally gets back its native land that the player holds now, troops included. A
            // saved tint is only current while its region is highlighted: one taken since then
            // would be handed over from its new owner.
            for (int32_t r = 0; r < RegN; ++r) {
                if (RegNativeColor[size_t(r)] != allyTargetColor) continue;
                const Tint owner = RegionIs(r, MoveColor) ? RegOrigColor[size_t(r)] : RegionTint(r);
                if (TintEquals(owner, MyColor)) PaintRegion(r, allyTargetColor);
            }
        }
        if (RegArmy[s] < allyCost) AllianceText->SetText("Insufficient troops!");
    }
    if (allyStatus == "Ally") {
        for (Color& slot : myAllies)
            if (slot == allyTargetColor) {
                slot = NullColor;
                break;
            }
        AllianceText->SetText("Alliance broken!");
    }
}

void GameScript::SendTroopsToAlly(int32_t FromRegion, int32_t ToRegion) {
    const int32_t a = RegArmy[size_t(FromRegion)];
    AddTroops(RegArmy[size_t(ToRegion)], a);
    RegArmy[size_t(FromRegion)] -= a;
}

}  // namespace conquest
