/*
 * Keeps a game's past as the holders and troops at a first turn plus one compact record of changes
 * for each later turn, in a byte store of limited size. Begin sets the starting state and EndTurn
 * appends a record, folding the oldest ones into the starting state when the store is full.
 * Serialize and Adopt carry the whole history through a checksummed blob. HistoryCursor replays
 * records forward from the start, and the timeline markers and chart nations are gathered by
 * walking such a cursor. Replaying the records over start_ must give last_, since each new record
 * holds only the differences from last_.
 */
#include "info/WorldHistory.h"

#include <algorithm>
#include <cstring>

#include "platform/Fnv.h"
#include "world/GameScript.h"

namespace conquest {

// Nation ids from the game index the history's arrays directly, so both counts must agree.
static_assert(kHistoryNations == kNationCount);
// Every nation id has to fit in a holder byte without being mistaken for kNoHolder.
static_assert(kHistoryNations < kNoHolder);

namespace {

// A turn record: varint body length, then the body:
//   varint changes, each (varint region, u8 holder)
//   u8 events, each (u8 kind, u8 nation or 255, varint region + 1)
//   varint troops of every nation holding a region after the turn, in nation order
constexpr uint8_t kMagic[4] = {'C', 'Q', 'H', '1'};

// Seven bits a byte, lowest first, with the top bit set while more bytes follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// Written by shifts, lowest byte first, so the blob does not depend on the machine's byte order.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Reads within [p, end); every read fails once past it and the reader stays failed.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    uint8_t U8() {
        if (p >= end) return Fail();
        return *p++;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        // The shift runs from 0 to 63, so ten bytes at most are read. A tenth byte that still
        // announces another one is a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p >= end) return Fail();
            const uint8_t b = *p++;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    uint32_t U32() {
        uint32_t v = 0;
        // A failed read yields 0, so the loop can run on and the caller tests `ok` once
        // afterwards.
        for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
        return v;
    }
    uint8_t Fail() {
        ok = false;
        // Moving p to the end is what makes every later read fail too.
        p = end;
        return 0;
    }
};

// Folding and checking pass neither list; only a cursor wants the details of a turn.
struct Decoded {
    std::vector<HistoryCursor::Change>* changes = nullptr;  // optional
    std::vector<HistoryEvent>* events = nullptr;            // optional
};

// Applies one record's body to holders, region counts and troops; false when it is damaged
// (then the tables are part-applied and must be thrown away).
bool ApplyBody(Reader& in, std::vector<uint8_t>& holders, std::array<int32_t, kHistoryNations>& regions,
               std::array<int64_t, kHistoryNations>& troops, const Decoded& out) {
    const uint64_t changes = in.Varint();
    // EndTurn writes a region at most once per turn, so more changes than regions means damage.
    if (!in.ok || changes > holders.size()) return false;
    for (uint64_t i = 0; i < changes; ++i) {
        const uint64_t r = in.Varint();
        const uint8_t h = in.U8();
        // Checked before r is used as an index. The holder must be a nation id or exactly
        // kNoHolder.
        if (!in.ok || r >= holders.size() || (h >= kHistoryNations && h != kNoHolder)) return false;
        const uint8_t former = holders[size_t(r)];
        // The counts are kept in step with each change because the troop list at the end of the
        // body depends on them.
        if (former < kHistoryNations) --regions[former];
        if (h < kHistoryNations) ++regions[h];
        holders[size_t(r)] = h;
        if (out.changes) out.changes->push_back({int32_t(r), h, former});
    }
    const uint8_t events = in.U8();
    if (!in.ok || events > WorldHistory::kMaxEvents) return false;
    for (uint8_t i = 0; i < events; ++i) {
        HistoryEvent e;
        const uint8_t kind = in.U8(), nation = in.U8();
        const uint64_t region = in.Varint();
        // The region is stored plus one, 0 meaning none, so holders.size() itself is still valid
        // and stands for the last region.
        if (!in.ok || kind < uint8_t(HistoryMark::AllianceMade) || kind > uint8_t(HistoryMark::EmpireFalling) ||
            (nation >= kHistoryNations && nation != kNoHolder) || region > holders.size())
            return false;
        e.kind = HistoryMark(kind);
        e.nation = nation == kNoHolder ? int16_t(-1) : int16_t(nation);
        e.region = int16_t(int64_t(region) - 1);
        if (out.events) out.events->push_back(e);
    }
    for (int32_t n = 0; n < kHistoryNations; ++n) {
        troops[size_t(n)] = 0;
        // Only nations holding a region have a troop number in the record, so the counts must
        // already include this turn's changes. The mask clears the sign bit, so a stored value
        // cannot turn negative.
        if (regions[size_t(n)] > 0) troops[size_t(n)] = int64_t(in.Varint() & 0x7fffffffffffffffull);
    }
    return in.ok;
}

// One whole record (length and body) at `in`.
bool ApplyRecord(Reader& in, std::vector<uint8_t>& holders, std::array<int32_t, kHistoryNations>& regions,
                 std::array<int64_t, kHistoryNations>& troops, const Decoded& out) {
    const uint64_t length = in.Varint();
    if (!in.ok || length > uint64_t(in.end - in.p)) return false;
    Reader body{in.p, in.p + length};
    // The outer reader moves past the record before the body is decoded, so it stands at the next
    // record whatever the body contains.
    in.p += length;
    // A body with bytes left over is refused as well: a record must be used up exactly.
    return ApplyBody(body, holders, regions, troops, out) && body.p == body.end;
}

void CountRegions(const std::vector<uint8_t>& holders, std::array<int32_t, kHistoryNations>& regions) {
    regions.fill(0);
    for (uint8_t h : holders)
        if (h < kHistoryNations) ++regions[h];
}

}  // namespace

