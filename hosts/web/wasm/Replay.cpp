/*
 * Plays a text script against one Game, line by line, on services that live in memory and answer
 * at once, so neither real time nor an ad network enters the run. The seed line builds the game
 * and every other verb needs it. Hash lines collect in the output, and the first line that fails
 * ends the run.
 */
#include "Replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "shell/Game.h"
#include "shell/StateHash.h"

namespace conquest {

namespace {

// Time stands still at zero, so two runs of a script read the same clock however long they take.
struct FixedClock : Clock {
    WallTime Now() const override { return {}; }
    int64_t MonotonicMs() const override { return 0; }
};

struct InstantAds : AdService {
    void Initialize(const std::string&, bool, AdsInitializationListener* l) override {
        if (l) l->OnInitializationComplete();
    }
    bool IsInitialized() const override { return true; }
    void Load(const std::string&) override {}
    // The listener is called before Show returns, so a script needs no frames to wait for an ad to
    // finish.
    void Show(const std::string& unit, AdsShowListener* l) override {
        if (l) l->OnShowComplete(unit, ShowCompletionState::Completed);
    }
};

// The game is declared last and so destroyed first, while the services handed to it still exist.
struct Session {
    MemoryPreferenceStore prefs;
    RecordingAudioPlayer audio;
    InstantAds ads;
    FixedClock clock;
    MemoryLog log;
    std::unique_ptr<Game> game;
};

}  // namespace

std::string RunReplay(const MapData& map, const std::string& script) {
    Session s;
    std::string out;
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    // Keeps the hashes printed so far ahead of the error. Blank and comment lines count towards
    // the number.
    auto fail = [&](const std::string& why) { return out + "error: line " + std::to_string(lineNo) + ": " + why + "\n"; };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        std::string rest;
        // Inner spaces survive, so an option text may hold several words.
        std::getline(words >> std::ws, rest);
        if (verb == "seed") {
            if (s.game) return fail("seed given twice");
            char* end = nullptr;
            unsigned long long seed = std::strtoull(rest.c_str(), &end, 10);
            // Parsing stops at the first non-digit: "12x" leaves end on the x and is refused.
            if (rest.empty() || *end != '\0') return fail("bad seed");
            GameOptions options;
            options.seed = seed;
            s.game = std::make_unique<Game>(map, HostServices{s.prefs, s.audio, s.ads, s.clock, s.log}, options);
            s.game->Start();
            continue;
        }
        if (!s.game) return fail("no seed yet");
        Game& g = *s.game;
        if (verb == "frames") {
            std::istringstream args(rest);
            long n = 0;
            float dt = 1.0f / 60;
            if (!(args >> n) || n < 0 || n > 1000000) return fail("bad frame count");
            // Without a second word the read leaves dt at 1/60.
            args >> dt;
            for (long i = 0; i < n; ++i) g.Frame(dt);
        } else if (verb == "click") {
            if (!g.Click(rest)) return fail("no active button " + rest);
        } else if (verb == "region") {
            long r = std::strtol(rest.c_str(), nullptr, 10);
            if (r < 0 || r >= g.game->RegN) return fail("no region " + rest);
            g.Click("Canvas/Buttons/" + std::to_string(r));
        } else if (verb == "dropdown" || verb == "slider") {
            // The first space ends the path, so a path cannot contain one but the value can.
            size_t space = rest.find(' ');
            if (space == std::string::npos) return fail("missing value");
            DisplayObject* o = g.tree.Get(g.tree.Find(rest.substr(0, space)));
            std::string value = rest.substr(space + 1);
            if (verb == "dropdown") {
                if (!o || !o->dropdown) return fail("no dropdown " + rest.substr(0, space));
                int32_t found = -1;
                // The match is exact, and the last of several equal texts wins.
                for (size_t i = 0; i < o->dropdown->options.size(); ++i)
                    if (o->dropdown->options[i] == value) found = int32_t(i);
                if (found < 0) return fail("no option " + value);
                o->SetDropdownValue(found);
            } else {
                if (!o || !o->slider) return fail("no slider " + rest.substr(0, space));
                o->SetSliderValue(std::strtof(value.c_str(), nullptr));
            }
        } else if (verb == "hash") {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%016" PRIx64 "\n", StateHash(*g.game));
            out += buf;
        } else {
            return fail("unknown verb " + verb);
        }
    }
    return out;
}

}  // namespace conquest
