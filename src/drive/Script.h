// Scripted sessions: a whole game driven through its interface, one command per line, for tests,
// bug reports and replays. The same script and seed always print the same lines.
//
//   frame [SECONDS]            one host frame (default 1/60 s)
//   frames N [SECONDS]         N of them
//   click PATH                 a click on the button at PATH ("inactive PATH" when it is not an active button)
//   tap R                      click Canvas/Buttons/R
//   slider PATH VALUE          dropdown PATH INDEX-OR-TEXT          toggle PATH on|off
//   key K                      key K goes down in the next frame: Escape, Space, Enter, N, A, G, S, C, H,
//                              Left, Right, Up, Down, +, -, 0..9, ?
//   details R | details none   the region details of R (a mouse resting there, a long press), or none
//   press R | over R | release the primary pointer on region R's button
//   pointer down|move|up|cancel KIND ID R   a host's pointer event (KIND mouse, pen or touch) at
//                              region R's label, through the pointer router; pointer leave KIND
//   hostkey NAME [map]         a key as a host names it ("ArrowLeft", "n"), with the map focused
//   focus map|none             the map takes the keyboard focus by Tab, or loses it
//   ad completed|skipped|unknown|failed   the outcome of the ad unit last shown
//   print NAME [INDEX]         a field of the state record; also print owner R, tint R, text PATH, active PATH,
//                              rect PATH (world centre x y, width, height), hash (StateHash of the board, 16 hex digits), effects (sounds asked for),
//                              cursor (the keyboard cursor and its announcement), panel (the panel on top)
//   newgame N                  testing aid: New Game with menu choice N, the menu closed directly
//
// `#` starts a comment. A PATH is one word; a dropdown's text is the rest of the line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "drive/ScriptedAds.h"
#include "platform/Preferences.h"
#include "shell/Game.h"

namespace conquest {

// A clock that moves only with the script's frames, so timings repeat too.
class ScriptClock : public Clock {
public:
    WallTime Now() const override;
    int64_t MonotonicMs() const override { return ms_; }
    void Advance(float seconds);

private:
    int64_t ms_ = 0;
    double carry_ = 0;  // sub-millisecond remainder of the frames so far
};

// One started game with the scripted services; the caller owns the preference store.
struct ScriptSession {
    ScriptSession(const MapData& map, PreferenceStore& prefs, uint64_t seed);
    PreferenceStore& prefs;
    MemoryLog log;
    ScriptClock clock;
    RecordingAudioPlayer audio;
    ScriptedAdService ads;
    std::unique_ptr<Game> game;
};

class ScriptRunner {
public:
    using Output = std::function<void(const std::string& line)>;
    ScriptRunner(ScriptSession& session, Output out);

    // One line. 0 when it ran (blank and comment lines do nothing), 2 for a bad line, 1 when the
    // preference store could not be flushed; `error` says why.
    int RunLine(const std::string& line, std::string& error);
    // Every line in order, stopping at the first failure; `error` then starts with "line N: ".
    int Run(const std::string& script, std::string& error);

private:
    int Frames(int64_t count, float seconds, std::string& error);
    int Flush(std::string& error);
    DisplayObject* RegionButton(const std::string& word, std::string& error);
    void PointTo(DisplayObject& button);

    ScriptSession& s_;
    Game& game_;
    Output out_;
    ObjId hovered_ = kNoObject;  // the button the pointer is over
};

// The state record by name (StateFields.cpp). Writes field `name` (element *index when given) of g.
bool FormatStateField(const GameScript& g, const std::string& name, const int64_t* index, std::string& value,
                      std::string& error);
std::vector<std::string> StateFieldNames();

}  // namespace conquest
