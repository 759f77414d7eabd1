#include "FilePreferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/RecordPreferences.h"

namespace conquest {

std::string DefaultPreferencesPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/conquest/prefs";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/conquest/prefs";
}

namespace {

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: where a symbolic link leads (followed to its end), so that a linked
// save is written at its target and stays a link; the path itself otherwise.
std::string ReplacedPath(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[4096];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return p;
        const std::string target(buf, size_t(n));
        p = target[0] == '/' ? target : DirectoryOf(p) + "/" + target;
    }
    return p;  // a loop of links: the rename then fails and says so
}

// mkdir -p, private to the user.
bool MakeDirectories(const std::string& dir, std::string& error) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = dir + " is not a directory";
        return false;
    }
    std::string parent = DirectoryOf(dir);
    if (parent != dir && !MakeDirectories(parent, error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Errno("cannot create", dir);
        return false;
    }
    return true;
}

// Only a regular file is read, and only up to the cap: a device, a FIFO or a directory is refused
// before anything is read (opening without blocking, so a FIFO with no writer cannot hold it up).
bool ReadWhole(const std::string& path, std::string& out, bool& missing, std::string& error) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
            return true;
        }
        error = Errno("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(kMaxPreferencesBytes)) {
        error = "preferences file " + path +
                (S_ISREG(st.st_mode) ? " is larger than " + std::to_string(kMaxPreferencesBytes >> 20) + " MiB"
                                     : " is not a regular file");
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    while (true) {
        if (out.size() > kMaxPreferencesBytes) {
            error = "preferences file " + path + " grew past " + std::to_string(kMaxPreferencesBytes >> 20) + " MiB";
            ::close(fd);
            return false;
        }
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Errno("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

FilePreferenceStore::~FilePreferenceStore() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

// One host at a time on a store: an advisory lock on a file beside the store's target, held as
// long as the store is open (the store itself is replaced on every flush, so it cannot carry it).
bool FilePreferenceStore::Lock(std::string& error) {
    const std::string target = ReplacedPath(path_);
    if (!MakeDirectories(DirectoryOf(target), error)) return false;
    const std::string lock = target + ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        error = Errno("cannot open the lock", lock);
        return false;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "preferences file " + path_ + " is in use by another conquest (lock " + lock + ")"
                                     : Errno("cannot lock", lock);
        inUse_ = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    return true;
}

bool FilePreferenceStore::Open(std::string& error) {
    std::string content, parseError;
    bool missing = false;
    if (path_.empty()) {
        error = "no preferences file named";
        writable_ = false;
        return false;
    }
    // What is there must be a regular file (or nothing) before it is locked, read or set aside.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "preferences file " + path_ + " is not a regular file";
        writable_ = false;
        return false;
    }
    if (!Lock(error)) {
        writable_ = false;
        return false;
    }
    if (!ReadWhole(path_, content, missing, error)) {
        writable_ = false;  // never replace what could not be read
        return false;
    }
    std::map<std::string, PrefValue> values;
    if (missing) {
        return true;
    } else if (ParsePreferences(content, values, parseError)) {
        values_ = std::move(values);
    } else {
        // Keep the damaged file for whoever wants to look at it; start afresh beside it.
        std::string aside = path_ + ".damaged";
        for (int n = 1; Exists(aside); ++n) aside = path_ + ".damaged-" + std::to_string(n);
        if (::rename(path_.c_str(), aside.c_str()) != 0) {
            error = "preferences file " + path_ + " is damaged (" + parseError + ") and " +
                    Errno("cannot be moved to", aside);
            writable_ = false;
            return false;
        }
        setAside_ = aside;
        values_.clear();
        ClearDirty();
        error = "preferences file " + path_ + " is damaged (" + parseError + "); set aside as " + aside;
        return false;
    }
    ClearDirty();
    return true;
}

bool FilePreferenceStore::Flush() {
    if (!Dirty()) return true;
    if (!writable_) {
        lastError_ = "not replacing " + path_ + ": it could not be read";
        return false;
    }
    const std::string target = ReplacedPath(path_);
    if (!MakeDirectories(DirectoryOf(target), lastError_)) return false;
    if (struct stat st {}; ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        lastError_ = "not replacing " + target + ": it is not a regular file";
        return false;
    }
    const std::string content = SerializePreferences(values_);
    // A name of its own (mode 0600), so no other writer can share or truncate it.
    std::string temp = target + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        lastError_ = Errno("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, content);
    if (!ok) lastError_ = Errno("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        lastError_ = Errno("cannot sync", temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        lastError_ = Errno("cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (beforeRename && !beforeRename(temp)) {
        lastError_ = "flush abandoned before the rename";
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        lastError_ = Errno("cannot replace", target);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is.
    int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    lastError_.clear();
    ClearDirty();
    return true;
}

}  // namespace conquest
