/*
 * Holds back an ad's outcome: showing one announces only the start and remembers the unit and its
 * listener, and a later report hands the outcome to that listener.
 */
#include "drive/ScriptedAds.h"

namespace conquest {

void ScriptedAdService::Initialize(const std::string&, bool, AdsInitializationListener* listener) {
    initialized_ = true;
    if (listener) listener->OnInitializationComplete();
}

void ScriptedAdService::Show(const std::string& adUnitId, AdsShowListener* listener) {
    lastShown = adUnitId;
    listener_ = listener;
    ++shows;
    if (listener_) listener_->OnShowStart(adUnitId);
}

bool ScriptedAdService::Report(ShowCompletionState state) {
    // Also false when the last show came with a null listener.
    if (!listener_) return false;
    listener_->OnShowComplete(lastShown, state);
    return true;
}

bool ScriptedAdService::ReportFailure(AdsShowError error, const std::string& message) {
    if (!listener_) return false;
    listener_->OnShowFailure(lastShown, error, message);
    return true;
}

}  // namespace conquest
