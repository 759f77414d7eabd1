// The turn report's texts: losses and gains one line each, repelled attacks summed per region,
// then alliances, empires, strongholds and unrest.
#include "info/TurnReport.h"

#include <algorithm>

#include "content/RegionName.h"
#include "world/GameScript.h"

namespace conquest {

// Indexed by ReportGroup, so the titles must stay in the order of that enum.
const std::array<const char*, kReportGroups> kReportGroupTitles = {"Lost", "Gained", "Alliances", "Threats"};

namespace {

std::string RegionName(const MapData& map, int32_t r) { return RegionDisplayName(map, r); }

// An index outside the nation table, such as -1, gets a general phrase, so CountryName is never
// read out of range.
std::string NationName(const GameScript& g, int32_t n) {
    return n >= 0 && n < kNationCount ? g.CountryName[size_t(n)] : std::string("another power");
}

std::string Troops(int64_t n) { return WithThousands(n) + (n == 1 ? " troop" : " troops"); }

std::string Regions(int32_t n) { return std::to_string(n) + (n == 1 ? " region" : " regions"); }

// Attacks one region held off this turn.
struct Held {
    // `nation` is the first attacker met in the log. `nations` goes above 1 once an attack comes
    // from a different one, which is all the report asks of it.
    int32_t region = -1, nation = -1;
    int32_t attacks = 0, nations = 0;
    int64_t lost = 0;
};

}  // namespace

// The sign is set aside first so that it is not counted as a digit. A comma goes in where the
// digits still to come are a multiple of three: in 2140 that is before the 1, giving 2,140, and i
// > 0 keeps 123456 from starting with one.
std::string WithThousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// Both halves always appear: a turn without any change reads "No regions lost - no troops lost".
std::string ReportHeadline(const TurnSummary& t) {
    std::string land;
    if (t.regionsLost > 0 && t.regionsGained > 0)
        land = "Lost " + Regions(t.regionsLost) + ", gained " + std::to_string(t.regionsGained);
    else if (t.regionsLost > 0)
        land = "Lost " + Regions(t.regionsLost);
    else if (t.regionsGained > 0)
        land = "Gained " + Regions(t.regionsGained);
    else
        land = "No regions lost";
    return land + " - " + (t.troopsLost > 0 ? Troops(t.troopsLost) + " lost" : "no troops lost");
}

// Told from the attacker's side: a win counts the survivors, a defeat the attacker's own losses
// and the defenders still standing.
std::string BattleToastText(const Event& e, const MapData& map) {
    if (e.won) return "Victory! Taken " + RegionName(map, e.region) + ", " + Troops(e.survivors) + " left";
    return "Defeat: " + Troops(e.attackerLosses) + " lost, " + WithThousands(e.defendersLeft) +
           (e.defendersLeft == 1 ? " defender left" : " defenders left");
}

// One pass over the log sorts events into groups. Losses, gains and alliances keep event order,
// while everything for Threats is gathered in separate lists first, because that group is ordered
// by kind.
TurnReport BuildTurnReport(const GameScript& g, const MapData& map) {
    TurnReport rep;
    rep.headline = ReportHeadline(g.events.Turn());
    auto& lost = rep.groups[GroupLost];
    auto& gained = rep.groups[GroupGained];
    auto& alliances = rep.groups[GroupAlliances];
    std::vector<ReportEntry> empires, strongholds, unrest;
    std::vector<Held> held;
    // A region that is lost and regained in one turn is listed once, at the place of its first
    // change.
    auto changed = [&rep](int32_t r) {
        if (std::find(rep.changedHands.begin(), rep.changedHands.end(), r) == rep.changedHands.end())
            rep.changedHands.push_back(r);
    };

    const EventLog& log = g.events;
    for (int32_t i = 0; i < log.Count(); ++i) {
        const Event& e = log[i];
        if (e.way == BattleWay::Send || e.way == BattleWay::Drag) continue;  // the player's own, between turns
        const std::string region = RegionName(map, e.region), nation = NationName(g, e.nation);
        switch (e.kind) {
            case EventKind::Battle:
                // Only attacks by the computer that failed count as held off.
                if (e.way != BattleWay::Computer || e.won) break;
                {
                    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.region == e.region; });
                    if (it == held.end()) {
                        // The attack count starts at 0 because the shared lines below add this
                        // first attack as well.
                        held.push_back({e.region, e.nation, 0, 1, 0});
                        // push_back may move the vector's storage, so the iterator has to be taken
                        // again.
                        it = held.end() - 1;
                    } else if (it->nation != e.nation) {
                        ++it->nations;
                    }
                    ++it->attacks;
                    it->lost += e.defenderLosses;
                }
                break;
            case EventKind::RegionLost:
                changed(e.region);
                if (e.cause == Cause::Uprising)
                    lost.push_back({region + " rose up for " + nation + " - " + Troops(e.troops) + " lost", e.region});
                else
                    lost.push_back({region + " to " + nation + " - " + Troops(e.troops) + " lost to " +
                                        WithThousands(e.attackers) + " attackers",
                                    e.region});
                break;
            case EventKind::RegionGained:
                changed(e.region);
                gained.push_back({region + " rose up and rejoined you, from " + nation + " - " + Troops(e.troops),
                                  e.region});
                break;
            case EventKind::AllianceBroken:
                // With region -1, the entry's nation decides where the camera goes.
                alliances.push_back({nation + " broke its alliance with you", -1, e.nation});
                break;
            case EventKind::Uprising:
                // Uprisings under other nations, and those that cost no troops, are left out.
                if (e.nation == g.MyColorIndex && e.troops > 0)
                    unrest.push_back({"Unrest in " + region + " - " + Troops(e.troops) + " lost", e.region});
                break;
            case EventKind::EmpireRising:
                empires.push_back({e.player ? std::string("You are an emerging empire: every nation turns against you")
                                            : nation + " is an emerging empire: every nation turns against it",
                                   -1, e.nation});
                break;
            case EventKind::EmpireFalling:
                empires.push_back({e.player ? std::string("You are no longer an emerging empire")
                                            : nation + " is no longer an emerging empire",
                                   -1, e.nation});
                break;
            case EventKind::StrongholdBuilt:
                strongholds.push_back({nation + " fortified " + region + ", next to your land", e.region});
                break;
            case EventKind::StrongholdRazed:
                strongholds.push_back({nation + " razed its stronghold in " + region, e.region});
                break;
        }
    }

    // Threats: empires first, then the hardest-pressed regions, then towers and unrest.
    auto& threats = rep.groups[GroupThreats];
    threats = empires;
    // The stable sort keeps regions with equal losses in the order they were first attacked.
    std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.lost > b.lost; });
    for (const Held& h : held) {
        std::string text = RegionName(map, h.region) + " held against " + NationName(g, h.nation);
        // Three attacks by two nations costing 40 troops end in "and others - 3 attacks, 40 troops
        // lost". A single attack without losses ends in " - no troops lost", with the dash in
        // place of the comma.
        if (h.nations > 1) text += " and others";
        if (h.attacks > 1) text += " - " + std::to_string(h.attacks) + " attacks";
        text += (h.attacks > 1 ? ", " : " - ") + (h.lost > 0 ? Troops(h.lost) + " lost" : std::string("no troops lost"));
        threats.push_back({text, h.region});
    }
    threats.insert(threats.end(), strongholds.begin(), strongholds.end());
    threats.insert(threats.end(), unrest.begin(), unrest.end());
    return rep;
}

}  // namespace conquest
