// The saved game: 3140 keys of the preference store for the 832-region map. Ownership is kept as
// nation indexes and painted back from the nation table on load. A stored game is read and
// checked whole before any of it is applied, so a damaged one never leaves a half-loaded world.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/GameScript.h"
#include "world/SavedNumbers.h"
#include "world/SavedRecruits.h"
#include "world/Troops.h"

namespace conquest {

namespace {

// Writes the world into the preference store as plain numbers and builds it again from them.
// Loading has two phases: the numbers and the recruit batch are read into locals, where the first
// bad key or broken range ends the load with the world unchanged; then they are copied in, regions
// are repainted, and rivals are worked out from the result. The damage check runs the same reading
// phase and applies nothing. Owners, allies and the player's nation are stored as nation indexes,
// and their colours are looked up again on load.
const char kDamagedText[] = "Saved game damaged!\nIt could not be loaded.";
const char kUncopiedText[] = "Saved game damaged!\nIt could not be loaded, nor copied aside: it stays until you save over it.";

// Per-element keys: the prefix, then the index in plain decimal digits.
struct KeyMaker {
    std::string key;
    // One buffer serves every key, so the returned reference holds its text only until the next
    // call. ("RegArmy", 12) gives RegArmy12.
    const std::string& operator()(const char* prefix, int32_t index) {
        key.assign(prefix);
        key += std::to_string(index);
        return key;
    }
};

class StoreReader {
public:
    explicit StoreReader(const PreferenceStore& prefs) : prefs_(prefs) {}