// Writes g.RegN bytes, so `out` must have room for that many. The owner index is used when it is
// available and colours are distinct; otherwise the nation is found from the region's colour.
void WorldHistory::Holders(const GameScript& g, uint8_t* out) {
    const bool indexes = g.UseIndexes() && g.derived.distinctColors;
    for (int32_t r = 0; r < g.RegN; ++r) {
        int32_t n = indexes ? g.derived.owner[size_t(r)] : kNoNation;
        // A region for which the index gives no nation also gets the colour lookup.
        if (n == kNoNation) {
            Tint t = g.RegionTint(r);
            // MoveColor on a region does not tell whose it is, so the holder is read from its
            // original colour instead.
            if (TintEquals(t, g.MoveColor)) t = g.RegOrigColor[size_t(r)];
            n = g.ColorToNationID(ToColor(t));
        }
        out[r] = n == kNoNation ? kNoHolder : uint8_t(n);
    }
}

uint64_t WorldHistory::HoldersHash(const uint8_t* holders, int32_t count) {
    Fnv1a f;
    f.Bytes(holders, size_t(count));
    return f.Hash();
}

// Only the counters are reset. The buffers keep their old contents until Begin or Adopt fills them
// again.
void WorldHistory::Clear() {
    regionCount_ = 0;
    player_ = -1;
    firstTurn_ = lastTurn_ = 0;
    used_ = 0;
}

void WorldHistory::Begin(const GameScript& g, int32_t turn) {
    regionCount_ = g.RegN;
    player_ = g.MyColorIndex;
    firstTurn_ = lastTurn_ = turn;
    start_.resize(size_t(g.RegN));
    last_.resize(size_t(g.RegN));
    Holders(g, start_.data());
    // Without records, the first and the last turn are the same state.
    last_ = start_;
    startTroops_.fill(0);
    for (int32_t r = 0; r < g.RegN; ++r)
        if (start_[size_t(r)] < kHistoryNations) startTroops_[start_[size_t(r)]] += g.RegArmy[size_t(r)];
    allies_.fill(false);
    for (const Color& c : g.myAllies) {
        // Empty ally slots hold NullColor and must not be looked up as a nation.
        const int32_t n = c == g.NullColor ? kNoNation : g.ColorToNationID(c);
        if (n != kNoNation) allies_[size_t(n)] = true;
    }
    // Room for everything a turn can write, once: a turn then allocates nothing.
    bytes_.resize(capacity_);
    // Room for a whole body: a region number and holder byte per change, two bytes and a region
    // number per event, and up to ten bytes per troop count.
    scratch_.reserve(size_t(g.RegN) * 5 + size_t(kMaxEvents) * 8 + size_t(kHistoryNations) * 10 + 32);
    used_ = 0;
}

