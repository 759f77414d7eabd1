#include "info/Odds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

namespace {

// Battles whose shorter side lasts at most this many exchanges are summed exactly; longer ones use
// the normal law of the summed losses, whose error at this length is far below a tenth of a point.
constexpr double kExactExchanges = 120;
constexpr double kTail = 7;        // standard deviations of exchange counts kept in the normal sums
constexpr double kNegligible = 1e-12;
// Exchanges summed as one block in the normal sums: a sixteenth of the narrower spread, whose
// midpoint rule errs by well under 1e-3 of a point.
constexpr double kBlocksPerSpread = 16;

struct Result {
    double win = 0, survivorsMass = 0, leftMass = 0;  // P(win), E[survivors; win], E[left; loss]
};

// One side's losses: the truncated distribution of the summed losses below its strength, i.e.
// the chance of each total among the outcomes where the side is still fighting.
class LossWalk {
public:
    LossWalk(int64_t strength, int32_t k) : strength_(strength), k_(k) {
        if (strength_ > 0) p_.assign(1, 1.0);
    }
    double Alive() const { return alive_; }

    void Step() {
        if (p_.empty()) {
            alive_ = 0;
            return;
        }
        if (k_ <= 1) return;  // loses nothing
        const int64_t newHi = std::min<int64_t>(hi() + k_ - 1, strength_ - 1);
        const size_t width = size_t(newHi - lo_ + 1);
        prefix_.assign(p_.size() + 1, 0.0);
        for (size_t i = 0; i < p_.size(); ++i) prefix_[i + 1] = prefix_[i] + p_[i];
        next_.assign(width, 0.0);
        const double share = 1.0 / double(k_);
        for (size_t x = 0; x < width; ++x) {
            // Old totals x - k + 1 .. x, in window offsets.
            const int64_t a = std::max<int64_t>(0, int64_t(x) - k_ + 1);
            const int64_t b = std::min<int64_t>(int64_t(p_.size()) - 1, int64_t(x));
            next_[x] = a <= b ? (prefix_[size_t(b) + 1] - prefix_[size_t(a)]) * share : 0.0;
        }
        // Drop the far tails so the window grows with the spread, not with the exchanges.
        size_t first = 0, last = width;
        while (first < last && next_[first] < 1e-18) ++first;
        while (last > first && next_[last - 1] < 1e-18) --last;
        p_.assign(next_.begin() + long(first), next_.begin() + long(last));
        lo_ += int64_t(first);
        alive_ = 0;
        for (double v : p_) alive_ += v;
        if (p_.empty()) alive_ = 0;
    }

    // E[(strength - total); alive]: what is left of the side where it still fights.
    double LeftMass() const {
        double s = 0;
        for (size_t i = 0; i < p_.size(); ++i) s += double(strength_ - (lo_ + int64_t(i))) * p_[i];
        return s;
    }
    // E[floor((strength - total) / m); alive]: the troops a region keeps with multiplier m.
    double TroopsLeftMass(int32_t m) const {
        double s = 0;
        for (size_t i = 0; i < p_.size(); ++i) s += double((strength_ - (lo_ + int64_t(i))) / m) * p_[i];
        return s;
    }

private:
    int64_t hi() const { return lo_ + int64_t(p_.size()) - 1; }
    int64_t strength_;
    int32_t k_;
    int64_t lo_ = 0;
    std::vector<double> p_, next_, prefix_;
    double alive_ = 1;
};

Result Exact(int32_t N, int64_t Dm, int32_t kA, int32_t kD, int32_t m) {
    Result r;
    LossWalk att(N, kA), def(Dm, kD);
    // At least one exchange is fought, even against an empty region.
    for (int64_t t = 1;; ++t) {
        const double aliveA = att.Alive(), aliveD = def.Alive();
        att.Step();
        def.Step();
        const double fA = aliveA - att.Alive();  // attacker spent in exchange t
        const double fD = aliveD - def.Alive();  // defender spent in exchange t
        if (fD > 0) {
            r.win += fD * att.Alive();
            r.survivorsMass += fD * att.LeftMass();
        }
        if (fA > 0) r.leftMass += fA * def.TroopsLeftMass(m);
        if (att.Alive() < kNegligible || def.Alive() < kNegligible) break;
        if (t > 100000000) break;  // neither side can lose: the rules would never end this battle
    }
    return r;
}

double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }
double SmallPhi(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2.0 * 3.14159265358979323846); }

