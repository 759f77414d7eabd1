/*
 * Gives preference stores their typed reads, and keeps one store in a map in memory. The base
 * reads can only ask whether a key exists, while the memory store checks a type flag kept beside
 * each value. Its setters raise the dirty flag, which a durable subclass can test when it flushes.
 */
#include "platform/Preferences.h"

namespace conquest {

bool PreferenceStore::TryGetInt(const std::string& key, int32_t& out) const {
    if (!HasKey(key)) return false;
    out = GetInt(key);
    return true;
}

bool PreferenceStore::TryGetFloat(const std::string& key, float& out) const {
    if (!HasKey(key)) return false;
    out = GetFloat(key);
    return true;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    // Creates the entry when the key is new. A key that held a real changes type here; its old
    // real stays in the entry, hidden by the flag.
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
    // Nothing is converted: a key holding the real 40 reads as integer 0.
    return it == values_.end() || it->second.isFloat ? 0 : it->second.i;
}

float MemoryPreferenceStore::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.f;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

bool MemoryPreferenceStore::TryGetInt(const std::string& key, int32_t& out) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.isFloat) return false;
    out = it->second.i;
    return true;
}

bool MemoryPreferenceStore::TryGetFloat(const std::string& key, float& out) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.isFloat) return false;
    out = it->second.f;
    return true;
}

}  // namespace conquest
