// libFuzzer target for the saved game: random stored values and key sets for the loader, and
// random records for the one-record store's parser. Build and run with `make fuzz`.
//
// Input: the first byte picks the mode.
//   even: loader. The rest is a list of 7-byte edits of a valid saved game (drop a key, store an
//         integer or a real, store a value next to a limit) before LoadGame runs.
//   odd:  record. The rest is a record for RecordPreferenceStore::Parse; one that parses must
//         serialise and parse back to the same content, and is then loaded as a saved game.
// After every load: a refused one left the world exactly as it was; an accepted one left every
// tint a nation's colour, as recorded, and created towers only where a flag turned on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Host.h"
#include "platform/RecordPreferences.h"

using namespace conquest;

namespace {

// Feeds damaged saved games to LoadGame and checks the game state after each attempt.
// LLVMFuzzerInitialize builds one World, saves a valid game and keeps its values as the baseline;
// an input then edits those values or replaces them with a parsed record. Both ways end in
// LoadAndCheck, which takes a snapshot, loads, and compares. Afterwards the stored values go back
// to the baseline, but the game itself carries over from one input to the next until it has grown
// enough to be rebuilt.
class FuzzStore : public MemoryPreferenceStore {
public:
    // Gives direct access to the stored map, so a key can be erased or given a value of either
    // type without going through the setters.
    std::map<std::string, PrefValue>& Mutable() { return values_; }
};

// The map and the store are declared before the host, so they exist when the constructor's Reset
// builds the game and are destroyed after it.
struct World {
    MapData map = MakeGridTestMap();
    FuzzStore prefs;
    std::unique_ptr<HeadlessGame> host;
    size_t objectsAtStart = 0;

    World() { Reset(); }
    GameScript& g() { return *host->game->game; }
    void Reset() {
        // Destroys the old game first. Assigning the new one directly would build it while the old
        // one was still alive on the same store.
        host.reset();
        host = std::make_unique<HeadlessGame>(map, prefs, 5);
        host->game->Start();
        g().NewGame(24);
        // Counted after NewGame, as the starting point for the growth limit in LoadAndCheck.
        objectsAtStart = g().tree.ObjectCount();
    }
};

// Copies by value of the state a load can change, so it stays as it was while the game moves on.
// The object count is included to reveal a refused load that still created something.
struct Snapshot {
    std::vector<Tint> tints;
    std::vector<int32_t> army, owner;
    std::vector<bool> stronghold, rival;
    std::array<float, kNationCount> militarism{};
    std::vector<float> power;
    std::vector<int32_t> tokens;
    std::array<Color, kNationCount> allies{};
    int32_t myColorIndex = 0, peaceNum = 0;
    Color myColor;
    float timeBeforeReqruit = 0, difficulty = 0;
    bool canBeReqruited = true, needToMoveCamera = false;
    size_t objects = 0;
};

Snapshot Take(GameScript& g) {
    Snapshot s;
    for (int32_t r = 0; r < g.RegN; ++r) s.tints.push_back(g.RegionTint(r));
    s.army = g.RegArmy;
    s.owner = g.RegCurrentColorIndex;
    s.stronghold = g.RegStronghold;
    s.rival = g.Rival;
    s.militarism = g.militarismPerCountry;
    s.power = g.militaryPower;
    s.tokens = g.MobilizationTokens;
    s.allies = g.myAllies;
    s.myColorIndex = g.MyColorIndex;
    s.peaceNum = g.peaceNum;
    s.myColor = g.MyColor;
    s.timeBeforeReqruit = g.timeBeforeReqruit;
    s.difficulty = g.difficulty;
    s.canBeReqruited = g.canBeReqruited;
    s.needToMoveCamera = g.needToMoveCamera;
    s.objects = g.tree.ObjectCount();
    return s;
}

// Compares bit patterns: a NaN equals an identical NaN, and 0 differs from -0. With == an
// untouched NaN would look changed and a flipped zero sign would go unnoticed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckUnchanged(const Snapshot& a, const Snapshot& b) {
    CHECK(a.tints.size() == b.tints.size());
    for (size_t r = 0; r < a.tints.size(); ++r) CHECK(a.tints[r] == b.tints[r]);
    CHECK(a.army == b.army && a.owner == b.owner && a.stronghold == b.stronghold && a.rival == b.rival);
    for (size_t i = 0; i < a.militarism.size(); ++i) CHECK(SameBits(a.militarism[i], b.militarism[i]));
    for (size_t i = 0; i < a.power.size(); ++i) CHECK(SameBits(a.power[i], b.power[i]));
    CHECK(a.tokens == b.tokens);
    for (size_t j = 0; j < a.allies.size(); ++j) CHECK(a.allies[j] == b.allies[j]);
    CHECK(a.myColorIndex == b.myColorIndex && a.peaceNum == b.peaceNum && a.myColor == b.myColor);
    CHECK(SameBits(a.timeBeforeReqruit, b.timeBeforeReqruit) && SameBits(a.difficulty, b.difficulty));
    CHECK(a.canBeReqruited == b.canBeReqruited && a.needToMoveCamera == b.needToMoveCamera);
    CHECK(a.objects == b.objects);
}

