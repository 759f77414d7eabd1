// A whole first session through the command-line host and the interface, the way a new player
// meets the game: tutorial, New Game from the menu, turns with a dispatch, recruitments, a gather
// and a stronghold, then the menu opened (saved) and resumed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "HostRun.h"

namespace conquest {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every line that starts with `prefix`, in order.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(FirstSession, PlaysThroughTheInterfaceAndResumesWhatItSaved) {
    const std::string script = std::string(CONQUEST_SOURCE_DIR) + "/hosts/headless/examples/first-session.txt";
    // One file per run: every worktree on this machine shares the temporary directory.
    const std::string prefs = testing::TempDir() + "first-session-prefs-" + std::to_string(::getpid());
    std::remove(prefs.c_str());
    HostRun run = RunConquest("script \"" + script + "\" --seed 1 --prefs \"" + prefs + "\"");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);

    EXPECT_EQ(Starting(lines, "active[TutorialCanvas]"),
              (std::vector<std::string>{"active[TutorialCanvas] = true", "active[TutorialCanvas] = false"}));
    EXPECT_EQ(Starting(lines, "text[InputCanvas/Infopanel/Text]"),
              (std::vector<std::string>{"text[InputCanvas/Infopanel/Text] = Your Nation: Albania"}));
    // The recruitment's label: still the offer in the frame the reward arrives, then the deploy
    // text once the batch waits.
    std::vector<std::string> recruit = Starting(lines, "text[InputCanvas/ReqruitButton/Text]");
    ASSERT_EQ(recruit.size(), 3u);
    EXPECT_EQ(recruit[0], "text[InputCanvas/ReqruitButton/Text] = Reqruit More Troops");
    EXPECT_EQ(recruit[2].rfind("text[InputCanvas/ReqruitButton/Text] = Tap region to deploy ", 0), 0u) << recruit[2];
    EXPECT_EQ(Starting(lines, "active[InputCanvas/StrongholdButton]"),
              (std::vector<std::string>{"active[InputCanvas/StrongholdButton] = true"}));
    EXPECT_EQ(Starting(lines, "RegStronghold[124]"),
              (std::vector<std::string>{"RegStronghold[124] = true", "RegStronghold[124] = true"}));
    EXPECT_EQ(Starting(lines, "escapeMenuOpen"),
              (std::vector<std::string>{"escapeMenuOpen = false", "escapeMenuOpen = true", "escapeMenuOpen = false"}));
    EXPECT_EQ(Starting(lines, "MyColorIndex"), (std::vector<std::string>{"MyColorIndex = 23"}));
    // Resume loads exactly the board that opening the menu saved.
    std::vector<std::string> hashes = Starting(lines, "hash = ");
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0], hashes[1]);

    // Finishing the tutorial stored its flag with the saved game.
    std::ifstream stored(prefs);
    std::stringstream content;
    content << stored.rdbuf();
    EXPECT_NE(content.str().find("showTutorial"), std::string::npos);
    EXPECT_NE(content.str().find("MyColorIndex"), std::string::npos);

    // From a fresh store, the same seed and script say the same.
    std::remove(prefs.c_str());
    HostRun again = RunConquest("script \"" + script + "\" --seed 1 --prefs \"" + prefs + "\"");
    EXPECT_EQ(again.out, run.out);
}

}  // namespace
}  // namespace conquest
