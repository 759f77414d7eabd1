// `conquest resume`: a session on the durable store. Resumes the saved game (or starts a new one
// with --nation), runs frames until --frames are done or the process is told to end, then quits
// as the Quit button does, which saves the game.
#include <time.h>

#include <cstdio>
#include <string>

#include "hostlib/FileHistory.h"
#include "hostlib/FilePreferences.h"
#include "Host.h"
#include "hostlib/Termination.h"
#include "Verbs.h"

namespace conquest {

// "--nation": 1..160 (nation index + 1), 0 for random, or a name.
static bool NationOption(const GameScript& g, const std::string& text, int32_t& option) {
    // Turns the text into a menu position. Numbers go through the nation's name, because the menu
    // is sorted differently from the nation table: 1 becomes the name at index 0, which is then
    // looked up in the menu.
    const std::vector<std::string>& options = g.CountriesDropdown->dropdown->options;
    std::string name = text;
    int64_t v = 0;
    if (ParseInt(text, v)) {
        if (v < 0 || v > kNationCount) return false;
        if (v == 0) {
            option = 0;
            return true;
        }
        name = g.CountryName[size_t(v - 1)];
    }
    // Starts at 1 because option 0 is the random entry, not a nation.
    for (size_t i = 1; i < options.size(); ++i)
        if (options[i] == name) {
            option = int32_t(i);
            return true;
        }
    return false;
}

// A day and a half of frames at 60 a second; --frames 0 runs until the process is told to end.
constexpr int64_t kMaxResumeFrames = 10'000'000;

int VerbResume(int argc, char** argv) {
    std::string prefsPath = DefaultPreferencesPath(), framesText = "0", seedText = "1", nationText, mapPath;
    if (OptionValue(argc, argv, "--prefs", prefsPath) && prefsPath.empty()) {
        std::fprintf(stderr, "conquest resume: bad --prefs \"\": a file's path\n");
        return 2;
    }
    OptionValue(argc, argv, "--frames", framesText);
    OptionValue(argc, argv, "--seed", seedText);
    OptionValue(argc, argv, "--map", mapPath);
    const bool newGame = OptionValue(argc, argv, "--nation", nationText);
    int64_t frames = 0, seed = 0;
    if (!ParseInt(framesText, frames) || frames < 0 || frames > kMaxResumeFrames || !ParseInt(seedText, seed) || seed < 0) {
        std::fprintf(stderr, "conquest resume: bad --frames or --seed: --frames takes 0 to %lld (0: until told to end), --seed a whole number of 0 or more\n",
                     (long long)kMaxResumeFrames);
        return 2;
    }
    InstallTerminationHandler();

    FilePreferenceStore prefs(prefsPath);
    std::string error;
    if (!prefs.Open(error)) {
        std::fprintf(stderr, "conquest resume: %s\n", error.c_str());
        if (prefs.SetAsidePath().empty()) return 2;
    }
    MapData map;
    if (const int rc = LoadCheckedMap(map, error, mapPath)) {
        std::fprintf(stderr, "conquest resume: %s\n", error.c_str());
        return rc;
    }
    HeadlessGame h(map, prefs, uint64_t(seed), false);
    h.game->Start();
    GameScript& g = *h.game->game;
    FileHistoryStore history(prefs.Path() + ".history");
    g.historyStore = &history;
    if (newGame) {
        int32_t option = 0;
        if (!NationOption(g, nationText, option)) {
            std::fprintf(stderr, "conquest resume: no nation \"%s\"\n", nationText.c_str());
            return 2;
        }
        g.CountriesDropdown->SetDropdownValue(option);
        h.game->Click("InputCanvas/EscapeMenu/NewGameButton");
    } else {
        h.game->Click("InputCanvas/EscapeMenu/ResumeButton");
    }
    if (g.escapeMenuOpen) {  // the saved game was refused
        std::fprintf(stderr, "conquest resume: %s\n", g.WinText->text->text.c_str());
        return 2;
    }
    std::printf("playing %s from %s\n", g.CountryName[size_t(g.MyColorIndex)].c_str(), prefs.Path().c_str());
    std::fflush(stdout);

    const timespec frameTime{0, 16666667};
    for (int64_t f = 0; (frames == 0 || f < frames) && !TerminationRequested() && !h.game->quit.requested; ++f) {
        h.game->Frame(1.0f / 60);
        if (frames == 0) nanosleep(&frameTime, nullptr);
    }
    if (TerminationRequested()) std::printf("told to end: saving first\n");
    g.QuitGame();
    if (prefs.Dirty()) {
        std::fprintf(stderr, "conquest resume: the game could not be saved: %s\n", prefs.LastError().c_str());
        return 1;
    }
    std::printf("saved %s (%d regions held) to %s\n", g.CountryName[size_t(g.MyColorIndex)].c_str(),
                g.RegionsOccupied(g.MyColor), prefs.Path().c_str());
    return 0;
}

}  // namespace conquest
