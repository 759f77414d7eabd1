// The host services the rules reach: wall clock, log, audio, quitting, rewarded ads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace conquest {

struct WallTime {
    int32_t minute = 0, second = 0, millisecond = 0;  // local time, within the hour
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
    // Milliseconds from an arbitrary start, never going back.
    virtual int64_t MonotonicMs() const = 0;
};

class Log {
public:
    virtual ~Log() = default;
    virtual void Line(const std::string& line) = 0;
    // A fault the game cannot run past (content built wrong): the line is logged, then the
    // process ends. Hosts may override it to show the line first; it must not return.
    [[noreturn]] virtual void Fatal(const std::string& line);
};

// Keeps the lines: tests and hosts that print them later.
class MemoryLog : public Log {
public:
    void Line(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void SetVolume(float volume) = 0;
    virtual void Play() = 0;  // from the start
    virtual void Stop() = 0;
};

// Remembers what was asked of it; hosts read it to drive their real sound.
class RecordingAudioPlayer : public AudioPlayer {
public:
    void SetVolume(float v) override { volume = v; }
    void Play() override { playing = true; ++plays; }
    void Stop() override { playing = false; }
    float volume = 1;
    bool playing = false;
    int plays = 0;
};

// Ending the application: the rules ask, the host ends when it next can.
struct QuitRequest {
    bool requested = false;
};

// --- rewarded advertising ---

enum class ShowCompletionState : uint8_t { Skipped, Completed, Unknown };
enum class AdsInitializationError : uint8_t { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsShowError : uint8_t { NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, InternalError, Unknown };
const char* ErrorName(AdsInitializationError error);
const char* ErrorName(AdsShowError error);

class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& adUnitId) = 0;
    virtual void OnShowClick(const std::string& adUnitId) = 0;
    virtual void OnShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual void Show(const std::string& adUnitId, AdsShowListener* listener) = 0;
};

}  // namespace conquest
