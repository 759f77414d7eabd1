// The saved game: its keys, a round trip of a played game, alliances, towers, the recruitment
// cooldown, and damaged saves that must leave the world as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "PlayWorld.h"
#include "SavedWorld.h"
#include "drive/Sim.h"
#include "world/SavedNumbers.h"
#include "world/Troops.h"
#include "platform/RecordPreferences.h"

namespace conquest {
namespace {

// PlayInto leaves the player as nation 23 with two allies set. The test then builds the expected
// key list by hand and compares it with the store in both directions: every expected key must
// exist with its type, and the total count leaves no room for extra keys.
TEST(SaveGame, WritesExactlyTheKeysAndTypesOfTheFormat) {
    TestWorld w;
    GameScript& g = w.g();
    PlayInto(g, 1);
    g.SaveGame();

    struct Family {
        const char* prefix;
        int32_t count;
        bool isFloat;
    };
    // Four families over 160 nations and three over 832 regions make 640 + 2496 = 3136 keys. The
    // four single keys below bring the format to 3140.
    const Family families[] = {
        {"militarismPerCountry", 160, true}, {"militaryPower", 160, true}, {"MobilizationTokens", 160, false},
        {"RegArmy", 832, false},             {"RegCurrentColorIndex", 832, false}, {"RegStronghold", 832, false},
        {"MyAlliesColorIndex", 160, false},
    };
    std::map<std::string, bool> expected;  // key -> is a real
    // A key is the prefix followed directly by the index, so the armies run from RegArmy0 to
    // RegArmy831. There is no padding or separator.
    for (const Family& f : families)
        for (int32_t i = 0; i < f.count; ++i) expected[f.prefix + std::to_string(i)] = f.isFloat;
    expected["MyColorIndex"] = false;
    expected["PeaceNum"] = false;
    expected["timeBeforeReqruit"] = true;
    expected["difficulty"] = true;
    // Checked before the two recruit keys are added, so the number is that of the format alone.
    // Since a map merges equal keys, the size also shows that no two families produce the same
    // key.
    ASSERT_EQ(expected.size(), 3140u);
    expected["reqruitedTroopsToBeDeployed"] = false;  // beside the format: a waiting batch of recruits
    expected["reqruitedTroops"] = false;

    const auto& values = w.prefs.Values();
    // The game record shares the store, so its keys are left out of the count. With the loop below
    // finding all 3142 expected keys, an equal count means SaveGame wrote no other key of its own.
    EXPECT_EQ(FormatKeys(values), kSavedKeyCount);
    for (const auto& [key, isFloat] : expected) {
        auto it = values.find(key);
        ASSERT_NE(it, values.end()) << key;
        EXPECT_EQ(it->second.isFloat, isFloat) << key;
    }
    EXPECT_TRUE(w.prefs.HasKey("RegArmy831"));
    EXPECT_FALSE(w.prefs.HasKey("RegArmy832"));
    EXPECT_EQ(w.prefs.GetInt("MyColorIndex"), 23);
    // PlayInto put the colours of nations 42 and 100 in slots 3 and 7. The store holds the index
    // of the colour's nation, and a slot without an ally holds the marker.
    EXPECT_EQ(w.prefs.GetInt("MyAlliesColorIndex3"), 42);
    EXPECT_EQ(w.prefs.GetInt("MyAlliesColorIndex7"), 100);
    EXPECT_EQ(w.prefs.GetInt("MyAlliesColorIndex0"), kEmptyAllySlot);
    EXPECT_FLOAT_EQ(w.prefs.GetFloat("timeBeforeReqruit"), 12.5f);
}

// Saves a played world, loads it into one that differs in seed and nation, and compares the two.
// It then checks what loading must rebuild, since tints, rivals, towers, buttons and the power
// text have no keys of their own.
TEST(SaveGame, PlayedGameSurvivesARoundTripIntoAnotherWorld) {
    TestWorld a(3);
    GameScript& ga = a.g();
    PlayInto(ga, 3);
    // The menu was opened with a target highlighted: its owner is in the saved tint.
    const int32_t highlighted = 400;
    // The order matters: the region first gets nation 5's colour, that tint is kept in
    // RegOrigColor, and only then does the highlight cover it. MoveColor names no owner, so saving
    // has to look at the kept tint to record 5.
    ga.PaintRegion(highlighted, ga.NationsColors[5]);
    ga.RegOrigColor[highlighted] = ga.RegionTint(highlighted);
    ga.PaintRegion(highlighted, ga.MoveColor);
    ga.SaveGame();
    EXPECT_EQ(ga.RegCurrentColorIndex[highlighted], 5);
    // The highlight is taken off before the snapshot, because the loaded world will show region
    // 400 in its owner's colour. With the highlight left on, the tint comparison would fail there.
    ga.RestoreRegionTint(highlighted);
    const SavedFields played = TakeFields(ga);

    TestWorld b(99);
    GameScript& gb = b.g();
    gb.NewGame(7);
    // The button is switched on beforehand so that the check for a hidden button after loading
    // proves that LoadGame hid it.
    gb.StrongholdButton->SetActive(true);
    b.prefs.Replace(a.prefs.Values());
    ASSERT_TRUE(gb.LoadGame());

    // Object counts are left out because the two worlds reached this point by different histories.
    // The loop below counts the towers region by region instead.
    ExpectSameFields(TakeFields(gb), played, false);
    for (int32_t r = 0; r < gb.RegN; ++r) {
        // The recorded owner index, the painted colour and the rival flag must agree for every
        // region. A mismatch would let the map show one owner while the rules act on another.
        ASSERT_TRUE(gb.RegionIs(r, gb.NationsColors[size_t(gb.RegCurrentColorIndex[size_t(r)])])) << r;
        EXPECT_EQ(gb.Rival[size_t(r)], !gb.RegionIs(r, gb.MyColor)) << r;
        EXPECT_EQ(TowersOn(gb, r), gb.RegStronghold[size_t(r)] ? 1 : 0) << r;
    }
    EXPECT_FALSE(gb.StrongholdButton->ActiveSelf());
    EXPECT_FALSE(gb.GatherTroopsButton->ActiveSelf());
    EXPECT_FALSE(gb.CancelButton->ActiveSelf());
    // The text shows the whole part only. PlayInto gives powers ending in .25, so a power of 57.25
    // has to appear as 57%.
    EXPECT_EQ(gb.PowerText->text->text,
              "Army Power: " + std::to_string(int32_t(played.power[23])) + "%");
    EXPECT_TRUE(gb.needToMoveCamera);
    // Loading starts a camera glide from where the camera stands to the contour of the player's
    // nation, which is 23 here.
    EXPECT_EQ(gb.endCam, gb.CountriesConturs[23]->WorldPosition());
    EXPECT_EQ(gb.startCam, gb.mainCamera->position);

    // Saving the loaded world writes the same saved game again.
    gb.SaveGame();
    // Comparing the serialized stores covers the keys, the types and the values at once, so
    // anything that loading rounds, drops or reorders shows up as a difference.
    EXPECT_EQ(SerializePreferences(b.prefs.Values()), SerializePreferences(a.prefs.Values()));
}

TEST(SaveGame, EmptyAllianceSlotsAreTheMarker) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.SaveGame();
    // The marker is written out as a number here, not through kEmptyAllySlot. Changing the
    // constant would make existing saves unreadable, and this line would then fail.
    for (int32_t j = 0; j < kNationCount; ++j) EXPECT_EQ(w.prefs.GetInt("MyAlliesColorIndex" + std::to_string(j)), 12345);

