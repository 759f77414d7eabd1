/*
 * Ends the process on a fatal fault and names the ad errors, which the ad callbacks put into their
 * log lines.
 */
#include "platform/Services.h"

#include <cstdlib>

namespace conquest {

void Log::Fatal(const std::string& line) {
    Line(line);
    // The line must go out first, since abort ends the process without running destructors. It
    // also keeps the promise of [[noreturn]].
    std::abort();
}

const char* ErrorName(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::Unknown: return "UNKNOWN";
        case AdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the named enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

const char* ErrorName(AdsShowError error) {
    switch (error) {
        case AdsShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdsShowError::NotReady: return "NOT_READY";
        case AdsShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdsShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsShowError::NoConnection: return "NO_CONNECTION";
        case AdsShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdsShowError::InternalError: return "INTERNAL_ERROR";
        case AdsShowError::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace conquest
