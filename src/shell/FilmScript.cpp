/*
 * Turns presses on six buttons of the interface into a single pending request for the host to
 * collect. The constructor looks the buttons up by path, Start attaches a handler to each, Update
 * shows or hides two of them, and Take hands the request over and clears it.
 */
#include "shell/FilmScript.h"

#include "world/GameScript.h"

namespace conquest {

FilmScript::FilmScript(GameScript& game, DisplayTree& tree) : g_(game), tree_(tree) {
    menuTimelapse_ = At("InputCanvas/EscapeMenu/TimelapseButton");
    watchWorld_ = At("InputCanvas/EscapeMenu/WatchWorldButton");
    todaysWorld_ = At("InputCanvas/EscapeMenu/TodaysWorldButton");
    standingsTimelapse_ = At("InputCanvas/StandingsPanel/TimelapseButton");
    summaryTimelapse_ = At("InputCanvas/GameSummary/TimelapseButton");
    keepWatching_ = At("InputCanvas/GameSummary/KeepWatchingButton");
}

DisplayObject* FilmScript::At(const char* path) const { return tree_.Get(tree_.Find(path)); }

// Start and Update use the pointers unchecked, so neither may run when this is false; Game drops
// the object then.
bool FilmScript::Complete() const {
    return menuTimelapse_ && watchWorld_ && todaysWorld_ && standingsTimelapse_ && summaryTimelapse_ && keepWatching_;
}

void FilmScript::Start() {
    auto on = [this](DisplayObject* button, FilmRequest r) {
        // There is room for one request, so a second press before Take replaces the first.
        button->button->onClick.push_back([this, r] { request_ = r; });
    };
    on(menuTimelapse_, FilmRequest::Timelapse);
    on(standingsTimelapse_, FilmRequest::Timelapse);
    on(summaryTimelapse_, FilmRequest::Timelapse);
    on(keepWatching_, FilmRequest::KeepWatching);
    on(watchWorld_, FilmRequest::WatchWorld);
    on(todaysWorld_, FilmRequest::TodaysWorld);
}

void FilmScript::Update() {
    // A timelapse needs a game with a turn behind it; the menu's button shows only then.
    const bool played = g_.PlayerHasNation() && g_.history.LastTurn() > g_.history.FirstTurn();
    menuTimelapse_->SetActive(played);
    keepWatching_->SetActive(g_.gameOver);
}

FilmRequest FilmScript::Take() {
    const FilmRequest r = request_;
    request_ = FilmRequest::None;
    return r;
}

}  // namespace conquest