    // Loading them over a world with allies frees every slot; a stored 42 restores its colour.
    g.myAllies.fill(g.NationsColors[9]);
    // Every slot in the live world holds nation 9 at this point, so a slot that loading skips
    // would keep that colour and fail the loop below.
    w.prefs.SetInt("MyAlliesColorIndex3", 42);
    ASSERT_TRUE(g.LoadGame());
    for (int32_t j = 0; j < kNationCount; ++j)
        EXPECT_EQ(g.myAllies[size_t(j)], j == 3 ? g.NationsColors[42] : g.NullColor) << j;
}

// Loading has to turn a stored flag into a tower object exactly once. The flags are edited in the
// store, so region 5 starts with no tower in the live world, and the second load finds both the
// flag and the tower already there.
TEST(SaveGame, TowersAreCreatedOnceByLoading) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.SaveGame();
    w.prefs.SetInt("RegStronghold5", 1);
    w.prefs.SetInt("RegStronghold6", 0);
    g.RegStronghold[6] = true;  // a flag without a tower: loading 0 clears it, removes nothing

    ASSERT_TRUE(g.LoadGame());
    EXPECT_TRUE(g.RegStronghold[5]);
    EXPECT_FALSE(g.RegStronghold[6]);
    EXPECT_EQ(TowersOn(g, 5), 1);
    // The count for the whole tree is taken after the first load. Comparing it after the second
    // catches any object that a repeated load adds, not only a second tower on region 5.
    const size_t objects = g.tree.ObjectCount();
    ASSERT_TRUE(g.LoadGame());
    EXPECT_EQ(TowersOn(g, 5), 1);
    EXPECT_EQ(g.tree.ObjectCount(), objects);
}

