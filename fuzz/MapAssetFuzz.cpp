// libFuzzer target for the map asset: the reader, the map checks, and every map that passes them
// set up as a game and played a few turns. Build and run with `make fuzz`.
//
// Input: the first byte picks the mode.
//   0 (mod 3): the rest is a whole asset image for LoadMapAsset.
//   1:         the rest is a payload, given a fitting header and checksum so it reaches the parser.
//   2:         the rest is a list of 8-byte edits of the committed world map (rows, links, labels,
//              boxes, outline points, nations, bounds) before the checks run.
// A map the reader accepts must be well formed (ring starts in order, neighbour indexes in
// range); a map the checks accept is played: troops stay within the cap, towers match the
// stronghold flags.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Host.h"
#include "content/MapAssetFormat.h"
#include "content/MapCheck.h"
#include "content/MapData.h"
#include "content/MapStructure.h"
#include "world/Troops.h"

using namespace conquest;

namespace {

MapData* world = nullptr;         // the committed map, for the edit mode
std::vector<uint8_t> worldBytes;  // its asset image

void CheckWellFormed(const MapData& m) {
    auto outline = [](const MapOutline& o) {
        CHECK(!o.ringStart.empty() && o.ringStart.back() == o.points.size());
        for (size_t k = 0; k + 1 < o.ringStart.size(); ++k) CHECK(o.ringStart[k] + 3 <= o.ringStart[k + 1]);
        for (const MapPoint& p : o.points) CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    };
    for (const MapRegion& g : m.regions) {
        CHECK(g.neighbours.size() == g.seaLink.size());
        for (int32_t n : g.neighbours) CHECK(n >= 0 && size_t(n) < m.regions.size());
        CHECK(g.width >= 0 && g.height >= 0);
        outline(g.outline[DetailLow]);
        outline(g.outline[DetailHigh]);
    }
    outline(m.neutral[DetailLow]);
    outline(m.neutral[DetailHigh]);
}

// A map that passed the checks, set up and played for three turns.
void Play(const MapData& map, uint32_t seed) {
    MemoryPreferenceStore prefs;
    HeadlessGame h(map, prefs, seed);
    h.game->Start();
    GameScript& g = *h.game->game;
    g.NewGame(int32_t(1 + seed % kNationCount));
    for (int turn = 0; turn < 3; ++turn) {
        g.NextTurn();
        h.game->Frame(1.0f / 60);
    }
    for (int32_t r = 0; r < g.RegN; ++r) CHECK(g.RegArmy[size_t(r)] >= 0 && g.RegArmy[size_t(r)] <= kTroopCap);
    size_t towers = 0;
    for (int32_t r = 0; r < g.RegN; ++r) towers += g.RegStronghold[size_t(r)] ? 1 : 0;
    const DisplayObject* tower = g.tree.Get(g.towerTemplate);
    const std::string clone = (tower ? tower->Name() : std::string("Tower")) + "(Clone)";
    size_t found = 0;
    for (int32_t r = 0; r < g.RegN; ++r)
        if (g.tree.Find("Canvas/Map/" + std::to_string(r) + "/" + clone) != kNoObject) ++found;
    CHECK(found == towers);
}

// Edited maps need not be well formed: the checks must catch whatever the reader would not. The
// structure check runs on every map; the whole map checks (seconds on a full map under the
// sanitizers) on a map that has the structure only for one input in 32, so that a minute of
// fuzzing tries thousands of inputs, most of them small.
void CheckEdited(const MapData& map, uint32_t seed) {
    std::string structureError;
    const bool structured = CheckMapStructure(map, structureError);
    CHECK(structured == structureError.empty());
    if (structured && seed % 32 != 0) return;
    std::string summary;
    std::vector<std::string> problems;
    const bool ok = CheckMap(map, summary, problems);
    CHECK(ok == problems.empty());
    CHECK(structured || !ok);
    if (ok) Play(map, seed);
}

void FuzzImage(const uint8_t* data, size_t size) {
    MapData map;
    std::string error;
    if (!LoadMapAsset(data, size, map, error)) {
        CHECK(!error.empty());
        return;
    }
    CheckWellFormed(map);
    CheckEdited(map, uint32_t(size));
}

std::vector<uint8_t> Sealed(const uint8_t* payload, size_t size) {
    std::vector<uint8_t> out(kMapAssetHeaderSize + size);
    std::memcpy(out.data(), kMapAssetMagic, sizeof kMapAssetMagic);
    const uint32_t n = uint32_t(size), crc = MapAssetCrc32(payload, size);
    for (int i = 0; i < 4; ++i) {
        out[size_t(8 + i)] = uint8_t(n >> (8 * i));
        out[size_t(12 + i)] = uint8_t(crc >> (8 * i));
    }
    if (size) std::memcpy(out.data() + kMapAssetHeaderSize, payload, size);
    return out;
}

float Real(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void FuzzEdits(const uint8_t* data, size_t size) {
    MapData map = *world;
    uint32_t seed = 1;
    for (size_t at = 0; at + 8 <= size; at += 8) {
        const uint8_t op = data[at];
        MapRegion& g = map.regions[(size_t(data[at + 1]) << 8 | data[at + 2]) % map.regions.size()];
        const uint8_t k = data[at + 3];
        uint32_t bits = 0;
        std::memcpy(&bits, data + at + 4, 4);
        const int32_t small = int32_t(bits % 2001) - 1000;  // a nudge of -1000 to 1000
        seed = seed * 31 + bits;
        switch (op % 12) {
            case 0:  // a neighbour replaced (any index, in range or not)
                if (!g.neighbours.empty()) g.neighbours[k % g.neighbours.size()] = int32_t(bits % 1000) - 50;
                break;
            case 1:  // a neighbour dropped
                if (!g.neighbours.empty()) {
                    const size_t i = k % g.neighbours.size();
                    g.neighbours.erase(g.neighbours.begin() + long(i));
                    g.seaLink.erase(g.seaLink.begin() + long(i));
                }
                break;
            case 2:  // a neighbour added at the end
                g.neighbours.push_back(int32_t(bits % map.regions.size()));
                g.seaLink.push_back(uint8_t(k & 1));
                break;
            case 3:
                if (!g.seaLink.empty()) g.seaLink[k % g.seaLink.size()] ^= 1;
                break;
            case 4:
                g.labelX += float(small) * 0.01f;
                g.labelY += float(int32_t(k) - 128) * 0.01f;
                break;
            case 5:
                (k & 1 ? g.width : g.centerX) = Real(bits);
                break;
            case 6: {  // an outline point moved
                MapOutline& o = g.outline[k & 1];
                if (!o.points.empty()) {
                    MapPoint& p = o.points[(bits >> 11) % o.points.size()];
                    (k & 2 ? p.y : p.x) += float(small) * 0.05f;
                }
                break;
            }
            case 7: {  // a nation's contour
                MapNation& n = map.nations[k % map.nations.size()];
                (bits & 1 ? n.width : n.x) = Real(bits);
                break;
            }
            case 8:
                (k & 1 ? map.boundsWidth : map.boundsHeight) = Real(bits);
                break;
            case 9:  // two regions' outlines swapped
                std::swap(g.outline, map.regions[bits % map.regions.size()].outline);
                break;
            case 10:
                if (k & 1) g.name.clear();
                else g.name.assign(size_t(k % 9), char(bits));
                break;
            default:  // the last regions or nations cut off
                if (k & 1) {
                    if (map.regions.size() > 1) map.regions.resize(map.regions.size() - 1 - bits % 3);
                    for (MapRegion& r : map.regions)
                        for (size_t i = r.neighbours.size(); i-- > 0;)
                            if (size_t(r.neighbours[i]) >= map.regions.size() && r.neighbours[i] >= 0) {
                                r.neighbours.erase(r.neighbours.begin() + long(i));
                                r.seaLink.erase(r.seaLink.begin() + long(i));
                            }
                } else if (!map.nations.empty()) {
                    map.nations.pop_back();
                }
                return CheckEdited(map, seed);
        }
    }
    CheckEdited(map, seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string path = std::string(CONQUEST_CONTENT_DIR) + "/world.map";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) worldBytes.insert(worldBytes.end(), buf, buf + n);
        std::fclose(f);
    }
    world = new MapData();
    std::string error;
    if (!LoadMapAsset(worldBytes.data(), worldBytes.size(), *world, error)) {
        std::fprintf(stderr, "MapAssetFuzz: the committed map does not load: %s\n", error.c_str());
        std::exit(1);
    }

    // `--write-seeds=DIR` (libFuzzer passes "--" flags through): a starting corpus, then exit.
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "--write-seeds=", 14) == 0) {
            const std::string dir = (*argv)[i] + 14;
            auto write = [&dir](const char* name, const std::vector<uint8_t>& bytes) {
                if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
                    std::fwrite(bytes.data(), 1, bytes.size(), f);
                    std::fclose(f);
                }
            };
            std::vector<uint8_t> image{0};
            image.insert(image.end(), worldBytes.begin(), worldBytes.end());
            write("image-world", image);
            std::vector<uint8_t> payload{1};
            payload.insert(payload.end(), worldBytes.begin() + long(kMapAssetHeaderSize), worldBytes.end());
            write("payload-world", payload);
            // A small well-formed map (three triangles in a chain): fast to read and check.
            std::vector<uint8_t> small{1};
            auto u = [&small](uint64_t v) {
                do {
                    small.push_back(uint8_t((v & 0x7F) | (v >> 7 ? 0x80 : 0)));
                    v >>= 7;
                } while (v);
            };
            auto z = [&u](int64_t v) { u((uint64_t(v) << 1) ^ uint64_t(v >> 63)); };
            u(1), z(0), z(0), z(30), z(10), u(0), u(3);
            for (int r = 0; r < 3; ++r) {
                u(1), u(uint64_t('a' + r)), z(10 * r), z(0), z(10 * r + 10), z(10), z(10 * r + 3), z(3);
                if (r == 1) u(2), u(0), u(4);
                else u(1), u(2);
                for (int level = 0; level < 2; ++level) u(1), u(3), z(10 * r), z(0), z(10), z(0), z(-10), z(10);
            }
            u(0), u(0);
            write("payload-small", small);
            std::vector<uint8_t> imageSmall = Sealed(small.data() + 1, small.size() - 1);
            imageSmall.insert(imageSmall.begin(), 0);
            write("image-small", imageSmall);
            write("edits-none", {2});
            // A label nudged, a sea flag flipped, a neighbour dropped.
            write("edits-some", {2, 4, 0, 17, 0, 10, 0, 0, 0, 3, 1, 44, 0, 0, 0, 0, 0, 1, 2, 100, 1, 0, 0, 0, 0});
            std::exit(0);
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0: FuzzImage(data + 1, size - 1); break;
        case 1: {
            const std::vector<uint8_t> image = Sealed(data + 1, size - 1);
            FuzzImage(image.data(), image.size());
            break;
        }
        default: FuzzEdits(data + 1, size - 1); break;
    }
    return 0;
}
