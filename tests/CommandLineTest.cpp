// The command line refuses what it cannot do: unknown, misspelt or value-less options and
// out-of-range numbers give the usage and exit 2, a script that is no readable file an error,
// and a save reached through a symbolic link is written at the link's target.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "HostRun.h"

namespace conquest {
namespace {

// The tests start the conquest binary with an argument string and judge it from outside, by exit
// code and by phrases in its output. Most are tables run row by row through RunConquest, with the
// shell redirections as part of the string. Temp supplies the input files, rewriting a file of the
// same name. Names carrying the process id keep FIFOs, stores and links of parallel runs apart.
// The shared-store test also forks a host of its own, because it needs one alive while others run.
std::string Temp(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a host started afterwards reads the complete text.
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, RefusesWhatItCannotDo) {
    // The result of mkdir is not checked: a directory left by an earlier run serves just as well.
    const std::string dir = testing::TempDir() + "a-directory";
    ::mkdir(dir.c_str(), 0700);
    // The Temp calls write their files while the table is being built, before the first row runs.
    // The numbers sit at the limits: 99999999999999999999 does not fit in 64 bits, 10000001 is one
    // past the highest frame count, and 4611686018427387904 seeds times 4 turns is 2^64, a product
    // that wraps to 0 in 64 bits and so would pass a limit applied after multiplying.
    const struct {
        std::string args;
        int code;
        const char* says;
    } cases[] = {
        {"new --sed 5", 2, "unknown option \"--sed\""},
        {"new --seed", 2, "needs a value: \"--seed\""},
        {"sim --seed 1 --turns", 2, "needs a value: \"--turns\""},
        {"sim --seed --turns 3", 2, "needs a value: \"--seed\""},
        {"soak --seeds 1 --turns 1 extra", 2, "unexpected word \"extra\""},
        {"new --seed 99999999999999999999", 2, "bad --seed"},
        {"script", 2, "missing \"FILE\""},
        {"script --seed 1", 2, "expects FILE first"},
        {"script " + dir, 2, "not a regular file"},
        {"script " + Temp("frames-huge.txt", "frames 99999999999999999999\n"), 2, "bad frame count"},
        {"script " + Temp("frames-long.txt", "frames 10000001\n"), 2, "bad frame count"},
        {"script " + Temp("frame-huge.txt", "frame 1e30\n"), 2, "bad seconds"},
        {"check-map --map", 2, "needs a value: \"--map\""},
        {"resume --frames 1 --prefs", 2, "needs a value: \"--prefs\""},
        {"resume --frames 10000001", 2, "--frames takes 0 to 10000000"},
        {"new --seed ' 5'", 2, "bad --seed"},
        {"new --seed +5", 2, "bad --seed"},
        {"new --seed 1 --seed 2", 2, "repeats the option \"--seed\""},
        {"soak --active --turns 1 --active", 2, "repeats the option \"--active\""},
        {"soak --seeds 1000000000 --turns 1000000000", 2, "at most"},
        {"soak --seeds 4611686018427387904 --turns 4", 2, "at most"},
        {"soak --seeds 1000 --turns 1000000000", 2, "at most"},
    };
    for (const auto& c : cases) {
        // Messages may come on either stream, so stderr is joined to stdout; the empty stdin gives
        // a host that reads it an immediate end of file.
        const HostRun run = RunConquest(c.args + " 2>&1 </dev/null");
        EXPECT_EQ(run.code, c.code) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
        // The usage text is demanded unless the output says "bad " or "cannot read": "new --sed 5"
        // must show it, while "new --seed +5", answered with "bad --seed", need not.
        if (c.code == 2 && run.out.find("bad ") == std::string::npos && run.out.find("cannot read") == std::string::npos) {
            EXPECT_NE(run.out.find("usage: conquest"), std::string::npos) << c.args;
        }
    }
}

// Asked for, the usage goes to stdout with exit 0: the whole of it, or one verb's.
TEST(CommandLine, HelpIsAnAnswerNotAMistake) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--help", "conquest sim --seed S"}, {"-h", "conquest check-map"}, {"help", "conquest resume"},
        {"sim --help", "usage: conquest sim --seed S --turns T"}, {"script -h", "usage: conquest script FILE"},
    };
    for (const auto& c : cases) {
        // With stderr thrown away, a phrase found here must have been written to stdout.
        const HostRun run = RunConquest(std::string(c.args) + " 2>/dev/null </dev/null");
        EXPECT_EQ(run.code, 0) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
    }
    EXPECT_EQ(RunConquest("sim --help --seed 1 2>&1 </dev/null").code, 2) << "help among other options is a stray word";
}