// canBeReqruited has no key of its own, so loading must settle it from the stored wait. A running
// wait of 12.5 forces it to false, while a wait of 0 leaves it as it was before loading.
TEST(SaveGame, RecruitmentCooldownResumes) {
    struct Case {
        float stored;
        bool before, after;
    };
    for (const Case& c : {Case{0, true, true}, Case{0, false, false}, Case{12.5f, true, false}}) {
        TestWorld w;
        GameScript& g = w.g();
        g.NewGame(1);
        g.timeBeforeReqruit = c.stored;
        g.SaveGame();
        // A wait of 3 matches none of the stored values, so the comparison after loading can't
        // pass on a leftover value.
        g.timeBeforeReqruit = 3;
        g.canBeReqruited = c.before;
        ASSERT_TRUE(g.LoadGame());
        EXPECT_EQ(g.timeBeforeReqruit, c.stored);
        EXPECT_EQ(g.canBeReqruited, c.after) << "stored " << c.stored << ", before " << c.before;
    }
}

// Each edge a game can reach, built by the rules where they lead there: the world must pass the
// soak's invariants, save, and load into another world unchanged.
TEST(SaveGame, EveryEdgeTheRulesReachLoads) {
    const struct {
        const char* what;
        std::function<void(PlayWorld&)> build;
    } cases[] = {
        {"the player's own nation in an ally slot: New Game as the former ally",
         [](PlayWorld& w) {
             GameScript& g = w.g();
             g.RegArmy[8] = 1'000'000;
             w.Tap(8);
             w.Tap(9);
             w.Click(g.AllianceButton);
             // The alliance fills the player's slot 0 with Spain before the new game starts as
             // Spain. An ASSERT inside this lambda leaves only the lambda, so on failure the loop
             // body still runs on the half-built world.
             ASSERT_EQ(g.myAllies[0], g.SpainColor);
             g.NewGame(2);  // Spain
             ASSERT_EQ(g.MyColor, g.SpainColor);
         }},
        {"power at its lowest: battle steps at difficulty 100",
         [](PlayWorld& w) {
             GameScript& g = w.g();
             g.difficulty = 100;
             // The comma makes both calls part of the loop body, so the player and Spain each lose
             // power 600 times. The assertion confirms that the player's power really stopped at 1
             // and the case tests the edge it names.
             for (int k = 0; k < 600; ++k) g.DecreaseMilitaryPower(g.MyColor), g.DecreaseMilitaryPower(g.SpainColor);
             ASSERT_EQ(g.militaryPower[0], 1.0f);
         }},
        {"militarism thrown back to the top, above RegN for China and India",
         [](PlayWorld& w) {
             GameScript& g = w.g();
             // China and India have a floor of 10 where the other nations have minMilitarism, and
             // the throw-back multiplies the floor by 100. That gives 1000 for them, above the 832
             // regions, so a loader that capped militarism at RegN would refuse a reachable game.
             g.militarismPerCountry[kChina] = 10.0f * 100.0f;
             g.militarismPerCountry[kIndia] = 10.0f;  // its floor, before the throw-back
             g.militarismPerCountry[5] = g.minMilitarism * 100.0f;
             g.militarismPerCountry[6] = g.minMilitarism;
         }},
        {"tokens at their cap",
         [](PlayWorld& w) { w.g().MobilizationTokens[7] = kTokenCap; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w;
        c.build(w);
        GameScript& g = w.g();
        // The invariants are checked on the live world before saving. A failure here points to the
        // case or the rules, and one further down points to saving or loading.
        EXPECT_EQ(CheckInvariants(g), "");
        g.SaveGame();
        TestWorld other(7);
        other.prefs.Replace(w.prefs.Values());
        EXPECT_FALSE(other.g().StoredGameDamaged());
        ASSERT_TRUE(other.g().LoadGame()) << other.log.lines.back();
        ExpectSameFields(TakeFields(other.g()), TakeFields(g), false);
    }
}

// Each case alters one key of a save that is otherwise sound, so a refusal comes from that key
// alone. The load must report failure, show the message and log the reason, with no field changed.
TEST(SaveGame, DamagedSaveLeavesTheWorldAsItWas) {
    using Damage = std::function<void(MemoryPreferenceStore&)>;
    auto setInt = [](const char* key, int32_t v) { return Damage([=](MemoryPreferenceStore& p) { p.SetInt(key, v); }); };
    auto setFloat = [](const char* key, float v) {
        return Damage([=](MemoryPreferenceStore& p) { p.SetFloat(key, v); });
    };
    // The store is edited through a copy of its values: the key is erased from the copy, and the
    // copy then replaces the whole contents.
    auto drop = [](const char* key) {
        return Damage([=](MemoryPreferenceStore& p) {
            auto values = p.Values();
            values.erase(key);
            p.Replace(values);
        });
    };
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"owner past the last nation", setInt("RegCurrentColorIndex831", 160)},
        {"negative owner", setInt("RegCurrentColorIndex17", -1)},
        {"player past the last nation", setInt("MyColorIndex", 160)},
        {"ally slot 160", setInt("MyAlliesColorIndex4", 160)},
        {"ally slot near the marker", setInt("MyAlliesColorIndex159", 12344)},
        {"stronghold flag 2", setInt("RegStronghold9", 2)},
        {"stronghold flag -1", setInt("RegStronghold0", -1)},
        {"missing last army", drop("RegArmy831")},
        {"missing player", drop("MyColorIndex")},
        {"missing difficulty", drop("difficulty")},
        {"real stored as an integer", setInt("militaryPower3", 50)},
        {"integer stored as a real", setFloat("PeaceNum", 50)},
        {"negative troops", setInt("RegArmy5", -3)},
        {"power the bar cannot show", setFloat("militaryPower23", 1e12f)},
        {"not a number", setFloat("difficulty", std::numeric_limits<float>::quiet_NaN())},
        {"infinite militarism", setFloat("militarismPerCountry159", std::numeric_limits<float>::infinity())},
        // Finite but beyond what the rules keep: each made a turn undefined or endless.
        {"difficulty far below", setFloat("difficulty", -1e30f)},
        {"difficulty 0", setFloat("difficulty", 0)},
        {"difficulty above 100", setFloat("difficulty", 100.5f)},
        {"militarism far above", setFloat("militarismPerCountry12", 1e30f)},
        {"militarism far below", setFloat("militarismPerCountry12", -1e30f)},
        {"militarism 0", setFloat("militarismPerCountry40", 0)},
        {"recruitment wait far above", setFloat("timeBeforeReqruit", 1e30f)},
        {"negative recruitment wait", setFloat("timeBeforeReqruit", -1)},
        {"troops at the integer limit", setInt("RegArmy386", std::numeric_limits<int32_t>::max())},
        {"negative tokens", setInt("MobilizationTokens7", -1)},
        {"tokens at the integer limit", setInt("MobilizationTokens7", std::numeric_limits<int32_t>::max())},
        {"power 0, under every floor", setFloat("militaryPower3", 0)},
        {"China under its floor", setFloat("militarismPerCountry63", 9.5f)},
        {"peace number outside its draw", setInt("PeaceNum", 24)},
        {"peace number past its draw", setInt("PeaceNum", 500)},
        {"an ally twice", setInt("MyAlliesColorIndex9", 42)},
    };
    // One sound save serves all cases. Each case copies it into its own store before the damage,
    // so no damage carries over to the next.
    TestWorld source(5);
    PlayInto(source.g(), 5);
    source.g().SaveGame();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(11);
        GameScript& g = w.g();
        // The live world gets another seed and plays nation 60 instead of 23. Even a partly
        // applied load would therefore change some field.
        PlayInto(g, 11, 60);
        w.prefs.Replace(source.prefs.Values());
        c.damage(w.prefs);
        // The snapshot is taken just before the load. The owner indices are copied separately
        // because SavedFields holds tints but not RegCurrentColorIndex.
        const SavedFields before = TakeFields(g);
        const std::vector<int32_t> recorded = g.RegCurrentColorIndex;

        EXPECT_FALSE(g.LoadGame());
        // Object counts are compared here, unlike in the round trip, since this is the same world
        // before and after. A refused load must not leave a new tower behind.
        ExpectSameFields(TakeFields(g), before);
        EXPECT_EQ(g.RegCurrentColorIndex, recorded);
        EXPECT_TRUE(g.WinText->ActiveSelf());
        EXPECT_EQ(g.WinText->text->text, "Saved game damaged!\nIt could not be loaded.");
        ASSERT_FALSE(w.log.lines.empty());
        EXPECT_NE(w.log.lines.back().find("saved game not loaded"), std::string::npos);
    }
}