// Most checks test the loaded state against itself; `before` is needed only for the stronghold
// flags and the object count.
void CheckLoaded(GameScript& g, const Snapshot& before) {
    size_t turnedOn = 0;
    for (int32_t r = 0; r < g.RegN; ++r) {
        const int32_t n = g.RegCurrentColorIndex[size_t(r)];
        // The range is checked before the index is used on NationsColors in the next check.
        CHECK(n >= 0 && n < kNationCount);
        CHECK(g.RegionIs(r, g.NationsColors[size_t(n)]));
        CHECK(g.RegArmy[size_t(r)] >= 0);
        CHECK(g.Rival[size_t(r)] == !g.RegionIs(r, g.MyColor));
        // Counts only flags going from off to on. If the flags were on, off, off and become off,
        // on, on, two turned on, so the object count must rise by two; the flag that went off
        // removes nothing.
        if (g.RegStronghold[size_t(r)] && !before.stronghold[size_t(r)]) ++turnedOn;
    }
    CHECK(g.ColorToNationID(g.MyColor) == g.MyColorIndex);
    for (const Color& c : g.myAllies) CHECK(c == g.NullColor || g.ColorToNationID(c) != kNoNation);
    // A NaN fails both comparisons, so it is caught here too.
    for (float p : g.militaryPower) CHECK(p >= 0 && p <= 100);
    CHECK(std::isfinite(g.difficulty) && std::isfinite(g.timeBeforeReqruit));
    CHECK(g.needToMoveCamera);
    // One tower object per flag that turned on, nothing else.
    CHECK(g.tree.ObjectCount() == before.objects + turnedOn);
}

void LoadAndCheck(World& w) {
    GameScript& g = w.g();
    // Must come before LoadGame, since both outcomes are judged against this state.
    const Snapshot before = Take(g);
    // Hidden beforehand, so finding it active after a refusal shows that this load displayed it
    // and not an earlier one.
    g.WinText->SetActive(false);
    if (g.LoadGame()) {
        CheckLoaded(g, before);
    } else {
        CheckUnchanged(Take(g), before);
        CHECK(g.WinText->ActiveSelf());
    }
    // Takes the pending display changes and discards them, so they do not pile up over many
    // inputs.
    std::vector<Change> changes;
    g.tree.TakeChanges(changes);
    // With 5000 objects at the start, the world is rebuilt once the count passes 25000. Reset
    // destroys the game that `g` refers to, so this has to stay the last step.
    if (g.tree.ObjectCount() > w.objectsAtStart + 20000) w.Reset();  // towers are never removed
}

World* world = nullptr;
std::map<std::string, PrefValue> baseline;  // a valid saved game
std::vector<std::string> keys;              // its keys, then a few that no saved game has

