// A batch of recruits waiting to be placed, kept with the saved game under keys of its own: its
// 30-second wait is saved, so the batch must be too. A save written without them loads with no
// batch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Preferences.h"

namespace conquest {

struct RecruitBatch {
    bool waiting = false;
    int32_t troops = 0;
    bool stored = false;  // the keys were there (a save written before them has none)
};

void SaveRecruitBatch(PreferenceStore& prefs, bool waiting, int32_t troops);
// False, with the reason, for keys that are there but hold no batch (not 0 or 1, negative troops).
bool ReadRecruitBatch(const PreferenceStore& prefs, RecruitBatch& out, std::string& error);

}  // namespace conquest
