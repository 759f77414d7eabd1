// Region names: the largest subdivision's name, cleaned of the data's codes and asides; a
// nation's only region takes the nation's name; a name two regions of one nation would share
// stays with the one holding more of it, and the other takes its next subdivision or a compass
// name of the nation ("Northern Kazakhstan").
#include <algorithm>
#include <cmath>
#include <set>

#include "mapgen.h"

namespace mapgen {

namespace {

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
        // Each region's candidate names, largest share first, cleaned.
        std::vector<std::vector<std::pair<std::string, double>>> options(static_cast<size_t>(count));
        for (int r = first; r < first + count; ++r) {
            std::vector<std::pair<double, std::string>> byArea;
            for (const auto& [name, area] : part.regions[size_t(r)].names) byArea.push_back({-area, name});
            std::sort(byArea.begin(), byArea.end());
            double total = 0;
            for (const auto& [area, raw] : byArea) total -= area;
            std::set<std::string> seen;
            for (const auto& [area, raw] : byArea) {
                if (-area < 0.2 * total && !seen.empty()) break;  // a sliver of a province names nothing
                std::string c = Clean(raw);
                if (!c.empty() && seen.insert(c).second) options[size_t(r - first)].push_back({c, -area});
            }
        }
        // Names go out by the area behind them: the largest claim first.
        std::vector<std::string> chosen(static_cast<size_t>(count));
        std::set<std::string> used;
        std::vector<size_t> next(static_cast<size_t>(count), 0);
        for (bool progress = true; progress;) {
            progress = false;
            double best = -1;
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
}

}  // namespace mapgen
