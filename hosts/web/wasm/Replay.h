// A scripted session over a fresh game, for comparing a seeded game across builds: the browser
// module runs it through cq_replay, the native replay tool runs the same text with g++.
//
//   seed N            creates and starts the game (must come first)
//   frames N [dt]     runs N frames of dt seconds (default 1/60)
//   click PATH        clicks the button at PATH
//   region R          clicks region R's button
//   dropdown PATH T   chooses the option whose text is T
//   slider PATH V     sets the slider's value
//   hash              prints the state hash as 16 hex digits
#pragma once

#include <string>

#include "content/MapData.h"

namespace conquest {

// The printed lines, or "error: ..." on the first line that cannot run.
std::string RunReplay(const MapData& map, const std::string& script);

}  // namespace conquest
