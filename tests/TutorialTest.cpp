// The tutorial's step machine on its island, the first and later starts, and its content.
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "content/TutorialContent.h"
#include "shell/TutorialScript.h"

namespace conquest {
namespace {

// What the learner sees.
struct Seen {
    int step;
    std::string text, caption;
    // Index 0, 1 and 2 stand for Region01, Region02 and Region03, which the taps below call left,
    // central and right; colors uses the same order.
    std::string troops[3];
    Color colors[3];
    bool canvas, next, nextTurn;

    // The arrays are compared entry by entry and the rest in one expression. A field added to Seen
    // must be added here too, or the check that a tap changed nothing would miss it.
    bool operator==(const Seen& o) const {
        for (int i = 0; i < 3; ++i)
            if (troops[i] != o.troops[i] || colors[i] != o.colors[i]) return false;
        return step == o.step && text == o.text && caption == o.caption && canvas == o.canvas && next == o.next &&
               nextTurn == o.nextTurn;
    }
};

// A started game with its tutorial. The world is built without being started, because the
// preference has to be in place before Start reads it; one frame then runs so that Now() sees a
// settled screen.
struct Tutorial {
    explicit Tutorial(bool firstStart = true) : w(1, {}, false) {
        // A missing key makes the start count as the first one; a stored 0 keeps the tutorial
        // closed.
        if (!firstStart) w.prefs.SetInt("showTutorial", 0);
        w.game->Start();
        w.game->Frame(1.0f / 60);
    }
    TutorialScript& t() { return *w.game->tutorial; }
    // Returns whether the tap reached a button, and runs a frame either way, so a following Now()
    // shows the state after that frame.
    bool Click(const std::string& path) {
        bool clicked = w.game->Click(path);
        w.game->Frame(1.0f / 60);
        return clicked;
    }
    Seen Now() {
        TutorialScript& s = t();
        DisplayObject* images[3] = {s.RegionImage01, s.RegionImage02, s.RegionImage03};
        DisplayObject* labels[3] = {s.ArmyText01, s.ArmyText02, s.ArmyText03};
        // The values are positional and must follow the order of Seen's fields. The two empty
        // braces are troops and colors, which the loop below fills.
        Seen seen{s.step, s.StepText->text->text, s.NextButtonText->text->text, {}, {}, s.TutorialCanvas->ActiveSelf(),
                  s.NextButton->ActiveSelf(), s.NextTurnButton->ActiveSelf()};
        for (int i = 0; i < 3; ++i) {
            seen.troops[i] = labels[i]->text->text;
            // Tints are floating point; turning them into Color lets the tests compare them
            // exactly with 0 to 255 literals.
            seen.colors[i] = ToColor(images[i]->image->tint);
        }
        return seen;
    }
    TestWorld w;
};

const char kLeft[] = "TutorialCanvas/Island/Region01/Button";
const char kCentral[] = "TutorialCanvas/Island/Region02/Button";
const char kRight[] = "TutorialCanvas/Island/Region03/Button";
const char kNext[] = "TutorialCanvas/NextButton";
const char kNextTurn[] = "TutorialCanvas/NextTurnButton";
const char kEnd[] = "TutorialCanvas/EndTutorialButton";
const char kShow[] = "InputCanvas/ShowTutorialButton";

TEST(Tutorial, FirstStartOpensAtStepZero) {
    Tutorial tu;
    TutorialScript& t = tu.t();
    const Seen s = tu.Now();
    EXPECT_TRUE(s.canvas);
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(s.caption, "Next ->");
    EXPECT_EQ(s.text, t.TextStep0);
    EXPECT_EQ(s.troops[0], "100");
    EXPECT_EQ(s.troops[1], "80");
    EXPECT_EQ(s.troops[2], "80");
    EXPECT_EQ(s.colors[0], (Color{53, 92, 120, 255}));
    EXPECT_EQ(s.colors[1], (Color{46, 154, 103, 255}));
    EXPECT_EQ(s.colors[2], (Color{224, 132, 9, 255}));
    EXPECT_TRUE(s.next);
    EXPECT_FALSE(s.nextTurn);
    EXPECT_EQ(t.ArmyText01->text->color, (Tint{1, 1, 1, 1}));
    // Opening the tutorial does not write the key. It appears once the lesson is finished or
    // ended, as the later tests check.
    EXPECT_FALSE(tu.w.prefs.HasKey("showTutorial"));
}

// The whole lesson, step by step; before every listed action, every other tap is tried and must
// change nothing.
TEST(Tutorial, StepTableAndTapsOutOfTurn) {
    Tutorial tu;
    TutorialScript& t = tu.t();
    const Color blue{53, 92, 120, 255}, green{46, 154, 103, 255}, orange{224, 132, 9, 255}, red{198, 11, 11, 255};
    struct Row {
        const char* action;
        Seen after;
    };
    // Each row starts from the state the row before it left, so the order matters. The three flags
    // are canvas, Next button and Next Turn button. Taking the central region costs its 80
    // defenders: 100 - 80 leaves 20 there and 0 at home. The next turn brings 0, 20, 80 to 50,
    // 120, 100, and taking the right region leaves 120 - 100 = 20. Red marks the region picked as
    // target. The last tap closes the canvas and leaves the step at 6.
    const Row rows[] = {
        {kNext, {1, t.TextStep1, "Next ->", {"100", "80", "80"}, {blue, green, orange}, true, false, false}},
        {kLeft, {2, t.TextStep2, "Next ->", {"100", "80", "80"}, {blue, red, orange}, true, false, false}},
        {kCentral, {3, t.TextStep3, "Next ->", {"0", "20", "80"}, {blue, blue, orange}, true, false, true}},
        {kNextTurn, {4, t.TextStep4, "Next ->", {"50", "120", "100"}, {blue, blue, orange}, true, false, false}},
        {kCentral, {5, t.TextStep5, "Next ->", {"50", "120", "100"}, {blue, blue, red}, true, false, false}},
        {kRight, {6, t.TextStep6, "Finish Tutorial", {"50", "0", "20"}, {blue, blue, blue}, true, true, false}},
        {kNext, {6, t.TextStep6, "Finish Tutorial", {"50", "0", "20"}, {blue, blue, blue}, false, true, false}},
    };
    // Handlers called directly too, so a hidden button does not hide a missing step check.
    const std::pair<const char*, std::function<void()>> taps[] = {
        {kLeft, [&] { t.RegTap1(); }},         {kCentral, [&] { t.RegTap2(); }},
        {kRight, [&] { t.RegTap3(); }},        {kNext, [&] { t.NextButtonClick(); }},
        {kNextTurn, [&] { t.NextTurnButtonClick(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "step " << t.step << ", " << row.action);
        for (const auto& [path, handler] : taps) {
            // Compared as strings, since two character pointers with the same text need not be
            // equal.
            if (std::string(path) == row.action) continue;
            const Seen before = tu.Now();
            handler();
            // The frame gives a change that only shows on the next update the chance to be seen.
            tu.w.game->Frame(1.0f / 60);
            EXPECT_TRUE(tu.Now() == before) << "tap out of turn changed something: " << path;
        }
        // Unlike the handlers above, the listed action goes through the tree path, so its button
        // must really be tappable at this step.
        EXPECT_TRUE(tu.Click(row.action));
        EXPECT_TRUE(tu.Now() == row.after);
    }
    // Finishing the lesson stores 0, the value that keeps later starts closed.
    EXPECT_TRUE(tu.w.prefs.HasKey("showTutorial"));
    EXPECT_EQ(tu.w.prefs.GetInt("showTutorial"), 0);
}

TEST(Tutorial, EndingAtStepThreeAndReopeningStartsAfresh) {
    Tutorial tu;
    // These three taps lead from step 0 to step 3, with the central region taken and the Next Turn
    // button showing.
    for (const char* action : {kNext, kLeft, kCentral}) ASSERT_TRUE(tu.Click(action));
    ASSERT_EQ(tu.t().step, 3);
    ASSERT_TRUE(tu.t().NextTurnButton->ActiveSelf());

    ASSERT_TRUE(tu.Click(kEnd));
    EXPECT_FALSE(tu.t().TutorialCanvas->ActiveSelf());
    // Ending only hides the canvas; the step is kept until the tutorial is opened again, which
    // resets it.
    EXPECT_EQ(tu.t().step, 3);
    EXPECT_TRUE(tu.w.prefs.HasKey("showTutorial"));

    ASSERT_TRUE(tu.Click(kShow));
    // A second, untouched world supplies the expected state, so texts, troops, colours and buttons
    // left over from step 3 would all show up as a difference.
    Tutorial fresh;
    EXPECT_TRUE(tu.Now() == fresh.Now());
}

TEST(Tutorial, LaterStartsStayClosedButReady) {
    Tutorial tu(false);
    Seen s = tu.Now();
    EXPECT_FALSE(s.canvas);
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(s.text, tu.t().TextStep0);
    EXPECT_EQ(s.caption, "Next ->");
    EXPECT_FALSE(s.nextTurn);
    EXPECT_FALSE(tu.Click(kNext));  // nothing to tap on a closed tutorial
    EXPECT_EQ(tu.t().step, 0);

    ASSERT_TRUE(tu.Click(kShow));
    // The canvas flag is the one thing that opening may change; the content was already set up at
    // start.
    s.canvas = true;
    EXPECT_TRUE(tu.Now() == s);
}

TEST(Tutorial, LeavesTheGameAlone) {
    Tutorial tu;
    GameScript& g = tu.w.g();
    // A copy, so that it keeps the values from before the taps.
    const std::vector<int32_t> armies = g.RegArmy;
    const Color mine = g.MyColor;
    // kNextTurn is the tutorial's own button. It plays a turn on the island, and the real game's
    // armies and rounds must not follow.
    for (const char* action : {kNext, kLeft, kCentral, kNextTurn}) ASSERT_TRUE(tu.Click(action));
    EXPECT_EQ(g.RegArmy, armies);
    EXPECT_EQ(g.MyColor, mine);
    EXPECT_EQ(g.rounds, 1);
}

// The island's shapes lie inside their images, and neighbours share a border.
TEST(TutorialContent, IslandRegionsFitTheirImagesAndTouch) {
    TestWorld w;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Object and sprite names count from 1, the outline index from 0.
        const DisplayObject& image = w.tree()[w.tree().Find("TutorialCanvas/Island/Region0" + std::to_string(i + 1))];
        const std::vector<Vec2> outline = TutorialRegionOutline(i);
        ASSERT_GE(outline.size(), 3u);
        EXPECT_EQ(image.image->sprite, w.game->sprites.Find("Tutorial/Region0" + std::to_string(i + 1)));
        for (Vec2 p : outline) {
            // Outline points are relative to the image's centre, so half the size is the limit: an
            // image 200 wide allows x from -100 to 100.
            EXPECT_LE(std::abs(p.x), image.Size().x / 2);
            EXPECT_LE(std::abs(p.y), image.Size().y / 2);
        }
    }
    // An index past the last region gives an empty outline.
    EXPECT_TRUE(TutorialRegionOutline(3).empty());
    // Shared border points, back in island units.
    auto island = [&](int i) {
        std::vector<Vec2> pts = TutorialRegionOutline(i);
        Vec3 c = w.tree()[w.tree().Find("TutorialCanvas/Island/Region0" + std::to_string(i + 1))].LocalPosition();
        // Adding the image's position brings outlines with different centres into one coordinate
        // system, without which border points could not be compared.
        for (Vec2& p : pts) p = p + Vec2{c.x, c.y};
        return pts;
    };
    auto shared = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        // Counts matching pairs, each true comparison adding 1. A point listed twice in an outline
        // would therefore count twice.
        int n = 0;
        for (Vec2 p : a)
            for (Vec2 q : b) n += NearlyEqual(p, q);
        return n;
    };
    // Three common points are asked for, so touching at a single corner is not enough. The outer
    // two regions must not touch at all.
    EXPECT_GE(shared(island(0), island(1)), 3);
    EXPECT_GE(shared(island(1), island(2)), 3);
    EXPECT_EQ(shared(island(0), island(2)), 0);
}

}  // namespace
}  // namespace conquest
