/*
 * Plays a text script against a running Game, one line at a time: a line is cut at the first '#',
 * split into words and matched to a command that gives input, passes time or prints state. The
 * session builds and starts the game, and the runner drives it through its object tree, its input
 * and its pointer router. Results come back as codes: 0 to go on, 1 when the preferences could not
 * be written, 2 for a mistake in the script. The first nonzero code ends the run, with the reason
 * in `error`.
 */
#include "drive/Script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "drive/Parse.h"
#include "input/Panels.h"
#include "input/PointerRouter.h"
#include "shell/RegionDetails.h"
#include "shell/RegionMarks.h"
#include "shell/SoundEffects.h"
#include "info/InfoText.h"
#include "shell/ReportScript.h"
#include "shell/StateHash.h"

namespace conquest {

// The hour is dropped, so the time wraps every 60 minutes: 3,723,045 ms gives minute 2, second 3
// and millisecond 45.
WallTime ScriptClock::Now() const {
    return WallTime{int32_t(ms_ / 60000 % 60), int32_t(ms_ / 1000 % 60), int32_t(ms_ % 1000)};
}

// Only whole milliseconds are added and the fraction waits in carry_ for the next call. Three
// frames of 1/60 s add 16, 17 and 17 ms, 50 in all; without the carry they would add 48 and the
// clock would fall behind the frames.
void ScriptClock::Advance(float seconds) {
    carry_ += double(seconds) * 1000;
    const double whole = std::floor(carry_);
    ms_ += int64_t(whole);
    carry_ -= whole;
}

ScriptSession::ScriptSession(const MapData& map, PreferenceStore& store, uint64_t seed) : prefs(store) {
    GameOptions options;
    options.seed = seed;
    options.adGameId = "script";
    // The game gets the session's own clock, ads and preferences, the same members the runner
    // later advances, reports to and flushes.
    game = std::make_unique<Game>(map, HostServices{prefs, audio, ads, clock, log}, options);
    game->Start();
}

namespace {

// Splits at white space with no quoting, so an object path holding a space cannot be given as one
// word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The text after the first `skip` words, trimmed.
std::string RestAfter(const std::string& line, size_t skip) {
    // Each round passes the blanks before a word and then the word itself, so `at` ends on the
    // blank after the last skipped word. Skipping 2 in "dropdown A/B  New Game " leaves "New
    // Game", with the blank inside it kept.
    size_t at = 0;
    for (size_t k = 0; k < skip; ++k) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        // The line ended with a skipped word, so nothing follows it.
        if (at == std::string::npos) return "";
    }
    const size_t b = line.find_first_not_of(" \t", at);
    if (b == std::string::npos) return "";
    return line.substr(b, line.find_last_not_of(" \t\r") + 1 - b);
}

// The whole word must be a number, so "0.5x" fails, and so do infinities, NaN and values too large
// for a float. `out` is untouched on failure, which lets a caller keep a default in it.
bool ParseReal(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A frame lasts at most an hour and a line plays at most ten million frames (two days at 60 per
// second): more is a typing slip, not a session.
constexpr float kMaxFrameSeconds = 3600;
constexpr int64_t kMaxFrames = 10'000'000;

// A number outside the range has already been written to `out` when this returns false, so the
// caller must not use it then.
bool ParseSeconds(const std::string& text, float& out) { return ParseReal(text, out) && out >= 0 && out <= kMaxFrameSeconds; }

}  // namespace

ScriptRunner::ScriptRunner(ScriptSession& session, Output out) : s_(session), game_(*session.game), out_(std::move(out)) {}

// The code is 1 here and not 2, which tells a store that cannot be written from a faulty script.
int ScriptRunner::Flush(std::string& error) {
    if (s_.prefs.Flush()) return 0;
    error = "the preference store could not be written";
    return 1;
}

// The clock moves before the game's frame, so the frame sees the time at its end. Flushing after
// each frame stops the run at the very frame whose preferences could not be written. A count of 0
// plays nothing and succeeds.
int ScriptRunner::Frames(int64_t count, float seconds, std::string& error) {
    for (int64_t k = 0; k < count; ++k) {
        s_.clock.Advance(seconds);
        game_.Frame(seconds);
        if (int rc = Flush(error)) return rc;
    }
    return 0;
}

// Returns null with `error` set when the word is no region or the region has no button. The button
// is looked up by the word as written, so "07" passes the range test but asks for an object named
// "07".
DisplayObject* ScriptRunner::RegionButton(const std::string& word, std::string& error) {
    int64_t r = 0;
    const GameScript& g = *game_.game;
    if (!ParseInt(word, r) || r < 0 || r >= g.RegN) {
        error = "no region \"" + word + "\"";
        return nullptr;
    }
    DisplayObject* b = game_.tree.Get(game_.tree.Find("Canvas/Buttons/" + word));
    if (!b) error = "region " + word + " has no button";
    return b;
}

// The pointer moves onto the button's screen position, leaving the button it was over.
void ScriptRunner::PointTo(DisplayObject& button) {
    const Vec3 screen = game_.mainCamera.WorldToScreenPoint(button.WorldPosition());
    game_.input.MouseMove(screen.x, screen.y);
    // The mouse position is updated even over the same button, but enter and exit are sent only on
    // a change. The old button gets its exit before the new one its enter, so the two are not
    // hovered at once.
    if (hovered_ == button.Id()) return;
    if (hovered_ != kNoObject) game_.tree.PointerExit(hovered_);
    hovered_ = button.Id();
    game_.tree.PointerEnter(hovered_);
}

// Runs one line and returns its code. A line that is blank or only a comment does nothing. As the
// cut at '#' comes before all else, no path or option text can contain that character. `error`
// should be empty on entry, because the pointer command tests it.
int ScriptRunner::RunLine(const std::string& raw, std::string& error) {
    const std::string line = raw.substr(0, raw.find('#'));
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return 0;
    const std::string& cmd = w[0];
    DisplayTree& tree = game_.tree;
    GameScript& g = *game_.game;
    auto bad = [&error](const std::string& message) {
        error = message;
        return 2;
    };
    auto usage = [&](const char* form) { return bad(std::string("usage: ") + form); };
    // An object at PATH, which must exist; a missing one is a mistake in the script.
    auto object = [&](const std::string& path) -> DisplayObject* {
        DisplayObject* o = tree.Get(tree.Find(path));
        if (!o) error = "no object at \"" + path + "\"";
        return o;
    };
    // A missing object is a script mistake, but an inactive one is only reported and the script
    // goes on. The flush follows because a click may change preferences.
    auto click = [&](const std::string& path) {
        if (!object(path)) return 2;
        if (!game_.Click(path)) out_("inactive " + path);
        return Flush(error);
    };

    if (cmd == "frame" || cmd == "frames") {
        const bool many = cmd == "frames";
        // Index of the optional seconds: word 1 in "frame 0.5", word 2 in "frames 30 0.5", which
        // plays 30 frames or 15 seconds. Left out, a frame lasts 1/60 s.
        const size_t secondsAt = many ? 2 : 1;
        if (w.size() < secondsAt || w.size() > secondsAt + 1)
            return usage(many ? "frames N [SECONDS]" : "frame [SECONDS]");
        int64_t count = 1;
        if (many && (!ParseInt(w[1], count) || count < 0 || count > kMaxFrames))
            return bad("bad frame count \"" + w[1] + "\" (0 to " + std::to_string(kMaxFrames) + ")");
        float seconds = 1.0f / 60;
        if (w.size() > secondsAt && !ParseSeconds(w[secondsAt], seconds))
            return bad("bad seconds \"" + w[secondsAt] + "\" (0 to 3600)");
        return Frames(count, seconds, error);
    }
    if (cmd == "click") {
        if (w.size() != 2) return usage("click PATH");
        return click(w[1]);
    }
    if (cmd == "tap") {
        if (w.size() != 2) return usage("tap R");
        // Checked first so that a wrong number is reported as a region and not as a missing path.
        if (!RegionButton(w[1], error)) return 2;
        return click("Canvas/Buttons/" + w[1]);
    }
    if (cmd == "slider" || cmd == "toggle") {
        const bool slider = cmd == "slider";
        if (w.size() != 3) return usage(slider ? "slider PATH VALUE" : "toggle PATH on|off");
        DisplayObject* o = object(w[1]);
        if (!o) return 2;
        if (slider ? !o->slider : !o->toggle) return bad(w[1] + " is no " + cmd);
        float value = 0;
        if (slider && !ParseReal(w[2], value)) return bad("bad value \"" + w[2] + "\"");
        if (!slider && w[2] != "on" && w[2] != "off") return bad("bad state \"" + w[2] + "\" (on or off)");
        // The kind of object and the value are checked before this, so a faulty line fails whether
        // or not the object is showing at the time.
        if (!o->ActiveInHierarchy()) {
            out_("inactive " + w[1]);
            return 0;
        }
        if (slider) o->SetSliderValue(value);
        else o->SetToggle(w[2] == "on");
        return 0;
    }
    if (cmd == "dropdown") {
        if (w.size() < 3) return usage("dropdown PATH INDEX-OR-TEXT");
        DisplayObject* o = object(w[1]);
        if (!o) return 2;
        if (!o->dropdown) return bad(w[1] + " is no dropdown");
        const std::vector<std::string>& options = o->dropdown->options;
        // Taken from the line and not from the third word, since an option's text may hold spaces.
        const std::string choice = RestAfter(line, 2);
        int64_t index = -1;
        // A number is taken as an index, even if some option has that number as its text.
        // Otherwise index is still -1 and the loop stops at the first option that matches, so of
        // two equal texts the earlier one is chosen. A typed negative number is refused below.
        if (!ParseInt(choice, index))
            for (size_t k = 0; k < options.size() && index < 0; ++k)
                if (options[k] == choice) index = int64_t(k);
        if (index < 0 || uint64_t(index) >= options.size()) return bad("no option \"" + choice + "\"");
        if (!o->ActiveInHierarchy()) {
            out_("inactive " + w[1]);
            return 0;
        }
        o->SetDropdownValue(int32_t(index));
        return 0;
    }
    if (cmd == "key") {
        // Key::Count stands for a wrong number of words as well as for an unknown name, so both
        // get the usage text.
        const Key key = w.size() == 2 ? KeyFromName(w[1].c_str()) : Key::Count;
        if (key == Key::Count) return usage("key Escape|Space|Enter|N|A|G|S|C|H|Left|Right|Up|Down|+|-|0..9|?");
        game_.input.KeyDown(key);
        return 0;
    }
    if (cmd == "details") {  // the mouse resting on region R, or a long press there; "details none" hides
        if (w.size() != 2) return usage("details R|none");
        if (w[1] == "none") {
            game_.details->Show(-1);
            return 0;
        }
        if (!RegionButton(w[1], error)) return 2;
        // RegionButton has already accepted the word as a region number in range, so strtol needs
        // no check of its own, here and in the commands below.
        game_.details->Show(int32_t(std::strtol(w[1].c_str(), nullptr, 10)));
        return 0;
    }
    if (cmd == "press" || cmd == "over") {
        if (w.size() != 2) return usage(cmd == "press" ? "press R" : "over R");
        DisplayObject* b = RegionButton(w[1], error);
        if (!b) return 2;
        // The pointer must be over the button before it goes down on it. The mouse button then
        // stays held until a "release" line, so "over" lines in between drag.
        PointTo(*b);
        if (cmd == "press") {
            tree.PointerDown(b->Id());
            game_.input.MouseButton(true);
        }
        return 0;
    }
    if (cmd == "pointer") {  // a host's pointer event at region R's label, through the pointer router
        const char* use = "pointer down|move|up|cancel mouse|pen|touch ID R, pointer leave mouse|pen|touch";
        if (w.size() < 3) return usage(use);
        // Any other word becomes Mouse for the moment; the next line turns it away before the
        // router sees it.
        const PointerKind kind = w[2] == "touch" ? PointerKind::Touch : w[2] == "pen" ? PointerKind::Pen : PointerKind::Mouse;
        if (w[2] != "touch" && w[2] != "pen" && w[2] != "mouse") return usage(use);
        // Leaving has neither an identifier nor a region, so it is handled before those words are
        // read.
        if (w[1] == "leave") {
            if (w.size() != 3) return usage(use);
            game_.router->Leave(kind);
            return 0;
        }
        int64_t id = 0;
        // The tests run left to right: a wrong word count or identifier leaves `error` empty and
        // gets the usage text, while a bad region has already put its own message there.
        if (w.size() != 5 || !ParseInt(w[3], id) || !RegionButton(w[4], error)) return error.empty() ? usage(use) : 2;
        const MapRegion& m = game_.map.regions[size_t(std::strtol(w[4].c_str(), nullptr, 10))];
        const Vec3 s = game_.mainCamera.WorldToScreenPoint({m.labelX, m.labelY, 0});
        // The camera's y counts from the bottom, so it is turned over: on a screen 1080 high, 300
        // becomes 780.
        const float x = s.x, y = game_.input.ScreenHeight() - s.y;  // hosts count from the top
        const int32_t i = int32_t(id);
        // A move also carries whether the mouse button is held, and a cancel goes the way of an up
        // with its flag set.
        if (w[1] == "down") game_.router->Down(kind, i, x, y);
        else if (w[1] == "move") game_.router->Move(kind, i, x, y, game_.input.GetMouseButton(0));
        else if (w[1] == "up" || w[1] == "cancel") game_.router->Up(kind, i, x, y, w[1] == "cancel");
        else return usage(use);
        return 0;
    }
    if (cmd == "hostkey") {  // a key as a host names it ("ArrowLeft", "n"), the map focused or not
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "map")) return usage("hostkey NAME [map]");
        // The third word decides whether the key arrives with the map focused. A key the router
        // does not take is printed and is no error.
        if (!game_.router->KeyDown(w[1].c_str(), false, w.size() == 3)) out_("key " + w[1] + " not taken");
        return 0;
    }
    if (cmd == "focus") {  // the map takes (by Tab) or loses the keyboard focus
        if (w.size() != 2 || (w[1] != "map" && w[1] != "none")) return usage("focus map|none");
        game_.router->FocusMap(w[1] == "map", true);
        return 0;
    }
    if (cmd == "release") {
        if (w.size() != 1) return usage("release");
        // hovered_ stays as it is, so the next "press" or "over" on another button still sends
        // this one its exit.
        game_.input.MouseButton(false);
        return 0;
    }
    if (cmd == "ad") {
        if (w.size() != 2) return usage("ad completed|skipped|unknown|failed");
        // Stays false when there was no ad to report on, which is printed but does not stop the
        // script.
        bool shown = false;
        if (w[1] == "completed") shown = s_.ads.Report(ShowCompletionState::Completed);
        else if (w[1] == "skipped") shown = s_.ads.Report(ShowCompletionState::Skipped);
        else if (w[1] == "unknown") shown = s_.ads.Report(ShowCompletionState::Unknown);
        else if (w[1] == "failed") shown = s_.ads.ReportFailure(AdsShowError::Unknown, "scripted failure");
        else return bad("bad ad outcome \"" + w[1] + "\"");
        if (!shown) out_("no ad shown");
        return 0;
    }
    if (cmd == "print") {
        if (w.size() < 2) return usage("print NAME [INDEX]");
        const std::string& name = w[1];
        if (name == "owner" || name == "tint") {
            if (w.size() != 3) return usage(name == "owner" ? "print owner R" : "print tint R");
            if (!RegionButton(w[2], error)) return 2;
            const int32_t r = int32_t(std::strtol(w[2].c_str(), nullptr, 10));
            // Both values come from the region's colour: the owner is the nation that the colour
            // maps to, the tint is the colour itself.
            const std::string value =
                name == "owner" ? std::to_string(g.ColorToNationID(g.RegionColor(r))) : ToHex(g.RegionColor(r));
            out_(name + "[" + w[2] + "] = " + value);
            return 0;
        }
        if (name == "marks") {  // what the map draws on region R beyond its tint, and in what colour
            if (w.size() != 3) return usage("print marks R");
            if (!RegionButton(w[2], error)) return 2;
            const int32_t r = int32_t(std::strtol(w[2].c_str(), nullptr, 10));
            // The marks are computed for the whole board at once, one byte per region, so the
            // buffer must hold RegN entries even though one is printed.
            std::vector<uint8_t> marks(size_t(g.RegN));
            ComputeRegionMarks(g, marks.data());
            out_("marks[" + w[2] + "] = " + RegionMarkNames(marks[size_t(r)]) + " drawn " + ToHex(ToColor(DisplayTint(g, r))));
            return 0;
        }
        if (name == "scene") {  // region R as the map scene holds it for every host to draw
            if (w.size() != 3) return usage("print scene R");
            if (!RegionButton(w[2], error)) return 2;
            const int32_t r = int32_t(std::strtol(w[2].c_str(), nullptr, 10));
            game_.RefreshScene();  // as a host reads it, after its input calls
            const MapScene& sc = game_.scene;
            const size_t i = size_t(r);
            const uint32_t c = sc.colour[i];
            char tower[96];
            // Each region has four numbers side by side, so region 3 reads entries 12 to 15. The
            // third of them decides below whether a tower is printed at all.
            std::snprintf(tower, sizeof tower, "%g %g %g %g", double(sc.tower[4 * i]), double(sc.tower[4 * i + 1]),
                          double(sc.tower[4 * i + 2]), double(sc.tower[4 * i + 3]));
            // Unpacked from the lowest byte up: 0x04030201 gives Color{1, 2, 3, 4}.
            const Color colour{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
            out_("scene[" + w[2] + "] = " + ToHex(colour) + (sc.shown[i] ? "" : " hidden") + " marks " +
                 RegionMarkNames(sc.marks[i]) + " label " + (sc.LabelLength(r) ? sc.LabelText(r) : "none") +
                 (sc.labelAlways[i] ? " always" : "") + " tower " + (sc.tower[4 * i + 2] > 0 ? tower : "none"));
            return 0;
        }
        if (name == "report") {  // the last turn report, every entry
            if (w.size() != 2) return usage("print report");
            if (!game_.report) return bad("this content has no turn report");
            for (const std::string& text : game_.report->Lines()) out_(text);
            return 0;
        }
        if (name == "effects") {  // the sound effects asked for since the last print
            if (w.size() != 2) return usage("print effects");
            // One bit per effect, counted from the lowest: a value of 5 prints the names of
            // effects 0 and 2.
            const uint32_t p = game_.effects->TakePending();
            std::string names;
            for (uint32_t e = 0; e < uint32_t(SoundEffect::Count); ++e)
                if (p >> e & 1u) names += std::string(names.empty() ? "" : " ") + SoundEffectName(SoundEffect(e));
            out_("effects = " + (names.empty() ? std::string("none") : names));
            return 0;
        }
        if (name == "odds" || name == "standings") {
            if (w.size() != 2) return usage(name == "odds" ? "print odds" : "print standings");
            for (const std::string& report : name == "odds" ? OddsReport(g) : StandingsReport(g)) out_(report);
            return 0;
        }
        if (name == "cursor") {  // the keyboard cursor and what a screen reader hears about it
            if (w.size() != 2) return usage("print cursor");
            out_("cursor = " + std::to_string(game_.router->Cursor()) + ": " + game_.router->Announcement());
            return 0;
        }
        if (name == "panel") {  // the panel on top, and whether it is modal
            if (w.size() != 2) return usage("print panel");
            // Refreshed first because no frame need have run since the line that opened or closed
            // a panel.
            game_.panels->Refresh();
            const ObjId top = game_.panels->Top();
            out_("panel = " + (top == kNoObject ? std::string("none") : tree.PathOf(top) + (game_.panels->TopModal() ? " (modal)" : "")));
            return 0;
        }
        if (name == "hash") {  // the board's fingerprint, to compare with another host
            if (w.size() != 2) return usage("print hash");
            char hex[17];
            // Padded to 16 digits, which with the closing NUL fills the buffer exactly, so two
            // hashes compare as plain text.
            std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)StateHash(g));
            out_(std::string("hash = ") + hex);
            return 0;
        }
        if (name == "rect") {  // where the object is drawn: world centre and size, as the page reads it
            if (w.size() != 3) return usage("print rect PATH");
            DisplayObject* o = object(w[2]);
            if (!o) return 2;
            const Vec3 at = o->WorldPosition();
            char buf[128];
            std::snprintf(buf, sizeof buf, "%g %g %g %g", double(at.x), double(at.y), double(o->Size().x), double(o->Size().y));
            out_("rect[" + w[2] + "] = " + buf);
            return 0;
        }
        if (name == "text" || name == "active") {
            if (w.size() != 3) return usage(name == "text" ? "print text PATH" : "print active PATH");
            DisplayObject* o = object(w[2]);
            if (!o) return 2;
            if (name == "text" && !o->text) return bad(w[2] + " has no text");
            // An object under a hidden parent prints false for "active", while its text can still
            // be read.
            const std::string value = name == "text" ? o->text->text : o->ActiveInHierarchy() ? "true" : "false";
            out_(name + "[" + w[2] + "] = " + value);
            return 0;
        }
        if (w.size() > 3) return usage("print NAME [INDEX]");
        int64_t index = 0;
        if (w.size() == 3 && !ParseInt(w[2], index)) return bad("bad index \"" + w[2] + "\"");
        std::string value;
        // Any name not handled above is looked up as a field of the game state. A null index means
        // that none was given, which 0 could not say, being an index itself. FormatStateField
        // supplies the error text.
        if (!FormatStateField(g, name, w.size() == 3 ? &index : nullptr, value, error)) return 2;
        out_(w.size() == 3 ? name + "[" + w[2] + "] = " + value : name + " = " + value);
        return 0;
    }
    if (cmd == "newgame") {
        int64_t choice = 0;
        if (w.size() != 2 || !ParseInt(w[1], choice) || choice < 0 || choice > kNationCount)
            return usage("newgame N (0 random, 1..160: nation index + 1, as --nation counts)");
        // A testing aid until scripts can use the game menu: New Game without the menu's steps.
        g.NewGame(int32_t(choice));
        // The open flag and the menu's objects are separate state, so both are put away here.
        g.escapeMenuOpen = false;
        tree.HideWithChildren(g.QuitMenu->Id());
        return Flush(error);
    }
    return bad("unknown command \"" + cmd + "\"");
}

int ScriptRunner::Run(const std::string& script, std::string& error) {
    std::istringstream in(script);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline removes only the newline, so a script with CRLF line ends would keep a carriage
        // return on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (int rc = RunLine(line, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return rc;
        }
    }
    return 0;
}

}  // namespace conquest
