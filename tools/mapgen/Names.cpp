// Region names: the subdivision of the most important place a region holds (the nation's
// capital, then its largest city), else its largest subdivision's name, cleaned of the data's
// codes and asides; a nation's only region takes the nation's name; a name two regions of one
// nation would share goes to the stronger claim (a capital, then the larger city, then the
// larger area), and the other takes its next candidate or a compass name of the nation
// ("Northern Kazakhstan"). Last, the names players know (content/KnownNames.cpp).
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "content/KnownNames.h"
#include "mapgen.h"

namespace mapgen {

namespace {

// Towns smaller than this name no region unless they are the capital.
constexpr double kNamingTown = 50000;
// A city this large names its region itself where its subdivision's name went to another region
// (Málaga beside Seville's Andalusia).
constexpr double kNamingCity = 200000;

std::set<size_t>& UsedKnownNames() {
    static std::set<size_t> used;
    return used;
}

// Nation names the game spells its own way, as a region's name reads on the map.
std::string RealName(const std::string& nation) {
    if (nation == "Belguim") return "Belgium";
    if (nation == "Afhganistan") return "Afghanistan";
    if (nation == "Brasil") return "Brazil";
    if (nation == "UAE") return "United Arab Emirates";
    return nation;
}

bool CodeLike(const std::string& s) {
    if (s.empty()) return true;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if ((c >= '0' && c <= '9') || c == '(' || c == ')' || c == '[' || c == ']' || c == '_' || c == '/' || c == '?')
            return true;
        if (i > 0 && c >= 'A' && c <= 'Z' && s[i - 1] >= 'A' && s[i - 1] <= 'Z') return true;
    }
    return false;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// "SAH-00 (W. Sahara aggregation)" -> "Western Sahara"; "Sakha (Yakutia)" -> "Sakha".
std::string Clean(std::string s) {
    size_t open = s.find(" (");
    if (open != std::string::npos) {
        size_t close = s.find(')', open);
        std::string inner = s.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
        const std::string agg = " aggregation";
        if (inner.size() > agg.size() && inner.compare(inner.size() - agg.size(), agg.size(), agg) == 0) {
            s = inner.substr(0, inner.size() - agg.size());
            ReplaceAll(s, "W. ", "Western ");
            ReplaceAll(s, "Is.", "Islands");
        } else {
            s = s.substr(0, open);
        }
    }
    ReplaceAll(s, " - ", "-");
    ReplaceAll(s, "\u200e", "");  // a left-to-right mark the data carries ("Granada\u200e")
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return CodeLike(s) ? std::string() : s;
}

const char* Compass(double dx, double dy, bool adjective) {
    static const char* const kNoun[] = {"East", "North-East", "North", "North-West", "West", "South-West", "South", "South-East"};
    static const char* const kAdj[] = {"Eastern", "North-Eastern", "Northern", "North-Western",
                                       "Western", "South-Western", "Southern", "South-Eastern"};
    double a = std::atan2(dy, dx);
    int k = int(std::lround(a / (3.14159265358979323846 / 4))) & 7;
    return adjective ? kAdj[k] : kNoun[k];
}

}  // namespace

std::string KnownRegionName(const std::string& nation, const std::string& given) {
    int k = conquest::KnownNameIndex(nation, given);
    if (k >= 0) UsedKnownNames().insert(size_t(k));
    return conquest::KnownRegionName(nation, given);
}

std::string UnusedKnownNames() {
    std::string out;
    for (size_t i = 0; i < conquest::KnownNameCount(); ++i)
        if (!UsedKnownNames().count(i)) {
            conquest::KnownNameEntry e = conquest::KnownNameAt(i);
            out += std::string(out.empty() ? "" : ", ") + e.nation + " " + e.given;
        }
    return out;
}

void NameRegions(Partition& part, const std::vector<LabelAnchor>& labels) {
    for (int n = 0; n < kNationCount; ++n) {
        int first = kNations[n].firstRegion, count = kNations[n].regionCount;
        std::string nation = RealName(kNations[n].name);
        if (count == 1) {
            part.regions[size_t(first)].name = nation;
            continue;
        }
        double cx = 0, cy = 0;
        for (int r = first; r < first + count; ++r) {
            cx += labels[size_t(r)].x / count;
            cy += labels[size_t(r)].y / count;
        }
        // Each region's candidate names, cleaned: its places' subdivisions (and a capital's or a
        // great city's own name) by importance, then its subdivisions by area. A claim is
        // (tier, weight): 2 the capital, 1 a city by population, 0 a subdivision by area.
        using Claim = std::pair<int, double>;
        std::vector<std::vector<std::pair<std::string, Claim>>> options(static_cast<size_t>(count));
        for (int r = first; r < first + count; ++r) {
            const RegionShape& reg = part.regions[size_t(r)];
            auto& o = options[size_t(r - first)];
            std::set<std::string> seen;
            for (const Place* p : reg.places) {
                bool capital = p == reg.places.front() && reg.holdsCapital;
                if (!capital && p->population < kNamingTown) continue;
                Claim claim{capital ? 2 : 1, p->population};
                std::string sub = Clean(p->subdivision);
                if (!sub.empty() && seen.insert(sub).second) o.push_back({sub, claim});
                std::string city = Clean(p->name);
                if ((capital || p->population >= kNamingCity) && !city.empty() && seen.insert(city).second) o.push_back({city, claim});
            }
            std::vector<std::pair<double, std::string>> byArea;
            for (const auto& [name, area] : reg.names) byArea.push_back({-area, name});
            std::sort(byArea.begin(), byArea.end());
            double total = 0;
            for (const auto& [area, raw] : byArea) total -= area;
            bool any = false;
            for (const auto& [area, raw] : byArea) {
                if (-area < 0.2 * total && any) break;  // a sliver of a province names nothing
                any = true;
                std::string c = Clean(raw);
                if (!c.empty() && seen.insert(c).second) o.push_back({c, Claim{0, -area}});
            }
        }
        // Names go out by the claims behind them: the strongest first.
        std::vector<std::string> chosen(static_cast<size_t>(count));
        std::set<std::string> used;
        std::vector<size_t> next(static_cast<size_t>(count), 0);
        for (bool progress = true; progress;) {
            progress = false;
            Claim best{-1, 0};
            int who = -1;
            for (int i = 0; i < count; ++i) {
                if (!chosen[size_t(i)].empty()) continue;
                auto& o = options[size_t(i)];
                while (next[size_t(i)] < o.size() && used.count(o[next[size_t(i)]].first)) ++next[size_t(i)];
                if (next[size_t(i)] < o.size() && o[next[size_t(i)]].second > best) {
                    best = o[next[size_t(i)]].second;
                    who = i;
                }
            }
            if (who < 0) break;
            chosen[size_t(who)] = options[size_t(who)][next[size_t(who)]].first;
            used.insert(chosen[size_t(who)]);
            progress = true;
        }
        // The rest: compass names of the nation, then of their own largest subdivision.
        for (int i = 0; i < count; ++i) {
            if (!chosen[size_t(i)].empty()) continue;
            int r = first + i;
            double dx = labels[size_t(r)].x - cx, dy = labels[size_t(r)].y - cy;
            std::vector<std::string> tries;
            if (std::hypot(dx, dy) > 1e-9) tries.push_back(std::string(Compass(dx, dy, true)) + " " + nation);
            tries.push_back("Central " + nation);
            const std::string own = options[size_t(i)].empty() ? nation : options[size_t(i)][0].first;
            for (double turn = 0; turn < 8; ++turn) {
                double a = std::atan2(dy, dx) + turn * 3.14159265358979323846 / 4;
                tries.push_back(std::string(Compass(std::cos(a), std::sin(a), false)) + " " + own);
            }
            for (const std::string& t : tries)
                if (!used.count(t)) {
                    chosen[size_t(i)] = t;
                    break;
                }
            used.insert(chosen[size_t(i)]);
        }
        // Then the names players know, where one stays one of a kind within the nation.
        for (int i = 0; i < count; ++i) {
            std::string known = KnownRegionName(kNations[n].name, chosen[size_t(i)]);
            if (known != chosen[size_t(i)] && !used.count(known)) {
                used.erase(chosen[size_t(i)]);
                used.insert(known);
                chosen[size_t(i)] = known;
            }
        }
        for (int i = 0; i < count; ++i) part.regions[size_t(first + i)].name = chosen[size_t(i)];
    }
    // The places the map checker holds the names to: each nation's capital and the great cities.
    part.namedPlaces.clear();
    for (int r = 0; r < kRegionCount; ++r) {
        const RegionShape& reg = part.regions[size_t(r)];
        for (const Place* p : reg.places) {
            bool capital = p == reg.places.front() && reg.holdsCapital;
            if (capital || p->population >= kBigCity) part.namedPlaces.push_back(BakedPlace{r, p, Clean(p->name), Clean(p->subdivision), capital});
        }
    }
}

}  // namespace mapgen