void WorldHistory::EndTurn(const GameScript& g) {
    const int32_t turn = g.record.turn;
    // A record carries no turn number; its turn follows from its place after firstTurn_. A skipped
    // or repeated turn would shift all later ones, so the history starts afresh, as it does for
    // another map or player.
    if (!Started() || regionCount_ != g.RegN || player_ != g.MyColorIndex || turn != lastTurn_ + 1) {
        Begin(g, turn);
        return;
    }
    // The new holders go into scratch_'s tail first, then the record is written before them.
    std::array<uint8_t, 4096> nowStack;  // a map of up to 4096 regions needs no allocation
    // Stays empty unless the map outgrows the stack array. The new holders are kept apart from
    // scratch_, which holds only the record's body.
    std::vector<uint8_t> nowHeap;
    uint8_t* now = nowStack.data();
    if (size_t(g.RegN) > nowStack.size()) {
        nowHeap.resize(size_t(g.RegN));
        now = nowHeap.data();
    }
    Holders(g, now);
    std::array<int32_t, kHistoryNations> regions{};
    std::array<int64_t, kHistoryNations> troops{};
    int32_t changes = 0;
    for (int32_t r = 0; r < g.RegN; ++r) {
        const uint8_t h = now[r];
        if (h < kHistoryNations) {
            ++regions[h];
            troops[h] += g.RegArmy[size_t(r)];
        }
        // Counted in this first pass because the number of changes is written ahead of the changes
        // themselves.
        changes += h != last_[size_t(r)];
    }

    std::vector<uint8_t>& body = scratch_;
    body.clear();
    PutVarint(body, uint64_t(changes));
    for (int32_t r = 0; r < g.RegN; ++r)
        if (now[r] != last_[size_t(r)]) {
            PutVarint(body, uint64_t(r));
            body.push_back(now[r]);
            // last_ becomes the base for the next turn's differences.
            last_[size_t(r)] = now[r];
        }

    // Headline events: uprisings and empires from the event log, alliances from the ally slots.
    std::array<HistoryEvent, kMaxEvents> events;
    int32_t count = 0;
    auto add = [&](HistoryMark kind, int32_t nation, int32_t region) {
        // Marks beyond kMaxEvents are dropped. Alliances are added before the event log is read,
        // so they get the first places.
        if (count < kMaxEvents) events[size_t(count++)] = {kind, int16_t(nation), int16_t(region)};
    };
    std::array<bool, kHistoryNations> allies{};
    for (const Color& c : g.myAllies) {
        const int32_t n = c == g.NullColor ? kNoNation : g.ColorToNationID(c);
        if (n != kNoNation) allies[size_t(n)] = true;
    }
    // Only the slots at the two turn ends are compared, so an alliance made and ended in between
    // leaves no mark.
    for (int32_t n = 0; n < kHistoryNations; ++n)
        if (allies[size_t(n)] != allies_[size_t(n)])
            add(allies[size_t(n)] ? HistoryMark::AllianceMade : HistoryMark::AllianceEnded, n, -1);
    allies_ = allies;
    for (int32_t i = 0; i < g.events.Count(); ++i) {
        const Event& e = g.events[i];
        if (e.kind == EventKind::Uprising) add(HistoryMark::Uprising, e.nation, e.region);
        if (e.kind == EventKind::EmpireRising) add(HistoryMark::EmpireRising, e.nation, -1);
        if (e.kind == EventKind::EmpireFalling) add(HistoryMark::EmpireFalling, e.nation, -1);
    }
    body.push_back(uint8_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const HistoryEvent& e = events[size_t(i)];
        body.push_back(uint8_t(e.kind));
        body.push_back(e.nation < 0 ? kNoHolder : uint8_t(e.nation));
        // Region -1 is written as 0 and region 5 as 6, since a varint holds no negative numbers.
        PutVarint(body, uint64_t(int64_t(e.region) + 1));
    }
    // No nation ids are written: the reader knows from its region counts whose number comes next.
    // A negative sum would turn into a huge varint, hence the floor at 0.
    for (int32_t n = 0; n < kHistoryNations; ++n)
        if (regions[size_t(n)] > 0) PutVarint(body, uint64_t(std::max<int64_t>(0, troops[size_t(n)])));

    // The length is coded as in PutVarint, but into a small array, because the size of the whole
    // record must be known before testing whether it fits. Ten bytes are the longest 64-bit
    // varint.
    uint8_t length[10];
    size_t lengthBytes = 0;
    for (uint64_t v = body.size();; v >>= 7) {
        length[lengthBytes++] = uint8_t(v >= 0x80 ? (v | 0x80) : v);
        if (v < 0x80) break;
    }
    if (used_ + lengthBytes + body.size() > bytes_.size()) FoldOldest(lengthBytes + body.size());
    if (used_ + lengthBytes + body.size() > bytes_.size()) {  // a turn larger than the whole store
        Begin(g, turn);
        return;
    }
    Append(length, lengthBytes);
    Append(body.data(), body.size());
    // Moved on only once the record is stored, so that lastTurn_ - firstTurn_ equals the number of
    // records.
    lastTurn_ = turn;
}

