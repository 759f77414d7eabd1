// The keyboard commands, the remembered settings, the sound effects and the region details: each
// acts through the same buttons and state a pointer reaches, and none changes a rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive/Script.h"
#include "shell/KeyCommands.h"
#include "shell/RegionDetails.h"
#include "shell/RegionMarks.h"
#include "shell/StateHash.h"
#include "shell/Settings.h"
#include "shell/SoundEffects.h"

namespace conquest {
namespace {

// Drives a whole game with script text and checks both the game's own state and the lines the
// script prints. Most tests dismiss the tutorial, start game 1, run 200 frames, then press keys,
// tap regions or click buttons, giving the game a frame before they look. State carries over from
// one Run to the next within a Session, so the order of steps in a test matters. A preference
// store passed in from outside outlives its Session, which lets a second Session stand for the
// next start.
struct Session {
    // Both arms of the choice are lvalues, so prefs refers to the caller's store or to own and
    // copies neither. The runner's callback holds this, so a Session has to stay where it was
    // built.
    explicit Session(MemoryPreferenceStore* shared = nullptr)
        : map(MakeGridTestMap()), prefs(shared ? *shared : own), session(map, prefs, 1),
          runner(session, [this](const std::string& l) { printed.push_back(l); }) {}
    // The buffer is cleared first, so the returned lines belong to this call alone. A script that
    // fails marks the test as failed but does not stop it.
    std::vector<std::string> Run(const std::string& lines) {
        printed.clear();
        std::string error;
        EXPECT_EQ(runner.Run(lines, error), 0) << error;
        return printed;
    }
    Game& game() { return *session.game; }
    GameScript& g() { return *session.game->game; }
    // Replaces what an earlier Run collected and gives the last line printed, or an empty string
    // if there was none.
    std::string Print(const std::string& what) {
        auto out = Run("print " + what + "\n");
        return out.empty() ? "" : out.back();
    }

