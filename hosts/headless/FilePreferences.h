// The command-line host's preference store: a file under the user's data directory.
#pragma once

#include <memory>
#include <string>

#include "platform/Preferences.h"

namespace conquest {

// "$XDG_DATA_HOME/conquest/prefs" or "~/.local/share/conquest/prefs".
std::string DefaultPreferencesPath();

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    explicit FilePreferenceStore(std::string path) : path_(std::move(path)) {}
    // Reads the file; a missing file is an empty store. False with a message when it cannot be read.
    bool Open(std::string& error);
    bool Flush() override;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace conquest