// Does not check for room: the caller must have made sure that `size` bytes are free after used_.
void WorldHistory::Append(const uint8_t* record, size_t size) {
    std::memcpy(bytes_.data() + used_, record, size);
    used_ += size;
}

// Applies the oldest records to start_ and startTroops_ and then drops their bytes. With a full
// store of 1000 bytes and a new record of 50, records go until at most 700 bytes remain, so 750
// are in use after the append.
void WorldHistory::FoldOldest(size_t needed) {
    // Fold a quarter at once, so a full history folds every few hundred turns, not every turn.
    const size_t keep = bytes_.size() * 3 / 4, target = keep > needed ? keep - needed : 0;
    std::array<int32_t, kHistoryNations> regions{};
    CountRegions(start_, regions);
    Reader in{bytes_.data(), bytes_.data() + used_};
    while (in.p < in.end && size_t(in.end - in.p) > target) {
        if (!ApplyRecord(in, start_, regions, startTroops_, {})) break;  // never: we wrote them
        ++firstTurn_;
    }
    // Taken before the move, because the reader points into the bytes about to be shifted.
    const size_t dropped = size_t(in.p - bytes_.data());
    // The two ranges can overlap, which memcpy does not allow.
    std::memmove(bytes_.data(), bytes_.data() + dropped, used_ - dropped);
    used_ -= dropped;
}

// Added up part by part in Serialize's order, with every starting troop count taken at a varint's
// full ten bytes.
size_t WorldHistory::StoredBytes() const {
    return Started() ? 4 + 4 * 4 + 8 + start_.size() + kHistoryNations * 10 + 20 + 8 + used_ + 4 : 0;
}

// A history that has not begun gives an empty blob, which Adopt refuses.
void WorldHistory::Serialize(std::vector<uint8_t>& out, uint64_t holdersHash) const {
    out.clear();
    if (!Started()) return;
    out.reserve(StoredBytes());
    out.insert(out.end(), kMagic, kMagic + 4);
    PutU32(out, uint32_t(regionCount_));
    PutU32(out, uint32_t(player_));
    PutU32(out, uint32_t(firstTurn_));
    PutU32(out, uint32_t(lastTurn_));
    PutU64(out, holdersHash);
    out.insert(out.end(), start_.begin(), start_.end());
    for (int64_t t : startTroops_) PutVarint(out, uint64_t(std::max<int64_t>(0, t)));
    // Eight ally flags share a byte, the lowest nation in the lowest bit: allies 0 and 3 give 9.
    // As i + k indexes the array directly, kHistoryNations must be a multiple of 8.
    for (int32_t i = 0; i < kHistoryNations; i += 8) {
        uint8_t bits = 0;
        for (int32_t k = 0; k < 8; ++k) bits |= uint8_t(allies_[size_t(i + k)] ? 1 : 0) << k;
        out.push_back(bits);
    }
    PutU64(out, used_);
    out.insert(out.end(), bytes_.begin(), bytes_.begin() + std::ptrdiff_t(used_));
    // The checksum covers all bytes written so far, so nothing may be added after this point
    // except the checksum itself.
    Fnv1a f;
    f.Bytes(out.data(), out.size());
    PutU32(out, uint32_t(f.Hash()));
}

