// The check a host makes before the player resumes: is the saved game in the store one that
// LoadGame would refuse? Nothing is applied either way.
#include <gtest/gtest.h>

#include "SavedWorld.h"

namespace conquest {
namespace {

TEST(StoredGameCheck, NamesADamagedSaveWithoutLoadingIt) {
    TestWorld w(3);
    GameScript& g = w.g();
    EXPECT_FALSE(g.StoredGameDamaged()) << "no saved game: nothing damaged";
    PlayInto(g, 3);
    g.SaveGame();
    EXPECT_FALSE(g.StoredGameDamaged());
    w.prefs.SetFloat("difficulty", -1e30f);
    const SavedFields before = TakeFields(g);
    EXPECT_TRUE(g.StoredGameDamaged());
    ExpectSameFields(TakeFields(g), before);
    EXPECT_FALSE(g.WinText->ActiveSelf()) << "checking says nothing; reporting does";
    g.ReportDamagedSave();
    EXPECT_TRUE(g.WinText->ActiveSelf());
    EXPECT_EQ(g.WinText->text->text, "Saved game damaged!\nIt could not be loaded.");
}

}  // namespace
}  // namespace conquest
