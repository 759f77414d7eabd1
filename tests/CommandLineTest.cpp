// The command line refuses what it cannot do: unknown, misspelt or value-less options and
// out-of-range numbers give the usage and exit 2, a script that is no readable file an error,
// and a save reached through a symbolic link is written at the link's target.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "HostRun.h"

namespace conquest {
namespace {

std::string Temp(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, RefusesWhatItCannotDo) {
    const std::string dir = testing::TempDir() + "a-directory";
    ::mkdir(dir.c_str(), 0700);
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
        {"script " + dir, 1, "not a regular file"},
        {"script " + Temp("frames-huge.txt", "frames 99999999999999999999\n"), 2, "bad frame count"},
        {"script " + Temp("frames-long.txt", "frames 10000001\n"), 2, "bad frame count"},
        {"script " + Temp("frame-huge.txt", "frame 1e30\n"), 2, "bad seconds"},
        {"check-map --map", 2, "needs a value: \"--map\""},
        {"resume --frames 1 --prefs", 2, "needs a value: \"--prefs\""},
    };
    for (const auto& c : cases) {
        const HostRun run = RunConquest(c.args + " 2>&1 </dev/null");
        EXPECT_EQ(run.code, c.code) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
        if (c.code == 2 && run.out.find("bad ") == std::string::npos) {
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
        const HostRun run = RunConquest(std::string(c.args) + " 2>/dev/null </dev/null");
        EXPECT_EQ(run.code, 0) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
    }
    EXPECT_EQ(RunConquest("sim --help --seed 1 2>&1 </dev/null").code, 2) << "help among other options is a stray word";
}

TEST(CommandLine, ASymlinkedSaveIsReplacedAtItsTarget) {
    const std::string tag = std::to_string(::getpid());
    const std::string target = testing::TempDir() + "linked-prefs-target-" + tag, link = testing::TempDir() + "linked-prefs-" + tag;
    std::remove(target.c_str());
    std::remove(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string script = Temp("save-through-link.txt", "newgame 24\nclick TutorialCanvas/EndTutorialButton\nkey Escape\nframe\n");
    const HostRun run = RunConquest("script \"" + script + "\" --seed 1 --prefs \"" + link + "\" 2>&1");
    ASSERT_EQ(run.code, 0) << run.out;
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MyColorIndex"), std::string::npos) << "the save is at the target";
    std::remove(link.c_str());
    std::remove(target.c_str());
}

}  // namespace
}  // namespace conquest
