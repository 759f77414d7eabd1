#include "drive/ActivePlayer.h"

#include <string>
#include <vector>

#include "shell/ButtonSelect.h"

namespace conquest {

int32_t ActivePlayer::OwnRegion() {
    std::vector<int32_t> own;
    for (int32_t r = 0; r < g().RegN; ++r)
        if (g().RegionIs(r, g().MyColor)) own.push_back(r);
    return own.empty() ? -1 : own[size_t(Pick(int32_t(own.size())))];
}

int32_t ActivePlayer::Neighbour(int32_t r, bool own) {
    std::vector<int32_t> found;
    for (int32_t n : g().Territory[size_t(r)])
        if (g().RegionIs(n, g().MyColor) == own) found.push_back(n);
    return found.empty() ? -1 : found[size_t(Pick(int32_t(found.size())))];
}

void ActivePlayer::Tap(int32_t r) { s_.game->Click("Canvas/Buttons/" + std::to_string(r)); }

void ActivePlayer::Click(DisplayObject* button) {
    if (button && button->ActiveInHierarchy()) g().tree.Click(button->Id());
}

void ActivePlayer::Frame(float dt) { s_.game->Frame(dt); }

bool ActivePlayer::Select(int32_t r) {
    if (r < 0) return false;
    Tap(r);
    return g().attackPlanned && g().attackInitiator == r;
}

// Any orders left half-given (a selection, an open panel) are withdrawn.
static void Withdraw(GameScript& g) {
    if (g.troopsMenuOpen) g.tree.Click(g.SendMenuCloseButton->Id());
    if (g.attackPlanned && g.CancelButton->ActiveInHierarchy()) g.tree.Click(g.CancelButton->Id());
}

void ActivePlayer::Dispatch() {
    const int32_t s = OwnRegion();
    if (!Select(s)) return;
    std::vector<int32_t> targets;
    for (int32_t r = 0; r < g().RegN; ++r)
        if (g().RegionIs(r, g().MoveColor)) targets.push_back(r);
    if (targets.empty()) return;
    const int32_t t = targets[size_t(Pick(int32_t(targets.size())))];
    Tap(t);
    if (!g().troopsMenuOpen) return;
    // Into its own or an ally's region any share; against an enemy most of the army, and only
    // with the odds on its side (otherwise the order is still given, with nothing to send).
    const bool foreign = g().allyStatus == "Enemy";
    const bool strong = g().RegArmy[size_t(s)] > 2 * int64_t(g().RegArmy[size_t(t)]) + 10;
    g().ToSendSlider->SetSliderValue(foreign ? (strong ? 0.9f : 0.0f) : float(Pick(101)) / 100);
    g().LateUpdate();  // the slider's troop count, as the after-frame step makes it
    const int32_t before = g().RegArmy[size_t(s)];
    Click(g().SendButton);
    dispatches += g().RegArmy[size_t(s)] != before;
}

void ActivePlayer::Alliance() {
    const int32_t s = OwnRegion();
    if (s < 0 || Neighbour(s, false) < 0 || !Select(s)) return;
    const int32_t t = Neighbour(s, false);
    Tap(t);
    if (!g().troopsMenuOpen) return;
    const std::string status = g().allyStatus;
    // Breaks an alliance now and then, buys one whenever it can pay.
    if (status == "Ally" && Pick(10) != 0) return;
    if (status == "Enemy" && g().RegArmy[size_t(s)] < g().allyCost) return;
    Click(g().AllianceButton);
    const std::string said = g().AllianceText->text->text;
    alliances += (status == "Enemy" && !g().troopsMenuOpen) || said == "Alliance broken!";
}

void ActivePlayer::Gather() {
    if (!Select(OwnRegion())) return;
    Click(g().GatherTroopsButton);
    ++gathers;
}

void ActivePlayer::Stronghold() {
    const int32_t s = OwnRegion();
    if (!Select(s)) return;
    const bool had = g().RegStronghold[size_t(s)];
    Click(g().StrongholdButton);
    strongholds += g().RegStronghold[size_t(s)] != had;
}

void ActivePlayer::Recruit() {
    // The cooldown passes in one long frame, then the ad is watched to the end.
    Frame(g().adsInterval + 1);
    Click(g().ReqruitButton);
    s_.ads.Report(ShowCompletionState::Completed);
    Frame(1.0f / 60);
    if (!g().reqruitedTroopsToBeDeployed) return;
    Tap(OwnRegion());
    recruits += !g().reqruitedTroopsToBeDeployed;
}

void ActivePlayer::Pointer(int32_t r) {
    DisplayObject& button = *g().RegButton[size_t(r)];
    const Vec3 screen = s_.game->mainCamera.WorldToScreenPoint(button.WorldPosition());
    s_.game->input.MouseMove(screen.x, screen.y);
    if (hovered_ == button.Id()) return;
    if (hovered_ != kNoObject) g().tree.PointerExit(hovered_);
    hovered_ = button.Id();
    g().tree.PointerEnter(hovered_);
}

// A chain of two own regions dragged onto a foreign neighbour of the second.
void ActivePlayer::Drag() {
    const int32_t a = OwnRegion();
    if (a < 0) return;
    const int32_t b = Neighbour(a, true);
    const int32_t end = b >= 0 ? b : a;
    const int32_t e = Neighbour(end, false);
    if (e < 0 || int64_t(g().RegArmy[size_t(a)]) + (end != a ? g().RegArmy[size_t(end)] : 0) < 2 * int64_t(g().RegArmy[size_t(e)]) + 10 || !g().RegButton[size_t(a)] || !g().RegButton[size_t(end)] || !g().RegButton[size_t(e)]) return;
    auto step = [this] {
        s_.game->input.BeginFrame(0.1f);
        g().DragArmy();
        if (!s_.game->input.GetMouseButton(0)) g().tree.SetSelected(kNoObject);
        for (auto& select : g().buttonSelects) select->Update();
    };
    Pointer(a);
    g().tree.PointerDown(hovered_);
    s_.game->input.MouseButton(true);
    for (int k = 0; k < 5; ++k) step();
    if (end != a) {
        Pointer(end);
        for (int k = 0; k < 3; ++k) step();
    }
    Pointer(e);
    for (int k = 0; k < 3; ++k) step();
    const bool attacking = g().draggedArmyAttack;
    s_.game->input.MouseButton(false);
    step();
    g().tree.PointerExit(hovered_);
    hovered_ = kNoObject;
    drags += attacking;
}

int32_t ActivePlayer::LargestNation(const GameScript& g) {
    int32_t best = 0, most = -1;
    for (int32_t n = 0; n < kNationCount; ++n) {
        const int32_t held = g.RegionsOccupied(g.NationsColors[size_t(n)]);
        if (held > most) best = n, most = held;
    }
    return best + 1;
}

void ActivePlayer::Act() {
    if (g().gameOver) {
        // A lost (or won) game: the game-over menu opens with the next frame, and the player
        // starts a New Game as a random nation from it, so orders go on for the whole soak.
        Frame(1.0f / 60);
        g().CountriesDropdown->SetDropdownValue(0);
        Click(g().NewGameButton);
        ++newGames;
        if (g().gameOver || g().escapeMenuOpen) return;
    }
    Withdraw(g());
    Dispatch();
    Withdraw(g());
    Alliance();
    Withdraw(g());
    Gather();
    Withdraw(g());
    Stronghold();
    Withdraw(g());
    Recruit();
    Withdraw(g());
    Drag();
    Withdraw(g());
}

}  // namespace conquest
