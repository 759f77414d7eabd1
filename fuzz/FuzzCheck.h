// A fuzz target's own check: a broken invariant aborts with the condition and its line, so the
// fuzzer keeps the input that broke it (assert vanishes in optimised builds).
#pragma once

#include <cstdio>
#include <cstdlib>

#define CHECK(cond)                                                                \
    do {                                                                           \
        if (!(cond)) {                                                             \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__); \
            std::abort();                                                          \
        }                                                                          \
    } while (0)
