// The world history of the saved game in a file beside the preference file (PATH.history),
// replaced whole and atomically (temporary file, sync, rename) at every save.
#pragma once

#include <string>

#include "platform/HistoryStore.h"

namespace conquest {

class FileHistoryStore : public HistoryStore {
public:
    explicit FileHistoryStore(std::string path) : path_(std::move(path)) {}
    bool Save(const std::vector<uint8_t>& blob) override;
    bool Load(std::vector<uint8_t>& out) const override;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace conquest
