/*
 * Refreshes the on-screen information about the game: turn counter, empire warning, attack odds,
 * standings panel and end-of-game summary. The constructor looks the display objects up by path,
 * Complete tells whether they were all found, and Start connects the buttons. Each Update brings
 * the game's record up to date first, because the turn text, standings and chart read from it.
 * Texts that cost more to build are redone when a remembered key, stamp or flag shows they are
 * stale. The standings panel and the summary draw their charts through the same FillChart.
 */
#include "info/InfoScript.h"

#include <algorithm>

#include "content/InfoContent.h"
#include "info/InfoText.h"
#include "world/GameScript.h"

namespace conquest {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

}  // namespace

InfoScript::InfoScript(GameScript& game, DisplayTree& tree) : g_(game), tree_(tree) {
    odds_text_ = At("InputCanvas/TroopsToSendPanel/Odds");
    odds_targets_ = At("InputCanvas/TroopsToSendPanel/OddsTargets");
    turn_text_ = At("InputCanvas/TurnText");
    warning_ = At("InputCanvas/EmpireWarning");
    standings_ = At("InputCanvas/StandingsPanel");
    standings_button_ = At("InputCanvas/StandingsButton");
    close_ = At("InputCanvas/StandingsPanel/CloseButton");
    rank_ = At("InputCanvas/StandingsPanel/Rank");
    by_regions_ = At("InputCanvas/StandingsPanel/ByRegions");
    by_troops_ = At("InputCanvas/StandingsPanel/ByTroops");
    meter_fill_ = At("InputCanvas/StandingsPanel/EmpireMeter/Fill");
    meter_line_ = At("InputCanvas/StandingsPanel/EmpireMeter/Line");
    empire_text_ = At("InputCanvas/StandingsPanel/EmpireText");
    summary_ = At("InputCanvas/GameSummary");
    summary_text_ = At("InputCanvas/GameSummary/Text");
    menu_ = At("InputCanvas/EscapeMenu");
    standings_chart_ = tree_.Find("InputCanvas/StandingsPanel/Chart");
    summary_chart_ = tree_.Find("InputCanvas/GameSummary/Chart");
}

DisplayObject* InfoScript::At(const char* path) const { return tree_.Get(tree_.Find(path)); }

// Has to hold before Start or Update runs, since they use these pointers without testing them.
bool InfoScript::Complete() const {
    for (DisplayObject* o : {odds_text_, odds_targets_, turn_text_, warning_, standings_, standings_button_, close_,
                             rank_, by_regions_, by_troops_, meter_fill_, meter_line_, empire_text_, summary_,
                             summary_text_, menu_})
        if (!o) return false;
    return standings_chart_ != kNoObject && summary_chart_ != kNoObject;
}

// Call once: a second call would add a second handler, and one click would then open the panel and
// close it again.
void InfoScript::Start() {
    standings_button_->button->onClick.push_back([this] {
        if (standings_->ActiveSelf()) {
            standings_->SetActive(false);
            return;
        }
        // Clearing the stamp makes UpdateStandings fill the panel on opening even when the board
        // has not changed since it was last shown.
        standingsStamp_ = 0;
        standings_->SetActive(true);
    });
    close_->button->onClick.push_back([this] { standings_->SetActive(false); });
}

void InfoScript::Update() {
    const bool playing = !g_.escapeMenuOpen && g_.PlayerHasNation();
    // Begin comes first so that a game without history gets its opening sample. Both calls wait
    // for the player to have a nation, and NoteHolding also catches gains made between turns.
    if (playing) g_.record.Begin(g_);
    if (playing) g_.record.NoteHolding(g_.RegionsOccupied(g_.MyColor));
    if (g_.record.turn != shownTurn_) {
        shownTurn_ = g_.record.turn;
        turn_text_->SetText("Turn " + std::to_string(shownTurn_));
    }
    UpdateOdds();

    // The empire line: a warning while the player is within a tenth of it, or past it.
    const int32_t line = int32_t(float(g_.RegN) * 0.5f);
    const int32_t held = g_.PlayerHasNation() ? g_.RegionsOccupied(g_.MyColor) : 0;
    // Whole-number form of held >= 0.9 * line: on a map of 200 regions the line is 100 and the
    // warning starts at 90.
    const bool near = playing && held * 10 >= line * 9;
    warning_->SetActive(near);
    if (near) {
        // Just the player's own figures are filled in here, which avoids computing full standings
        // on each update.
        Standings s;
        s.player = g_.MyColorIndex;
        s.empireLine = line;
        s.regions[size_t(s.player)] = held;
        warning_->SetText(EmpireLineWarning(s));
    }

    // Closed before the refresh below, so no standings are computed for a panel about to
    // disappear.
    if (g_.escapeMenuOpen && standings_->ActiveSelf()) standings_->SetActive(false);
    if (standings_->ActiveSelf()) UpdateStandings();
    UpdateSummary();
}

