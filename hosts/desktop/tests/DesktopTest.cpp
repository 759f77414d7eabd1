// The desktop window under a virtual screen: a scripted first session plays to the same state as
// `conquest script`, and the window's own input (mouse, wheel, keys, resizing) reaches the game.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Audio.h"
#include "DesktopHost.h"
#include "drive/Script.h"
#include "hostlib/GameMap.h"
#include "shell/DemoAds.h"
#include "shell/RegionDetails.h"
#include "shell/RegionMarks.h"

namespace conquest {
namespace {

const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs the command through the shell and returns its standard output; standard error is not
// collected. The status is what pclose gives, a wait status and not an exit code: 0 means a clean
// exit, anything else needs WEXITSTATUS. If the pipe cannot be opened, the status keeps the
// caller's value, which is why callers start it at -1.
std::string Capture(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
    return out;
}

// An unset variable gives an empty string, since building a std::string from a null pointer is
// undefined.
std::string Bin(const char* env) {
    const char* p = std::getenv(env);
    return p ? p : "";
}

// Width, height and the number of distinct colours among a sample of the picture's pixels.
struct PngInfo {
    // The zeros stay when the file cannot be read, so a missing or broken picture fails the size
    // checks of the caller.
    int w = 0, h = 0, colours = 0;
};

PngInfo ReadPng(const std::string& path) {
    PngInfo info;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return info;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return info;
    info.w = int(image.width);
    info.h = int(image.height);
    std::vector<uint32_t> seen;
    // Looks at one pixel in 997, three bytes each. For 960x540 that is 520 of 518400 pixels, and
    // because 997 is 37 more than the width, successive samples move across the columns and do not
    // keep to one. The sample is small enough for the linear search in the list of seen colours.
    for (size_t i = 0; i + 2 < px.size(); i += 3 * 997) {
        const uint32_t c = uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    info.colours = int(seen.size());
    return info;
}

TEST(DesktopScript, FirstSessionInTheWindowIsTheCommandLineGame) {
    const std::string conquest = Bin("CONQUEST_BIN"), desktop = Bin("CONQUEST_DESKTOP_BIN");
    ASSERT_FALSE(conquest.empty() || desktop.empty()) << "CONQUEST_BIN and CONQUEST_DESKTOP_BIN name the hosts";
    // The first session with the state's fingerprint after every part of it.
    std::ifstream in(std::string(CONQUEST_SOURCE_DIR) + "/hosts/headless/examples/first-session.txt");
    ASSERT_TRUE(in);
    std::ostringstream script;
    // A hash after each line makes the two outputs part at the first line where the games differ,
    // not just at the end.
    for (std::string line; std::getline(in, line);) script << line << "\nprint hash\n";
    char dir[] = "/tmp/conquest-desktop-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so the template has to be a writable
    // array and not a string literal.
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/session.txt", shot = std::string(dir) + "/shot.png";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before a child process opens it.
    std::ofstream(path) << script.str();

    int a = -1, b = -1;
    const std::string cli = Capture(conquest + " script " + path + " --seed 4", a);
    // The same seed as the command line's, or the games could not agree. The three extra frames
    // come after the last print, so they serve the picture, and the output is still expected to
    // match exactly.
    const std::string win = Capture(desktop + " --script " + path + " --seed 4 --software --width 960 --height 540 --frames 3 --screenshot " + shot, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_NE(cli.find("hash"), std::string::npos);
    EXPECT_EQ(win, cli);
    const PngInfo png = ReadPng(shot);
    EXPECT_EQ(png.w, 960);
    EXPECT_EQ(png.h, 540);
    EXPECT_GT(png.colours, 20) << "the picture shows a map, not a blank window";
    std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(DesktopScript, ABadLineStopsWithItsNumber) {
    const std::string desktop = Bin("CONQUEST_DESKTOP_BIN");
    char dir[] = "/tmp/conquest-desktop-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/bad.txt";
    std::ofstream(path) << "frame\nfly away\n";
    int status = -1;
    Capture(desktop + " --script " + path + " --software 2>" + dir + "/err", status);
    std::ifstream err(std::string(dir) + "/err");
    std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // The script runner's return code is passed through as the exit code, and has to be unpacked
    // from the wait status first.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(DesktopSaves, TheWindowAndTheCommandLineShareTheFileStore) {
    const std::string conquest = Bin("CONQUEST_BIN"), desktop = Bin("CONQUEST_DESKTOP_BIN");
    char dir[] = "/tmp/conquest-desktop-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string prefs = std::string(dir) + "/prefs", script = std::string(dir) + "/save.txt";
    // A game started in the window and saved by opening the menu...
    std::ofstream(script) << "frame\nclick TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 3\n"
                             "click InputCanvas/Flag/MenuButton\nframe\n";
    int status = -1;
    // A script session keeps its preferences in memory unless a path is given, so without --prefs
    // the next process would find no save.
    Capture(desktop + " --script " + script + " --prefs " + prefs + " --software", status);
    EXPECT_EQ(status, 0);
    // ...is resumed by the command line...
    std::string out = Capture(conquest + " resume --prefs " + prefs + " --frames 2", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("playing Portugal from " + prefs), std::string::npos) << out;
    // ...and the window opened and closed again on the same store leaves the save whole.
    Capture(desktop + " --prefs " + prefs + " --frames 20 --software", status);
    // With no script this was the ordinary game loop, ended by the frame count. It then quits the
    // game and flushes the store, returning 1 if that fails, so a zero here covers the closing
    // save too.
    EXPECT_EQ(status, 0);
    out = Capture(conquest + " resume --prefs " + prefs + " --frames 2", status);
    EXPECT_NE(out.find("playing Portugal from " + prefs), std::string::npos) << out;
    std::system((std::string("rm -rf ") + dir).c_str());
}

// The map rasteriser on a surface, no window: what a film or a test renders off screen.
TEST(MapRasterOffScreen, DrawsRegionsInTheirPaletteColourAndARecolourIsOneWrite) {
    ASSERT_EQ(TTF_Init(), 0);
    MapData map;
    std::string error;
    ASSERT_EQ(LoadCheckedMap(map, error), 0) << error;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        // The inner block ends the raster before its renderer is destroyed and SDL_ttf is shut
        // down.
        MapMesh mesh(map);
        MapRaster raster(mesh, kFont);
        MapPicture picture;
        picture.Resize(map.regions.size());
        // Centres the view on the region's label point, so the middle pixel of the 320x180
        // surface, column 160 of row 90, is expected to lie inside the region. The pitch counts
        // bytes and the pixels are four bytes wide: a pitch of 1280 gives index 90 * 320 + 160 =
        // 28960. The mask drops alpha and leaves 0xRRGGBB.
        const auto pixelAt = [&](int32_t r) {
            const MapRegion& g = map.regions[size_t(r)];
            raster.Draw(renderer, picture, MapView{g.labelX, g.labelY, 600, 320, 180, 1});
            // SDL may batch its drawing commands. Without the flush the surface could still hold
            // the pixels of the picture before.
            SDL_RenderFlush(renderer);
            const Uint32 p = static_cast<const Uint32*>(surface->pixels)[90 * surface->pitch / 4 + 160];
            return p & 0xFFFFFFu;
        };
        // Each region is drawn in two colours with nothing but SetColour between the draws, so the
        // second check fails if the first colour were kept anywhere. Magenta is (1, 0, 1), hence
        // 0xFF00FF.
        for (int32_t r : {0, 123, 400, 831}) {
            raster.SetColour(r, Tint{1, 0, 1, 1});
            EXPECT_EQ(pixelAt(r), 0xFF00FFu) << "region " << r;
            raster.SetColour(r, Tint{0, 1, 0, 1});
            EXPECT_EQ(pixelAt(r), 0x00FF00u) << "region " << r;
        }
        EXPECT_GT(raster.LastStats().triangles, 0);
    }
    // The software renderer draws into the surface's memory, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

TEST(DesktopSound, TheLoopAndEveryEffectAreDecodedForTheDevice) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();  // the dummy driver in tests
    {
        DesktopAudio audio(ContentDir() + "/audio");
        EXPECT_TRUE(audio.Ready());
        // 0x1F has the five lowest bits set, one for each effect.
        audio.Update(true, 0.5f, 1, 0x1Fu, 0.8f);  // the loop and all five effects at once
        // Playback runs beside this thread, so the pause gives the device time to take sound
        // before the audio object is destroyed.
        SDL_Delay(50);
    }
    {
        DesktopAudio missing("/nonexistent");
        EXPECT_FALSE(missing.Ready());  // no files: silent, not a crash
        missing.Update(true, 0.5f, 1, 0x1Fu, 0.8f);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The demonstration ad in the window: the recruit button shows it over everything, and the
// window's skip button ends it as skipped (no recruits).
TEST(DesktopAds, TheAdCoversTheWindowAndItsSkipButtonEndsIt) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    {
        MapData map;
        std::string error;
        ASSERT_EQ(LoadCheckedMap(map, error), 0) << error;
        // The services are declared before the game and the host, so they are destroyed after
        // both.
        MemoryPreferenceStore prefs;
        MemoryLog log;
        ScriptClock clock;
        RecordingAudioPlayer music;
        DemoAdService ads;
        GameOptions options;
        options.seed = 5;
        Game game(map, HostServices{prefs, music, ads, clock, log}, options);
        game.Start();
        WindowOptions o;
        o.software = true;
        o.vsync = false;
        o.fontPath = kFont;
        // Unlike the fixture below, this host is given the ad service, as the real game's is.
        DesktopHost host(game, &ads, o);
        ASSERT_TRUE(host.Ok()) << host.Error();
        // One pass follows the order of the real game loop: input, ads, game, drawing. The script
        // clock, the ads and the game all advance by the same 0.1 seconds, so what is timed by one
        // agrees with the others.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                host.PumpEvents(true);
                clock.Advance(0.1f);
                ads.Tick(0.1f);
                game.Frame(0.1f);
                host.Draw(false);
            }
        };
        auto click = [&](SDL_FPoint p) {
            // The motion comes first, so the pointer is already over the target when the button
            // goes down. All three events wait in SDL's queue until the frame that follows.
            for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                if (type == SDL_MOUSEMOTION) e.motion.x = int(p.x), e.motion.y = int(p.y);
                else e.button.x = int(p.x), e.button.y = int(p.y);
                SDL_PushEvent(&e);
            }
            frames(1);
        };
        // The layout is in device pixels while SDL's mouse events are in logical ones, so the
        // middle is divided by the pixel ratio. A box at x 200, 100 wide, with a ratio of 2 gives
        // 250 / 2 = 125.
        auto centre = [&](const char* path) {
            const SDL_FRect r = host.Ui().RectOf(game.tree[game.tree.Find(path)]);
            return SDL_FPoint{(r.x + r.w / 2) / host.Dpr(), (r.y + r.h / 2) / host.Dpr()};
        };
        game.Click("TutorialCanvas/EndTutorialButton");
        game.game->CountriesDropdown->SetDropdownValue(1);
        game.Click("InputCanvas/EscapeMenu/NewGameButton");
        // 320 frames of 0.1 seconds are 32 seconds of game time.
        frames(320);  // the recruitment countdown runs out
        click(centre("InputCanvas/ReqruitButton"));
        ASSERT_TRUE(ads.Showing());
        // The click above ended with a drawn frame, so this is the rectangle from a frame with the
        // ad up.
        const SDL_FRect skip = host.Ui().adSkip;
        ASSERT_GT(skip.w, 0) << "the skip button is drawn";
        click(centre("InputCanvas/NextTurnButton"));  // under the ad: nothing
        EXPECT_TRUE(ads.Showing());
        click({(skip.x + skip.w / 2) / host.Dpr(), (skip.y + skip.h / 2) / host.Dpr()});
        EXPECT_FALSE(ads.Showing());
        EXPECT_FALSE(game.game->reqruitedTroopsToBeDeployed);
    }
    TTF_Quit();
    SDL_Quit();
}

// One game in a window of this process, with events pushed as SDL would deliver them.
class Window : public ::testing::Test {
protected:
    // Builds the game, then the window over it, then plays past the tutorial into a new game. The
    // fixed seed makes each test start from the same game, and the closing Step draws it, so the
    // tests can ask where things lie on screen.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        std::string error;
        ASSERT_EQ(LoadCheckedMap(map, error), 0) << error;
        session = std::make_unique<ScriptSession>(map, prefs, 3);
        // Printed lines are gathered in a member, where Print picks them up.
        runner = std::make_unique<ScriptRunner>(*session, [this](const std::string& l) { printed += l + "\n"; });
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.software = true;
        o.vsync = false;
        o.fontPath = kFont;
        host = std::make_unique<DesktopHost>(*session->game, nullptr, o);
        ASSERT_TRUE(host->Ok()) << host->Error();
        Line("frame");
        Line("click TutorialCanvas/EndTutorialButton");
        Line("newgame 1");
        Step();
    }
    // Undone in reverse: the host and the runner were built on the session, and the window has to
    // be gone before SDL_ttf and SDL shut down.
    void TearDown() override {
        host.reset();
        runner.reset();
        session.reset();
        TTF_Quit();
        SDL_Quit();
    }
    // A failed assertion in a helper leaves only the helper: the test is marked as failed but
    // carries on with its next statement.
    void Line(const std::string& line) {
        std::string error;
        ASSERT_EQ(runner->RunLine(line, error), 0) << line << ": " << error;
    }
    // The host's part of a frame around one game frame: events, the frame, the drawing.
    void Step() {
        // Events pushed beforehand reach the game in this same frame, and their effect is drawn at
        // the end of it. Draw(false) may skip a picture in which nothing changed, as in the real
        // loop.
        host->PumpEvents(true);
        Line("frame");
        host->Draw(false);
    }
    // Clearing first leaves just this command's output in the result, whatever earlier lines
    // printed.
    std::string Print(const std::string& what) {
        printed.clear();
        Line("print " + what);
        return printed;
    }
    // SDL_Event is a union, so only the member that fits the type is filled. SDL copies the event
    // into its queue, where it waits for the next Step; fractions of a pixel are cut off.
    void Push(Uint32 type, float x, float y) {  // logical pixels from the top-left
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = int(x);
            e.motion.y = int(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(x);
            e.button.y = int(y);
        }
        SDL_PushEvent(&e);
    }
    void ClickAt(float x, float y) {
        Push(SDL_MOUSEMOTION, x, y);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Step();
    }
    void FingerAt(float x, float y) {  // a tap of one finger
        // SDL gives finger positions as fractions of the window from 0 to 1, so the logical
        // position is divided by the logical size: x 320 in a window 1280 wide is 0.25. Both
        // events carry the same touch and finger numbers, which makes them one tap.
        for (Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP)}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = x / float(host->PixelWidth() / host->Dpr());
            e.tfinger.y = y / float(host->PixelHeight() / host->Dpr());
            SDL_PushEvent(&e);
        }
        Step();
    }
    // The path must name an object in the tree, since the result of Find is used directly as an
    // index. The answer is in logical pixels, ready for ClickAt and FingerAt.
    SDL_FPoint Centre(const char* path) {
        DisplayObject& o = session->game->tree[session->game->tree.Find(path)];
        const SDL_FRect r = host->Ui().RectOf(o);
        return {(r.x + r.w / 2) / host->Dpr(), (r.y + r.h / 2) / host->Dpr()};
    }
    GameScript& g() { return *session->game->game; }
    // What a print line says after its "=".
    static std::string Value(const std::string& line) {
        // Cuts at the first "=" and trims spaces and line ends, so "escapeMenuOpen = true" with
        // its line break becomes "true". A line without "=" is trimmed and returned whole.
        const size_t at = line.find('=');
        std::string v = at == std::string::npos ? line : line.substr(at + 1);
        while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
        while (!v.empty() && v.front() == ' ') v.erase(v.begin());
        return v;
    }

    MapData map;
    MemoryPreferenceStore prefs;
    std::unique_ptr<ScriptSession> session;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<DesktopHost> host;
    std::string printed;
};

