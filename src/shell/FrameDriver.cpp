// The per-frame step and the heads-up display's power bar.
#include <algorithm>
#include <string>

#include "view/ZoomInZoomOutScript.h"
#include "world/GameScript.h"

namespace conquest {

namespace {

const char kNationLabelPrefix[] = "Your Nation: ";
constexpr size_t kNationLabelPrefixLength = sizeof(kNationLabelPrefix) - 1;

// Whether `text` already reads prefix + name: an idle frame builds no string.
bool ReadsNationLabel(const std::string& text, const std::string& name) {
    return text.size() == kNationLabelPrefixLength + name.size() &&
           text.compare(0, kNationLabelPrefixLength, kNationLabelPrefix) == 0 &&
           text.compare(kNationLabelPrefixLength, std::string::npos, name) == 0;
}

}  // namespace

// The order is part of the rules: labels before the game-over menu, the recruitment countdown
// before the reward, the pan permission before the drag that may start in this frame.
void GameScript::Update() {
    PrintArmies();

    if (!armyDragStarted) canSelect = cameraController ? cameraController->canSelect : true;
    else canSelect = false;

    if (!autoWar) GameOverMenuOpen();
    EscapeButtonPress();
    ReqruitButtonTextChange();
    ToggleReqruitPlacement();
    GeneratePeaceNum();

    ZoomAndPanAllowed = !troopsMenuOpen && !escapeMenuOpen && !armyDragStarted;

    DragArmy();

    // A released pointer leaves no button selected (and resets the region button tracking).
    if (!platform.input.GetMouseButton(0)) tree.SetSelected(kNoObject);

    MyFlag->SetTint(ToTint(MyColor));
    const std::string& name = CountryName[size_t(MyColorIndex)];
    if (!ReadsNationLabel(YourCountry->text->text, name))
        YourCountry->SetText(kNationLabelPrefix + name);
    ShowInertControls();

    IfCameraMoves();
    MoveCamera();
    AutoUnload();
    AutoGenerateVisibleRegions();
}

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
