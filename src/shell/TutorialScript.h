// The tutorial: a scripted lesson on a three-region island of its own, in seven steps. It shares
// no state with the game; it opens by itself until "showTutorial" is in the preference store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Color.h"
#include "platform/DisplayTree.h"
#include "platform/Preferences.h"

namespace conquest {

// The tutorial's display objects, supplied by the content.
struct TutorialObjects {
    DisplayObject* canvas = nullptr;
    DisplayObject* showTutorialButton = nullptr;
    DisplayObject* endTutorialButton = nullptr;
    DisplayObject* nextButton = nullptr;
    DisplayObject* nextTurnButton = nullptr;
    // The three arrays share an index: entry i of each belongs to the same region, from the
    // learner's own at 0 to the last one conquered at 2.
    DisplayObject* regionImage[3] = {};
    DisplayObject* armyText[3] = {};
    DisplayObject* stepText = nullptr;
    DisplayObject* nextButtonText = nullptr;
    // These need not carry a button component for the set to count as complete; a click handler is
    // added only where there is one.
    DisplayObject* regButton[3] = {};
    // Should be true before the set is given to the script, which uses the canvas, buttons, images
    // and texts without null checks.
    bool Complete() const;
};

class TutorialScript {
public:
    // Only copies the pointers and keeps a reference to the store, which must outlive this object.
    // Nothing is shown or registered until Start.
    TutorialScript(PreferenceStore& prefs, const TutorialObjects& objects);

    // Call once: each call adds another set of click handlers to the buttons.
    void Start();
    // Rewrites all three numbers each frame, so handlers need only change the counts.
    void Update() { ShowArmyText(); }

    // Click handlers.
    void ShowTutorialButtonClick();
    void EndTutorialButtonClick();
    void NextButtonClick();
    void NextTurnButtonClick();
    void RegTap1();
    void RegTap2();
    void RegTap3();

    void ShowArmyText();
    void Step0();
    void SetRegDefaultColors();
    void SetRegDefaultArmies();
    void ChangeArmyTextColor();
    // Switches only the canvas and leaves the step alone; the show button's handler resets the
    // step itself.
    void ShowTutorialCanvas() { TutorialCanvas->SetActive(true); }
    void HideTutorialCanvas() { TutorialCanvas->SetActive(false); }
    void ShowNextButton() { NextButton->SetActive(true); }
    void HideNextButton() { NextButton->SetActive(false); }
    void ShowNextTurnButton() { NextTurnButton->SetActive(true); }
    void HideNextTurnButton() { NextTurnButton->SetActive(false); }

    DisplayObject* TutorialCanvas;
    DisplayObject* ShowTutorialButton;
    DisplayObject* EndTutorialButton;
    DisplayObject* NextButton;
    DisplayObject* NextTurnButton;
    DisplayObject *RegionImage01, *RegionImage02, *RegionImage03;
    DisplayObject *ArmyText01, *ArmyText02, *ArmyText03;
    DisplayObject* StepText;
    DisplayObject* NextButtonText;
    DisplayObject *RegButton01, *RegButton02, *RegButton03;
    // Zero only until Start runs the first step, which sets 100, 80 and 80.
    int32_t RegArmy01 = 0, RegArmy02 = 0, RegArmy03 = 0;
    // Also the tint a region takes once it is conquered.
    Color MyColor{53, 92, 120, 255};    // the learner's ("blue")
    Color Color02{46, 154, 103, 255};
    Color Color03{224, 132, 9, 255};
    // Worn by the centre region during step 2 and by the last region during step 5.
    Color MoveColor{198, 11, 11, 255};  // a region that can be attacked ("red")
    // Runs from 0 to 6 and moves up by one with each accepted click. Closing keeps it; opening
    // through the button sets it back to 0.
    int32_t step = 0;
    // TextStepN is put on screen when step N begins, so each text has to name the click that step
    // waits for.
    std::string TextStep0 =
        "Welcome to our game! Below you can see an island you are going to conquer in this quick tutorial. "
        "Currently you control only the left side of the island, which is marked with your blue color. Our aim is "
        "to attack and conquer all the rest regions.";
    std::string TextStep1 =
        "Number on the region presents how many troops you have there. If you have more troops than the enemy "
        "region you can try to attack it. Now tap on your blue region.";
    std::string TextStep2 =
        "You can now see the neighboring region is highlighted with red color, so you can attack it. Tap on the "
        "highlighted region.";
    std::string TextStep3 =
        "Great! You have occupied the enemy region. Now we need to conquer the last region. As you see your army "
        "is too small to fight the enemy. First you need to grow your army. At the bottom of the screen you should "
        "see a 'Next Turn' button. Tap it and you will receive an increase in troops.";
    std::string TextStep4 = "OK! Now you can perform an attack. Tap on your central region.";
    std::string TextStep5 =
        "Well done! Now the last step, pave your way to the victory by attacking the last enemy region. Click the "
        "highlighted part of the island.";
    std::string TextStep6 =
        "Congratulations! Now you control the whole island! You have successfully completed the tutorial. Now get "
        "ready for the battles in the whole simulated world!";

private:
    void Close();  // hidden, and never again opened by itself

    // Used just for the flag that tells whether the lesson was closed before; progress within it
    // is not stored.
    PreferenceStore& prefs_;
};

}  // namespace conquest
