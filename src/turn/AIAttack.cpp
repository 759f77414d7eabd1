// The computer nations' decision for one (source, neighbour) pair: roll for an attack, ask for
// help, move or pool troops, and pull in reserves when the source is threatened.
#include "turn/AttackRow.h"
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
int32_t ChanceDivisor(const AttackRow& row, int32_t caution) {
    const GameScript& g = row.g;
    float x = float(caution) * g.CountryMilitarism(row.F);
    x = x * float(g.AggresiveBySize(row.F));
    x = x * (1 - row.P);
    int32_t X = RealToInt(x);
    return X >= 2 ? X : 2;
}

// The roll's two actions: a weaker source asks for help, and attacks if it dares.
void Roll(AttackRow& row, int32_t T, int32_t k, int32_t q) {
    GameScript& g = row.g;
    const int32_t F = row.F;
    if (g.random.Range(0, k) != 1) return;
    const int32_t armyF = g.RegArmy[size_t(F)], armyT = g.RegArmy[size_t(T)];
    if (armyF < armyT) g.RegNeedHelp[size_t(F)] = row.needHelp = true;
    if (armyT / q <= armyF) {
        g.GenerateAttack(F, T);
        row.needHelp = g.RegNeedHelp[size_t(F)];  // a won battle withdraws the request
        row.safe = g.IsRegionSafe(F);             // and a neighbour may have changed hands
    }
}

void NormalRules(AttackRow& row, int32_t T, int32_t q, int32_t caution) {
    GameScript& g = row.g;
    const int32_t F = row.F;
    if (row.players) return;
    if (!g.SameTint(F, T)) {
        int32_t k;
        if (g.TintIs(F, g.RegNativeColor[size_t(T)])) {
            k = 2;
        } else {
            k = ChanceDivisor(row, caution);
            if (g.IsPeaceFulNation(g.ColorOf(F))) k = g.peaceNum;
        }
        Roll(row, T, k, q);
    }
    if (!g.SameTint(F, T)) return;
    std::vector<int32_t>& army = g.RegArmy;
    if ((row.needHelp || army[size_t(F)] == 0) && g.IsRegionSafe(T) && g.random.Range(0, 2) == 1)
        Move(g, T, F, army[size_t(T)] / 10 * 5);
    if (row.needHelp && !g.IsRegionSafe(T) && g.random.Range(0, 5) == 1) Move(g, T, F, army[size_t(T)] / 10 * 3);
    if (army[size_t(T)] < army[size_t(F)] && row.safe && g.random.Range(0, 5) == 1) Average(g, F, T);
}

// While an empire emerges the others fight only the empire and pool their troops against it.
void EmpireRules(AttackRow& row, int32_t T, int32_t q, int32_t caution) {
    GameScript& g = row.g;
    const int32_t F = row.F;
    if (row.players) return;
    const Color E = g.EmpireColor;
    const bool fE = row.empire;
    bool tE = g.TintIs(T, E);
    if (!g.SameTint(F, T) && (fE || tE)) {
        int32_t k;
        if (tE) k = 2;
        else if (g.TintIs(F, g.RegNativeColor[size_t(T)])) k = 2;
        else k = ChanceDivisor(row, caution);
        Roll(row, T, k, q);
    }
    tE = g.TintIs(T, E);
    if (fE != tE) return;
    std::vector<int32_t>& army = g.RegArmy;
    if ((row.needHelp || army[size_t(F)] == 0) && !g.TintIs(T, g.MyColor) && g.IsRegionSafe(T) &&
        g.random.Range(0, 2) == 1)
        Move(g, T, F, army[size_t(T)] / 10 * 3);
    if (row.needHelp && !g.TintIs(T, g.MyColor) && !g.IsRegionSafe(T) && g.random.Range(0, 5) == 1)
        Move(g, T, F, army[size_t(T)] / 10);
    if (army[size_t(T)] < army[size_t(F)] && row.safe && g.random.Range(0, 5) == 1) Average(g, F, T);
}

// A threatened source pulls in the troops of safe regions of its territory.
[[gnu::noinline]] void Gather(const AttackRow& row) {
    GameScript& g = row.g;
    const int32_t F = row.F;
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

// Out of line, so the row's loop holds none of the colour conversion's constants.
[[gnu::noinline]] bool SparedByScan(const GameScript& g, int32_t F, int32_t T) {
    return g.IsAlly(g.RegionColor(F), g.RegionColor(T));
}

}  // namespace

AttackRow::AttackRow(GameScript& game, int32_t source, float difficultyP)
    : g(game), F(source), P(difficultyP), stronghold(game.RegStronghold[size_t(source)]),
      players(game.TintIs(source, game.MyColor)), empire(game.empireEmerging && game.TintIs(source, game.EmpireColor)),
      needHelp(game.RegNeedHelp[size_t(source)]), safe(game.IsRegionSafe(source)) {}

// The row's loop inlines what every pair does (its draws) and calls out for what a third of the
// pairs or fewer do: the browser's compiled code pays for every value a big loop body keeps live.
[[gnu::always_inline]] inline void AttackRow::Decide(int32_t T) {
    int32_t q = 1, caution = 3;
    if (!stronghold) {
        q = g.random.Range(1, 11);
        caution = 1;
    }
    if (g.random.Range(0, 3) == 1) Rules(T, q, caution);
    // A threatened source now and then pulls in reserves.
    if (!safe && P * 100 > float(g.random.Range(1, 3001))) Gather(*this);
}

[[gnu::noinline]] void AttackRow::Rules(int32_t T, int32_t q, int32_t caution) {
    if (!g.empireEmerging) NormalRules(*this, T, q, caution);
    else EmpireRules(*this, T, q, caution);
}

void AttackRow::DecideRow(const std::vector<int32_t>& targets, bool indexed, bool playersAlly) {
    for (int32_t T : targets) {
        const bool spared = indexed ? playersAlly && g.ColorOf(T) == g.MyColor : SparedByScan(g, F, T);
        if (!spared) Decide(T);
    }
}

void GameScript::AIAttack(int32_t FromArmyID, int32_t ToArmyID) { AttackRow(*this, FromArmyID, DifficultyP()).Decide(ToArmyID); }

}  // namespace conquest
