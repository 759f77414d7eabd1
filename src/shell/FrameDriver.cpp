// The per-frame step and the heads-up display's power bar.
#include <algorithm>
#include <string>

#include "world/GameScript.h"

namespace conquest {

void GameScript::PowerBar() {
    float p = militaryPower.empty() ? 100.0f : militaryPower[size_t(MyColorIndex)];
    PowerText->SetText("Army Power: " + std::to_string(int32_t(p)) + "%");
    float s = p / 100;
    if (s < 0.01f) s = 0.01f;
    else if (s > 1) s = 1;
    powerScale = s;
    PowerFiller->SetSize({s * 511.2603f, 45.092f});
    PowerFiller->SetLocalPosition({s * 240 - 130 + (1 - s) * -5, 0, 0});
    PowerColor = Color{154, uint8_t(int32_t(s * 230)), 15, 181};
    ArmyPower->SetTint(ToTint(PowerColor));
}

}  // namespace conquest
