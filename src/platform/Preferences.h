// The persistent key-value store of integers and reals. A missing key reads as 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace conquest {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual int32_t GetInt(const std::string& key) const = 0;
    virtual float GetFloat(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Reads a value only when the key holds one of that type: a loader that must tell a missing
    // or mistyped key from a stored 0. Stores that keep no types answer by HasKey.
    virtual bool TryGetInt(const std::string& key, int32_t& out) const;
    virtual bool TryGetFloat(const std::string& key, float& out) const;
    // Makes every write so far durable; a store with nothing pending does nothing. False when
    // the writes could not be made durable (they stay pending).
    virtual bool Flush() { return true; }
};

// One stored value: its type is part of it, as the saved game's keys have fixed types.
struct PrefValue {
    bool isFloat = false;
    int32_t i = 0;
    float f = 0;
};

// Held in memory only: tests, and the base of the durable stores.
class MemoryPreferenceStore : public PreferenceStore {
public:
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    int32_t GetInt(const std::string& key) const override;
    float GetFloat(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    bool TryGetInt(const std::string& key, int32_t& out) const override;
    bool TryGetFloat(const std::string& key, float& out) const override;

    const std::map<std::string, PrefValue>& Values() const { return values_; }
    void Replace(std::map<std::string, PrefValue> values) { values_ = std::move(values); }
    bool Dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

protected:
    std::map<std::string, PrefValue> values_;
    bool dirty_ = false;
};

}  // namespace conquest
