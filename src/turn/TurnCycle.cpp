// The turn cycle and the end of the game: troop labels, the game-end test and the game-over menu.
#include <string>

#include "world/GameScript.h"

namespace conquest {

void GameScript::PrintArmies() {
    for (int32_t i = 0; i < RegN; ++i) {
        ArmyText[size_t(i)]->SetText(std::to_string(RegArmy[size_t(i)]));
        ArmyText[size_t(i)]->SetTextColor(Tint{1, 1, 1, 1});
    }
}

void GameScript::DetectGameOver() {
    int32_t held = 0, notHeld = 0;
    for (int32_t r = 0; r < RegN; ++r) {
        if (RegionIs(r, MyColor)) ++held;
        else ++notHeld;
    }
    if (held == RegN) youWon = true;
    if (notHeld == RegN) youLost = true;
    if (youWon || youLost) gameOver = true;
}

void GameScript::GameOverMenuOpen() {
    if (!gameOver || escapeMenuOpen) return;
    tree.ShowWithChildren(QuitMenu->Id());
    ResumeButton->SetActive(false);
    WinText->SetActive(true);
    if (youWon) WinText->SetText("Congratulations!\nYou win!");
    if (youLost) WinText->SetText("Sorry!\nYou have lost!");
    escapeMenuOpen = true;
}

}  // namespace conquest
