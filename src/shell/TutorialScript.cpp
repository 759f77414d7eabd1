/*
 * Runs a fixed lesson as a small state machine, in which the step number decides which click
 * counts and other clicks are ignored. The path is Next, region 1, region 2, Next Turn, region 2,
 * region 3, Finish. Handlers set scripted troop numbers, tints and texts; the numbers reach the
 * screen through the per-frame update. No battle is computed.
 */
#include "shell/TutorialScript.h"

#include <string>

namespace conquest {

namespace {
const char kShowTutorialKey[] = "showTutorial";

// A missing object or one without a button component is skipped, so its step simply gets no
// handler.
void OnClick(DisplayObject* button, Handler handler) {
    if (button && button->button) button->button->onClick.push_back(std::move(handler));
}
}  // namespace

// Images and texts must carry their components, since the steps write to them unchecked.
bool TutorialObjects::Complete() const {
    for (int i = 0; i < 3; ++i)
        if (!regionImage[i] || !regionImage[i]->image || !armyText[i] || !armyText[i]->text || !regButton[i])
            return false;
    return canvas && showTutorialButton && endTutorialButton && nextButton && nextTurnButton && stepText &&
           stepText->text && nextButtonText && nextButtonText->text;
}

TutorialScript::TutorialScript(PreferenceStore& prefs, const TutorialObjects& o)
    : TutorialCanvas(o.canvas),
      ShowTutorialButton(o.showTutorialButton),
      EndTutorialButton(o.endTutorialButton),
      NextButton(o.nextButton),
      NextTurnButton(o.nextTurnButton),
      RegionImage01(o.regionImage[0]),
      RegionImage02(o.regionImage[1]),
      RegionImage03(o.regionImage[2]),
      ArmyText01(o.armyText[0]),
      ArmyText02(o.armyText[1]),
      ArmyText03(o.armyText[2]),
      StepText(o.stepText),
      NextButtonText(o.nextButtonText),
      RegButton01(o.regButton[0]),
      RegButton02(o.regButton[1]),
      RegButton03(o.regButton[2]),
      prefs_(prefs) {}

void TutorialScript::Start() {
    // Only the key's presence counts, not its value, so the 0 written on closing is enough to stop
    // the lesson opening by itself.
    if (!prefs_.HasKey(kShowTutorialKey)) ShowTutorialCanvas();
    OnClick(ShowTutorialButton, [this] { ShowTutorialButtonClick(); });
    OnClick(EndTutorialButton, [this] { EndTutorialButtonClick(); });
    OnClick(NextButton, [this] { NextButtonClick(); });
    OnClick(RegButton01, [this] { RegTap1(); });
    OnClick(RegButton02, [this] { RegTap2(); });
    OnClick(RegButton03, [this] { RegTap3(); });
    ChangeArmyTextColor();
    OnClick(NextTurnButton, [this] { NextTurnButtonClick(); });
    if (step == 0) Step0();
}

void TutorialScript::ShowArmyText() {
    ArmyText01->SetText(std::to_string(RegArmy01));
    ArmyText02->SetText(std::to_string(RegArmy02));
    ArmyText03->SetText(std::to_string(RegArmy03));
}

// Also serves a restart from any step, so it has to undo everything later steps change: tints,
// troops, both buttons' visibility and the "Finish Tutorial" caption.
void TutorialScript::Step0() {
    SetRegDefaultColors();
    RegArmy01 = 100;
    RegArmy02 = 80;
    RegArmy03 = 80;
    StepText->SetText(TextStep0);
    HideNextTurnButton();
    ShowNextButton();
    NextButtonText->SetText("Next ->");
}

void TutorialScript::SetRegDefaultColors() {
    RegionImage01->SetTint(ToTint(MyColor));
    RegionImage02->SetTint(ToTint(Color02));
    RegionImage03->SetTint(ToTint(Color03));
}

void TutorialScript::SetRegDefaultArmies() {
    RegArmy01 = 100;
    RegArmy02 = 80;
    RegArmy03 = 80;
}

void TutorialScript::ChangeArmyTextColor() {
    const Tint white = ToTint(Color{255, 255, 255, 255});
    ArmyText01->SetTextColor(white);
    ArmyText02->SetTextColor(white);
    ArmyText03->SetTextColor(white);
}

void TutorialScript::ShowTutorialButtonClick() {
    step = 0;
    ShowTutorialCanvas();
    Step0();
}

void TutorialScript::EndTutorialButtonClick() { Close(); }

void TutorialScript::NextButtonClick() {
    // The button acts only at the first and last steps and is hidden between them.
    if (step == 0) {
        step = 1;
        StepText->SetText(TextStep1);
        HideNextButton();
    } else if (step == 6) {
        Close();
    }
}

void TutorialScript::NextTurnButtonClick() {
    if (step != 3) return;
    step = 4;
    // The scripted growth is 50, 100 and 20: 0 becomes 50, 20 becomes 120 and 80 becomes 100. The
    // centre now outnumbers the last region.
    RegArmy01 = 50;
    RegArmy02 = 120;
    RegArmy03 = 100;
    StepText->SetText(TextStep4);
    HideNextTurnButton();
}

void TutorialScript::RegTap1() {
    if (step != 1) return;
    // Red marks the region to tap next; the following tap replaces it with the learner's colour.
    RegionImage02->SetTint(ToTint(MoveColor));
    step = 2;
    StepText->SetText(TextStep2);
}

void TutorialScript::RegTap2() {
    // The centre region is tapped twice in the lesson, first as the target at step 2 and then as
    // the attacker at step 4.
    if (step == 2) {
        RegionImage02->SetTint(ToTint(MyColor));
        // All 100 troops attack 80, so the source is left with 0 and the taken region holds the
        // surviving 20.
        RegArmy01 = 0;
        RegArmy02 = 20;
        ShowNextTurnButton();
        StepText->SetText(TextStep3);
        step = 3;
    } else if (step == 4) {
        RegionImage03->SetTint(ToTint(MoveColor));
        StepText->SetText(TextStep5);
        step = 5;
    }
}

void TutorialScript::RegTap3() {
    if (step != 5) return;
    RegionImage03->SetTint(ToTint(MyColor));
    // The same sum as the first attack: 120 against 100 leaves 20.
    RegArmy02 = 0;
    RegArmy03 = 20;
    StepText->SetText(TextStep6);
    ShowNextButton();
    NextButtonText->SetText("Finish Tutorial");
    step = 6;
}

// Finishing and ending early both come here, so leaving at any step also stores the flag.
void TutorialScript::Close() {
    HideTutorialCanvas();
    prefs_.SetInt(kShowTutorialKey, 0);
    prefs_.Flush();  // the flag is the one thing that must survive closing the app right now
}

}  // namespace conquest
