// Setting up a world and a player: start-up painting, armies, militarism, the player's nation,
// and the small rules used all game long (rivals, difficulty, rounds, peace number, jackpot).
#include <algorithm>
#include <cmath>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

// Builds a fresh world from the nation tables and holds a few rules that later turns call again. A
// nation's regions are one unbroken run of indexes, ending just before the next nation's first
// region, so the first-region table has to ascend. Painting gives each region its nation's colour,
// and armies, rivals and difficulty then find owners by that colour, so painting comes before
// them.
int32_t GameScript::LastRegionOf(int32_t nation) const {
    return nation + 1 < kNationCount ? everyFirstRegion[size_t(nation) + 1] - 1 : RegN - 1;
}

// MyColor has to be set before FindRivals and RegionsOccupied use it. Densities are not filled
// here, so CalculateDensityPerRegion must have run before StartupArmies reads them.
void GameScript::NewGame(int32_t selectedID) {
    youWon = youLost = gameOver = false;
    events.Reset();
    record.Reset();
    peaceNum = random.Range(25, 500);
    PlayerRandomNation(selectedID);
    StartUpColors();
    StartupArmies();
    FindRivals();
    GenerateMilitarismPerCountry();
    ClearStrongholds();
    // Integer division: with 832 regions the divisor is 416, so owning 40 gives 9, while owning 4
    // gives 0, which the clamp lifts to 1.
    int32_t t = 100 * RegionsOccupied(MyColor) / (RegN / 2);
    difficulty = float(std::clamp(t, 1, 100));
    history.Begin(*this, record.turn);
}

void GameScript::PlayerRandomNation(int32_t selectedID) {
    // 0 asks for a random nation; other values are one-based, so 5 picks nation 4.
    int32_t n = selectedID != 0 ? selectedID - 1 : random.Range(0, int32_t(NationsColors.size()));
    randNat = n;
    MyColorIndex = n;
    MyColor = NationsColors[size_t(n)];
    needToMoveCamera = true;
    startCam = mainCamera->position;
    if (size_t(n) < CountriesConturs.size() && CountriesConturs[size_t(n)])
        endCam = CountriesConturs[size_t(n)]->WorldPosition();
}

void GameScript::StartUpColors() {
    for (int32_t i = 0; i < kNationCount; ++i)
        for (int32_t r = everyFirstRegion[size_t(i)]; r <= LastRegionOf(i); ++r) PaintRegion(r, NationsColors[size_t(i)]);
}

void GameScript::CalculateDensityPerRegion() {
    for (int32_t i = 0; i < kNationCount; ++i)
        for (int32_t r = everyFirstRegion[size_t(i)]; r <= LastRegionOf(i); ++r)
            densityPerRegion[size_t(r)] = densityPerCountry[size_t(i)] / 100;
}

// The map's troop rectangle (main body and nearby islands) where it has one, else the image rect.
Vec2 GameScript::TroopRectSize(int32_t r) const {
    if (content_.map && size_t(r) < content_.map->regions.size()) {
        const MapRegion& g = content_.map->regions[size_t(r)];
        // An empty or inverted rectangle falls through to the image size instead of giving a zero
        // or negative area.
        if (g.troopX1 > g.troopX0 && g.troopY1 > g.troopY0) return {g.troopX1 - g.troopX0, g.troopY1 - g.troopY0};
    }
    return RegionImage[size_t(r)]->Size();
}

void GameScript::StartupArmies() {
    for (int32_t r = 0; r < RegN; ++r) {
        for (int32_t i = 0; i < kNationCount; ++i) {
            if (!RegionIs(r, NationsColors[size_t(i)])) continue;
            int32_t j = JackpotArmyMultiplier(r, true);
            int32_t k = random.Range(5, 11);
            Vec2 size = TroopRectSize(r);
            float d = densityPerRegion[size_t(r)];
            float inner = size.x * size.y;
            inner = inner / 100000;
            inner = inner * d;
            // Undoes the division by 100 in CalculateDensityPerRegion. A 200 by 100 rectangle at
            // density 1.5 with k = 7 goes 0.2, 0.3, 30, then about 210 troops, or 2100 with the
            // jackpot.
            inner = inner * 100;
            inner = inner * float(k);
            RegArmy[size_t(r)] = Troops(int64_t(j) * RealToInt(inner));
        }
    }
}

