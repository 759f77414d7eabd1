#include "platform/Preferences.h"

namespace conquest {

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    PrefValue& v = values_[key];
    v.isFloat = false;
    v.i = value;
    dirty_ = true;
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    PrefValue& v = values_[key];
    v.isFloat = true;
    v.f = value;
    dirty_ = true;
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() || it->second.isFloat ? 0 : it->second.i;
}

float MemoryPreferenceStore::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.f;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace conquest
