// The derived indexes under the map predicates: built from the tints and tables, then kept in
// step with every tint write (SetRegionTint) and every FindRivals.
#include <algorithm>

#include "world/GameScript.h"

namespace conquest {

// The index arrays are sized by kNations, while the loops here run to kNationCount.
static_assert(DerivedIndexes::kNations == kNationCount, "one count per nation");

// Fills an open-addressed table with linear probing. A nation of -1 marks a free slot, so old keys
// need no clearing; Find stops at such a slot, so it may run only after Build and the table must
// never be full.
void NationColorLookup::Build(const Color* colors, int32_t count) {
    nation_.fill(-1);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t key = ToRgba(colors[i]);
        uint32_t s = Slot(key);
        while (nation_[s] >= 0 && key_[s] != key) s = (s + 1) & (kSlots - 1);
        if (nation_[s] >= 0) continue;  // a later nation of the same colour is never found first
        key_[s] = key;
        nation_[s] = int16_t(i);
    }
}

namespace {

// The nation whose colour the tint equals, as the 160-entry scan finds it: a tint within the
// equality threshold of a colour rounds to that colour's bytes, so one look-up suffices.
int32_t OwnerOf(const DerivedIndexes& d, const GameScript& g, Tint t, Color c) {
    // The look-up compares rounded bytes only, so the tint itself is still checked against the
    // colour's threshold.
    int32_t k = d.nationOf.Find(c);
    return k >= 0 && TintEquals(t, g.NationsColors[size_t(k)]) ? k : -1;
}

// Adds region r to its owner's counts and bit set, or takes it out, going by the entries as they
// stand. To change an entry, call with -1 first, write the entry, then call with +1; otherwise the
// counts lose what was never added.
void Count(DerivedIndexes& d, int32_t r, int32_t sign) {
    int32_t k = d.owner[size_t(r)];
    if (k < 0) return;
    const size_t n = size_t(k);
    const bool rival = d.rival[size_t(r)] != 0, foreign = d.foreign[size_t(r)] != 0;
    d.regions[n] += sign;
    if (rival) d.rivalRegions[n] += sign;
    if (foreign) d.foreignRegions[n] += sign;
    if (rival && foreign) d.foreignRivalRegions[n] += sign;
    // Region 70, for example, is bit 6 of word 1 in the nation's run of words.
    uint64_t& word = d.held[n * size_t(d.words) + size_t(r) / 64];
    const uint64_t bit = uint64_t(1) << (uint32_t(r) % 64);
    word = sign > 0 ? word | bit : word & ~bit;
}

// Reads region r's tint into the per-region entries (not the counts).
void ReadRegion(DerivedIndexes& d, const GameScript& g, int32_t r) {
    const size_t i = size_t(r);
    Tint t = g.RegionTint(r);
    Color c = ToColor(t);
    d.color[i] = c;
    // True only if the tint survives the trip to bytes and back unchanged, which lets colours be
    // compared in place of tints.
    d.exact[i] = ToTint(c) == t;
    int32_t k = OwnerOf(d, g, t, c);
    d.owner[i] = int16_t(k);
    Color native = i < g.RegNativeColor.size() ? g.RegNativeColor[i] : Color{};
    d.foreign[i] = k >= 0 && native != g.NationsColors[size_t(k)];
}

// Makes every index from nothing. The colour look-up comes before the regions, as ReadRegion finds
// owners through it.
void Build(DerivedIndexes& d, const GameScript& g) {
    const int32_t n = g.RegN;
    d = DerivedIndexes{};
    d.regionCount = n;
    // Rounds up: 64 regions take one word, 65 take two.
    d.words = (n + 63) / 64;
    d.nationOf.Build(g.NationsColors.data(), kNationCount);
    // Find gives the first nation of a colour, so a later one sharing it gets another index back.
    for (int32_t i = 0; i < kNationCount; ++i)
        if (d.nationOf.Find(g.NationsColors[size_t(i)]) != i) d.distinctColors = false;

    // A counting sort by listed region. With rows 0: {1, 2} and 1: {2} of three regions, the
    // counts 0, 0, 1, 2 sum to the starts 0, 0, 1, 3, and listedBy becomes 0, 0, 1.
    d.listedByStart.assign(size_t(n) + 1, 0);
    for (int32_t i = 0; i < n && size_t(i) < g.Territory.size(); ++i)
        for (int32_t e : g.Territory[size_t(i)])
            if (e >= 0 && e < n) ++d.listedByStart[size_t(e) + 1];
    for (int32_t r = 0; r < n; ++r) d.listedByStart[size_t(r) + 1] += d.listedByStart[size_t(r)];
    d.listedBy.assign(size_t(d.listedByStart[size_t(n)]), 0);
    // A copy of the starts that moves on as entries are placed, leaving listedByStart intact. The
    // filling loop must skip the same entries as the counting loop.
    std::vector<int32_t> fill(d.listedByStart.begin(), d.listedByStart.end() - 1);
    for (int32_t i = 0; i < n && size_t(i) < g.Territory.size(); ++i)
        for (int32_t e : g.Territory[size_t(i)])
            if (e >= 0 && e < n) d.listedBy[size_t(fill[size_t(e)]++)] = i;

    d.color.assign(size_t(n), Color{});
    d.exact.assign(size_t(n), 0);
    d.owner.assign(size_t(n), -1);
    d.foreign.assign(size_t(n), 0);
    d.nativeNation.assign(size_t(n), -1);
    d.rival.assign(size_t(n), 0);
    d.held.assign(size_t(kNationCount) * size_t(d.words), 0);
    d.safe.assign(size_t(n), DerivedIndexes::kUnknown);
    d.walks.assign(size_t(n), {});
    for (int32_t r = 0; r < n; ++r) {
        ReadRegion(d, g, r);
        // Set before Count, which reads it for the rival counts.
        d.rival[size_t(r)] = size_t(r) < g.Rival.size() && g.Rival[size_t(r)];
        if (size_t(r) < g.RegNativeColor.size())
            d.nativeNation[size_t(r)] = int16_t(d.nationOf.Find(g.RegNativeColor[size_t(r)]));
        Count(d, r, +1);
    }
    d.built = true;
}

// Leaves out the remembered safety answers, walks and change counters, as a fresh build starts
// without them. Comparing built first also keeps Find off a look-up that was never filled.
bool Same(const DerivedIndexes& a, const DerivedIndexes& b, const GameScript& g) {
    if (a.built != b.built || a.distinctColors != b.distinctColors || a.words != b.words) return false;
    for (int32_t i = 0; i < kNationCount; ++i)
        if (a.nationOf.Find(g.NationsColors[size_t(i)]) != b.nationOf.Find(g.NationsColors[size_t(i)])) return false;
    if (a.color.size() != b.color.size()) return false;
    for (size_t r = 0; r < a.color.size(); ++r)
        if (a.color[r] != b.color[r]) return false;
    return a.listedByStart == b.listedByStart && a.listedBy == b.listedBy && a.exact == b.exact &&
           a.owner == b.owner && a.foreign == b.foreign && a.nativeNation == b.nativeNation && a.rival == b.rival &&
           a.held == b.held &&
           a.regions == b.regions && a.rivalRegions == b.rivalRegions && a.foreignRegions == b.foreignRegions &&
           a.foreignRivalRegions == b.foreignRivalRegions;
}

}  // namespace

