// Militarism and military power: the steps, their floors and resets, the player's double step,
// and the look-ups by region.
#include <gtest/gtest.h>

#include "TurnSupport.h"

namespace conquest {
namespace {

// A step multiplies the stored value by 0.95 or 1.02. Nations 63 and 66 have a floor of 10, nation
// 5 one of 0.001, and RegN caps the value. Reaching the floor throws it back up by a random
// factor, so those cases give a range; equal bounds pin an exact result.
TEST(Militarism, StepsTowardsTheFloorAndIsThrownBackOnReachingIt) {
    struct Case {
        int32_t nation;
        float from;
        bool everyTurn;  // the end-of-turn step, else the battle step
        float low, high;  // where the value ends
    } cases[] = {
        {5, 1.0f, true, 0.95f, 0.95f},
        {5, 1.0f, false, 1.02f, 1.02f},
        {5, 0.00104f, true, 0.002f, 0.1f},  // 0.000988, clamped to the floor, reset
        {63, 10.4f, true, 20, 1000},        // 9.88, clamped to 10, reset
        {63, 1000, true, 832, 832},         // 950, clamped to RegN
        {5, 0.001f, false, 0.002f, 0.1f},   // at the floor a battle resets instead of adding 2 %
        {66, 10, false, 20, 1000},
        {5, 830, false, 832, 832},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        g.militarismPerCountry[size_t(c.nation)] = c.from;
        const uint64_t draws = g.random.Draws();
        // The names run against the number: IncreaseMilitarism lowers the value, 1.0 to 0.95, and
        // DecreaseMilitarism raises it, 1.0 to 1.02.
        if (c.everyTurn) g.IncreaseMilitarism(g.NationsColors[size_t(c.nation)]);
        else g.DecreaseMilitarism(g.NationsColors[size_t(c.nation)]);
        const float v = g.militarismPerCountry[size_t(c.nation)];
        EXPECT_GE(v, c.low) << c.nation << " from " << c.from;
        EXPECT_LE(v, c.high) << c.nation << " from " << c.from;
        EXPECT_EQ(g.random.Draws(), draws + 1);  // the reset factor is drawn whether used or not
    }
    TestWorld w;
    GameScript& g = w.g();
    const auto before = g.militarismPerCountry;
    // MoveColor is the highlight colour and belongs to no nation, so the step has to leave the
    // whole array untouched.
    g.IncreaseMilitarism(g.MoveColor);
    EXPECT_EQ(g.militarismPerCountry, before);
}

TEST(Militarism, ThePlayersNationIsSteppedTwiceWithOneDraw) {
    TestWorld w;
    GameScript& g = w.g();
    // NewGame counts nations from 1 while the arrays count from 0, so the player's entries are at
    // index 11.
    g.NewGame(12);
    g.difficulty = 40;
    g.militarismPerCountry[11] = 1;
    g.militaryPower[11] = 80;
    const uint64_t draws = g.random.Draws();
    g.IncreaseMilitarism(g.MyColor);
    g.IncreaseMilitaryPower(g.MyColor);
    // Two steps compound, 1 * 0.95 * 0.95 = 0.9025. Power takes a single 3 % step, 80 * 1.03 =
    // 82.4, and draws nothing.
    EXPECT_FLOAT_EQ(g.militarismPerCountry[11], 0.9025f);
    EXPECT_FLOAT_EQ(g.militaryPower[11], 82.4f);  // once only
    EXPECT_EQ(g.random.Draws(), draws + 1);
}

// The floor is 101 - difficulty, so 61 at difficulty 40 and 100 at difficulty 1. A step multiplies
// by 1.03 or 0.99 and is then clamped, which is why 80 falls to 79.2 but 100 cannot rise.
TEST(MilitaryPower, StaysBetweenItsDifficultyFloorAndAHundred) {
    struct Case {
        float difficulty, from;
        bool increase;
        float expected;
    } cases[] = {
        {40, 100, true, 100},
        {40, 61.5f, false, 61},  // 60.885 is below 101 - 40
        {40, 80, false, 79.2f},
        {40, 50, true, 61},  // below the floor (an easier game before): lifted to it
        {100, 1, false, 1},
        {1, 100, false, 100},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        g.difficulty = c.difficulty;
        g.militaryPower[9] = c.from;
        if (c.increase) g.IncreaseMilitaryPower(g.NationsColors[9]);
        else g.DecreaseMilitaryPower(g.NationsColors[9]);
        EXPECT_FLOAT_EQ(g.militaryPower[9], c.expected) << c.from << " at difficulty " << c.difficulty;
    }
}

TEST(MilitaryModel, LookUpsByRegionSeeThroughAHighlightOnlyForPower) {
    for (bool literal : PredicateModes()) {
        TestWorld w;
        GameScript& g = w.g();
        UseLiteral(g, literal);
        g.NewGame(1);
        const int32_t r = g.everyFirstRegion[7];
        g.militaryPower[7] = 42;
        g.militarismPerCountry[7] = 0.5f;
        g.militaryPower[0] = 77;
        EXPECT_EQ(g.RegionMilitaryPower(r), 42) << ModeName(literal);
        EXPECT_EQ(g.CountryMilitarism(r), 0.5f) << ModeName(literal);
        EXPECT_EQ(g.RegionMilitaryPower(0), 77) << ModeName(literal);  // the player's
        // The tint must be stored before the highlight is painted: the power look-up falls back on
        // RegOrigColor to find the holder, and storing it afterwards would record the highlight
        // itself.
        g.RegOrigColor[size_t(r)] = g.RegionTint(r);
        g.PaintRegion(r, g.MoveColor);
        EXPECT_EQ(g.RegionMilitaryPower(r), 42) << ModeName(literal);
        // Militarism goes by the colour now on the region, so a highlighted region gives the
        // neutral 1 instead of nation 7's 0.5.
        EXPECT_EQ(g.CountryMilitarism(r), 1) << ModeName(literal);
        // RegOrigColor still holds nation 7's colour here, yet power gives the default 100: only
        // MoveColor is seen through, not just any unknown colour.
        g.PaintRegion(r, Color{1, 2, 3, 255});
        EXPECT_EQ(g.RegionMilitaryPower(r), 100) << ModeName(literal);
        EXPECT_EQ(g.CountryMilitarism(r), 1) << ModeName(literal);
    }
}

TEST(MilitaryModel, EveryTurnStepsEveryNationOnce) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.difficulty = 40;
    for (int32_t i = 0; i < kNationCount; ++i) {
        // Nations 63 and 66 start at 100 because 2 lies under their floor of 10 and would trigger
        // a random reset, leaving no exact value to expect.
        g.militarismPerCountry[size_t(i)] = i == 63 || i == 66 ? 100 : 2;
        g.militaryPower[size_t(i)] = 90;
    }
    const uint64_t draws = g.random.Draws();
    g.IncreaseMilitarismEveryTurn();
    // Index 0 is the player's nation, which steps twice and is checked separately below.
    for (int32_t i = 1; i < kNationCount; ++i) {
        EXPECT_FLOAT_EQ(g.militarismPerCountry[size_t(i)], i == 63 || i == 66 ? 95 : 1.9f) << i;
        EXPECT_FLOAT_EQ(g.militaryPower[size_t(i)], 92.7f) << i;
    }
    EXPECT_FLOAT_EQ(g.militarismPerCountry[0], 1.805f);  // the player's, twice
    // One draw for each of the 160 nations; the player's double step adds none.
    EXPECT_EQ(g.random.Draws(), draws + 160);
}

}  // namespace
}  // namespace conquest
