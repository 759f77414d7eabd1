// An ad service for driven games: it initialises at once, and a show waits until the driver
// reports its outcome (a script's `ad` line, a test).
#pragma once

#include <string>

#include "platform/Services.h"

namespace conquest {

class ScriptedAdService : public AdService {
public:
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& adUnitId) override { lastLoaded = adUnitId; ++loads; }
    void Show(const std::string& adUnitId, AdsShowListener* listener) override;
    // Reports the outcome of the unit last shown; false when nothing was shown.
    bool Report(ShowCompletionState state);
    bool ReportFailure(AdsShowError error, const std::string& message);

    std::string lastLoaded, lastShown;
    int loads = 0, shows = 0;

private:
    bool initialized_ = false;
    AdsShowListener* listener_ = nullptr;
};

}  // namespace conquest
