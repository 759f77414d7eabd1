// The game menu: open at program start, opened and closed by the flag's menu button and Escape
// (opening saves), and the Resume, New Game and Quit handlers.
#include "world/GameScript.h"

namespace conquest {

void GameScript::OpenCloseMenu() {
    if (troopsMenuOpen) return;
    if (!escapeMenuOpen) {
        SaveGameInPlay();
        tree.ShowWithChildren(QuitMenu->Id());
        WinText->SetActive(false);
        escapeMenuOpen = true;
    } else if (!PlayerHasNation()) {
        // The opening menu closed before any game was chosen: continue as Resume would, so the
        // player always has a nation once the menu is closed.
        ResumeGame();
    } else {
        tree.HideWithChildren(QuitMenu->Id());
        escapeMenuOpen = false;
    }
}

void GameScript::EscapeButtonPress() {
    if (!platform.input.GetKeyDown(Key::Escape)) return;
    OpenCloseMenu();
    if (troopsMenuOpen) {
        // As the dispatch panel's close button does.
        attackPlanned = false;
        tree.HideWithChildren(ToSendPanel->Id());
        troopsMenuOpen = false;
        if (attackedRegion >= 0 && attackedRegion < RegN) RestoreRegionTint(attackedRegion);
    }
}

void GameScript::ResumeGame() {
    ClearSelection();
    if (!platform.prefs.HasKey("MyColorIndex")) {
        PlayerRandomNation(0);
    } else if (!LoadGame()) {
        return;  // the menu stays open with the message; the world is as it was
    }
    DetectGameOver();
    tree.HideWithChildren(QuitMenu->Id());
    escapeMenuOpen = false;
}

void GameScript::StartNewGame() {
    ClearSelection();
    const DropdownComp& dropdown = *CountriesDropdown->dropdown;
    const int32_t v = dropdown.value;
    if (v == 0) {
        selectedCountry = 0;
    } else if (v > 0 && size_t(v) < dropdown.options.size()) {
        for (int32_t i = 0; i < kNationCount; ++i)
            if (CountryName[size_t(i)] == dropdown.options[size_t(v)]) selectedCountry = i + 1;
    }
    tree.HideWithChildren(QuitMenu->Id());
    escapeMenuOpen = false;
    NewGame(selectedCountry);
}

void GameScript::QuitGame() {
    SaveAndFlush();
    platform.quit.requested = true;
}

// The one way any path saves. Before a nation is chosen or loaded there is no game in memory,
// only the start-up world: saving it would overwrite the player's saved game with nothing.
bool GameScript::SaveGameInPlay() {
    if (!PlayerHasNation()) return false;
    SaveGame();
    return true;
}

// A phone suspending the app, a closed tab or a terminated process end the game without a Quit
// press; their hosts call this first, so the player loses nothing.
void GameScript::SaveAndFlush() {
    SaveGameInPlay();
    if (!platform.prefs.Flush()) platform.log.Line("the saved game could not be written to storage");
}

}  // namespace conquest
