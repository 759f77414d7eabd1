/*
 * Reads time from the system clocks and writes log lines to file descriptor 2.
 */
#include "WebServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace conquest {

WallTime WebClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    int64_t ms = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + int64_t(utcOffsetMinutes) * 60000;
    // The second modulo keeps the result in 0 to 3599999 for negative times too: -1 becomes
    // 3599999, which reads 59 min, 59 s, 999 ms.
    int64_t inHour = ((ms % 3600000) + 3600000) % 3600000;
    return WallTime{int32_t(inHour / 60000), int32_t(inHour / 1000 % 60), int32_t(inHour % 1000)};
}

int64_t WebClock::MonotonicMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t WebClock::MonotonicMicros() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void WebLog::Line(const std::string& line) {
    // Joined first so that text and newline go out in one write.
    std::string out = line + "\n";
    (void)!write(2, out.data(), out.size());
}

}  // namespace conquest
