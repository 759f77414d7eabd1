// conquest-desktop: the game in a native window.
//
//   conquest-desktop [--seed S] [--prefs PATH] [--width W --height H] [--software]
//   conquest-desktop --script FILE [--frames N] [--screenshot OUT.png] [--seed S] [--prefs PATH]
//   conquest-desktop --bench SECONDS [--turns N] [--software]
//
// With --script it plays the script (the language of `conquest script`) in the window, drawing
// after every line, prints what the script prints, runs N more frames and writes the picture;
// without one it is the game, saved in the same file store as the command-line host.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Audio.h"
#include "DesktopHost.h"
#include "drive/Parse.h"
#include "drive/Script.h"
#include "hostlib/FilePreferences.h"
#include "hostlib/GameMap.h"
#include "hostlib/SystemServices.h"
#include "shell/DemoAds.h"
#include "shell/SoundEffects.h"

namespace conquest {
namespace {

const char kUsage[] =
    "usage: conquest-desktop [--seed S] [--prefs PATH] [--width W] [--height H] [--software]\n"
    "       conquest-desktop --script FILE [--frames N] [--screenshot OUT.png] [--seed S] [--prefs PATH]\n"
    "       conquest-desktop --bench SECONDS [--turns N] [--software] [--width W] [--height H]\n";

struct Options {
    std::string script, screenshot, prefs, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int64_t frames = -1, seed = -1, width = 1280, height = 720, turns = 20;
    double bench = 0;
    bool software = false;
};

bool ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        auto number = [&](int64_t& out, int64_t min) {
            std::string v;
            return value(v) && ParseInt(v, out) && out >= min;
        };
        std::string v;
        bool ok = true;
        if (a == "--script") ok = value(o.script);
        else if (a == "--screenshot") ok = value(o.screenshot);
        else if (a == "--prefs") ok = value(o.prefs);
        else if (a == "--font") ok = value(o.font);
        else if (a == "--frames") ok = number(o.frames, 0);
        else if (a == "--seed") ok = number(o.seed, 0);
        else if (a == "--width") ok = number(o.width, 64);
        else if (a == "--height") ok = number(o.height, 64);
        else if (a == "--turns") ok = number(o.turns, 0);
        else if (a == "--bench") ok = value(v) && (o.bench = std::strtod(v.c_str(), nullptr)) > 0;
        else if (a == "--software") o.software = true;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "conquest-desktop: bad option \"%s\"\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return !f.bad();
}

std::unique_ptr<MemoryPreferenceStore> OpenPrefs(const std::string& path, bool memoryByDefault, std::string& error) {
    if (path.empty() && memoryByDefault) return std::make_unique<MemoryPreferenceStore>();
    auto store = std::make_unique<FilePreferenceStore>(path.empty() ? DefaultPreferencesPath() : path);
    if (!store->Open(error) && store->SetAsidePath().empty()) return nullptr;
    if (!error.empty()) std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
    return store;
}

WindowOptions Window(const Options& o) {
    WindowOptions w;
    w.width = int(o.width);
    w.height = int(o.height);
    w.software = o.software;
    w.vsync = o.bench <= 0;
    w.fontPath = o.font;
    return w;
}

// The script in the window: every line, then the frames, then the picture.
int RunScript(const Options& o, const MapData& map) {
    std::string text, error;
    if (!ReadFile(o.script, text)) {
        std::fprintf(stderr, "conquest-desktop: cannot read %s\n", o.script.c_str());
        return 1;
    }
    std::unique_ptr<MemoryPreferenceStore> prefs = OpenPrefs(o.prefs, true, error);
    if (!prefs) {
        std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
        return 1;
    }
    ScriptSession session(map, *prefs, uint64_t(o.seed < 0 ? 1 : o.seed));
    ScriptRunner runner(session, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    DesktopHost host(*session.game, nullptr, Window(o));
    if (!host.Ok()) {
        std::fprintf(stderr, "conquest-desktop: %s\n", host.Error().c_str());
        return 1;
    }
    host.followWindow = false;  // the script's screen is the one it was written for
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const int rc = runner.RunLine(line, error)) {
            std::fflush(stdout);
            std::fprintf(stderr, "conquest-desktop: %s: line %d: %s\n", o.script.c_str(), n, error.c_str());
            return rc;
        }
        host.PumpEvents(false);
        host.Draw(true);
    }
    for (int64_t f = 0; f < std::max<int64_t>(o.frames, 0); ++f) {
        if (const int rc = runner.RunLine("frame", error)) {
            std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
            return rc;
        }
        host.PumpEvents(false);
        host.Draw(true);
    }
    std::fflush(stdout);
    if (!o.screenshot.empty() && !host.Screenshot(o.screenshot, error)) {
        std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Pans and zooms over the whole world for `bench` seconds, the game's frame run and the picture
// drawn each time, then plays turns and times each from the Next Turn press to the frame that
// shows it.
int RunBench(const Options& o, const MapData& map) {
    MemoryPreferenceStore prefs;
    ScriptSession session(map, prefs, uint64_t(o.seed < 0 ? 1 : o.seed));
    ScriptRunner runner(session, [](const std::string&) {});
    std::string error;
    for (const char* line : {"frame", "click TutorialCanvas/EndTutorialButton", "newgame 1", "frame"})
        if (runner.RunLine(line, error)) {
            std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
            return 1;
        }
    Game& game = *session.game;
    DesktopHost host(game, nullptr, Window(o));
    if (!host.Ok()) {
        std::fprintf(stderr, "conquest-desktop: %s\n", host.Error().c_str());
        return 1;
    }
    host.PumpEvents(false);
    host.Draw(true);
    const float cx = map.boundsCenterX, cy = map.boundsCenterY, halfH = map.boundsHeight / 2;
    std::vector<double> frames;
    const double t0 = Seconds();
    double prev = t0;
    while (prev - t0 < o.bench) {
        // A slow figure of eight over the world, zooming from the whole map to a few nations.
        const double t = (prev - t0) / o.bench * 6.2831853;
        Camera& cam = game.mainCamera;
        // From the whole map down to the closest zoom the game allows (1000).
        const double closest = std::min(1.0, 1000.0 / halfH);
        cam.orthographicSize = float(halfH * ((1 + closest) / 2 + (1 - closest) / 2 * std::cos(2 * t)));
        cam.position.x = float(cx + std::sin(t) * map.boundsWidth * 0.35);
        cam.position.y = float(cy + std::sin(2 * t) * halfH * 0.4);
        // The game's frame too, so the detailed outlines come and go as the zoom crosses over.
        runner.RunLine("frame", error);
        host.PumpEvents(false);
        host.Draw(true);
        const double now = Seconds();
        frames.push_back((now - prev) * 1000);
        prev = now;
    }
    const double elapsed = prev - t0;
    std::printf("pan+zoom %dx%d %s: %zu frames in %.2f s = %.1f fps; frame median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                host.PixelWidth(), host.PixelHeight(), o.software ? "software" : "default renderer", frames.size(),
                elapsed, double(frames.size()) / elapsed, Percentile(frames, 0.5), Percentile(frames, 0.99),
                Percentile(frames, 1.0));
    // Turns: the press, the game's next frame, the drawn frame.
    std::vector<double> turns;
    int shownAtOnce = 0;
    game.mainCamera.orthographicSize = halfH;
    game.mainCamera.position = {cx, cy, game.mainCamera.position.z};
    for (int64_t i = 0; i < o.turns; ++i) {
        host.Draw(true);
        const double a = Seconds();
        game.Click("InputCanvas/NextTurnButton");
        runner.RunLine("frame", error);
        host.Draw(true);
        turns.push_back((Seconds() - a) * 1000);
        // Shown at once: a further frame prints no label the drawn frame lacked.
        const std::vector<std::string> drawn = host.Picture().label;
        runner.RunLine("frame", error);
        host.Draw(true);
        if (host.Picture().label == drawn) ++shownAtOnce;
        if (game.game->escapeMenuOpen) break;
    }
    std::printf("next turn to its frame: %zu turns, median %.2f ms, max %.2f ms; labels right in the first frame: %d of %zu\n",
                turns.size(), Percentile(turns, 0.5), Percentile(turns, 1.0), shownAtOnce, turns.size());
    return 0;
}

// The game itself.
int RunGame(const Options& o, const MapData& map) {
    std::string error;
    std::unique_ptr<MemoryPreferenceStore> prefs = OpenPrefs(o.prefs, false, error);
    if (!prefs) {
        std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
        return 1;
    }
    SystemClock clock;
    StderrLog log;
    RecordingAudioPlayer music;
    DemoAdService ads;
    GameOptions options;
    options.seed = o.seed >= 0 ? uint64_t(o.seed) : (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    if (const char* id = std::getenv("CONQUEST_AD_GAME_ID")) options.adGameId = id;
    options.screenWidth = float(o.width);
    options.screenHeight = float(o.height);
    Game game(map, HostServices{*prefs, music, ads, clock, log}, options);
    game.Start();
    DesktopHost host(game, &ads, Window(o));
    if (!host.Ok()) {
        std::fprintf(stderr, "conquest-desktop: %s\n", host.Error().c_str());
        return 1;
    }
    DesktopAudio audio(ContentDir() + "/audio");
    double last = Seconds();
    for (int64_t f = 0; o.frames < 0 || f < o.frames; ++f) {
        if (!host.PumpEvents(true)) break;
        const double now = Seconds();
        const float dt = float(std::clamp(now - last, 0.0, 0.1));
        last = now;
        ads.Tick(dt);
        game.Frame(dt);
        const SoundEffects& fx = *game.effects;
        audio.Update(music.playing, music.volume, music.plays, game.effects->TakePending(), fx.volume);
        if (prefs->Dirty() && !prefs->Flush()) std::fprintf(stderr, "conquest-desktop: the game could not be saved\n");
        if (game.quit.requested) break;
        if (!host.Draw(false)) SDL_Delay(8);  // nothing changed: nothing drawn
    }
    game.game->QuitGame();  // closing the window is quitting: the game is saved
    if (prefs->Dirty() && !prefs->Flush()) {
        std::fprintf(stderr, "conquest-desktop: the game could not be saved\n");
        return 1;
    }
    if (!o.screenshot.empty() && !host.Screenshot(o.screenshot, error)) {
        std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace conquest

int main(int argc, char** argv) {
    using namespace conquest;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
    Options o;
    if (!ReadOptions(argc, argv, o)) return 2;
    MapData map;
    std::string error;
    if (const int rc = LoadCheckedMap(map, error)) {
        std::fprintf(stderr, "conquest-desktop: %s\n", error.c_str());
        return rc;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "conquest-desktop: %s\n", SDL_GetError());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "conquest-desktop: %s\n", TTF_GetError());
        SDL_Quit();
        return 1;
    }
    const int rc = !o.script.empty() ? RunScript(o, map) : o.bench > 0 ? RunBench(o, map) : RunGame(o, map);
    TTF_Quit();
    SDL_Quit();
    return rc;
}
