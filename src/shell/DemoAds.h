// A demonstration ad service for the hosts: Show starts a full-screen "advertisement" of a few
// seconds that the host draws from the state below (with a countdown and a skip button) and
// advances with Tick. Watched to the end it reports completed; skipped, it reports skipped.
// A real network provider can take its place behind AdService without touching the game.
#pragma once

#include <string>

#include "platform/Services.h"

namespace conquest {

class DemoAdService : public AdService {
public:
    explicit DemoAdService(float lengthSeconds = 5) : lengthSeconds(lengthSeconds) {}

    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& adUnitId) override;
    void Show(const std::string& adUnitId, AdsShowListener* listener) override;

    // Host side, once per frame while an ad shows: runs the countdown, reports completed at its end.
    void Tick(float deltaTime);
    // The skip button: ends the ad at once as skipped.
    void Skip();
    // A tap on the ad itself.
    void Click();

    // What the host draws.
    bool Showing() const { return showing_; }
    float SecondsLeft() const { return showing_ ? lengthSeconds - elapsed_ : 0; }
    int WholeSecondsLeft() const;  // the countdown's number: rounded up, so it reads 5, 4, ... 1
    const std::string& Unit() const { return unit_; }
    bool Loaded(const std::string& adUnitId) const { return !loaded_.empty() && loaded_ == adUnitId; }

    float lengthSeconds;  // a setting of the host

private:
    void Finish(ShowCompletionState state);

    bool initialized_ = false;
    bool showing_ = false;
    float elapsed_ = 0;
    std::string unit_, loaded_;
    AdsShowListener* listener_ = nullptr;
};

}  // namespace conquest