// Everything is read into locals, and the members are set only after the last check, so a refused
// blob leaves the present history as it was.
bool WorldHistory::Adopt(const std::vector<uint8_t>& blob, int32_t regionCount, int32_t player, int32_t turn,
                         uint64_t holdersHash) {
    // The size test comes first because the code below takes four bytes off the end for the
    // checksum.
    if (blob.size() < 4 + 4 || std::memcmp(blob.data(), kMagic, 4) != 0) return false;
    Fnv1a f;
    f.Bytes(blob.data(), blob.size() - 4);
    Reader tail{blob.data() + blob.size() - 4, blob.data() + blob.size()};
    if (tail.U32() != uint32_t(f.Hash())) return false;

    Reader in{blob.data() + 4, blob.data() + blob.size() - 4};
    const int32_t regions = int32_t(in.U32()), who = int32_t(in.U32());
    const int32_t first = int32_t(in.U32()), last = int32_t(in.U32());
    const uint64_t hash = in.U64();
    // The blob must belong to this very state: same map size, player, turn and holders. The size
    // test guards the copy of the starting holders that follows.
    if (!in.ok || regions != regionCount || who != player || last != turn || hash != holdersHash || first < 0 ||
        first > last || size_t(in.end - in.p) < size_t(regions))
        return false;
    std::vector<uint8_t> start(in.p, in.p + regions);
    in.p += regions;
    std::array<int64_t, kHistoryNations> troops{};
    for (int64_t& t : troops) t = int64_t(in.Varint() & 0x7fffffffffffffffull);
    std::array<bool, kHistoryNations> allies{};
    for (int32_t i = 0; i < kHistoryNations; i += 8) {
        const uint8_t bits = in.U8();
        for (int32_t k = 0; k < 8; ++k) allies[size_t(i + k)] = (bits >> k) & 1;
    }
    const uint64_t used = in.U64();
    // The stated size must match the bytes left exactly. A failed read among the troop counts or
    // ally flags above is caught here too.
    if (!in.ok || used > std::max(capacity_, kCapacity) || used != uint64_t(in.end - in.p)) return false;
    for (uint8_t h : start)
        if (h >= kHistoryNations && h != kNoHolder) return false;

    // Replay every record: it must be whole and end at `last`.
    std::vector<uint8_t> holders = start;
    std::array<int32_t, kHistoryNations> counts{};
    CountRegions(holders, counts);
    // The replay works on copies, because `start` and `troops` must stay as they were at the first
    // turn.
    std::array<int64_t, kHistoryNations> replayTroops = troops;
    Reader records{in.p, in.end};
    int32_t turns = 0;
    while (records.p < records.end) {
        if (!ApplyRecord(records, holders, counts, replayTroops, {})) return false;
        ++turns;
    }
    // With a first turn of 10 and a last of 14, exactly four records are needed.
    if (first + turns != last) return false;

    regionCount_ = regions;
    player_ = who;
    firstTurn_ = first;
    lastTurn_ = last;
    start_ = std::move(start);
    startTroops_ = troops;
    // The state at the end of the replay is what the next EndTurn compares against.
    last_ = std::move(holders);
    allies_ = allies;
    // The store can become larger than capacity_ when the adopted records need more room.
    bytes_.resize(std::max(capacity_, size_t(used)));
    std::memcpy(bytes_.data(), in.p, size_t(used));
    used_ = size_t(used);
    scratch_.reserve(size_t(regions) * 5 + size_t(kMaxEvents) * 8 + size_t(kHistoryNations) * 10 + 32);
    return true;
}

// ---------------------------------------------------------------- reading

HistoryCursor::HistoryCursor(const WorldHistory& history) : h_(history) { Rewind(); }

// Notes where each record begins by hopping over the lengths, without decoding bodies. Record k
// leads from turn firstTurn_ + k to the one after it.
void HistoryCursor::Rewind() {
    offsets_.clear();
    Reader in{h_.bytes_.data(), h_.bytes_.data() + h_.used_};
    while (in.p < in.end) {
        offsets_.push_back(size_t(in.p - h_.bytes_.data()));
        const uint64_t length = in.Varint();
        if (!in.ok || length > uint64_t(in.end - in.p)) break;
        in.p += length;
    }
    turn_ = h_.firstTurn_;
    holders_ = h_.start_;
    CountRegions(holders_, regions_);
    troops_ = h_.startTroops_;
    changes_.clear();
    events_.clear();
}

void HistoryCursor::Step() {
    const size_t k = size_t(turn_ - h_.firstTurn_);
    // At the last turn nothing moves, and the changes and events of that turn stay readable.
    if (k >= offsets_.size()) return;
    changes_.clear();
    events_.clear();
    Reader in{h_.bytes_.data() + offsets_[k], h_.bytes_.data() + h_.used_};
    Decoded out;
    out.changes = &changes_;
    out.events = &events_;
    ApplyRecord(in, holders_, regions_, troops_, out);
    ++turn_;
}

void HistoryCursor::Seek(int32_t turn) {
    // The history moved on or folded since: read it afresh.
    const int32_t first = h_.firstTurn_;
    // A differing record count, another map size or a turn already folded away shows that the
    // offsets no longer fit the store.
    if (size_t(h_.lastTurn_ - first) != offsets_.size() || holders_.size() != h_.start_.size() ||
        turn_ < first) {
        Rewind();
    }
    turn = std::clamp(turn, h_.firstTurn_, h_.lastTurn_);
    // A record names only the new holder, so it cannot be undone: going back means replaying from
    // the first turn.
    if (turn < turn_) Rewind();
    while (turn_ < turn) Step();
}

