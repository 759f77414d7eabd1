/*
 * Saves the history blob by writing a temporary file and renaming it over the real one, and loads
 * it back whole.
 */
#include "hostlib/FileHistory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace conquest {

bool FileHistoryStore::Save(const std::vector<uint8_t>& blob) {
    const std::string temp = path_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < blob.size();) {
        const ssize_t n = ::write(fd, blob.data() + done, blob.size() - done);
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    // Synced before the rename, so the real name does not come to stand for data still unwritten.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released after a failure too.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool FileHistoryStore::Load(std::vector<uint8_t>& out) const {
    out.clear();
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace conquest