// Works with two keys. oddsKey_ covers everything the odds depend on, and targetsKey_ leaves out
// the troops sent and the source army. Changing the number of troops to send therefore recomputes
// the odds but reuses the even and ninety troop targets.
void InfoScript::UpdateOdds() {
    if (!g_.troopsMenuOpen) {
        odds_ = DispatchOdds{};
        oddsKey_ = targetsKey_ = OddsKey{};
        return;
    }
    const int32_t s = g_.attackInit, t = g_.attackedRegion;
    if (s < 0 || t < 0 || s >= g_.RegN || t >= g_.RegN) return;
    const OddsKey key{s, t, g_.troopsToSend, g_.RegArmy[size_t(s)], g_.RegArmy[size_t(t)],
                      g_.militaryPower[size_t(g_.MyColorIndex)], g_.RegionMilitaryPower(t),
                      bool(g_.RegStronghold[size_t(t)])};
    if (!(key == oddsKey_)) {
        OddsKey targets = key;
        targets.troops = targets.sourceArmy = 0;  // the troop targets do not depend on these
        const bool newTargets = !(targets == targetsKey_);
        // Read out before odds_ is overwritten as a whole, then put back when the targets were not
        // asked for again.
        const int32_t even = odds_.evenTroops, ninety = odds_.ninetyTroops;
        odds_ = OddsForDispatch(g_, g_.troopsToSend, newTargets);
        if (!newTargets) {
            odds_.evenTroops = even;
            odds_.ninetyTroops = ninety;
        }
        oddsKey_ = key;
        targetsKey_ = targets;
        odds_text_->SetText(OddsLine(odds_));
        odds_targets_->SetText(OddsTargetsLine(odds_));
    }
    // Opening the panel shows all its children: an own or allied target shows no odds.
    odds_text_->SetActive(odds_.battle);
    odds_targets_->SetActive(odds_.battle);
}

void InfoScript::UpdateStandings() {
    // Recomputed when the board changes: the turn, who holds what and how many troops.
    uint64_t stamp = 1469598103934665603ULL;
    // Each value is xored in and then multiplied, so position counts too: two regions trading
    // armies normally give a different stamp.
    auto mix = [&](uint64_t v) { stamp = (stamp ^ v) * 1099511628211ULL; };
    mix(uint64_t(g_.record.turn));
    for (int32_t r = 0; r < g_.RegN; ++r) {
        mix(uint64_t(uint32_t(g_.RegArmy[size_t(r)])));
        mix(ToRgba(g_.ColorOf(r)));
    }
    // Allies are part of the stamp, so a made or broken alliance refreshes the panel even when no
    // region changes.
    for (const Color& a : g_.myAllies) mix(ToRgba(a));
    if (stamp == standingsStamp_) return;
    standingsStamp_ = stamp;

    const Standings s = ComputeStandings(g_);
    rank_->SetText(RankLine(s));
    by_regions_->SetText("By regions\n" + Join(RegionLeaders(g_, s, 8)));
    by_troops_->SetText("By troops\n" + Join(TroopLeaders(g_, s, 8)));
    // Without a largest nation the meter is empty, and the divisor of at least 1 covers a board
    // with no regions.
    const float width = meter_fill_->Size().x, share = s.largest >= 0 ? float(s.regions[size_t(s.largest)]) / float(std::max(1, s.regionCount)) : 0;
    meter_fill_->SetFill(share);
    // The mark sits at the first count past the line. With a line of 100 and 200 regions that is
    // 101 / 200 = 0.505, or 0.005 of the width right of the centre.
    const float lineShare = float(s.empireLine + 1) / float(std::max(1, s.regionCount));
    meter_line_->SetLocalPosition({(lineShare - 0.5f) * width, 0, 0});
    empire_text_->SetText(EmpireMeterLine(g_, s));
    FillChart(standings_chart_, s);
}

