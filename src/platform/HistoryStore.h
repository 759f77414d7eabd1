// Where a host keeps the world history of the saved game: one blob, beside the preference store
// (info/WorldHistory.h says why not in it). A host without one keeps no history across runs.
#pragma once

#include <cstdint>
#include <vector>

namespace conquest {

class HistoryStore {
public:
    virtual ~HistoryStore() = default;
    // Replaces the stored blob; false when it could not be kept (the old one may remain).
    virtual bool Save(const std::vector<uint8_t>& blob) = 0;
    // The stored blob; false (and `out` empty) when there is none or it cannot be read.
    virtual bool Load(std::vector<uint8_t>& out) const = 0;
};

// Held in memory only: tests, and games that are never saved.
class MemoryHistoryStore : public HistoryStore {
public:
    bool Save(const std::vector<uint8_t>& blob) override {
        blob_ = blob;
        stored_ = true;
        ++saves;
        return true;
    }
    bool Load(std::vector<uint8_t>& out) const override {
        out = stored_ ? blob_ : std::vector<uint8_t>{};
        return stored_;
    }
    int32_t saves = 0;

private:
    std::vector<uint8_t> blob_;
    bool stored_ = false;
};

}  // namespace conquest