void GameScript::RebuildDerivedIndexes() {
    if (kLiteralBuild) return;
    Build(derived, *this);
}

// Expects the new tint to be in place already: the old entries are counted out, then ReadRegion
// takes the current tint.
void GameScript::NoteTintChanged(int32_t r) {
    if (!derived.built || r < 0 || r >= derived.regionCount) return;
    const int32_t was = derived.owner[size_t(r)];
    const bool wasExact = derived.exact[size_t(r)] != 0;
    Count(derived, r, -1);
    ReadRegion(derived, *this, r);
    Count(derived, r, +1);
    const int32_t now = derived.owner[size_t(r)];
    if (was >= 0) ++derived.nationChanges[size_t(was)];
    if (now >= 0) ++derived.nationChanges[size_t(now)];
    // Counts a change if the old or the new tint is inexact, since either may alter a walk that
    // compares reals.
    if (!wasExact || !derived.exact[size_t(r)]) ++derived.inexactChanges;
    derived.safe[size_t(r)] = DerivedIndexes::kUnknown;
    if (size_t(r) < Territory.size())
        for (int32_t n : Territory[size_t(r)])
            if (n >= 0 && n < derived.regionCount) derived.safe[size_t(n)] = DerivedIndexes::kUnknown;
}

// Regions past the end of Rival count as not rival. If a flag turns on for a nation with 5
// regions, 2 of them rival, its regions go 5, 4, 5 and its rivalRegions 2, 2, 3.
void GameScript::NoteRivalsChanged() {
    if (!derived.built) return;
    const int32_t flags = int32_t(std::min(Rival.size(), size_t(derived.regionCount)));
    std::vector<bool>::const_iterator flag = Rival.cbegin();
    for (int32_t r = 0; r < derived.regionCount; ++r) {
        // The range test comes first, so the iterator is neither read nor moved past the last
        // flag.
        const uint8_t now = r < flags && *flag++;
        if (now == derived.rival[size_t(r)]) continue;
        Count(derived, r, -1);
        derived.rival[size_t(r)] = now;
        Count(derived, r, +1);
    }
}

bool GameScript::DerivedIndexesInStep() const {
    if (kLiteralBuild) return true;
    DerivedIndexes fresh;
    Build(fresh, *this);
    // Comes before the safety check below, because RegionSafeAfresh reads these same indexes.
    if (!Same(derived, fresh, *this)) return false;
    // Every walk that would be handed out again is the walk made afresh.
    for (int32_t r = 0; r < derived.regionCount; ++r)
        if (RememberedWalkOf(r) && derived.walks[size_t(r)].list != ConnectedRegionsAfresh(r)) return false;
    // Every remembered safety answer is the one asked afresh (under the empire it was taken for).
    if (!derived.built || derived.safeEmpireEmerging != empireEmerging || derived.safeEmpireColor != EmpireColor)
        return true;
    for (int32_t r = 0; r < derived.regionCount; ++r) {
        const uint8_t known = derived.safe[size_t(r)];
        if (known == DerivedIndexes::kUnknown) continue;
        if ((known == DerivedIndexes::kSafe) != RegionSafeAfresh(r)) return false;
    }
    return true;
}

}  // namespace conquest
