#include "shell/DemoAds.h"

#include <cmath>

namespace conquest {

void DemoAdService::Initialize(const std::string&, bool, AdsInitializationListener* listener) {
    initialized_ = true;
    if (listener) listener->OnInitializationComplete();
}

void DemoAdService::Load(const std::string& adUnitId) {
    if (initialized_) loaded_ = adUnitId;
}

void DemoAdService::Show(const std::string& adUnitId, AdsShowListener* listener) {
    if (!listener) return;
    if (!initialized_) return listener->OnShowFailure(adUnitId, AdsShowError::NotInitialized, "not initialised");
    if (showing_) return listener->OnShowFailure(adUnitId, AdsShowError::AlreadyShowing, "an ad is showing");
    if (!Loaded(adUnitId)) return listener->OnShowFailure(adUnitId, AdsShowError::NotReady, "the ad is not loaded");
    showing_ = true;
    elapsed_ = 0;
    unit_ = adUnitId;
    listener_ = listener;
    listener_->OnShowStart(unit_);
}

void DemoAdService::Tick(float deltaTime) {
    if (!showing_ || !(deltaTime > 0)) return;
    elapsed_ += deltaTime;
    if (elapsed_ >= lengthSeconds) Finish(ShowCompletionState::Completed);
}

void DemoAdService::Skip() {
    if (showing_) Finish(ShowCompletionState::Skipped);
}

void DemoAdService::Click() {
    if (showing_) listener_->OnShowClick(unit_);
}

int DemoAdService::WholeSecondsLeft() const {
    float left = SecondsLeft();
    return left > 0 ? int(std::ceil(left)) : 0;
}

// A watched ad is used up and must be loaded again; a skipped one stays loaded, since the game
// reloads only after a reward and the player may ask again.
void DemoAdService::Finish(ShowCompletionState state) {
    showing_ = false;
    elapsed_ = 0;
    if (state == ShowCompletionState::Completed) loaded_.clear();
    AdsShowListener* listener = listener_;
    listener_ = nullptr;
    std::string unit = unit_;  // the listener may load or show again
    listener->OnShowComplete(unit, state);
}

}  // namespace conquest
