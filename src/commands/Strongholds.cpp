// Strongholds: built for 1000 troops, shown as a tower on the region, kept when it changes hands.
#include <string>

#include "content/TowerSize.h"
#include "world/GameScript.h"

namespace conquest {

// Both operations end any selection of the player.
static void EndSelection(GameScript& g) {
    g.attackPlanned = false;
    g.attackInitiator = kNoRegion;
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.RegionColor(r) == g.MoveColor) g.RestoreRegionTint(r);
    g.targetsRed = false;
}

void GameScript::BuildStronghold(int32_t id) {
    RegStronghold[size_t(id)] = true;
    InstantiateTowers(id);
    HideTopButtons();
    RegArmy[size_t(id)] -= 1000;
    EndSelection(*this);
    events.NoteStronghold(*this, id, true);
}

void GameScript::DestroyStronghold(int32_t id) {
    RegStronghold[size_t(id)] = false;
    HideTopButtons();
    DestroyTower(id);
    EndSelection(*this);
    events.NoteStronghold(*this, id, false);
}

void GameScript::StrongholdClick() {
    const int32_t id = attackInitiator;
    // The button can outlive its source (a source no row lists leaves "no region").
    if (id < 0 || id >= RegN) return;
    if (RegStronghold[size_t(id)]) {
        DestroyStronghold(id);
    } else if (RegArmy[size_t(id)] >= 1000) {
        // The site may have lost troops since the button was shown (a drag can empty it).
        BuildStronghold(id);
    }
}

static std::string TowerPath(const GameScript& g, int32_t id) {
    const DisplayObject* t = g.tree.Get(g.towerTemplate);
    return "Canvas/Map/" + std::to_string(id) + "/" + (t ? t->Name() : std::string("Tower")) + "(Clone)";
}

void GameScript::InstantiateTowers(int32_t id) {
    const Vec3 at = ArmyText[size_t(id)]->WorldPosition();
    DisplayObject* tower = tree.Get(tree.Instantiate(towerTemplate, RegionImage[size_t(id)]->Id(), at));
    // Sized to its region (the button covers the region's box): shown only, no rule reads it.
    if (tower && RegButton[size_t(id)]) {
        const Vec3 c = RegButton[size_t(id)]->WorldPosition();
        tower->SetSize(TowerSizeInRegion(tower->Size(), {c.x, c.y}, RegButton[size_t(id)]->Size(), {at.x, at.y}));
    }
    SendTowerToBack(id);
}

void GameScript::SendTowerToBack(int32_t id) { tree.SetFirstSibling(tree.Find(TowerPath(*this, id))); }

void GameScript::DestroyTower(int32_t id) { tree.Destroy(tree.Find(TowerPath(*this, id))); }

void GameScript::ClearStrongholds() {
    for (int32_t id = 0; id < RegN; ++id) {
        if (RegStronghold[size_t(id)]) DestroyTower(id);
        RegStronghold[size_t(id)] = false;
    }
}

}  // namespace conquest