// Troops over power are bounded (kSavedExchangeCap): at power 1 each troop counts two exchanges,
// at 100 two elevenths, a stronghold's nine times. A save at the limit loads, one just over it
// does not, nor the save that stalled a turn for minutes (every army at the cap, every power 1,
// militarism at its floor, difficulty 100); the same troops at power 100 load, as the natural
// games' huge armies do. The live game is held to the same limit.
TEST(SaveGame, TroopsOverPowerAreBounded) {
    TestWorld source(5);
    PlayInto(source.g(), 5);
    source.g().SaveGame();
    const int32_t regN = source.g().RegN;
    const float minMilitarism = source.g().minMilitarism;
    using Edit = std::function<void(MemoryPreferenceStore&)>;
    // Builds a function that calls f for key0, key1 and so on up to count. The capture by value
    // copies f, so the result doesn't depend on the temporary it was made from.
    auto each = [](const char* key, const std::function<void(MemoryPreferenceStore&, const std::string&, int32_t)>& f) {
        return [=](MemoryPreferenceStore& p, int32_t count) {
            for (int32_t i = 0; i < count; ++i) f(p, key + std::to_string(i), i);
        };
    };
    // `total` troops spread over every region, no strongholds, every power `power`.
    auto spread = [=](int64_t total, float power) {
        return Edit([=](MemoryPreferenceStore& p) {
            each("RegArmy", [&](MemoryPreferenceStore& q, const std::string& k, int32_t r) {
                // The remainder goes one troop each to the first regions, so the armies add up to
                // exactly `total`. With 832 regions, 1000 troops give 2 to the first 168 and 1 to
                // the other 664. The cases differ by a single troop, so rounding here would blur
                // the limit.
                q.SetInt(k, int32_t(total / regN + (r < total % regN ? 1 : 0)));
            })(p, regN);
            // A stronghold multiplies its troops' exchanges, so the flags from the played save are
            // cleared. Otherwise the totals in the table wouldn't sit exactly at the limit.
            each("RegStronghold", [](MemoryPreferenceStore& q, const std::string& k, int32_t) { q.SetInt(k, 0); })(p, regN);
            each("militaryPower", [=](MemoryPreferenceStore& q, const std::string& k, int32_t) { q.SetFloat(k, power); })(
                p, kNationCount);
        });
    };
    const struct {
        const char* what;
        Edit edit;
        bool loads;
    } cases[] = {
        {"at the limit, power 1", spread(kSavedExchangeCap / 2, 1), true},
        {"one troop over, power 1", spread(kSavedExchangeCap / 2 + 1, 1), false},
        {"the same troops at power 100", spread(kSavedExchangeCap / 2 + 1, 100), true},
        {"every army at the cap, powers 1, militarism at its floor, difficulty 100",
         [&](MemoryPreferenceStore& p) {
             // The product is taken in 64 bits, and it divides evenly, so every region gets
             // exactly kTroopCap.
             spread(int64_t(kTroopCap) * regN, 1)(p);
             each("militarismPerCountry", [&](MemoryPreferenceStore& q, const std::string& k, int32_t i) {
                 // Each nation gets its own floor, 10 for China and India. A lower value would
                 // have the save refused for its militarism and not for its exchanges.
                 q.SetFloat(k, i == kChina || i == kIndia ? 10 : minMilitarism);
             })(p, kNationCount);
             p.SetFloat("difficulty", 100);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(11);
        w.prefs.Replace(source.prefs.Values());
        c.edit(w.prefs);
        ASSERT_EQ(w.g().LoadGame(), c.loads);
        if (c.loads) {
            EXPECT_EQ(CheckInvariants(w.g()), "");
        } else {
            // Looking for the word in the log shows that the save was refused by this limit and
            // not by another check.
            EXPECT_NE(w.log.lines.back().find("exchanges"), std::string::npos) << w.log.lines.back();
        }
    }
    // The live game at the limit, then one troop over it.
    TestWorld w(11);
    w.prefs.Replace(source.prefs.Values());
    spread(kSavedExchangeCap / 2, 1)(w.prefs);
    ASSERT_TRUE(w.g().LoadGame());
    // At power 1 this one troop adds two exchanges to a world standing exactly at the limit, so
    // the invariant check has to report it.
    w.g().RegArmy[0] += 1;
    EXPECT_NE(CheckInvariants(w.g()).find("exchanges"), std::string::npos);
}

}  // namespace
}  // namespace conquest
