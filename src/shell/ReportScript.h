// The turn report panel after every Next Turn and the battle toast after every battle of the
// player's. Runs once a frame before the game's own step, so the Escape that closes the panel
// does not also open the game menu. Reads the event log, writes only its own objects and the
// camera's focus move.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "info/TurnReport.h"
#include "platform/DisplayTree.h"
#include "platform/Preferences.h"

namespace conquest {

class GameScript;

constexpr int kReportRows = 3;  // rows shown per group; the rest is "and N more"

struct ReportObjects {
    DisplayObject* panel = nullptr;
    DisplayObject* headline = nullptr;
    std::array<DisplayObject*, kReportGroups> titles{}, more{};
    std::array<std::array<DisplayObject*, kReportRows>, kReportGroups> rows{};  // buttons with a "Text" label
    DisplayObject* setting = nullptr;       // "Show after every turn: On" / "Off"
    DisplayObject* close = nullptr;
    DisplayObject* changedHands = nullptr;  // hidden: "<serial>:<region> <region> ..." for the host's flash
    DisplayObject* toast = nullptr;
    DisplayObject* toastText = nullptr;
    DisplayObject* reopen = nullptr;        // the HUD button that shows the last report again
    bool Complete() const;
};

class ReportScript {
public:
    static constexpr const char* kSettingKey = "showTurnReport";  // 0: the panel stays shut after turns
    static constexpr float kToastSeconds = 2;

    ReportScript(GameScript& game, const MapData& map, PreferenceStore& prefs, const ReportObjects& objects);
    void Start();   // reads the setting, registers the handlers
    void Update();  // once a frame, before the game's step

    bool IsOpen() const;
    bool Enabled() const { return enabled_; }
    const TurnReport& Report() const { return report_; }
    // Moves with every new report: its changedHands are the regions to flash.
    uint32_t FlashSerial() const { return flashes_; }
    // The last report as text, every entry: the headline, then "Lost:" and its entries, and so on.
    std::vector<std::string> Lines() const;

private:
    void Open();
    void Close();
    void Fill();
    void Tap(int group, int row);
    void ShowSetting();

    GameScript& game_;
    const MapData& map_;
    PreferenceStore& prefs_;
    ReportObjects o_;
    bool enabled_ = true;
    bool haveReport_ = false;
    uint32_t seenTurns_ = 0, seenBattles_ = 0, flashes_ = 0;
    float toastTime_ = 0;
    TurnReport report_;
};

}  // namespace conquest
