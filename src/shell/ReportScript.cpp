/*
 * Watches the event log's turn and battle counters and turns their changes into a report panel and
 * a passing battle toast. Each frame compares the counters with the last seen ones; a changed turn
 * count rebuilds the stored report, and opening the panel fills its rows from that. Taps and the
 * text export read the same stored report. Start has to run before the first update, because it
 * takes the starting counts and registers the click handlers.
 */
#include "shell/ReportScript.h"

#include "world/GameScript.h"

namespace conquest {

namespace {

constexpr float kTop = 400, kGap = 8;

DisplayObject* Label(DisplayTree& tree, DisplayObject* button) { return tree.Get(tree.FindChild(button->Id(), "Text")); }

}  // namespace

// The script uses these pointers without null checks, so a set that fails here must not be given
// to it. Button components are a separate precondition: Start reaches through them on the close,
// setting, reopen and row objects.
bool ReportObjects::Complete() const {
    if (!panel || !headline || !setting || !close || !changedHands || !toast || !toastText || !reopen) return false;
    for (int g = 0; g < kReportGroups; ++g) {
        if (!titles[size_t(g)] || !more[size_t(g)]) return false;
        for (DisplayObject* row : rows[size_t(g)])
            if (!row) return false;
    }
    return true;
}

ReportScript::ReportScript(GameScript& game, const MapData& map, PreferenceStore& prefs, const ReportObjects& objects)
    : game_(game), map_(map), prefs_(prefs), o_(objects) {}

void ReportScript::Start() {
    int32_t setting = 1;
    // A store without the key leaves the default, on; a stored value other than 0 also means on.
    if (prefs_.TryGetInt(kSettingKey, setting)) enabled_ = setting != 0;
    // Turns and battles already logged count as seen. With 5 turns in the log at the start, no
    // panel opens until the count moves off 5.
    seenTurns_ = game_.events.Turns();
    seenBattles_ = game_.events.PlayerBattles();
    ShowSetting();
    o_.close->button->onClick.push_back([this] { Close(); });
    o_.setting->button->onClick.push_back([this] {
        enabled_ = !enabled_;
        prefs_.SetInt(kSettingKey, enabled_ ? 1 : 0);
        prefs_.Flush();
        ShowSetting();
    });
    o_.reopen->button->onClick.push_back([this] { IsOpen() ? Close() : Open(); });
    // The indices are captured by value because the loop variables are gone when a click arrives.
    for (int g = 0; g < kReportGroups; ++g)
        for (int r = 0; r < kReportRows; ++r) o_.rows[size_t(g)][size_t(r)]->button->onClick.push_back([this, g, r] { Tap(g, r); });
}

bool ReportScript::IsOpen() const { return o_.panel->ActiveSelf(); }

void ReportScript::Update() {
    Input& input = game_.platform.input;
    DisplayTree& tree = game_.tree;
    const EventLog& log = game_.events;
    // Closing comes before the turn check, so a turn counted in the same frame can still open its
    // new report.
    if (IsOpen()) {
        if (input.GetKeyDown(Key::Escape)) {
            input.ConsumeKeyDown(Key::Escape);  // not the game menu as well
            Close();
        } else if (input.GetMouseButtonDown(0)) {
            Close();  // a press on the map: hosts send the interface's own presses to its buttons
        }
    }

    // Several turns since the last frame give one report, built from the state as it is now.
    if (log.Turns() != seenTurns_) {
        seenTurns_ = log.Turns();
        report_ = BuildTurnReport(game_, map_);
        haveReport_ = true;
        // The serial makes each text differ even when the same regions change hands twice: "3:4
        // 7", then "4:4 7".
        std::string flash = std::to_string(++flashes_) + ":";
        for (size_t i = 0; i < report_.changedHands.size(); ++i) {
            if (i > 0) flash += ' ';
            flash += std::to_string(report_.changedHands[i]);
        }
        o_.changedHands->SetText(flash);
        // Only the opening depends on the setting; the report is built regardless, so the reopen
        // button has it to show.
        if (enabled_ && !game_.gameOver && !game_.autoWar) Open();
    }

    if (log.PlayerBattles() != seenBattles_) {
        seenBattles_ = log.PlayerBattles();
        o_.toastText->SetText(BattleToastText(log.LastPlayerBattle(), map_));
        tree.ShowWithChildren(o_.toast->Id());
        // A battle during a running toast replaces its text and restarts its time.
        toastTime_ = 0;
    } else if (o_.toast->ActiveSelf()) {
        toastTime_ += input.DeltaTime();
        // The test is strict: with frames of 0.5 seconds the sum reaches 2.0 on the fourth and the
        // toast goes on the fifth.
        if (toastTime_ > kToastSeconds) tree.HideWithChildren(o_.toast->Id());
    }
}

void ReportScript::Open() {
    if (!haveReport_) {
        report_ = {};
        report_.headline = "No turn played yet";
    }
    // Showing comes first, since Fill then switches off the unused rows and titles that showing
    // the children could switch on.
    game_.tree.ShowWithChildren(o_.panel->Id());
    Fill();
}

void ReportScript::Close() {
    if (IsOpen()) game_.tree.HideWithChildren(o_.panel->Id());
}

void ReportScript::Fill() {
    DisplayTree& tree = game_.tree;
    o_.headline->SetText(report_.headline);
    for (int g = 0; g < kReportGroups; ++g) {
        const std::vector<ReportEntry>& entries = report_.groups[size_t(g)];
        o_.titles[size_t(g)]->SetActive(!entries.empty());
        for (int r = 0; r < kReportRows; ++r) {
            DisplayObject* row = o_.rows[size_t(g)][size_t(r)];
            const bool shown = size_t(r) < entries.size();
            row->SetActive(shown);
            if (!shown) continue;
            Label(tree, row)->SetText(entries[size_t(r)].text);
            tree.Get(tree.FindChild(row->Id(), "Region"))->SetText(std::to_string(entries[size_t(r)].region));
        }
        // Five entries with three rows leave a rest of 2, shown as "and 2 more"; three or fewer
        // hide the line.
        const int rest = int(entries.size()) - kReportRows;
        o_.more[size_t(g)]->SetActive(rest > 0);
        if (rest > 0) o_.more[size_t(g)]->SetText("and " + std::to_string(rest) + " more");
    }
    // Switched off before the layout below, so it takes up no height there.
    o_.changedHands->SetActive(false);
    // Shown lines from the top, in child order, for hosts that place objects by their rect.
    float y = kTop;
    for (ObjId id : o_.panel->Children()) {
        DisplayObject& c = tree[id];
        if (!c.ActiveSelf()) continue;
        // Positions are centres, so half the height is taken before placing and half after.
        // Heights of 40 and 20 from 400 give centres at 380 and 342.
        y -= c.Size().y / 2;
        c.SetLocalPosition({0, y, 0});
        y -= c.Size().y / 2 + kGap;
    }
}

void ReportScript::Tap(int group, int row) {
    const std::vector<ReportEntry>& entries = report_.groups[size_t(group)];
    // The handlers stay registered on all rows whatever the report holds, so a row past the
    // current entries is ignored.
    if (size_t(row) >= entries.size()) return;
    const ReportEntry& e = entries[size_t(row)];
    const DisplayObject* target = nullptr;
    // The region wins over the nation, which serves only when the region index is out of range.
    // With neither, the tap just closes the panel.
    if (e.region >= 0 && e.region < game_.RegN) target = game_.RegionImage[size_t(e.region)];
    else if (e.nation >= 0 && size_t(e.nation) < game_.CountriesConturs.size()) target = game_.CountriesConturs[size_t(e.nation)];
    Close();
    if (!target) return;
    // The same glide as the focus move onto the player's nation.
    game_.startCam = game_.mainCamera->position;
    game_.endCam = target->WorldPosition();
    game_.needToMoveCamera = true;
}

void ReportScript::ShowSetting() {
    Label(game_.tree, o_.setting)->SetText(enabled_ ? "Show after every turn: On" : "Show after every turn: Off");
}

std::vector<std::string> ReportScript::Lines() const {
    if (!haveReport_) return {"No turn played yet"};
    std::vector<std::string> lines{report_.headline};
    for (int g = 0; g < kReportGroups; ++g) {
        const std::vector<ReportEntry>& entries = report_.groups[size_t(g)];
        if (entries.empty()) continue;
        lines.push_back(std::string(kReportGroupTitles[size_t(g)]) + ":");
        for (const ReportEntry& e : entries) lines.push_back("  " + e.text);
    }
    return lines;
}

}  // namespace conquest
