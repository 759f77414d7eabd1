/*
 * Turns chrono readings into the Clock interface's values and prints log lines to stderr, with a
 * quiet switch that Fatal lifts.
 */
#include "SystemServices.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace conquest {

WallTime SystemClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The remainder by 1000 is the part within the current second: 12345 ms since the epoch gives
    // 345.
    int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return WallTime{local.tm_min, local.tm_sec, ms};
}

int64_t SystemClock::MonotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StderrLog::Line(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

void StderrLog::Fatal(const std::string& line) {
    quiet = false;
    Log::Fatal(line);
}

}  // namespace conquest