void InfoScript::UpdateSummary() {
    const bool show = g_.gameOver && g_.escapeMenuOpen;
    if (!show) {
        summary_->SetActive(false);
        summaryFilled_ = false;
        return;
    }
    summary_->SetActive(true);
    // Filled once per showing. Hiding the summary clears the flag, so the next showing gets fresh
    // figures.
    if (summaryFilled_) return;
    summaryFilled_ = true;
    const Standings s = ComputeStandings(g_);
    summary_text_->SetText(Join(SummaryLines(g_, WithTally(g_.record, g_.events.Tally()), s)));
    FillChart(summary_chart_, s);
}

// Draws one line per nation, the player's first. It expects children "Line0", "Legend0" and so on
// up to kChartLines, and a valid s.player, which is used as an index.
void InfoScript::FillChart(ObjId chartId, const Standings& s) {
    DisplayObject& chart = tree_[chartId];
    const Vec2 size = chart.Size();
    // The player and the five largest other nations, with the board as it is now at the end.
    std::vector<int32_t> nations{s.player};
    for (int32_t n : s.byRegions)
        if (n != s.player && nations.size() < size_t(kChartLines)) nations.push_back(n);
    // A copy, so the extra sample for the present board never enters the record. With samples up
    // to turn 40 and the game at turn 42, the chart gains a point at 42.
    std::vector<TerritorySample> samples = g_.record.history;
    if (samples.empty() || samples.back().turn != g_.record.turn) {
        TerritorySample now;
        now.turn = g_.record.turn;
        for (int32_t n = 0; n < kRecordNations; ++n) now.regions[size_t(n)] = int16_t(s.regions[size_t(n)]);
        samples.push_back(now);
    }
    // 64 bits wide: a turn count at the integer limit must not wrap the span.
    const int64_t first = samples.front().turn, last = std::max<int64_t>(samples.back().turn, first + 1);
    // Starts at 1 to keep the height division valid when all charted nations hold nothing.
    int32_t top = 1;
    for (const TerritorySample& smp : samples)
        for (int32_t n : nations) top = std::max<int32_t>(top, smp.regions[size_t(n)]);
    for (int i = 0; i < kChartLines; ++i) {
        DisplayObject& line = tree_[tree_.FindChild(chartId, "Line" + std::to_string(i))];
        DisplayObject& legend = tree_[tree_.FindChild(chartId, "Legend" + std::to_string(i))];
        std::vector<Vec3> points;
        if (size_t(i) < nations.size()) {
            const int32_t n = nations[size_t(i)];
            // Points are relative to the chart's centre. For turns 0 to 100, turn 25 lies at (0.25
            // - 0.5) * width, and a count of 0 lies on the bottom edge.
            for (const TerritorySample& smp : samples)
                points.push_back({(float(int64_t(smp.turn) - first) / float(last - first) - 0.5f) * size.x,
                                  (float(smp.regions[size_t(n)]) / float(top) - 0.5f) * size.y, 0});
            Tint c = ToTint(g_.NationsColors[size_t(n)]);
            c.a = 1;
            const float width = n == s.player ? 6.0f : 3.0f;
            line.SetLineStyle(c, c, width, width);
            legend.SetTextColor(c);
            legend.SetText(g_.CountryName[size_t(n)] + " " + std::to_string(s.regions[size_t(n)]) +
                           (n == s.player ? " (you)" : ""));
        } else {
            // With fewer nations than lines, the empty legend and the empty point list below wipe
            // what an earlier fill left.
            legend.SetText("");
        }
        line.SetLinePoints(points);
    }
    tree_[tree_.FindChild(chartId, "AxisY")].SetText(std::to_string(top) + " regions");
    // Shows the real last turn, since `last` may have been stretched by one for the scale.
    tree_[tree_.FindChild(chartId, "AxisX")].SetText("Turn " + std::to_string(first) + " to " + std::to_string(samples.back().turn));
}

}  // namespace conquest