TEST_F(Window, NextTurnPressedWithTheMouseShowsTheTurnInTheNextFrame) {
    const std::string before = Print("text InputCanvas/TurnText");
    const SDL_FPoint p = Centre("InputCanvas/NextTurnButton");
    ClickAt(p.x, p.y);
    EXPECT_NE(Print("text InputCanvas/TurnText"), before);
    // The frame drawn after the press shows the armies the core prints; a later frame changes none.
    const std::vector<std::string> drawn = host->Picture().label;
    // Every 97th region is compared with the text object it mirrors, a sample spread over the map.
    for (size_t r = 0; r < drawn.size(); r += 97)
        EXPECT_EQ(drawn[r], session->game->tree[session->game->tree.Find("Canvas/Map/" + std::to_string(r) + "/ArmyText")].text->text);
    // The labels were copied before this frame, so one that arrived a frame late would show up as
    // a difference.
    Step();
    EXPECT_EQ(host->Picture().label, drawn);
}

TEST_F(Window, KeysReachTheGame) {
    const std::string before = Print("text InputCanvas/TurnText");
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the key symbol is filled in, so that is what the host has to recognise the key by. The
    // changed turn text shows that N ended the turn.
    e.key.keysym.sym = SDLK_n;
    SDL_PushEvent(&e);
    Step();
    Step();
    EXPECT_NE(Print("text InputCanvas/TurnText"), before);
}