// A map or preference file that is not a regular file, or too large, is refused before anything
// is read or renamed, with exit 2, and promptly: a FIFO without a writer would block a reader.
// Two hosts on one preference file: the second is told it is in use.
TEST(CommandLine, FilesThatCannotBeUsedAreRefusedWithTwo) {
    const std::string tag = std::to_string(::getpid());
    const std::string fifo = testing::TempDir() + "fifo-" + tag, huge = testing::TempDir() + "huge-prefs-" + tag;
    // mkfifo fails on an existing name, so a FIFO left by an earlier run with the same process id
    // has to go first.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Growing an empty file to 17 MiB, one above the limit, leaves it reading as zeros without the
    // test writing that much data.
    ASSERT_EQ(::truncate(Temp("huge-prefs-" + tag, "").c_str(), 17 << 20), 0);
    // The script itself is valid, so a refusal in the rows that use it comes from the preference
    // file.
    const std::string script = Temp("prefs-script.txt", "newgame 24\nframe\n");
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"script " + script + " --prefs " + fifo, "is not a regular file"},
        {"resume --frames 1 --prefs " + fifo, "is not a regular file"},
        {"script " + script + " --prefs " + huge, "is larger than 16 MiB"},
        {"script " + script + " --prefs ''", "bad --prefs"},
        {"resume --frames 1 --prefs ''", "bad --prefs"},
        {"new --map " + fifo, "is not a regular file"},
        {"check-map --map " + fifo, "is not a regular file"},
        {"check-map --map /no/such.map", "cannot open"},
    };
    for (const auto& c : cases) {
        const HostRun run = RunConquest(c.args + " 2>&1 </dev/null", 20);
        EXPECT_EQ(run.code, 2) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
    }
    struct stat st {};
    // lstat examines the name without opening it; opening a FIFO for reading would block here just
    // as it would in the host.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was not renamed or replaced";
    // A failing lstat shows that no ".damaged" file appeared beside the FIFO.
    EXPECT_NE(::lstat((fifo + ".damaged").c_str(), &st), 0);

    // A host playing on a store holds it; a second one on the same file is refused.
    const std::string prefs = testing::TempDir() + "shared-prefs-" + tag;
    // The first host must start from an absent store, so that no earlier game affects what it
    // plays.
    std::remove(prefs.c_str());
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // The path is worked out before the fork, leaving the child nothing but descriptor calls and
    // exec.
    const std::string bin = HostPath();
    // Forking directly gives the process id of the host itself, with no shell between, so the
    // SIGTERM below reaches the process that holds the store. If exec fails, the child exits with
    // 127 and the parent reads an end of file.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(bin.c_str(), bin.c_str(), "resume", "--nation", "Albania", "--prefs", prefs.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its copy of the write end; otherwise a child that died early would
    // leave read waiting forever instead of returning 0. Reads may split the line, so the pieces
    // are collected until a newline shows up.
    std::string seen;
    char buf[256];
    while (seen.find('\n') == std::string::npos) {  // its first line: the game is under way
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
    }
    EXPECT_NE(seen.find("playing Albania"), std::string::npos) << seen;
    // This run has to come after the first host's line was seen; started earlier, it might take
    // the store before the other host does.
    const HostRun second = RunConquest("script " + script + " --prefs " + prefs + " 2>&1", 20);
    EXPECT_EQ(second.code, 2) << second.out;
    EXPECT_NE(second.out.find("is in use by another conquest"), std::string::npos) << second.out;
    ::kill(pid, SIGTERM);
    // Waiting for the process to end comes before the next run, since a host still shutting down
    // could hold the store. How it ended is not examined. The read end of the pipe stays open
    // until then, so late output cannot raise SIGPIPE.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(out[0]);
    const HostRun after = RunConquest("script " + script + " --prefs " + prefs + " 2>&1", 20);
    EXPECT_EQ(after.code, 0) << "free again once the first has ended: " << after.out;
    std::remove(fifo.c_str());
    std::remove(huge.c_str());
}

TEST(CommandLine, ASymlinkedSaveIsReplacedAtItsTarget) {
    const std::string tag = std::to_string(::getpid());
    // The target is removed and not created again, so the link starts out dangling and the save
    // has to create the file it points to.
    const std::string target = testing::TempDir() + "linked-prefs-target-" + tag, link = testing::TempDir() + "linked-prefs-" + tag;
    std::remove(target.c_str());
    std::remove(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The script leaves the tutorial and then presses Escape, which opens the menu and so saves
    // the game; without that step the target could lack the saved nation.
    const std::string script = Temp("save-through-link.txt", "newgame 24\nclick TutorialCanvas/EndTutorialButton\nkey Escape\nframe\n");
    const HostRun run = RunConquest("script \"" + script + "\" --seed 1 --prefs \"" + link + "\" 2>&1");
    ASSERT_EQ(run.code, 0) << run.out;
    struct stat st {};
    // lstat describes the link and not its target. A save that renamed a new file over the link
    // would turn this name into a regular file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    // The target is read by its own name. Had it not been written, the stream would fail to open,
    // the text would stay empty and the search below would fail.
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MyColorIndex"), std::string::npos) << "the save is at the target";
    std::remove(link.c_str());
    std::remove(target.c_str());
}

}  // namespace
}  // namespace conquest
