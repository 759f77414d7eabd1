// The computer nations' decision for one (source, neighbour) pair: roll for an attack, ask for
// help, move or pool troops, and pull in reserves when the source is threatened.
#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

float GameScript::DifficultyP() const {
    // Repeated products rather than pow: the same bits on every target.
    float base = difficulty / 100, p = 1;
    for (int32_t i = 0; i < diffP; ++i) p *= base;
    return p;
}

namespace {

void Move(GameScript& g, int32_t from, int32_t to, int32_t troops) {
    g.RegArmy[size_t(from)] -= troops;
    AddTroops(g.RegArmy[size_t(to)], troops);
}

void Average(GameScript& g, int32_t a, int32_t b) {
    int32_t mean = int32_t((int64_t(g.RegArmy[size_t(a)]) + g.RegArmy[size_t(b)]) / 2);
    g.events.NoteShare(g, a, b, mean);
    g.RegArmy[size_t(a)] = mean;
    g.RegArmy[size_t(b)] = mean;
}

// X: how rarely a nation attacks, from its militarism, its size and the difficulty; at least 2.
int32_t ChanceDivisor(const GameScript& g, int32_t F, int32_t caution, float P) {
    float x = float(caution) * g.CountryMilitarism(F);
    x = x * float(g.AggresiveBySize(F));
    x = x * (1 - P);
    int32_t X = RealToInt(x);
    return X >= 2 ? X : 2;
}

// The roll's two actions: a weaker source asks for help, and attacks if it dares.
void Roll(GameScript& g, int32_t F, int32_t T, int32_t k, int32_t q) {
    if (g.random.Range(0, k) != 1) return;
    const int32_t armyF = g.RegArmy[size_t(F)], armyT = g.RegArmy[size_t(T)];
    if (armyF < armyT) g.RegNeedHelp[size_t(F)] = true;
    if (armyT / q <= armyF) g.GenerateAttack(F, T);
}

void NormalRules(GameScript& g, int32_t F, int32_t T, int32_t q, int32_t caution, float P) {
    if (g.TintIs(F, g.MyColor)) return;
    if (!g.SameTint(F, T)) {
        int32_t k;
        if (g.TintIs(F, g.RegNativeColor[size_t(T)])) {
            k = 2;
        } else {
            k = ChanceDivisor(g, F, caution, P);
            if (g.IsPeaceFulNation(g.ColorOf(F))) k = g.peaceNum;
        }
        Roll(g, F, T, k, q);
    }
    if (!g.SameTint(F, T)) return;
    std::vector<int32_t>& army = g.RegArmy;
    if ((g.RegNeedHelp[size_t(F)] || army[size_t(F)] == 0) && g.IsRegionSafe(T) && g.random.Range(0, 2) == 1)
        Move(g, T, F, army[size_t(T)] / 10 * 5);
    if (g.RegNeedHelp[size_t(F)] && !g.IsRegionSafe(T) && g.random.Range(0, 5) == 1)
        Move(g, T, F, army[size_t(T)] / 10 * 3);
    if (army[size_t(T)] < army[size_t(F)] && g.IsRegionSafe(F) && g.random.Range(0, 5) == 1) Average(g, F, T);
}

// While an empire emerges the others fight only the empire and pool their troops against it.
void EmpireRules(GameScript& g, int32_t F, int32_t T, int32_t q, int32_t caution, float P) {
    if (g.TintIs(F, g.MyColor)) return;
    const Color E = g.EmpireColor;
    bool fE = g.TintIs(F, E), tE = g.TintIs(T, E);
    if (!g.SameTint(F, T) && (fE || tE)) {
        int32_t k;
        if (tE) k = 2;
        else if (g.TintIs(F, g.RegNativeColor[size_t(T)])) k = 2;
        else k = ChanceDivisor(g, F, caution, P);
        Roll(g, F, T, k, q);
    }
    fE = g.TintIs(F, E);
    tE = g.TintIs(T, E);
    if (fE != tE) return;
    std::vector<int32_t>& army = g.RegArmy;
    if ((g.RegNeedHelp[size_t(F)] || army[size_t(F)] == 0) && !g.TintIs(T, g.MyColor) && g.IsRegionSafe(T) &&
        g.random.Range(0, 2) == 1)
        Move(g, T, F, army[size_t(T)] / 10 * 3);
    if (g.RegNeedHelp[size_t(F)] && !g.TintIs(T, g.MyColor) && !g.IsRegionSafe(T) && g.random.Range(0, 5) == 1)
        Move(g, T, F, army[size_t(T)] / 10);
    if (army[size_t(T)] < army[size_t(F)] && g.IsRegionSafe(F) && g.random.Range(0, 5) == 1) Average(g, F, T);
}

// A threatened source now and then pulls in the troops of safe regions of its territory.
void EmergencyGathering(GameScript& g, int32_t F, float P) {
    if (g.IsRegionSafe(F)) return;
    int32_t w = g.random.Range(1, 3001);
    if (!(P * 100 > float(w))) return;
    g.PopulateConnectedRegionsList(F);
    const std::vector<int32_t>& list = g.allNeighbouringRegions;
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t r = list[i];
        if (!g.IsRegionSafe(r)) continue;
        const int32_t size = int32_t(list.size());
        if (g.random.Range(size / 2, size + 1) != size) continue;
        AddTroops(g.RegArmy[size_t(F)], g.RegArmy[size_t(r)]);
        g.RegArmy[size_t(r)] = 0;
    }
}

}  // namespace

void GameScript::AIAttack(int32_t FromArmyID, int32_t ToArmyID) { AIAttack(FromArmyID, ToArmyID, DifficultyP()); }

void GameScript::AIAttack(int32_t FromArmyID, int32_t ToArmyID, float P) {
    const int32_t F = FromArmyID, T = ToArmyID;
    int32_t q = 1, caution = 3;
    if (!RegStronghold[size_t(F)]) {
        q = random.Range(1, 11);
        caution = 1;
    }
    if (random.Range(0, 3) == 1) {
        if (!empireEmerging) NormalRules(*this, F, T, q, caution, P);
        else EmpireRules(*this, F, T, q, caution, P);
    }
    EmergencyGathering(*this, F, P);
}

}  // namespace conquest