// A click (mouse) or a tap (finger) on one of the player's regions selects it, the map marks
// its targets, and the window's Cancel button withdraws it.
class WindowSelect : public Window, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowSelect, OwnRegionSelectedAndItsTargetsMarked) {
    const bool finger = GetParam();
    const std::string me = Value(Print("MyColorIndex"));
    int32_t mine = -1;
    // Stops at the first region whose printed owner equals the player's colour index. With no
    // match the index stays at -1 and the assertion below ends the test.
    for (int32_t r = 0; r < g().RegN && mine < 0; ++r)
        if (Value(Print("owner " + std::to_string(r))) == me) mine = r;
    ASSERT_GE(mine, 0);
    Line("frames 200");  // the camera's glide to the new nation is over
    Camera& cam = session->game->mainCamera;
    cam.position.x = map.regions[size_t(mine)].labelX;
    cam.position.y = map.regions[size_t(mine)].labelY;
    cam.orthographicSize = 1500;
    // The camera was moved by hand without a game frame, so a forced draw brings the window to the
    // new view before the region's place on screen is asked for.
    host->Draw(true);
    const SDL_FPoint p = host->RegionPoint(mine);
    if (finger) FingerAt(p.x, p.y);
    else ClickAt(p.x, p.y);
    Step();
    const std::vector<uint8_t>& marks = host->Picture().marks;
    EXPECT_TRUE(marks[size_t(mine)] & kMarkSource);
    bool target = false;
    // Which kinds of target exist depends on the neighbours of the region that was found, so any
    // one of the three is enough.
    for (uint8_t m : marks) target |= (m & (kMarkTargetMove | kMarkTargetGift | kMarkTargetAttack)) != 0;
    EXPECT_TRUE(target);
    const SDL_FPoint cancel = Centre("InputCanvas/CancelButton");
    if (finger) FingerAt(cancel.x, cancel.y);
    else ClickAt(cancel.x, cancel.y);
    EXPECT_FALSE(host->Picture().marks[size_t(mine)] & kMarkSource);
}

