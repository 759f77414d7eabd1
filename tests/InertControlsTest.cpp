// Buttons whose press would do nothing are marked inert for the hosts to draw so: Next Turn while
// the menu is open or a selection is under way, the Alliance button between the player's regions.
#include <gtest/gtest.h>

#include "PlayWorld.h"

namespace conquest {
namespace {

TEST(InertControls, FollowWhatAPressWouldDo) {
    TestWorld opening;
    opening.game->Frame(1.0f / 60);
    EXPECT_FALSE(opening.g().NextTurnButton->button->interactable) << "under the opening menu";

    PlayWorld w;
    GameScript& g = w.g();
    auto frame = [&w] { w.game->Frame(1.0f / 60); };
    frame();
    EXPECT_TRUE(g.NextTurnButton->button->interactable);
    g.canSelect = true;
    w.Tap(8);  // Portugal's 8: a source selected
    frame();
    EXPECT_FALSE(g.NextTurnButton->button->interactable);

    const struct {
        int32_t target;
        bool live;
        const char* label;
    } targets[] = {{7, false, "Relocate troops between your regions"}, {9, true, "Click to dispatch"}};
    for (const auto& t : targets) {
        if (!g.attackPlanned) w.Tap(8);
        w.Tap(t.target);
        ASSERT_TRUE(g.troopsMenuOpen);
        frame();
        EXPECT_EQ(g.AllianceText->text->text.rfind(t.label, 0), 0u) << g.AllianceText->text->text;
        EXPECT_EQ(g.AllianceButton->button->interactable, t.live) << t.label;
        EXPECT_FALSE(g.NextTurnButton->button->interactable);
        g.CloseSendMenu();
    }
    frame();
    EXPECT_TRUE(g.NextTurnButton->button->interactable);
}

}  // namespace
}  // namespace conquest
