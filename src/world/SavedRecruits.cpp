/*
 * Writes a recruit batch to the preference store as two integers and reads it back with range
 * checks, filling the caller's batch only once both values have passed.
 */
#include "world/SavedRecruits.h"

namespace conquest {

namespace {
const char kWaitingKey[] = "reqruitedTroopsToBeDeployed";
const char kTroopsKey[] = "reqruitedTroops";
}  // namespace

void SaveRecruitBatch(PreferenceStore& prefs, bool waiting, int32_t troops) {
    prefs.SetInt(kWaitingKey, waiting ? 1 : 0);
    prefs.SetInt(kTroopsKey, troops);
}

bool ReadRecruitBatch(const PreferenceStore& prefs, RecruitBatch& out, std::string& error) {
    out = RecruitBatch{};
    // With neither key the default batch stands and the call succeeds; stored stays false, which
    // tells this from a saved batch of 0 troops.
    if (!prefs.HasKey(kWaitingKey) && !prefs.HasKey(kTroopsKey)) return true;
    int32_t waiting = 0, troops = 0;
    if (!prefs.TryGetInt(kWaitingKey, waiting) || (waiting != 0 && waiting != 1)) {
        error = std::string("\"") + kWaitingKey + "\" is not 0 or 1";
        return false;
    }
    if (!prefs.TryGetInt(kTroopsKey, troops) || troops < 0) {
        error = std::string("\"") + kTroopsKey + "\" is not a number of troops";
        return false;
    }
    out.waiting = waiting == 1;
    out.troops = troops;
    out.stored = true;
    return true;
}

}  // namespace conquest
