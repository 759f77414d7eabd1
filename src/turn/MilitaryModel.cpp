// Military power and militarism: looked up by region, stepped after every battle and every turn.
#include <algorithm>

#include "world/GameScript.h"

namespace conquest {

// A region in the player's colour reads the entry at MyColorIndex before any look-up by colour,
// and a holder that is no nation counts as 100.
float GameScript::RegionMilitaryPower(int32_t RegIndex) const {
    const size_t r = size_t(RegIndex);
    // The indexed path is barred for MoveColor because such a region's holder has to come from
    // RegOrigColor, which the path below consults.
    if (UseIndexes() && derived.distinctColors && derived.exact[r] && derived.color[r] != MoveColor) {
        // An exact tint's owner is the nation of its colour, as the look-up below finds it.
        if (derived.color[r] == MyColor) return militaryPower[size_t(MyColorIndex)];
        const int32_t k = derived.owner[r];
        return k < 0 ? 100.0f : militaryPower[size_t(k)];
    }
    Tint t = RegionTint(RegIndex);
    Color holder = TintEquals(t, MoveColor) ? ToColor(RegOrigColor[size_t(RegIndex)]) : ToColor(t);
    if (holder == MyColor) return militaryPower[size_t(MyColorIndex)];
    int32_t k = ColorToNationID(holder);
    return k == kNoNation ? 100.0f : militaryPower[size_t(k)];
}

float GameScript::CountryMilitarism(int32_t RegIndex) const {
    if (UseIndexes() && derived.distinctColors) {
        int32_t k = derived.owner[size_t(RegIndex)];
        return k >= 0 ? militarismPerCountry[size_t(k)] : 1.0f;
    }
    Tint t = RegionTint(RegIndex);
    // The scan takes the tint as it stands, with no return to RegOrigColor for MoveColor, and the
    // first match wins.
    for (int32_t i = 0; i < kNationCount; ++i)
        if (TintEquals(t, NationsColors[size_t(i)])) return militarismPerCountry[size_t(i)];
    return 1.0f;
}

namespace {

// One militarism step of one entry: stepped towards the floor, thrown back up on reaching it.
void StepMilitarism(float& v, float floor, float f, float stepM, int32_t regN, bool increase) {
    if (v > floor) {
        // An increase lowers the number: with stepM at 0.1, 50 becomes 45, while a decrease makes
        // it 51.
        float stepped = increase ? v - v * stepM : v + v * 0.02f;
        v = std::clamp(stepped, floor, float(regN));
    }
    // The clamp returns floor itself, so exact equality is reliable: with floor 10, 10.5 steps to
    // 9.45, is held at 10 and, with f at 30, restarts at 300. regN does not cap the restart until
    // the next step.
    if (v == floor) v = floor * f;
}

}  // namespace

void GameScript::IncreaseMilitarism(Color targetColor) {
    // Drawn before the early return, so a call uses one random number even when the colour names
    // no nation.
    float f = random.Range(2.0f, 100.0f);
    int32_t k = ColorToNationID(targetColor);
    if (k == kNoNation) return;
    float floor = (k == kChina || k == kIndia) ? 10.0f : minMilitarism;
    StepMilitarism(militarismPerCountry[size_t(k)], floor, f, stepM, RegN, true);
    // Reuses f and the floor chosen for k; if k is MyColorIndex, the same entry moves twice in one
    // call.
    if (targetColor == MyColor) StepMilitarism(militarismPerCountry[size_t(MyColorIndex)], floor, f, stepM, RegN, true);
}

void GameScript::DecreaseMilitarism(Color targetColor) {
    float f = random.Range(2.0f, 100.0f);
    int32_t k = ColorToNationID(targetColor);
    if (k == kNoNation) return;
    float floor = (k == kChina || k == kIndia) ? 10.0f : minMilitarism;
    StepMilitarism(militarismPerCountry[size_t(k)], floor, f, stepM, RegN, false);
    if (targetColor == MyColor) StepMilitarism(militarismPerCountry[size_t(MyColorIndex)], floor, f, stepM, RegN, false);
}

void GameScript::IncreaseMilitaryPower(Color targetColor) {
    int32_t k = ColorToNationID(targetColor);
    if (k == kNoNation) return;
    float p = militaryPower[size_t(k)];
    float stepped = p + p * powerIncrease;
    // Testing low first lets it win even above 100. At difficulty 41 it is 60, so with
    // powerIncrease 0.1, 50 steps to 55 and is lifted to 60, while 95 steps to 104.5 and is cut to
    // 100.
    float low = 101 - difficulty;
    militaryPower[size_t(k)] = stepped < low ? low : std::min(stepped, 100.0f);
}

void GameScript::DecreaseMilitaryPower(Color targetColor) {
    int32_t k = ColorToNationID(targetColor);
    if (k == kNoNation) return;
    float p = militaryPower[size_t(k)];
    float stepped = p - p * powerDecrease;
    float low = 101 - difficulty;
    militaryPower[size_t(k)] = stepped < low ? low : std::min(stepped, 100.0f);
}

void GameScript::IncreaseMilitarismEveryTurn() {
    for (int32_t i = 0; i < kNationCount; ++i) {
        IncreaseMilitarism(NationsColors[size_t(i)]);
        IncreaseMilitaryPower(NationsColors[size_t(i)]);
    }
}

}  // namespace conquest
