// The controller of the information panels (content/InfoContent.h): the odds in the dispatch
// panel, the turn counter, the standings with the empire meter and the territory chart, the
// empire-line warning and the end-of-game summary. It reads the game and writes only its own
// display objects and the game's record; it never draws from the generator.
#pragma once

#include <cstdint>
#include <vector>

#include "info/Odds.h"
#include "info/Standings.h"
#include "platform/DisplayTree.h"

namespace conquest {

class GameScript;

class InfoScript {
public:
    InfoScript(GameScript& game, DisplayTree& tree);
    void Start();   // after the game's start-up: handlers on Next Turn and the standings buttons
    void Update();  // every frame, after the after-frame step

    // The last odds shown (battle false while the panel is closed or aims at no enemy).
    const DispatchOdds& Odds() const { return odds_; }
    bool Complete() const;  // every object of the content was found

private:
    void UpdateOdds();
    void UpdateStandings();
    void UpdateSummary();
    void FillChart(ObjId chart, const Standings& s);
    DisplayObject* At(const char* path) const;

    GameScript& g_;
    DisplayTree& tree_;
    DisplayObject *odds_text_ = nullptr, *odds_targets_ = nullptr, *turn_text_ = nullptr, *warning_ = nullptr;
    DisplayObject *standings_ = nullptr, *standings_button_ = nullptr, *close_ = nullptr, *rank_ = nullptr;
    DisplayObject *by_regions_ = nullptr, *by_troops_ = nullptr, *meter_fill_ = nullptr, *meter_line_ = nullptr;
    DisplayObject *empire_text_ = nullptr, *summary_ = nullptr, *summary_text_ = nullptr, *menu_ = nullptr;
    ObjId standings_chart_ = kNoObject, summary_chart_ = kNoObject;

    DispatchOdds odds_;
    // What the shown odds were computed for: recomputed only when one of these changes.
    struct OddsKey {
        int32_t source = -1, target = -1, troops = -1, sourceArmy = -1, defenders = -1;
        float playerPower = -1, defenderPower = -1;
        bool fortified = false;
        bool operator==(const OddsKey&) const = default;
    };
    OddsKey oddsKey_, targetsKey_;
    int32_t shownTurn_ = -1;
    uint64_t standingsStamp_ = 0;
    bool summaryFilled_ = false;
};

}  // namespace conquest
