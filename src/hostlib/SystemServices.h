// The native hosts' clock and log: the system's wall and monotonic clocks, and a log on stderr.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace conquest {

class SystemClock : public Clock {
public:
    WallTime Now() const override;
    int64_t MonotonicMs() const override;
};

class StderrLog : public Log {
public:
    void Line(const std::string& line) override;
    [[noreturn]] void Fatal(const std::string& line) override;  // printed even when quiet
    bool quiet = false;
};

}  // namespace conquest