// `biggest` limits gains and losses separately: 3 keeps up to three of each. Alliance, empire,
// defeat and victory markers are not limited.
std::vector<HistoryMarker> TimelineMarkers(const WorldHistory& history, int32_t player, int32_t biggest) {
    std::vector<HistoryMarker> markers, gains, losses;
    if (!history.Started()) return markers;
    HistoryCursor c(history);
    // A negative player turns into a huge index here, which the range tests below refuse and no
    // holder byte equals.
    const size_t me = size_t(player);
    bool held = me < size_t(kHistoryNations) && c.Regions()[me] > 0;
    // The first turn is the starting state and has no changes of its own. Asking for the turns in
    // order makes each Seek a single step.
    for (int32_t t = history.FirstTurn() + 1; t <= history.LastTurn(); ++t) {
        c.Seek(t);
        int32_t gained = 0, lost = 0;
        for (const HistoryCursor::Change& ch : c.Changes()) {
            gained += ch.holder == me && ch.former != me;
            lost += ch.former == me && ch.holder != me;
        }
        if (gained > 0) gains.push_back({HistoryMarker::Kind::Gain, t, player, gained});
        if (lost > 0) losses.push_back({HistoryMarker::Kind::Loss, t, player, lost});
        for (const HistoryEvent& e : c.Events()) {
            using K = HistoryMarker::Kind;
            if (e.kind == HistoryMark::AllianceMade) markers.push_back({K::AllianceMade, t, e.nation, 0});
            if (e.kind == HistoryMark::AllianceEnded) markers.push_back({K::AllianceEnded, t, e.nation, 0});
            if (e.kind == HistoryMark::EmpireRising) markers.push_back({K::EmpireRising, t, e.nation, 0});
            if (e.kind == HistoryMark::EmpireFalling) markers.push_back({K::EmpireFalling, t, e.nation, 0});
        }
        if (me < size_t(kHistoryNations)) {
            const int32_t now = c.Regions()[me];
            // Needs land on the turn before, so a beaten player is not marked again every turn.
            if (held && now == 0) markers.push_back({HistoryMarker::Kind::Defeat, t, player, 0});
            // Requiring a gain marks the turn in which the last region was taken, not each later
            // turn of holding them all.
            if (now == history.RegionCount() && gained > 0) markers.push_back({HistoryMarker::Kind::Victory, t, player, 0});
            held = now > 0;
        }
    }
    auto keepBiggest = [&](std::vector<HistoryMarker>& v) {
        // Among equal counts the earlier turn comes first and is kept.
        std::stable_sort(v.begin(), v.end(), [](const HistoryMarker& a, const HistoryMarker& b) { return a.count > b.count; });
        if (v.size() > size_t(std::max(0, biggest))) v.resize(size_t(std::max(0, biggest)));
        markers.insert(markers.end(), v.begin(), v.end());
    };
    keepBiggest(gains);
    keepBiggest(losses);
    // By turn; within a turn in the order of the kinds (gains and losses before a defeat).
    std::stable_sort(markers.begin(), markers.end(), [](const HistoryMarker& a, const HistoryMarker& b) {
        return a.turn != b.turn ? a.turn < b.turn : a.kind < b.kind;
    });
    return markers;
}


// The player comes first, even without ever holding land, and takes one of the `count` places: 5
// gives the player and up to four others, ranked by the most regions they held at any turn.
std::vector<int32_t> ChartNations(const WorldHistory& history, int32_t player, int32_t count) {
    std::vector<int32_t> out;
    if (!history.Started() || count <= 0) return out;
    std::array<int32_t, kHistoryNations> peak{};
    HistoryCursor c(history);
    for (int32_t t = history.FirstTurn(); t <= history.LastTurn(); ++t) {
        c.Seek(t);
        for (int32_t n = 0; n < kHistoryNations; ++n) peak[size_t(n)] = std::max(peak[size_t(n)], c.Regions()[size_t(n)]);
    }
    if (player >= 0 && player < kHistoryNations) out.push_back(player);
    std::vector<int32_t> order;
    for (int32_t n = 0; n < kHistoryNations; ++n)
        if (n != player && peak[size_t(n)] > 0) order.push_back(n);
    // Nations with equal peaks stay in index order.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return peak[size_t(a)] > peak[size_t(b)]; });
    for (int32_t n : order) {
        if (int32_t(out.size()) >= count) break;
        out.push_back(n);
    }
    return out;
}

}  // namespace conquest