void FuzzLoader(const uint8_t* data, size_t size) {
    static const int32_t limits[] = {-1, 0, 1, 2, 159, 160, 831, 832, 12344, 12345, 12346,
                                     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Includes the next float above 100 and the negative value nearest to zero, which fall just
    // outside the 0 to 100 range that CheckLoaded demands of military power.
    static const float realLimits[] = {0, -0.0f, 100, 100.00001f, -1e-45f, 1e12f,
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    std::map<std::string, PrefValue>& values = world->prefs.Mutable();
    std::vector<std::string> touched;
    // An edit is one operation byte, two bytes of key index and four of value. An incomplete edit
    // at the end is ignored: 20 bytes give two edits and leave six unused.
    for (size_t at = 0; at + 7 <= size; at += 7) {
        const uint8_t op = data[at];
        // The index is read high byte first, so bytes 1 and 44 mean 300, then wrapped to the
        // number of keys so that any input picks a real entry.
        const std::string& key = keys[(size_t(data[at + 1]) << 8 | data[at + 2]) % keys.size()];
        uint32_t bits = 0;
        std::memcpy(&bits, data + at + 3, 4);
        // Noted before the switch, because the erase case skips the rest of the loop body and its
        // key must be restored as well.
        touched.push_back(key);
        PrefValue v;
        switch (op % 5) {
            // Goes straight to the next edit; falling through to the assignment below would put
            // the key back.
            case 0: values.erase(key); continue;
            case 1: v.i = int32_t(bits); break;
            case 2: v.isFloat = true; std::memcpy(&v.f, &bits, 4); break;
            // There are 13 entries, so bits of 9 pick 12345 and bits of 13 wrap round to -1.
            case 3: v.i = limits[bits % (sizeof limits / sizeof limits[0])]; break;
            default: v.isFloat = true; v.f = realLimits[bits % (sizeof realLimits / sizeof realLimits[0])]; break;
        }
        values[key] = v;
    }
    LoadAndCheck(*world);
    for (const std::string& key : touched) {  // back to the valid game for the next input
        auto it = baseline.find(key);
        // A key the valid game never had is removed, not given a value. A key edited twice is
        // simply restored twice.
        if (it == baseline.end()) values.erase(key);
        else values[key] = it->second;
    }
}

bool SameValues(const std::map<std::string, PrefValue>& a, const std::map<std::string, PrefValue>& b) {
    if (a.size() != b.size()) return false;
    // Both maps are sorted by key and equal in size, so walking them in step compares matching
    // entries and `ib` cannot run past the end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.isFloat != ib->second.isFloat) return false;
        // Any two NaNs count as equal here, even with different bits, whereas 0 and -0 still count
        // as different.
        if (ia->second.isFloat ? !(SameBits(ia->second.f, ib->second.f) ||
                                   (std::isnan(ia->second.f) && std::isnan(ib->second.f)))
                               : ia->second.i != ib->second.i)
            return false;
    }
    return true;
}

void FuzzRecord(const uint8_t* data, size_t size) {
    const std::string record(reinterpret_cast<const char*>(data), size);
    RecordPreferenceStore store;
    std::string error;
    if (!store.Parse(record, error)) {
        // A refused record must give a reason and leave no partly read values in the store.
        CHECK(!error.empty() && store.Values().empty());
        return;
    }
    const std::string again = store.Serialize();
    RecordPreferenceStore reread;
    CHECK(reread.Parse(again, error));
    CHECK(SameValues(store.Values(), reread.Values()));
    // Compared with the first serialisation, not with the input, since a record that parses need
    // not be written the way Serialize writes it.
    CHECK(reread.Serialize() == again);
    std::map<std::string, PrefValue>& values = world->prefs.Mutable();
    // Replaces the whole set, so keys absent from the record are absent for LoadGame too. That is
    // why the entire baseline is copied back afterwards.
    values = store.Values();
    LoadAndCheck(*world);
    values = baseline;
}

// Writes by length, so seeds may contain zero bytes.
void WriteSeed(const std::string& dir, const char* name, const std::string& bytes) {
    std::string path = dir + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    world = new World();
    GameScript& g = world->g();
    // Gives every seventh region the nation numbered by its own index, wrapped at kNationCount, so
    // the valid save has varied owners for the edits to disturb.
    for (int32_t r = 0; r < g.RegN; r += 7) g.PaintRegion(r, g.NationsColors[size_t(r % kNationCount)]);
    g.BuildStronghold(11);
    g.myAllies[2] = g.NationsColors[42];
    g.SaveGame();
    baseline = world->prefs.Values();
    // Inputs name keys by position in this list, so adding or removing a saved key changes what
    // existing corpus files do.
    for (const auto& kv : baseline) keys.push_back(kv.first);
    for (const char* extra : {"RegArmy832", "RegArmy-1", "RegArmy01", "MyAlliesColorIndex160", "", "myColorIndex"})
        keys.push_back(extra);

    // `--write-seeds=DIR` (libFuzzer passes "--" flags through): a starting corpus, then exit.
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "--write-seeds=", 14) == 0) {
            const std::string dir = (*argv)[i] + 14;
            // A lone zero byte selects the loader with no edits, so the valid game is loaded as it
            // stands. The length is given because a plain literal would end at the zero.
            WriteSeed(dir, "load-valid", std::string(1, '\0'));
            std::string edits(1, '\0');
            for (const char* key : {"RegCurrentColorIndex5", "MyAlliesColorIndex9", "RegStronghold3"}) {
                size_t k = size_t(std::find(keys.begin(), keys.end(), key) - keys.begin());
                // Mirrors the layout FuzzLoader reads: operation 3, the key index high byte first,
                // then the value 9, which on a little-endian machine selects 12345 from `limits`.
                const char op[7] = {3, char(k >> 8), char(k & 255), 9, 0, 0, 0};
                edits.append(op, 7);
            }
            WriteSeed(dir, "load-edits", edits);
            RecordPreferenceStore small;
            small.SetInt("MyColorIndex", 23);
            small.SetFloat("difficulty", 40);
            small.SetInt("with space", -5);
            // The leading 1 is odd and so selects the record mode; FuzzRecord receives only what
            // follows it.
            WriteSeed(dir, "record-small", "\x01" + small.Serialize());
            RecordPreferenceStore whole;
            whole.Replace(baseline);
            WriteSeed(dir, "record-save", "\x01" + whole.Serialize());
            std::exit(0);
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The mode byte is stripped here, so a one-byte input reaches either function with a size of
    // zero.
    if (data[0] % 2 == 0) FuzzLoader(data + 1, size - 1);
    else FuzzRecord(data + 1, size - 1);
    return 0;
}