    // Members are initialised in this order, whatever the constructor's list says: session needs
    // map and prefs, prefs may need own, and runner needs session.
    MapData map;
    MemoryPreferenceStore own;
    MemoryPreferenceStore& prefs;
    ScriptSession session;
    std::vector<std::string> printed;
    ScriptRunner runner;
};

// A neighbour of region 0 held by another nation, and one held by the player.
int32_t ForeignNeighbour(GameScript& g, int32_t r) {
    // The first match in the list's order wins. With no foreign neighbour the result is -1, so
    // callers assert on it before using it as an index.
    for (int32_t n : g.Territory[size_t(r)])
        if (!g.RegionIs(n, g.MyColor)) return n;
    return -1;
}

TEST(Keys, PanelKeysSetTheSliderSendAndClose) {
    Session s;
    s.Run("click TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 200\n");
    GameScript& g = s.g();
    const int32_t t = ForeignNeighbour(g, 0);
    ASSERT_GE(t, 0);
    s.Run("tap 0\nframe\ntap " + std::to_string(t) + "\nframe\n");
    ASSERT_TRUE(g.troopsMenuOpen);
    // A digit sets that many tenths, and 0 stands for the full amount. The digit is kept as a
    // float only to share the row, and the cast below makes the script read key 5 and not key
    // 5.000000.
    const float cases[][2] = {{1, 0.1f}, {5, 0.5f}, {9, 0.9f}, {0, 1.0f}};
    for (const auto& c : cases) {
        s.Run("key " + std::to_string(int(c[0])) + "\nframe\n");
        EXPECT_FLOAT_EQ(g.ToSendSlider->slider->value, c[1]) << "key " << c[0];
    }
    s.Run("key C\nframe\n");
    EXPECT_FALSE(g.troopsMenuOpen) << "C closes the panel as its close button does";

    // C has closed the panel, so source and target are tapped again. The army is read after the
    // slider is set to half, which leaves Enter as the only input that can shrink it.
    s.Run("tap 0\nframe\ntap " + std::to_string(t) + "\nframe\nkey 5\nframe\n");
    const int32_t before = g.RegArmy[0];
    s.Run("key Enter\nframe\n");
    EXPECT_FALSE(g.troopsMenuOpen);
    EXPECT_LT(g.RegArmy[0], before) << "Enter sends";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the name of the battle's result may follow.
    EXPECT_EQ(s.Print("effects").rfind("effects = send ", 0), 0u) << "a battle sounds a send and its result";
}

TEST(Keys, MapKeysEndTheTurnCancelPanAndZoom) {
    Session s;
    s.Run("click TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 200\n");
    GameScript& g = s.g();
    Camera& cam = s.game().mainCamera;

    const int32_t army = g.RegArmy[0];
    s.Run("key N\nframe\n");
    EXPECT_NE(g.RegArmy[0], army) << "N ends the turn: armies grow";
    EXPECT_EQ(s.Print("effects"), "effects = turn");
    s.Run("key Space\nframe\n");
    EXPECT_EQ(s.Print("effects"), "effects = turn");

    // With no troops panel open, the same C key goes to Cancel instead, and the highlighted
    // targets show whether it worked.
    s.Run("tap 0\nframe\n");
    ASSERT_TRUE(g.targetsRed);
    s.Run("key C\nframe\n");
    EXPECT_FALSE(g.targetsRed) << "C presses Cancel";

    const Vec3 p = cam.position;
    const float size = cam.orthographicSize;
    s.Run("key +\nframe\n");
    EXPECT_LT(cam.orthographicSize, size);
    // A smaller orthographic size is a closer view. One step in and two steps out must end above
    // 99 percent of the starting size.
    s.Run("key -\nframe\nkey -\nframe\n");
    EXPECT_GT(cam.orthographicSize, size * 0.99f) << "two - undo a +";
    s.Run("key Right\nframe\n");
    // Equality is allowed here and for Left, so a camera that cannot pan further still passes and
    // only a move the wrong way fails.
    EXPECT_GE(cam.position.x, p.x);
    const Vec3 q = cam.position;
    s.Run("key Left\nframe\nkey Left\nframe\n");
    EXPECT_LE(cam.position.x, q.x);

    s.Run("key H\nframe\n");
    EXPECT_TRUE(g.needToMoveCamera) << "H glides to the player's nation";
}

TEST(Keys, NothingActsBehindTheMenuAndHelpToggles) {
    Session s;
    s.Run("click TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 200\nkey Escape\nframe\n");
    GameScript& g = s.g();
    ASSERT_TRUE(g.escapeMenuOpen);
    // The previous test shows N changing this army, so an unchanged count means the open menu held
    // the key back.
    const int32_t army = g.RegArmy[0];
    s.Run("key N\nframe\n");
    EXPECT_EQ(g.RegArmy[0], army);
    EXPECT_EQ(s.Print("effects"), "effects = none");
    // The escape menu is still open here, so the help key has to work in spite of it.
    s.Run("key ?\nframe\n");
    EXPECT_EQ(s.Print("active InputCanvas/KeyHelp"), "active[InputCanvas/KeyHelp] = true");
    s.Run("click InputCanvas/KeyHelp/CloseButton\n");
    EXPECT_EQ(s.Print("active InputCanvas/KeyHelp"), "active[InputCanvas/KeyHelp] = false");
}

TEST(Settings, ChangesAreStoredAppliedAndReadBackOnTheNextStart) {
    MemoryPreferenceStore prefs;
    {
        // The inner scope destroys the first Session before the second is built. Only prefs is
        // common to both, so what the second reads back must have come through the store.
        Session s(&prefs);
        EXPECT_FLOAT_EQ(s.game().settings->values.musicVolume, 0.5f) << "no stored setting: the old default";
        s.Run("click InputCanvas/SettingsButton\n"
              "slider InputCanvas/SettingsPanel/MusicVolume/Slider 0.2\n"
              "toggle InputCanvas/SettingsPanel/Effects/Toggle off\n"
              "toggle InputCanvas/SettingsPanel/ReducedMotion/Toggle on\n"
              "dropdown InputCanvas/SettingsPanel/LabelSize/Dropdown Large\n"
              "toggle InputCanvas/SettingsPanel/ColourBlind/Toggle on\n"
              "frame\n");
        EXPECT_FLOAT_EQ(s.game().settings->values.musicVolume, 0.2f);
    }
    Session again(&prefs);
    const SettingsValues& v = again.game().settings->values;
    EXPECT_FLOAT_EQ(v.musicVolume, 0.2f);
    EXPECT_FALSE(v.effects);
    EXPECT_TRUE(v.reducedMotion);
    // The labels are stored as an index, and Large is 2.
    EXPECT_EQ(v.labelSize, 2);
    EXPECT_TRUE(v.colourBlind);
    EXPECT_FLOAT_EQ(again.game().settings->values.effectsVolume, 0.8f);
    // No control is touched in this Session, so the stored switch must have been applied to the
    // sound effects while starting up.
    EXPECT_FALSE(again.game().effects->enabled);

    // Reduced motion: a new game puts the camera on the nation at once.
    again.Run("newgame 1\nframe\n");
    // A glide would still have this flag set one frame after the start, as the H key test shows.
    EXPECT_FALSE(again.g().needToMoveCamera);
    EXPECT_FLOAT_EQ(again.game().mainCamera.orthographicSize, again.g().sizeX) << "sized to the nation at once";
    again.Run("key N\nframe\n");
    EXPECT_EQ(again.Print("effects"), "effects = none") << "effects are off";
}

TEST(RegionDetails, NameNationTroopsStrongholdAndAlly) {
    Session s;
    s.Run("click TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 200\n");
    GameScript& g = s.g();
    const int32_t t = ForeignNeighbour(g, 0);
    ASSERT_GE(t, 0);
    // Looked up while the region still carries its holder's colour; the tap further down makes it
    // read as MoveColor.
    const int32_t nation = g.ColorToNationID(g.RegionColor(t));
    g.RegArmy[size_t(t)] = 1234;
    s.Run("details " + std::to_string(t) + "\nframe\n");
    const std::string text = s.Print("text InputCanvas/RegionDetails/Text");
    EXPECT_NE(text.find(s.map.regions[size_t(t)].name), std::string::npos) << text;
    EXPECT_NE(text.find(g.CountryName[size_t(nation)]), std::string::npos) << text;
    EXPECT_NE(text.find("1,234 troops"), std::string::npos) << text;
    EXPECT_EQ(text.find("Allied"), std::string::npos);

    // Highlighted as a target, the region still reads as its holder's; an ally says so.
    s.Run("tap 0\nframe\n");
    ASSERT_TRUE(g.RegionIs(t, g.MoveColor));
    // Alliances are kept as colours, so writing the nation's colour here is enough to make it an
    // ally.
    g.myAllies[0] = g.NationsColors[size_t(nation)];
    g.RegStronghold[size_t(t)] = true;
    // The details command is not repeated: a frame alone must refresh the text that is already
    // open.
    s.Run("frame\n");
    const std::string later = s.Print("text InputCanvas/RegionDetails/Text");
    EXPECT_NE(later.find(g.CountryName[size_t(nation)]), std::string::npos) << later;
    EXPECT_NE(later.find("Stronghold"), std::string::npos) << later;
    EXPECT_NE(later.find("Allied"), std::string::npos) << later;
    EXPECT_FALSE(g.troopsMenuOpen) << "details never select";
    s.Run("details none\n");
    EXPECT_EQ(s.Print("active InputCanvas/RegionDetails"), "active[InputCanvas/RegionDetails] = false");
}

TEST(RegionDetails, CursorStepsToTheNeighbourInADirection) {
    const MapData map = MakeGridTestMap();
    // On the grid every region has its neighbours straight left, right, up and down.
    for (int32_t r : {100, 400, 700}) {
        const MapRegion& from = map.regions[size_t(r)];
        for (const auto& d : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
            const int32_t n = NeighbourInDirection(map, r, d.first, d.second);
            // A negative result means no neighbour lies that way, as can happen at the grid's
            // edge.
            if (n < 0) continue;
            const MapRegion& to = map.regions[size_t(n)];
            // The label offset projected on the direction. Going left, from x 10 to x 4, gives (4
            // - 10) * -1 = 6, and a positive value means the step went the right way.
            const float along = (to.labelX - from.labelX) * d.first + (to.labelY - from.labelY) * d.second;
            EXPECT_GT(along, 0) << r << " -> " << n;
            EXPECT_NE(std::find(from.neighbours.begin(), from.neighbours.end(), n), from.neighbours.end());
        }
    }
    EXPECT_EQ(NeighbourInDirection(map, -1, 1, 0), -1);
    EXPECT_EQ(GroupThousands(1234567), "1,234,567");
    EXPECT_EQ(GroupThousands(12), "12");
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

TEST(RegionMarks, OwnAllyTargetsAndTheSourceWithoutTouchingATint) {
    Session s;
    s.Run("click TutorialCanvas/EndTutorialButton\nnewgame 1\nframes 200\n");
    GameScript& g = s.g();
    // An ally among region 0's foreign neighbours.
    int32_t allyRegion = -1, enemyRegion = -1, ownRegion = -1;
    // The first foreign neighbour becomes the ally. The enemy must differ from it in colour, or it
    // would belong to the allied nation too.
    for (int32_t n : g.Territory[0]) {
        if (g.RegionIs(n, g.MyColor)) ownRegion = n;
        else if (allyRegion < 0) allyRegion = n;
        else if (enemyRegion < 0 && !(g.RegionColor(n) == g.RegionColor(allyRegion))) enemyRegion = n;
    }
    ASSERT_GE(allyRegion, 0);
    g.myAllies[0] = g.RegionColor(allyRegion);
    // Taken after the alliance is set and before the tap, so only selecting, marking and
    // cancelling lie between the two hashes.
    const uint64_t before = StateHash(g);
    s.Run("tap 0\nframe\n");
    std::vector<uint8_t> marks(size_t(g.RegN));
    ComputeRegionMarks(g, marks.data());
    // Marks are bits in one byte per region, one part for the holder and one for the role. Exact
    // equality also rules out stray bits.
    EXPECT_EQ(marks[0], kMarkOwn | kMarkSource);
    EXPECT_EQ(marks[size_t(allyRegion)], kMarkAlly | kMarkTargetGift);
    if (ownRegion >= 0) {
        EXPECT_EQ(marks[size_t(ownRegion)], kMarkOwn | kMarkTargetMove);
    }
    if (enemyRegion >= 0) {
        EXPECT_EQ(marks[size_t(enemyRegion)], kMarkTargetAttack);
    }
    // A target is drawn in its holder's colour while the rules see the highlight.
    EXPECT_TRUE(g.RegionIs(allyRegion, g.MoveColor));
    EXPECT_TRUE(ToColor(DisplayTint(g, allyRegion)) == g.myAllies[0]);
    EXPECT_EQ(s.Print("marks " + std::to_string(allyRegion)),
              "marks[" + std::to_string(allyRegion) + "] = ally target-gift drawn " + ToHex(g.myAllies[0]));
    s.Run("click InputCanvas/CancelButton\nframe\n");
    // The same buffer is reused, so the marks left by the selection must be overwritten and not
    // added to.
    ComputeRegionMarks(g, marks.data());
    EXPECT_EQ(marks[0], kMarkOwn);
    EXPECT_EQ(marks[size_t(allyRegion)], kMarkAlly);
    EXPECT_EQ(StateHash(g), before) << "marking changes nothing the rules keep";
}

}  // namespace
}  // namespace conquest
