// mapgen --geodata DIR --out FILE [--render-low PNG] [--render-high PNG]
//        [--render-box X0 Y0 X1 Y1] [--render-width PIXELS] [--render-views DIR] [--list FILE]
// Bakes the world map asset from the Natural Earth data; the same inputs give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mapgen.h"

namespace {

// Serves as both the notice and the error handler of GEOS, which calls it with a printf-style
// format and arguments.
void GeosMessage(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::fprintf(stderr, "geos: ");
    std::vfprintf(stderr, fmt, args);
    std::fprintf(stderr, "\n");
    va_end(args);
}

// Exit code 2 marks a bad command line; a run that fails later returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: mapgen --geodata DIR --out FILE [--render-low PNG] [--render-high PNG]\n"
                 "              [--render-box X0 Y0 X1 Y1] [--render-width PIXELS] [--render-views DIR] [--list FILE]\n");
    return 2;
}

}  // namespace

// Runs the stages in sequence, each feeding the next: input, partition, topology, label anchors,
// names, links, troop rectangles, asset. The pictures and the list are optional and come after the
// asset is written, so a failure there returns 1 but leaves the new asset on disk.
int main(int argc, char** argv) {
    std::string geodata, outPath, lowPng, highPng, viewDir, listPath;
    // By default the pictures show the whole map, 4096 pixels wide. The box is in map units, not
    // degrees.
    mapgen::RenderView view{0, 0, mapgen::kMapWidth, mapgen::MapHeight(), 4096};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps onto the following argument, or gives null at the end of the line. Null fails the
        // option's condition, so the chain falls through to Usage. The name is compared first in
        // each condition, so an argument is consumed only for the option that matched.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--geodata" && (v = next())) {
            geodata = v;
        } else if (a == "--out" && (v = next())) {
            outPath = v;
        } else if (a == "--render-low" && (v = next())) {
            lowPng = v;
        } else if (a == "--render-high" && (v = next())) {
            highPng = v;
        } else if (a == "--list" && (v = next())) {
            listPath = v;
        } else if (a == "--render-views" && (v = next())) {
            viewDir = v;
        } else if (a == "--render-width" && (v = next())) {
            // Text that is not a number gives 0, which the check after the loop turns away.
            view.pixelWidth = std::atoi(v);
        } else if (a == "--render-box" && i + 4 < argc) {
            view.x0 = std::atof(argv[++i]);
            view.y0 = std::atof(argv[++i]);
            view.x1 = std::atof(argv[++i]);
            view.y1 = std::atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    // Both paths are required, and the box must have a positive width and height.
    if (geodata.empty() || outPath.empty() || view.pixelWidth <= 0 || view.x1 <= view.x0 || view.y1 <= view.y0)
        return Usage();

    // Has to come before any other GEOS call, and so before the input is read.
    initGEOS(GeosMessage, GeosMessage);
    std::string error;
    mapgen::GeoInput input;
    if (!mapgen::ReadGeoInput(geodata, input, error)) {
        std::fprintf(stderr, "mapgen: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "read %zu map units, %zu subdivisions, %zu label points\n", input.units.size(),
                 input.subdivisions.size(), input.labels.size());
    mapgen::Partition part;
    if (!mapgen::PartitionWorld(input, part, error)) {
        std::fprintf(stderr, "mapgen: %s\n", error.c_str());
        return 1;
    }
    mapgen::Topology topo;
    if (!mapgen::BuildTopology(part, topo, error)) {
        std::fprintf(stderr, "mapgen: %s\n", error.c_str());
        return 1;
    }
    std::vector<mapgen::LabelAnchor> labels;
    // Pushed in region order, because later stages look anchors up by region index.
    for (int r = 0; r < mapgen::kRegionCount; ++r)
        labels.push_back(mapgen::PlaceLabel(topo.low[size_t(r)], topo.high[size_t(r)]));
    // Needs the anchors, and must run before WriteAsset, which stores the region names and the
    // named places filled in here. The report on unused names only means something once the naming
    // is done.
    mapgen::NameRegions(part, labels);
    if (!mapgen::UnusedKnownNames().empty())
        std::fprintf(stderr, "known names never used (the rules now name those regions otherwise): %s\n",
                     mapgen::UnusedKnownNames().c_str());
    std::string log;
    std::vector<mapgen::Link> links = mapgen::BuildLinks(topo, log);
    std::fputs(log.c_str(), stderr);
    // BuildTroopRects appends to the log, so without this the link messages would be printed a
    // second time.
    log.clear();

    std::vector<mapgen::TroopRect> troopRects = mapgen::BuildTroopRects(topo, log);
    std::fputs(log.c_str(), stderr);
    std::vector<uint8_t> bytes = mapgen::WriteAsset(part, topo, links, labels, troopRects);
    std::FILE* f = std::fopen(outPath.c_str(), "wb");
    // The tests run left to right: opened, every byte accepted, then closed. The close counts too,
    // since buffered bytes may reach the disk only then and fail there.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", outPath.c_str());
        return 1;
    }

    // Start-up troops: per region j x trunc(w x h / 100000 x density x k); expected j is
    // 1 + 9/83 (a one-in-83 jackpot of ten), expected k is 7.5.
    double troops = 0;
    // Corners are in quanta, so sides are divided by 4 first. A rectangle of 400 x 200 quanta is
    // 100 x 50 units; at density 100 that adds 5000 / 100000 x 100 x 7.5 = 37.5. Nothing is
    // truncated per region here, so the sum is an estimate and not an exact count.
    for (int r = 0; r < mapgen::kRegionCount; ++r) {
        const mapgen::TroopRect& t = troopRects[size_t(r)];
        double w = double(t.x1 - t.x0) / mapgen::kQuantum, h = double(t.y1 - t.y0) / mapgen::kQuantum;
        troops += w * h / 100000.0 * mapgen::kNations[part.regions[size_t(r)].nation].density * 7.5;
    }
    std::fprintf(stderr, "wrote %s: %zu bytes; start-up troops with k = 7.5: %.0f (%.0f with jackpots)\n",
                 outPath.c_str(), bytes.size(), troops, troops * (1 + 9.0 / 83));

    if (!lowPng.empty() && !mapgen::RenderPng(lowPng, part, topo, labels, links, false, view)) return 1;
    if (!highPng.empty() && !mapgen::RenderPng(highPng, part, topo, labels, links, true, view)) return 1;
    if (!listPath.empty()) {  // one line a region: index, nation, name, links (s for sea)
        std::FILE* lf = std::fopen(listPath.c_str(), "w");
        if (!lf) return 1;
        std::vector<std::string> rows(mapgen::kRegionCount);
        // Each link appears in the rows of both its regions, in the order of `links`; a row reads
        // like " 12 40s".
        for (const mapgen::Link& l : links) {
            rows[size_t(l.a)] += " " + std::to_string(l.b) + (l.sea ? "s" : "");
            rows[size_t(l.b)] += " " + std::to_string(l.a) + (l.sea ? "s" : "");
        }
        for (int r = 0; r < mapgen::kRegionCount; ++r) {
            // and its subdivisions, the largest first, with their share of it
            std::vector<std::pair<double, std::string>> subs;
            double total = 0;
            for (const auto& [name, area] : part.regions[size_t(r)].names) {
                // The area is negated so that a plain ascending sort puts the largest first, with
                // equal areas in name order.
                subs.push_back({-area, name});
                total += area;
            }
            std::sort(subs.begin(), subs.end());
            std::string parts;
            // Negating again gives the share: areas 30 and 10 print as 75% and 25%. The total
            // includes subdivisions beyond the six shown, so the printed shares can add up to less
            // than 100.
            for (size_t k = 0; k < subs.size() && k < 6; ++k)
                parts += (k ? ", " : "") + subs[k].second + " " + std::to_string(int(std::lround(-100 * subs[k].first / total))) + "%";
            std::string places;  // and its largest places with their subdivisions
            // The places are already held most important first, so the first four are taken
            // without sorting.
            for (size_t k = 0; k < part.regions[size_t(r)].places.size() && k < 4; ++k) {
                const mapgen::Place* p = part.regions[size_t(r)].places[k];
                places += (k ? ", " : "") + p->name + " (" + p->subdivision + ", " + std::to_string(int(p->population / 1000)) + "k)";
            }
            std::fprintf(lf, "%d\t%s\t%s\t%s\t%s\t%s\n", r, mapgen::kNations[part.regions[size_t(r)].nation].name,
                         part.regions[size_t(r)].name.c_str(), rows[size_t(r)].c_str(), parts.c_str(), places.c_str());
        }
        std::fclose(lf);
    }
    // The close views do not receive `view`, so the box and width options have no effect on them.
    if (!viewDir.empty() && !mapgen::RenderCloseViews(viewDir, part, topo, labels, links, troopRects)) return 1;
    finishGEOS();
    return 0;
}
