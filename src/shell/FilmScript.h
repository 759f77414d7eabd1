// The buttons of the timelapse and the watched worlds (content/FilmContent.h). A press asks the
// host for a view of its own: the host takes the request and shows it, over a game that stays
// as it is. "Keep Watching" shows while the game is over.
#pragma once

#include <cstdint>

#include "platform/DisplayTree.h"

namespace conquest {

class GameScript;

enum class FilmRequest : int32_t { None = 0, Timelapse, KeepWatching, WatchWorld, TodaysWorld };

class FilmScript {
public:
    FilmScript(GameScript& game, DisplayTree& tree);
    bool Complete() const;  // the content has the buttons
    void Start();           // the click handlers
    void Update();          // every frame
    // The last press not yet taken, once.
    FilmRequest Take();
    FilmRequest Pending() const { return request_; }

private:
    DisplayObject* At(const char* path) const;
    GameScript& g_;
    DisplayTree& tree_;
    DisplayObject *menuTimelapse_ = nullptr, *watchWorld_ = nullptr, *todaysWorld_ = nullptr;
    DisplayObject *standingsTimelapse_ = nullptr, *summaryTimelapse_ = nullptr, *keepWatching_ = nullptr;
    FilmRequest request_ = FilmRequest::None;
};

}  // namespace conquest