// The summed losses of t exchanges as a normal law with continuity correction.
struct NormalSide {
    double strength, mean, var;
    explicit NormalSide(int64_t s, int32_t k)
        : strength(double(s)), mean((k - 1) / 2.0), var((double(k) * k - 1) / 12.0) {}
    double Z(double t) const { return (strength - 0.5 - mean * t) / std::sqrt(var * t); }
    double Alive(double t) const { return t <= 0 ? 1.0 : Phi(Z(t)); }
    // E[(strength - total); alive] for the lattice total, read off the normal density.
    double LeftMass(double t) const {
        const double z = Z(t);
        return (strength - mean * t) * Phi(z) + std::sqrt(var * t) * SmallPhi(z);
    }
    // Exchanges until spent: the centre and spread of the first passage.
    double Centre() const { return strength / mean; }
    double Spread() const { return std::sqrt(var * Centre()) / mean; }
};

Result Normal(int32_t N, int64_t Dm, int32_t kA, int32_t kD, int32_t m) {
    Result r;
    const NormalSide att(N, kA), def(Dm, kD);
    const double endA = att.Centre() + kTail * att.Spread(), endD = def.Centre() + kTail * def.Spread();
    const double startA = att.Centre() - kTail * att.Spread(), startD = def.Centre() - kTail * def.Spread();
    const int64_t first = std::max<int64_t>(1, int64_t(std::min(startA, startD)));
    const int64_t last = int64_t(std::min(endA, endD)) + 1;
    const int64_t block = std::max<int64_t>(1, int64_t(std::min(att.Spread(), def.Spread()) / kBlocksPerSpread));
    double aliveA = att.Alive(double(first - 1)), aliveD = def.Alive(double(first - 1));
    // Before `first` both sides are still fighting in all but a negligible share of battles. A
    // block of exchanges t0 + 1 .. t0 + block takes the other side at its last exchange (a win
    // needs the attacker alive after the defender's last one), read at the block's midpoint for
    // the smooth expectations.
    for (int64_t t0 = first - 1; t0 < last; t0 += block) {
        const double t1 = double(t0 + block), mid = double(t0) + (double(block) + 1) / 2;
        const double nowA = att.Alive(t1), nowD = def.Alive(t1);
        const double fA = aliveA - nowA, fD = aliveD - nowD;
        if (fD > 0) {
            const double a = block == 1 ? nowA : att.Alive(mid);
            r.win += fD * a;
            if (a > kNegligible) r.survivorsMass += fD * att.LeftMass(block == 1 ? t1 : mid);
        }
        if (fA > 0) {
            const double d = block == 1 ? nowD : def.Alive(mid);
            // floor(left / m) is left / m less (m - 1) / 2m on average over the lattice.
            if (d > kNegligible)
                r.leftMass += fA * (def.LeftMass(block == 1 ? t1 : mid) / m - (m - 1) / (2.0 * m) * d);
        }
        aliveA = nowA;
        aliveD = nowD;
    }
    return r;
}

double ExchangesToSpend(int64_t strength, int32_t k) {
    if (k <= 1) return 1e30;
    const NormalSide s(strength, k);
    return s.Centre() + kTail * s.Spread() + 1;
}

}  // namespace

int32_t AttackerLossBound(float defenderPower) { return int32_t(defenderPower / 10 + 2); }

int32_t DefenderLossBound(float playerPower, int32_t troops) {
    return std::clamp(int32_t(playerPower / 10 + 2), 1, troops + 1);
}