    bool Int(const std::string& key, int32_t& out) {
        if (prefs_.TryGetInt(key, out)) return true;
        return Fail("\"" + key + "\" is missing or not an integer");
    }
    bool Float(const std::string& key, float& out) {
        if (!prefs_.TryGetFloat(key, out)) return Fail("\"" + key + "\" is missing or not a real");
        // NaN can be read as a real, yet would spread through later arithmetic.
        if (!std::isfinite(out)) return Fail("\"" + key + "\" is not a finite number");
        return true;
    }
    // Returns false so that a caller can fail in one statement. A later failure would replace the
    // text, so ReadStoredGame stops at the first one.
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
    std::string error;

private:
    const PreferenceStore& prefs_;
};

// Every key read with its type, then the numbers held to the ranges the rules keep
// (world/SavedNumbers.h), before anything of the save is applied.
bool ReadStoredGame(const PreferenceStore& prefs, const GameScript& g, SavedNumbers& s, std::string& error) {
    const int32_t regN = g.RegN;
    StoreReader in(prefs);
    KeyMaker k;
    bool ok = true;
    for (int32_t i = 0; ok && i < kNationCount; ++i) ok = in.Float(k("militarismPerCountry", i), s.militarism[size_t(i)]);
    for (int32_t i = 0; ok && i < kNationCount; ++i) ok = in.Float(k("militaryPower", i), s.power[size_t(i)]);
    for (int32_t i = 0; ok && i < kNationCount; ++i) ok = in.Int(k("MobilizationTokens", i), s.tokens[size_t(i)]);
    s.army.assign(size_t(regN), 0);
    s.owner.assign(size_t(regN), 0);
    s.stronghold.assign(size_t(regN), 0);
    for (int32_t r = 0; ok && r < regN; ++r) {
        ok = in.Int(k("RegArmy", r), s.army[size_t(r)]);
        if (ok) ok = in.Int(k("RegCurrentColorIndex", r), s.owner[size_t(r)]);
    }
    for (int32_t r = 0; ok && r < regN; ++r) ok = in.Int(k("RegStronghold", r), s.stronghold[size_t(r)]);
    for (int32_t j = 0; ok && j < kNationCount; ++j) ok = in.Int(k("MyAlliesColorIndex", j), s.allies[size_t(j)]);
    if (ok) ok = in.Int("MyColorIndex", s.myColorIndex);
    if (ok) ok = in.Int("PeaceNum", s.peaceNum);
    if (ok) ok = in.Float("timeBeforeReqruit", s.timeBeforeReqruit);
    if (ok) ok = in.Float("difficulty", s.difficulty);
    if (ok) {
        // Ranges are checked only once all keys are in, since the check is handed the whole set;
        // an empty result means nothing is broken.
        const std::string broken = BrokenSavedNumber(s, g);
        if (!broken.empty()) ok = in.Fail(broken);
    }
    if (!ok) error = in.error;
    return ok;
}

}  // namespace

bool GameScript::PlayerHasNation() const { return ColorToNationID(MyColor) != kNoNation; }

void GameScript::SaveGame() {
    PreferenceStore& prefs = platform.prefs;
    KeyMaker k;
    // A highlighted target's owner is the one its saved tint holds.
    for (int32_t r = 0; r < RegN; ++r) {
        Tint t = RegionTint(r);
        if (TintEquals(t, MoveColor)) t = RegOrigColor[size_t(r)];
        int32_t n = ColorToNationID(ToColor(t));
        // The index changes only when the tint is exactly that nation's colour; with any other
        // tint the region keeps the owner recorded before.
        if (n != kNoNation && TintEquals(t, NationsColors[size_t(n)])) RegCurrentColorIndex[size_t(r)] = n;
    }
    for (int32_t i = 0; i < kNationCount; ++i) prefs.SetFloat(k("militarismPerCountry", i), militarismPerCountry[size_t(i)]);
    for (int32_t i = 0; i < kNationCount; ++i) prefs.SetFloat(k("militaryPower", i), militaryPower[size_t(i)]);
    for (int32_t i = 0; i < kNationCount; ++i) prefs.SetInt(k("MobilizationTokens", i), MobilizationTokens[size_t(i)]);
    for (int32_t r = 0; r < RegN; ++r) {
        prefs.SetInt(k("RegArmy", r), RegArmy[size_t(r)]);
        prefs.SetInt(k("RegCurrentColorIndex", r), RegCurrentColorIndex[size_t(r)]);
    }
    for (int32_t r = 0; r < RegN; ++r) prefs.SetInt(k("RegStronghold", r), RegStronghold[size_t(r)] ? 1 : 0);
    // A slot holding no nation's colour is recorded as empty, so every save has all its keys.
    for (int32_t j = 0; j < kNationCount; ++j) {
        int32_t n = ColorToNationID(myAllies[size_t(j)]);
        prefs.SetInt(k("MyAlliesColorIndex", j), n == kNoNation ? kEmptyAllySlot : n);
    }
    prefs.SetInt("MyColorIndex", MyColorIndex);
    prefs.SetInt("PeaceNum", peaceNum);
    prefs.SetFloat("timeBeforeReqruit", timeBeforeReqruit);
    prefs.SetFloat("difficulty", difficulty);
    SaveRecruitBatch(prefs, reqruitedTroopsToBeDeployed, reqruitedTroops);
    // The event tally goes out with the record, because LoadGame resets events before it reads the
    // record back.
    SaveRecord(WithTally(record, events.Tally()), prefs);
    SaveHistory();
}

// Uses the same two readers as LoadGame, so both judge a stored game by the same rules, and fills
// only locals, leaving the world as it was.
bool GameScript::StoredGameDamaged() const {
    if (!platform.prefs.HasKey("MyColorIndex")) return false;  // no saved game: nothing damaged
    SavedNumbers s;
    RecruitBatch batch;
    std::string error;
    return !ReadStoredGame(platform.prefs, *this, s, error) || !ReadRecruitBatch(platform.prefs, batch, error);
}

void GameScript::ReportDamagedSave(bool copiedAside) {
    WinText->SetText(copiedAside ? kDamagedText : kUncopiedText);
    WinText->SetActive(true);
}

bool GameScript::LoadGame() {
    SavedNumbers s;
    std::string error = "the world is not set up";
    // The copies below write by index and do not grow these lists, so StartupMilitaryPower and
    // StartupMobilizationTokens must have run first. The error text set above belongs to this
    // check and is replaced if a later one fails.
    bool ok = militaryPower.size() == size_t(kNationCount) && MobilizationTokens.size() == size_t(kNationCount);
    if (ok) ok = ReadStoredGame(platform.prefs, *this, s, error);
    RecruitBatch batch;
    // Read before anything is applied, so a bad recruit batch also stops the load while the world
    // is intact.
    if (ok) ok = ReadRecruitBatch(platform.prefs, batch, error);
    if (!ok) {
        platform.log.Line("saved game not loaded: " + error);
        ReportDamagedSave();
        return false;
    }

    for (int32_t i = 0; i < kNationCount; ++i) militarismPerCountry[size_t(i)] = s.militarism[size_t(i)];
    for (int32_t i = 0; i < kNationCount; ++i) militaryPower[size_t(i)] = s.power[size_t(i)];
    for (int32_t i = 0; i < kNationCount; ++i) MobilizationTokens[size_t(i)] = s.tokens[size_t(i)];
    for (int32_t r = 0; r < RegN; ++r) {
        RegArmy[size_t(r)] = s.army[size_t(r)];
        RegCurrentColorIndex[size_t(r)] = s.owner[size_t(r)];
    }
    MyColorIndex = s.myColorIndex;
    // Needs the owner indexes copied just above. They go into the colour table unchecked, relying
    // on BrokenSavedNumber to have turned away bad ones.
    for (int32_t r = 0; r < RegN; ++r) PaintRegion(r, NationsColors[size_t(RegCurrentColorIndex[size_t(r)])]);
    // Towers are only ever created here: a second load of the same game adds none.
    for (int32_t r = 0; r < RegN; ++r) {
        if (s.stronghold[size_t(r)] == 1 && !RegStronghold[size_t(r)]) {
            RegStronghold[size_t(r)] = true;
            InstantiateTowers(r);
        } else if (s.stronghold[size_t(r)] == 0) {
            RegStronghold[size_t(r)] = false;
        }
    }
    for (int32_t j = 0; j < kNationCount; ++j) {
        int32_t v = s.allies[size_t(j)];
        // kEmptyAllySlot has to be tested before the lookup, as it marks a free slot and is not a
        // nation index.
        myAllies[size_t(j)] = v != kEmptyAllySlot ? NationsColors[size_t(v)] : NullColor;
    }
    MyColor = NationsColors[size_t(MyColorIndex)];
    needToMoveCamera = true;
    startCam = mainCamera->position;
    if (size_t(MyColorIndex) < CountriesConturs.size() && CountriesConturs[size_t(MyColorIndex)])
        endCam = CountriesConturs[size_t(MyColorIndex)]->WorldPosition();
    timeBeforeReqruit = s.timeBeforeReqruit;
    // A timer still running closes recruiting; at zero or below the flag is left as it is.
    if (timeBeforeReqruit > 0) canBeReqruited = false;
    reqruitedTroopsToBeDeployed = batch.waiting;
    // Without a stored batch the current reqruitedTroops stay, while the waiting value is taken in
    // both cases.
    if (batch.stored) reqruitedTroops = batch.troops;
    peaceNum = s.peaceNum;
    difficulty = s.difficulty;
    events.Reset();
    LoadRecord(record, platform.prefs);
    LoadHistory();
    // Rival flags are not saved. They follow from the painted regions and MyColor, so both must be
    // in place by now.
    FindRivals();
    HideTopButtons();
    PowerBar();
    return true;
}

}  // namespace conquest
