#include "FilePreferences.h"

#include <fcntl.h>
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

bool ReadWhole(const std::string& path, std::string& out, bool& missing, std::string& error) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
            return true;
        }
        error = Errno("cannot open", path);
        return false;
    }
    out.clear();
    char buf[65536];
    while (true) {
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

bool FilePreferenceStore::Open(std::string& error) {
    std::string content, parseError;
    bool missing = false;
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
    const std::string content = SerializePreferences(values_);
    const std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
    if (beforeRename && !beforeRename()) {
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
