// The durable preference stores: the one-record store and its format, the file store's atomic
// replace, damaged files set aside, and a process told to end saving its game first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "info/GameRecord.h"
#include "hostlib/FilePreferences.h"
#include "platform/RecordPreferences.h"

namespace conquest {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory and removes it with its contents on destruction. The tests declare it
// ahead of their stores, and locals are destroyed in reverse order, so the stores are gone before
// their directory is.
struct TempDir {
    TempDir() {
        // A writable array rather than a pointer to a literal, because mkdtemp replaces the six
        // X's in place.
        char name[] = "/tmp/conquest-prefs-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    // The stream is a temporary, destroyed at the end of this statement, so the content is flushed
    // and the file closed before the caller opens a store on it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Both maps iterate in key order, so walking them in step pairs equal keys. Floats are compared by
// their bits, because == takes 0.0f and -0.0f as equal although their bits are 0x00000000 and
// 0x80000000.
bool SameValues(const std::map<std::string, PrefValue>& a, const std::map<std::string, PrefValue>& b) {
    // Must come first: the loop tests only ia against its end, so a shorter b would be read past
    // its last entry.
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.isFloat != ib->second.isFloat) return false;
        if (ia->second.isFloat) {
            uint32_t x, y;
            std::memcpy(&x, &ia->second.f, 4);
            std::memcpy(&y, &ib->second.f, 4);
            // NaN has many bit patterns, and any two of them count as the same value here.
            if (x != y && !(std::isnan(ia->second.f) && std::isnan(ib->second.f))) return false;
        } else if (ia->second.i != ib->second.i) {
            return false;
        }
    }
    return true;
}

// Keys and values that a careless format would lose: separators, escapes, extremes.
RecordPreferenceStore AwkwardStore() {
    RecordPreferenceStore s;
    s.SetInt("MyColorIndex", 23);
    s.SetInt("showTutorial", 0);
    s.SetInt("min", std::numeric_limits<int32_t>::min());
    s.SetInt("max", std::numeric_limits<int32_t>::max());
    s.SetInt("", 7);
    // Entries are lines with fields parted by spaces, so this key would break its own line in two
    // unless both characters are escaped.
    s.SetInt("with space\nand newline", 1);
    // The percent sign starts an escape in a key, so a literal one has to be escaped as well.
    s.SetInt("100%", 2);
    s.SetInt("caf\xc3\xa9", 3);
    s.SetFloat("difficulty", 57.25f);
    // 0.1 has no exact float, so the text needs enough digits to bring back the very same bits.
    s.SetFloat("tenth", 0.1f);
    s.SetFloat("negative zero", -0.0f);
    // About 1.4e-45: printed with a fixed number of decimals it would turn into zero.
    s.SetFloat("smallest", std::numeric_limits<float>::denorm_min());
    s.SetFloat("largest", std::numeric_limits<float>::max());
    s.SetFloat("infinite", -std::numeric_limits<float>::infinity());
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    return s;
}

TEST(RecordStore, RoundTripKeepsEveryKeyTypeAndBit) {
    RecordPreferenceStore a = AwkwardStore();
    const std::string record = a.Serialize();
    RecordPreferenceStore b;
    std::string error;
    ASSERT_TRUE(b.Parse(record, error)) << error;
    EXPECT_TRUE(SameValues(a.Values(), b.Values()));
    // What was just parsed already matches the host's record, so there is nothing to flush.
    EXPECT_FALSE(b.Dirty());
    // Writing the parsed values again gives the same text, so key order and number format depend
    // on the values alone.
    EXPECT_EQ(b.Serialize(), record);
    EXPECT_EQ(b.GetInt("with space\nand newline"), 1);
    EXPECT_EQ(b.GetFloat("tenth"), 0.1f);
    // Needs signbit, since -0.0f == 0.0f would also hold if the sign had been lost.
    EXPECT_TRUE(std::signbit(b.GetFloat("negative zero")));
}

TEST(RecordStore, RejectsEveryDamagedRecordAndKeepsItsContent) {
    const std::string good = AwkwardStore().Serialize();
    // Any cut short of the whole record is rejected: a save is all or nothing.
    for (size_t n = 0; n < good.size(); ++n) {
        RecordPreferenceStore s;
        std::string error;
        ASSERT_FALSE(s.Parse(good.substr(0, n), error)) << "accepted the first " << n << " bytes";
        EXPECT_FALSE(error.empty());
    }
    // Flips a single bit, so the byte does change but may stay plausible: '1' (0x31) becomes '5'
    // (0x35), still a digit, and then only the checksum can tell.
    auto flipped = [&](size_t at) {
        std::string r = good;
        r[at] = char(r[at] ^ 0x04);
        return r;
    };
    // The entries built on this header carry the checksum 00000000. Their expected messages show
    // the order of the checks: a bad line, a repeated key or a wrong count is named ahead of the
    // checksum.
    const std::string header = "conquest-prefs 1\n";
    const struct {
        const char* what;
        std::string record;
        // Text the message must contain, so that a record is refused for the intended reason.
        // 2147483648, for example, is one above the int32_t maximum and must be reported as a bad
        // integer.
        const char* error;
    } cases[] = {
        {"a changed byte", flipped(good.size() / 2), ""},
        {"a changed byte in a value", flipped(header.size() + 20), ""},
        {"other text", "hello\n", "header"},
        {"a later version", "conquest-prefs 2\nend 0 00000000\n", "header"},
        {"a key twice", header + "i a 1\ni a 2\nend 2 00000000\n", "twice"},
        {"a word for an integer", header + "i a 12a\nend 1 00000000\n", "integer"},
        {"an integer too large", header + "i a 2147483648\nend 1 00000000\n", "integer"},
        {"a word for a real", header + "f a 1.5x\nend 1 00000000\n", "real"},
        {"an unknown kind", header + "s a b\nend 1 00000000\n", "expected"},
        {"a bad escape", header + "i a%4 1\nend 1 00000000\n", "key"},
        {"a wrong count", header + "end 1 00000000\n", "counts"},
        {"a wrong checksum", header + "end 0 00000000\n", "checksum"},
        {"data after the end", good + "i b 1\n", "after"},
    };
    for (const auto& c : cases) {
        RecordPreferenceStore s;
        // Present before the failed parse and expected alone after it: entries read ahead of the
        // damage, such as the first "i a 1" of the repeated key, must not reach the store.
        s.SetInt("kept", 5);
        std::string error;
        EXPECT_FALSE(s.Parse(c.record, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(s.GetInt("kept"), 5) << c.what;
        EXPECT_EQ(s.Values().size(), 1u) << c.what;
    }
}

TEST(RecordStore, FlushHandsTheWholeRecordToTheHostOnlyWhenChanged) {
    RecordPreferenceStore s;
    std::vector<std::string> written;
    bool accept = false;
    // The result tells the store whether the host kept the record; the store stays dirty until
    // this returns true.
    s.writer = [&](const std::string& r) {
        written.push_back(r);
        return accept;
    };
    EXPECT_TRUE(s.Flush());  // nothing changed, nothing written
    EXPECT_TRUE(written.empty());
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Flush());  // the host could not keep it: still pending
    EXPECT_TRUE(s.Dirty());
    accept = true;
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.Dirty());
    EXPECT_TRUE(s.Flush());
    // Four flushes, two writes: the refused one and the accepted one. The first and last flush
    // found nothing changed.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written.back(), s.Serialize());
}

TEST(FileStore, CreatesItsDirectoryAndReopensWhatItWrote) {
    TempDir dir;
    const std::string path = dir.path + "/data/conquest/prefs";
    {
        FilePreferenceStore s(path);
        std::string error;
        ASSERT_TRUE(s.Open(error)) << error;  // no file yet: an empty store
        EXPECT_TRUE(s.Values().empty());
        RecordPreferenceStore awkward = AwkwardStore();
        s.Replace(awkward.Values());
        // Sets the value the key already has, so the content still equals AwkwardStore() in the
        // comparison below.
        s.SetInt("MyColorIndex", 23);
        ASSERT_TRUE(s.Flush()) << s.LastError();
        EXPECT_FALSE(s.Dirty());
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        struct stat st {};
        ASSERT_EQ(::stat((dir.path + "/data/conquest").c_str(), &st), 0);
        // st_mode also holds the file type, so the mask leaves the permission bits: access for the
        // owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // The first store has left its scope and released the path; while it lived, this Open would
    // report the store as in use.
    FilePreferenceStore again(path);
    std::string error;
    ASSERT_TRUE(again.Open(error)) << error;
    EXPECT_TRUE(SameValues(again.Values(), AwkwardStore().Values()));
    EXPECT_FALSE(again.Dirty());
}

TEST(FileStore, DamagedFileIsSetAsideAndReported) {
    TempDir dir;
    const std::string path = dir.path + "/prefs";
    // The second pass finds the first pass's .damaged file still there and must pick the next name
    // instead of overwriting it.
    for (const char* suffix : {".damaged", ".damaged-1"}) {
        WriteFile(path, "i MyColorIndex 23\n");  // the plain format of old, or any garbage
        std::string error;
        {
            FilePreferenceStore s(path);
            EXPECT_FALSE(s.Open(error));
            EXPECT_NE(error.find("set aside"), std::string::npos) << error;
            EXPECT_EQ(s.SetAsidePath(), path + suffix);
            EXPECT_EQ(ReadFile(path + suffix), "i MyColorIndex 23\n");
            EXPECT_TRUE(s.Values().empty());
            s.SetInt("MyColorIndex", 5);  // still usable: a fresh file takes the place
            ASSERT_TRUE(s.Flush()) << s.LastError();
        }
        FilePreferenceStore fresh(path);
        ASSERT_TRUE(fresh.Open(error)) << error;
        EXPECT_EQ(fresh.GetInt("MyColorIndex"), 5);
    }
}

TEST(FileStore, UnreadableFileIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir.path + "/prefs";
    fs::create_directory(path);  // reading a directory fails
    FilePreferenceStore s(path);
    std::string error;
    EXPECT_FALSE(s.Open(error));
    EXPECT_FALSE(error.empty());
    s.SetInt("MyColorIndex", 1);
    // Unlike a damaged file, which is moved away so that a new one can take its place, an
    // unreadable one stays where it is and blocks saving. The change remains pending in memory.
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(fs::is_directory(path));
}

// The previous save, flushed whole; then a second save that is interrupted.
struct TwoSaves {
    explicit TwoSaves(const std::string& p) : path(p) {
        FilePreferenceStore s(path);
        std::string error;
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. The local store is destroyed when the constructor ends, which frees the
        // path for the test's own store.
        EXPECT_TRUE(s.Open(error));
        s.SetInt("MyColorIndex", 23);
        s.SetFloat("difficulty", 40);
        EXPECT_TRUE(s.Flush());
    }
    // Read as a file, not opened as a store: the store being tested may still hold its lock.
    void ExpectFirstSaveLoads() const {
        std::map<std::string, PrefValue> values;
        std::string error;
        // ASSERT leaves this function on failure, before at() could throw for a missing key.
        ASSERT_TRUE(ParsePreferences(ReadFile(path), values, error)) << error;
        EXPECT_EQ(values.at("MyColorIndex").i, 23);
        EXPECT_EQ(values.at("difficulty").f, 40.0f);
        EXPECT_EQ(values.size(), 2u);
    }
    std::string path;
};

TEST(FileStore, SaveInterruptedBeforeTheRenameLeavesThePreviousSave) {
    TempDir dir;
    TwoSaves saves(dir.path + "/prefs");
    FilePreferenceStore s(saves.path);
    std::string error;
    ASSERT_TRUE(s.Open(error));
    s.SetInt("MyColorIndex", 99);
    s.SetInt("RegArmy0", 5);
    std::string stale;
    // The hook is given the temporary file's path once that file exists. Returning false makes
    // Flush stop there, and since only the rename puts new content at the real path, the first
    // save stays as it was.
    s.beforeRename = [&](const std::string& temp) {
        stale = temp;
        return false;
    };
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(fs::exists(stale));  // as a crash would leave it
    saves.ExpectFirstSaveLoads();

    s.beforeRename = nullptr;  // the next save goes through beside the stale temporary file
    ASSERT_TRUE(s.Flush()) << s.LastError();
    std::map<std::string, PrefValue> values;
    ASSERT_TRUE(ParsePreferences(ReadFile(saves.path), values, error)) << error;
    EXPECT_EQ(values.at("MyColorIndex").i, 99);
}

// Two hosts on one store: the second is told it is in use and writes nothing; each flush writes a
// temporary file of its own, so a writer using the old fixed name cannot interleave with it.
TEST(FileStore, OneHostAtATimeAndATemporaryFileOfItsOwn) {
    TempDir dir;
    const std::string path = dir.path + "/prefs";
    std::string error;
    {
        FilePreferenceStore first(path);
        ASSERT_TRUE(first.Open(error)) << error;
        first.SetInt("MyColorIndex", 7);
        ASSERT_TRUE(first.Flush()) << first.LastError();

        // Both stores live in one process, so the lock has to work between two stores and not just
        // between two processes.
        FilePreferenceStore second(path);
        EXPECT_FALSE(second.Open(error));
        EXPECT_TRUE(second.InUse());
        EXPECT_NE(error.find("is in use by another conquest"), std::string::npos) << error;
        second.SetInt("MyColorIndex", 99);
        EXPECT_FALSE(second.Flush());

        WriteFile(path + ".tmp", "conquest-prefs 1 1 00000000\ni MyColorIndex 5\nend\ndata after the end line\n");
        std::string temp;
        first.beforeRename = [&](const std::string& t) {
            temp = t;
            return true;
        };
        first.SetInt("MyColorIndex", 8);
        ASSERT_TRUE(first.Flush()) << first.LastError();
        EXPECT_NE(temp, path + ".tmp");
        // rfind with position 0 can match only at the start, which makes this a "begins with"
        // test.
        EXPECT_EQ(temp.rfind(path + ".tmp.", 0), 0u) << temp;
        EXPECT_TRUE(fs::exists(path + ".tmp")) << "another writer's file is not touched";
    }
    FilePreferenceStore after(path);  // the first host has gone: its lock with it
    ASSERT_TRUE(after.Open(error)) << error;
    // 8 is the first host's last save; neither the second's 99 nor the 5 in the fixed-name file
    // reached the store.
    EXPECT_EQ(after.GetInt("MyColorIndex"), 8);
}

// A store that is no regular file, or too large, is refused before anything is read or renamed.
TEST(FileStore, OnlyARegularFileOfBoundedSizeIsUsed) {
    TempDir dir;
    // An ordinary blocking open of a FIFO for reading waits for a writer, and none comes here, so
    // a store that did so would hang the test.
    const std::string fifo = dir.path + "/fifo", huge = dir.path + "/huge";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream(huge) << "x";
    }
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(huge, kMaxPreferencesBytes + 1);  // sparse: nothing written
    for (const std::string& path : {fifo, huge, std::string()}) {
        SCOPED_TRACE(path);
        FilePreferenceStore s(path);
        std::string error;
        EXPECT_FALSE(s.Open(error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(s.SetAsidePath().empty()) << "nothing renamed";
        s.SetInt("MyColorIndex", 1);
        EXPECT_FALSE(s.Flush());
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(fs::file_size(huge), kMaxPreferencesBytes + 1);
    EXPECT_FALSE(fs::exists(fifo + ".damaged"));
    EXPECT_FALSE(fs::exists(huge + ".damaged"));
}

TEST(FileStoreDeathTest, ProcessKilledBeforeTheRenameLeavesThePreviousSave) {
    // In this style the child runs the test program afresh up to the EXPECT_EXIT statement,
    // instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    TwoSaves saves(dir.path + "/prefs");
    EXPECT_EXIT(
        {
            FilePreferenceStore s(saves.path);
            std::string error;
            s.Open(error);
            s.SetInt("MyColorIndex", 99);
            s.beforeRename = [](const std::string&) {
                ::_exit(3);
                // Not reached, as _exit does not return; it gives the lambda the bool result that
                // the hook has elsewhere.
                return true;
            };
            s.Flush();
        },
        ::testing::ExitedWithCode(3), "");
    saves.ExpectFirstSaveLoads();
}

// `conquest resume` told to end by SIGTERM quits as the Quit button does: it saves first.
TEST(HeadlessSession, TerminatedProcessSavesItsGame) {
    const char* bin = std::getenv("CONQUEST_BIN");
    if (!bin) GTEST_SKIP() << "CONQUEST_BIN is set by ctest";
    TempDir dir;
    const std::string path = dir.path + "/prefs";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child sends its standard output into the pipe and becomes the game. The _exit(127) runs
    // only if execl fails, and keeps the child from carrying on as a second test runner.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(bin, bin, "resume", "--prefs", path.c_str(), "--nation", "Albania", (char*)nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string seen;
    char buf[256];
    // The signal must wait for this line, or it could arrive before the game is running. If the
    // child ends early, read returns 0 and the loop stops.
    while (seen.find('\n') == std::string::npos) {  // the first line: the game is under way
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
    }
    // EXPECT rather than ASSERT, so that a failure still goes on to end the child and collect it.
    EXPECT_NE(seen.find("playing Albania"), std::string::npos) << seen;
    ::kill(pid, SIGTERM);
    // Reads until no process holds the pipe's write end. The parent closed its own copy above;
    // with that open, this loop would not end. Emptying the pipe before waitpid also keeps the
    // child from blocking on a full one.
    while (true) {
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // False if the signal itself killed the process, so this shows that SIGTERM was handled.
    // WEXITSTATUS has a meaning only when it holds.
    ASSERT_TRUE(WIFEXITED(status)) << seen;
    EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
    EXPECT_NE(seen.find("saving first"), std::string::npos) << seen;

    // Opened after waitpid, when the child and its lock on the store are gone.
    FilePreferenceStore saved(path);
    std::string error;
    ASSERT_TRUE(saved.Open(error)) << error;
    size_t formatKeys = 0;
    // Adds 1 for a key that IsRecordKey does not claim and 0 for one that it does.
    for (const auto& kv : saved.Values()) formatKeys += !IsRecordKey(kv.first);
    // The exact total is 3142, so adding or dropping a saved key of this kind means changing the
    // number here.
    EXPECT_EQ(formatKeys, 3140u + 2);  // and the waiting recruit batch's two
    EXPECT_EQ(saved.GetInt("MyColorIndex"), 23);
}

}  // namespace
}  // namespace conquest
