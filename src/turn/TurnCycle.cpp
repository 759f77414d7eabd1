// The turn cycle and the end of the game: the end-of-turn sequence, army growth, troop labels,
// the game-end test, the game-over menu and the after-frame step with the self-play turn.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

namespace {

// The shortest decimal text that reads back as the same real.
std::string RealText(float v) {
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// The turn's logged total is a sum of whole milliseconds, so a handful of values come back turn
// after turn; formatting them afresh is dear in the browser's C library, so the last few are kept
// (a memo of a pure function: any game may share it).
std::string TotalTimeText(float v) {
    struct Kept {
        float value;
        char text[32];
    };
    static Kept kept[4] = {{0, "0"}, {-1, ""}, {-1, ""}, {-1, ""}};
    static size_t next = 1;
    for (const Kept& k : kept)
        if (k.value == v && k.text[0]) return k.text;
    Kept& k = kept[next];
    next = next % 3 + 1;  // slot 0 keeps zero, the usual total
    const std::string text = RealText(v);
    k.value = v;
    k.text[text.copy(k.text, sizeof k.text - 1)] = '\0';
    return text;
}

}  // namespace

void GameScript::NextTurn() {
    if (!attackPlanned && !escapeMenuOpen) {
        events.BeginTurn(*this);
        StartTimer();
        CalculateRounds();
        time1 = TimeElapsed();
        StartTimer();
        GrowArmies();
        events.NoteGrowth(*this);
        time2 = TimeElapsed();
        StartTimer();
        SetGameDifficulty();
        time3 = TimeElapsed();
        StartTimer();
        FindRivals();
        time4 = TimeElapsed();
        StartTimer();
        AITurn();
        time5 = TimeElapsed();
        StartTimer();
        CleanUpNeedHelp();
        time6 = TimeElapsed();
        StartTimer();
        DetectEmergingEmpire();
        time7 = TimeElapsed();
        StartTimer();
        DetectGameOver();
        time8 = TimeElapsed();
        StartTimer();
        Uprising();
        time9 = TimeElapsed();
        StartTimer();
        ConsiderBreakingAlliance();
        time10 = TimeElapsed();
        StartTimer();
        FindRivals();
        time11 = TimeElapsed();
        StartTimer();
        IncreaseMilitarismEveryTurn();
        time12 = TimeElapsed();
        StartTimer();
        time13 = TimeElapsed();
        StartTimer();
        StrongholdAI();
        time14 = TimeElapsed();
        StartTimer();
        PowerBar();
        time15 = TimeElapsed();
        events.EndTurn(*this);
        record.EndTurn(*this);  // the turn counter and territory history; no rule reads them
        history.EndTurn(*this);
    }
    totalTime = time1 + time2 + time3 + time4 + time5 + time6 + time7 + time8 + time9 + time10 + time11 + time12 +
                time13 + time14 + time15;
    platform.log.Line("Time elapsed: " + TotalTimeText(totalTime) + " sec");
}

// Readings of the monotonic clock in milliseconds, kept to 32 bits; their difference is taken
// modulo 2^32, so a step that crosses an hour (or the clock's wrap) still measures right.
void GameScript::StartTimer() { startTime = int32_t(uint32_t(uint64_t(platform.clock.MonotonicMs()))); }

float GameScript::TimeElapsed() {
    endTime = int32_t(uint32_t(uint64_t(platform.clock.MonotonicMs())));
    timeElapsed = int32_t(uint32_t(endTime) - uint32_t(startTime));
    waitTime = float(timeElapsed) / 1000;
    return waitTime;
}

void GameScript::GrowArmies() {
    for (int32_t r = 0; r < RegN; ++r) {
        const size_t i = size_t(r);
        const bool nativeHeld = TintIs(r, RegNativeColor[i]);
        int32_t bonus = 1;
        if (nativeHeld) {
            const int32_t native =
                UseIndexes() && derived.distinctColors ? derived.nativeNation[i] : ColorToNationID(RegNativeColor[i]);
            if (native != kNoNation && MobilizationTokens[size_t(native)] >= 1) bonus = 2;
        }
        int32_t jackpot = JackpotArmyMultiplier(r, false);
        int32_t g = random.Range(5, 11);
        float product = regSize[i] * densityPerRegion[i];
        int64_t base = RealToInt(product * float(g));
        int64_t growth = nativeHeld ? bonus * jackpot * base : jackpot * base / 2;
        AddTroops(RegArmy[i], growth > 1 ? growth : 1);
    }
    for (int32_t& tokens : MobilizationTokens)
        if (tokens > 0) --tokens;
}

void GameScript::PrintArmies() {
    for (int32_t i = 0; i < RegN; ++i) {
        ArmyText[size_t(i)]->SetText(std::to_string(RegArmy[size_t(i)]));
        ArmyText[size_t(i)]->SetTextColor(Tint{1, 1, 1, 1});
    }
}

void GameScript::DetectGameOver() {
    // The player's regions from the colour-to-nation counts (a scan where they cannot tell).
    const int32_t held = RegionsOccupied(MyColor), notHeld = RegN - held;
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

void GameScript::LateUpdate() {
    troopsToSend = int32_t(ToSendSlider->slider->value * float(initiatorArmy));
    if (TroopsToSendText) TroopsToSendText->SetText(std::to_string(troopsToSend));
    if (attackPlanned || !autoWar) return;
    // The self-play turn: no difficulty update, game-end test, second FindRivals, power bar or timing.
    events.BeginTurn(*this);
    CalculateRounds();
    GrowArmies();
    events.NoteGrowth(*this);
    FindRivals();
    AITurn();
    CleanUpNeedHelp();
    DetectEmergingEmpire();
    Uprising();
    ConsiderBreakingAlliance();
    StrongholdAI();
    IncreaseMilitarismEveryTurn();
    events.EndTurn(*this);
}

}  // namespace conquest
