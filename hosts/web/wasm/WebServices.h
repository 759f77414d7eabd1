// The browser host's services inside the module: clock and log over WASI, the preference store
// kept as one text record, a demonstration ad service whose show the page plays, and sound the
// page mirrors.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Preferences.h"
#include "platform/Services.h"

namespace conquest {

class WebClock : public Clock {
public:
    WallTime Now() const override;
    int64_t MonotonicMs() const override;
    int32_t utcOffsetMinutes = 0;  // the page's time zone, east of UTC positive
};

// Lines go to stderr, which the page's WASI shim hands to the console and its log.
class WebLog : public Log {
public:
    void Line(const std::string& line) override;
};

// The whole store in one text record: a header with the key count and a checksum of the body,
// then one "i key value" or "f key value" line per key. Swapping in another record format only
// touches these two functions.
std::string SerializePreferenceRecord(const MemoryPreferenceStore& store);
// Replaces the store's contents; false (store emptied) when the record is damaged in any way.
bool ParsePreferenceRecord(const std::string& record, MemoryPreferenceStore& store);

// Flush hands the record to the page, which writes it to local storage.
class WebPreferenceStore : public MemoryPreferenceStore {
public:
    bool Flush() override;
    int writes = 0;     // records handed to the page
    bool lastWriteOk = true;
};

// Initialises at once; a show runs in the page (countdown, skip) until it reports the outcome.
class WebAdService : public AdService {
public:
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& adUnitId) override;
    void Show(const std::string& adUnitId, AdsShowListener* listener) override;
    // The page's report: watched to the end, or skipped. False when no show is running.
    bool Finish(bool completed);

    bool Showing() const { return listener_ != nullptr; }
    const std::string& ShowingUnit() const { return showing_; }
    int loads = 0, shows = 0;

private:
    bool initialized_ = false;
    std::string loaded_, showing_;
    AdsShowListener* listener_ = nullptr;
};

}  // namespace conquest