// False runs the test with the mouse and true with a finger, and the lambda puts that word into
// the test's name.
INSTANTIATE_TEST_SUITE_P(MouseAndFinger, WindowSelect, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Finger" : "Mouse"; });

TEST_F(Window, TabGivesTheMapAKeyboardCursorThatEnterTaps) {
    Line("frames 200");
    auto key = [this](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
        Step();
    };
    key(SDLK_TAB);
    const int32_t start = host->Cursor();
    ASSERT_GE(start, 0);
    EXPECT_TRUE(host->Picture().marks[size_t(start)] & kMarkOwn) << "the cursor starts on the player's land";
    // A search from the end limited to position 0 can match only at the start, so this checks that
    // the announcement begins with the region's name.
    EXPECT_EQ(host->Announced().rfind(map.regions[size_t(start)].name, 0), 0u) << host->Announced();
    // Enter taps the cursor's region: the player's own, so it is selected; C cancels as ever.
    key(SDLK_RETURN);
    EXPECT_TRUE(host->Picture().marks[size_t(start)] & kMarkSource);
    key(SDLK_c);
    EXPECT_FALSE(host->Picture().marks[size_t(start)] & kMarkSource);
    // Arrows step to the neighbour lying that way, or stay where there is none.
    int32_t at = start;
    // The direction is in map coordinates, where y grows upwards, so Up is +1 although window
    // pixels count downwards. The expected region is worked out before the key is sent, and a
    // negative answer means no neighbour that way, so the cursor must stay.
    for (SDL_Keycode k : {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP}) {
        const float dx = k == SDLK_RIGHT ? 1.0f : k == SDLK_LEFT ? -1.0f : 0.0f;
        const float dy = k == SDLK_UP ? 1.0f : k == SDLK_DOWN ? -1.0f : 0.0f;
        const int32_t want = NeighbourInDirection(map, at, dx, dy);
        key(k);
        if (want >= 0) at = want;
        EXPECT_EQ(host->Cursor(), at);
    }
    // A second Tab gives the cursor up again, and -1 stands for no cursor.
    key(SDLK_TAB);
    EXPECT_EQ(host->Cursor(), -1);
}

TEST_F(Window, TheMenusNationListAndTheSettingsTakeTheMouse) {
    // The menu from the flag, its nation list opened and an option picked from it.
    SDL_FPoint p = Centre("InputCanvas/Flag/MenuButton");
    ClickAt(p.x, p.y);
    ASSERT_EQ(Value(Print("escapeMenuOpen")), "true");
    DisplayObject& list = session->game->tree[session->game->tree.Find("InputCanvas/EscapeMenu/Dropdown")];
    const int32_t before = list.dropdown->value;
    p = Centre("InputCanvas/EscapeMenu/Dropdown");
    ClickAt(p.x, p.y);
    ASSERT_TRUE(host->Ui().ListOpen());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_DOWN;  // the list has the keys: one option down, and no key reaches the game
    SDL_PushEvent(&e);
    e.key.keysym.sym = SDLK_RETURN;
    // Both keys wait in the queue and are handled in order within one Step: Down moves the choice,
    // Return takes it and closes the list.
    SDL_PushEvent(&e);
    Step();
    EXPECT_FALSE(host->Ui().ListOpen());
    EXPECT_EQ(list.dropdown->value, before + 1);
    ClickAt(p.x, p.y);  // open again, and pick its first row with the mouse
    ASSERT_TRUE(host->Ui().ListOpen());
    const SDL_FRect rows = host->Ui().ListRect();
    // Half a row below the list's top edge is the middle of its first visible row, and 20 device
    // pixels from the left is inside it.
    ClickAt((rows.x + 20) / host->Dpr(), (rows.y + host->Ui().ListRowHeight() / 2) / host->Dpr());
    EXPECT_FALSE(host->Ui().ListOpen());
    EXPECT_EQ(list.dropdown->value, 0) << "the list opens at its top for the second option";
    p = Centre("InputCanvas/EscapeMenu/ResumeButton");
    ClickAt(p.x, p.y);
    ASSERT_EQ(Value(Print("escapeMenuOpen")), "false");

    // Settings: a toggle clicked, a slider dragged to its left end.
    p = Centre("InputCanvas/SettingsButton");
    ClickAt(p.x, p.y);
    p = Centre("InputCanvas/SettingsPanel/ColourBlind/Toggle");
    ClickAt(p.x, p.y);
    EXPECT_TRUE(session->game->scene.colourBlind);
    DisplayObject& slider = session->game->tree[session->game->tree.Find("InputCanvas/SettingsPanel/MusicVolume/Slider")];
    const SDL_FRect box = host->Ui().RectOf(slider);
    const float y = (box.y + box.h / 2) / host->Dpr();
    Push(SDL_MOUSEMOTION, (box.x + box.w / 2) / host->Dpr(), y);
    Push(SDL_MOUSEBUTTONDOWN, (box.x + box.w / 2) / host->Dpr(), y);
    // The drag overshoots the slider's left edge by 50 device pixels. It must go on outside the
    // box and the value must stop at the minimum, which is what allows an exact comparison below.
    Push(SDL_MOUSEMOTION, (box.x - 50) / host->Dpr(), y);
    Push(SDL_MOUSEBUTTONUP, (box.x - 50) / host->Dpr(), y);
    Step();
    EXPECT_EQ(slider.slider->value, slider.slider->minValue);
}

TEST_F(Window, NothingUnderAModalPanelTakesTheMouse) {
    SDL_FPoint p = Centre("InputCanvas/SettingsButton");
    ClickAt(p.x, p.y);
    ASSERT_TRUE(session->game->tree[session->game->tree.Find("InputCanvas/SettingsPanel")].ActiveInHierarchy());
    const std::string turn = Print("text InputCanvas/TurnText");
    // The same point is clicked twice, with the panel open and after it is closed. That the second
    // click does end the turn shows that the panel stopped the first one, and not a badly chosen
    // point.
    p = Centre("InputCanvas/NextTurnButton");
    ClickAt(p.x, p.y);
    Step();
    EXPECT_EQ(Print("text InputCanvas/TurnText"), turn) << "Next Turn lies under the settings";
    p = Centre("InputCanvas/SettingsPanel/CloseButton");
    ClickAt(p.x, p.y);
    EXPECT_FALSE(session->game->tree[session->game->tree.Find("InputCanvas/SettingsPanel")].ActiveInHierarchy());
    p = Centre("InputCanvas/NextTurnButton");
    ClickAt(p.x, p.y);
    Step();
    EXPECT_NE(Print("text InputCanvas/TurnText"), turn);
}

TEST_F(Window, TheWheelZoomsAndTheWindowSizeIsTheCoreScreen) {
    Line("frames 200");  // the camera's glide to the new nation is over
    const float size = session->game->mainCamera.orthographicSize;
    Push(SDL_MOUSEMOTION, 640, 360);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    // SDL reports the wheel both as whole notches and as a precise value, so both are set and
    // agree.
    e.wheel.preciseY = -2;  // two notches back: out
    SDL_PushEvent(&e);
    // The zoom gets thirty frames to play out, and just its direction is checked, not its amount.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_GT(session->game->mainCamera.orthographicSize, size);

    SDL_SetWindowSize(host->Window(), 800, 600);
    for (int i = 0; i < 3; ++i) Step();
    // The game's screen is measured in device pixels, while the window was sized in logical ones:
    // with a pixel ratio of 2, a width of 800 becomes 1600.
    EXPECT_EQ(session->game->input.ScreenWidth(), float(host->PixelWidth()));
    EXPECT_EQ(host->PixelWidth(), int(800 * host->Dpr()));
}

}  // namespace
}  // namespace conquest