BattleOdds ComputeOdds(const BattlePlan& plan) {
    BattleOdds odds;
    const int32_t N = plan.troops;
    if (N <= 0) {  // nothing is fought
        odds.defendersOnLoss = double(plan.defenders);
        return odds;
    }
    if (plan.kA <= 1 && plan.kD <= 1) return odds;  // no side could ever lose: counted as a defeat
    double win = 0, survivorsMass = 0, leftMass = 0;
    const int32_t count = std::max(1, plan.mMax - plan.mMin);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t m = std::max(1, plan.mMin + i);
        const int64_t Dm = plan.defenders * m;
        const double shorter = std::min(ExchangesToSpend(N, plan.kA), ExchangesToSpend(Dm, plan.kD));
        const bool exact = Dm == 0 || shorter <= kExactExchanges;
        const Result r = exact ? Exact(N, Dm, plan.kA, plan.kD, m) : Normal(N, Dm, plan.kA, plan.kD, m);
        odds.exact = odds.exact && exact;
        win += r.win;
        survivorsMass += r.survivorsMass;
        leftMass += r.leftMass;
    }
    odds.winChance = std::clamp(win / count, 0.0, 1.0);
    odds.survivorsOnWin = win > 0 ? survivorsMass / win : 0;
    odds.defendersOnLoss = win < count ? leftMass / (count - win) : 0;
    return odds;
}

int32_t TroopsForChance(double chance, int64_t defenders, float playerPower, float defenderPower, int32_t mMin,
                        int32_t mMax, int32_t cap, int32_t below) {
    auto reaches = [&](int32_t troops) {
        BattlePlan plan{troops, defenders, AttackerLossBound(defenderPower), DefenderLossBound(playerPower, troops),
                        mMin, mMax};
        return ComputeOdds(plan).winChance >= chance;
    };
    // The win chance grows with the troops sent (more to lose, and kD never shrinks): gallop up
    // from a count known to fall short, then halve the bracket.
    int32_t lo = std::clamp(below, 0, cap), step = 1;
    int32_t hi = int32_t(std::min<int64_t>(int64_t(lo) + 1, cap));
    while (!reaches(hi)) {
        if (hi >= cap) return -1;
        lo = hi;
        step = step < (1 << 29) ? step * 2 : step;
        hi = int32_t(std::min<int64_t>(int64_t(hi) + step, cap));
    }
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        (reaches(mid) ? hi : lo) = mid;
    }
    return hi;
}

DispatchOdds OddsForDispatch(const GameScript& g, int32_t troops, bool withTargets) {
    DispatchOdds d;
    const int32_t s = g.attackInit, t = g.attackedRegion;
    if (s < 0 || t < 0 || s >= g.RegN || t >= g.RegN) return d;
    const Tint holder = g.RegOrigColor[size_t(t)];
    if (TintEquals(holder, g.MyColor) || g.IsAlly(ToColor(holder), g.MyColor)) return d;
    d.battle = true;
    const float Pm = g.militaryPower[size_t(g.MyColorIndex)];
    const float Pd = g.RegionMilitaryPower(t);
    const int32_t N = std::clamp(troops, 0, std::max(g.RegArmy[size_t(s)], 0));
    const bool fortified = g.RegStronghold[size_t(t)];
    d.plan = BattlePlan{N,
                        g.RegArmy[size_t(t)],
                        AttackerLossBound(Pd),
                        DefenderLossBound(Pm, N),
                        fortified ? g.strongholdMin : 1,
                        fortified ? g.strongholdMax : 2};
    d.odds = ComputeOdds(d.plan);
    if (withTargets) {
        constexpr int32_t kCap = kTroopCap;  // no region holds more, so no more can be sent
        d.evenTroops = TroopsForChance(0.5, d.plan.defenders, Pm, Pd, d.plan.mMin, d.plan.mMax, kCap);
        d.ninetyTroops = d.evenTroops < 0 ? -1
                                          : TroopsForChance(0.9, d.plan.defenders, Pm, Pd, d.plan.mMin, d.plan.mMax,
                                                            kCap, d.evenTroops - 1);
    }
    return d;
}

}  // namespace conquest
