// The command-line host's preference store: one file under the user's data directory, in the
// record format of RecordPreferences.h, replaced atomically on every flush so that a crash in
// the middle of a save leaves the previous save whole.
#pragma once

#include <functional>
#include <string>

#include "platform/Preferences.h"

namespace conquest {

// "$XDG_DATA_HOME/conquest/prefs" or "~/.local/share/conquest/prefs".
std::string DefaultPreferencesPath();

// The largest preference file read: a saved game with its history is well under 1 MiB.
inline constexpr size_t kMaxPreferencesBytes = size_t(16) << 20;

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    explicit FilePreferenceStore(std::string path) : path_(std::move(path)) {}
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;
    // Locks the store for this host and reads the file; a missing file is an empty store. False
    // with a message when it cannot be used as it is: a file that cannot be parsed is moved aside
    // (SetAsidePath) and the store starts empty and usable; a store another host holds (InUse), a
    // path that is not a regular file, a file over kMaxPreferencesBytes or one that cannot be read
    // at all is left alone, and the store refuses to flush over it.
    bool Open(std::string& error);
    // Writes a temporary file of a unique name beside the real one, flushes it to disk, then
    // renames it over the real one. False (the writes stay pending, the old file untouched) when
    // any step fails.
    bool Flush() override;
    bool InUse() const { return inUse_; }
    const std::string& Path() const { return path_; }
    const std::string& LastError() const { return lastError_; }
    const std::string& SetAsidePath() const { return setAside_; }

    // Tests only: runs between the temporary file (its path given) and the rename; returning
    // false abandons the flush there, as a crash at that moment would.
    std::function<bool(const std::string& temp)> beforeRename;

private:
    bool Lock(std::string& error);

    std::string path_;
    std::string lastError_;
    std::string setAside_;
    bool writable_ = true;
    bool inUse_ = false;
    int lockFd_ = -1;  // held open while the store is: the lock goes with it
};

}  // namespace conquest
