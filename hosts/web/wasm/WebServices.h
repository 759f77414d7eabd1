// The browser host's services inside the module: clock and log over WASI.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace conquest {

class WebClock : public Clock {
public:
    WallTime Now() const override;
    int64_t MonotonicMs() const override;
    int64_t MonotonicMicros() const;  // for timings
    int32_t utcOffsetMinutes = 0;  // the page's time zone, east of UTC positive
};

// Lines go to stderr, which the page's WASI shim hands to the console and its log.
class WebLog : public Log {
public:
    void Line(const std::string& line) override;
};

class Game;
struct MapData;

// The page's one game and map (Entry.cpp), for the module's other entry points (Film.cpp); a
// string handed back through WebStr is read as cq_str_len says.
Game* WebGame();
const MapData* WebMap();
const char* WebStr(std::string s);

}  // namespace conquest
