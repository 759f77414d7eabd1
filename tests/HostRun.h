// Runs the built command-line host, for tests that drive it end to end.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace conquest {

struct HostRun {
    int code;
    std::string out;
};

// ctest names the host in CONQUEST_BIN; run by hand, the suite finds it in its build directory.
inline std::string HostPath() {
    const char* bin = std::getenv("CONQUEST_BIN");
    return bin ? bin : std::string(CONQUEST_BINARY_DIR) + "/conquest";
}

// `seconds`: ended by timeout(1) after that long, as a command that blocks would be (exit 124).
inline HostRun RunConquest(const std::string& args, int seconds = 0) {
    HostRun r{-1, ""};
    std::string command;  // built by appends: g++ 12 -O2 misreads "x" + std::string&& (-Wrestrict)
    if (seconds > 0) command += "timeout " + std::to_string(seconds) + " ";
    command += "\"";
    command += HostPath();
    command += "\" ";
    command += args;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace conquest