// The winning value is one in a range of RegN / 10 at start-up and of RegN later, so tenfold
// armies are about ten times rarer in play. EmpireColor regions win only at start-up.
int32_t GameScript::JackpotArmyMultiplier(int32_t regID, bool isStartup) {
    if (isStartup) return random.Range(0, RegN / 10) == 1 ? 10 : 1;
    if (TintIs(regID, EmpireColor)) return 1;
    return random.Range(0, RegN) == 1 ? 10 : 1;
}

void GameScript::NativeColors() {
    RegNativeColor.assign(size_t(RegN), Color{});
    for (int32_t r = 0; r < RegN; ++r) RegNativeColor[size_t(r)] = RegionColor(r);
    RebuildDerivedIndexes();
}

void GameScript::FindRivals() {
    const Color mine = MyColor;
    std::vector<bool>::iterator rival = Rival.begin();  // walked in order: no index arithmetic per flag
    if (UseIndexes()) {
        // TintIs with the indexes read once: a compiler must assume each flag written may move them.
        const uint8_t* exact = derived.exact.data();
        const Color* color = derived.color.data();
        // Regions flagged exact are compared by stored colour, the others by TintIsByReals; both
        // must agree with TintIs.
        for (int32_t r = 0; r < RegN; ++r, ++rival) *rival = !(exact[r] ? color[r] == mine : TintIsByReals(r, mine));
    } else {
        for (int32_t r = 0; r < RegN; ++r, ++rival) *rival = !TintIs(r, mine);
    }
    NoteRivalsChanged();
}

void GameScript::GenerateMilitarismPerCountry() {
    for (int32_t i = 0; i < kNationCount; ++i) militarismPerCountry[size_t(i)] = random.Range(0.01f, powerDifLimit);
    militarismPerCountry[kChina] = chinaPeacefulness;
    militarismPerCountry[kIndia] = indiaPeacefulness;
}

void GameScript::RegionsSizeCalculation() {
    regSize.clear();
    for (int32_t r = 0; r < RegN; ++r) {
        Vec2 size = RegionImage[size_t(r)]->Size();
        regSize.push_back(size.x * size.y / 100000);
    }
}

void GameScript::FillDropdownList() {
    sortedCountries.assign(CountryName.begin(), CountryName.end());
    std::sort(sortedCountries.begin(), sortedCountries.end());
    std::vector<std::string> options;
    options.reserve(sortedCountries.size() + 1);
    // Option 0, matching the 0 that PlayerRandomNation treats as a random pick.
    options.push_back("Random Nation");
    options.insert(options.end(), sortedCountries.begin(), sortedCountries.end());
    CountriesDropdown->SetDropdownOptions(options);
}

void GameScript::StartupMilitaryPower() {
    // Appends without clearing, so it must run once on an empty list: LoadGame refuses to load
    // unless there are exactly kNationCount entries.
    for (int32_t i = 0; i < kNationCount; ++i) militaryPower.push_back(100);
}

void GameScript::StartupMobilizationTokens() {
    for (int32_t i = 0; i < kNationCount; ++i) MobilizationTokens.push_back(0);
}

void GameScript::GeneratePeaceNum() {
    if (random.Range(1, 500) == 1) peaceNum = random.Range(25, 500);
}

void GameScript::CalculateRounds() {
    // With diffP = 1, difficulty 50 gives 1.67 and so 1 round, 75 gives 2.5 and so 2, and 100
    // gives 3.33, clamped to 3.
    float x = std::pow(difficulty / 100, float(diffP)) / 0.3f;
    x = std::clamp(x, 1.0f, 3.0f);
    rounds = int32_t(x);
}

void GameScript::SetGameDifficulty() {
    int32_t t = 100 * RegionsOccupied(MyColor) / (RegN / 4);
    float target = float(std::clamp(t, 1, 100));
    // Keeps 90% of the gap when falling but 10% when rising, so difficulty climbs fast and eases
    // slowly: 50 towards 20 becomes 47, 20 towards 60 becomes 56.
    if (target < difficulty) difficulty = target + (difficulty - target) * 0.9f;
    else if (target > difficulty) difficulty = target + (difficulty - target) * 0.1f;
}

}  // namespace conquest
