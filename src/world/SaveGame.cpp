// The saved game: 3140 keys of the preference store for the 832-region map. Ownership is kept as
// nation indexes and painted back from the nation table on load. A stored game is read and
// checked whole before any of it is applied, so a damaged one never leaves a half-loaded world.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/GameScript.h"
#include "world/SavedRecruits.h"
#include "world/Troops.h"

namespace conquest {

namespace {

const char kDamagedText[] = "Saved game damaged!\nIt could not be loaded.";

// Per-element keys: the prefix, then the index in plain decimal digits.
struct KeyMaker {
    std::string key;
    const std::string& operator()(const char* prefix, int32_t index) {
        key.assign(prefix);
        key += std::to_string(index);
        return key;
    }
};

// Everything a saved game holds, read and checked before anything of it is applied.
struct StoredGame {
    std::array<float, kNationCount> militarism{}, power{};
    std::array<int32_t, kNationCount> tokens{}, allies{};
    std::vector<int32_t> army, owner, stronghold;
    int32_t myColorIndex = 0, peaceNum = 0;
    float timeBeforeReqruit = 0, difficulty = 0;
};

bool IsNation(int32_t v) { return v >= 0 && v < kNationCount; }

class StoreReader {
public:
    explicit StoreReader(const PreferenceStore& prefs) : prefs_(prefs) {}

    bool Int(const std::string& key, int32_t& out) {
        if (prefs_.TryGetInt(key, out)) return true;
        return Fail("\"" + key + "\" is missing or not an integer");
    }
    bool Float(const std::string& key, float& out) {
        if (!prefs_.TryGetFloat(key, out)) return Fail("\"" + key + "\" is missing or not a real");
        if (!std::isfinite(out)) return Fail("\"" + key + "\" is not a finite number");
        return true;
    }
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
    std::string error;

private:
    const PreferenceStore& prefs_;
};

// The checks keep every loaded value within the ranges the rules themselves keep: owners and
// allies are nations (allies other than the player's own, none twice, or the empty-slot marker),
// flags are flags, troops lie in [0, kTroopCap], militarism lies between its floor and the
// highest value a throw-back from the floor gives, power in [0, 100], difficulty in [1, 100],
// the peace number is 0 or a draw of 25 to 499, and the recruitment wait at most one interval.
bool ReadStoredGame(const PreferenceStore& prefs, const GameScript& g, StoredGame& s, std::string& error) {
    const int32_t regN = g.RegN;
    const float maxMilitarism = std::max(float(regN), 10.0f * 100.0f);
    StoreReader in(prefs);
    KeyMaker k;
    bool ok = true;
    for (int32_t i = 0; ok && i < kNationCount; ++i) {
        ok = in.Float(k("militarismPerCountry", i), s.militarism[size_t(i)]);
        const float m = s.militarism[size_t(i)];
        if (ok && !(m >= g.minMilitarism && m <= maxMilitarism))
            ok = in.Fail("\"" + k.key + "\" is not a militarism the rules reach");
    }
    for (int32_t i = 0; ok && i < kNationCount; ++i) {
        ok = in.Float(k("militaryPower", i), s.power[size_t(i)]);
        if (ok && !(s.power[size_t(i)] >= 0 && s.power[size_t(i)] <= 100))
            ok = in.Fail("\"" + k.key + "\" is not a power of 0 to 100");
    }
    for (int32_t i = 0; ok && i < kNationCount; ++i) {
        ok = in.Int(k("MobilizationTokens", i), s.tokens[size_t(i)]);
        if (ok && s.tokens[size_t(i)] < 0) ok = in.Fail("\"" + k.key + "\" is a negative token count");
    }
    s.army.assign(size_t(regN), 0);
    s.owner.assign(size_t(regN), 0);
    s.stronghold.assign(size_t(regN), 0);
    for (int32_t r = 0; ok && r < regN; ++r) {
        ok = in.Int(k("RegArmy", r), s.army[size_t(r)]);
        if (ok && (s.army[size_t(r)] < 0 || s.army[size_t(r)] > kTroopCap))
            ok = in.Fail("\"" + k.key + "\" is not an army of 0 to " + std::to_string(kTroopCap));
        if (ok) ok = in.Int(k("RegCurrentColorIndex", r), s.owner[size_t(r)]);
        if (ok && !IsNation(s.owner[size_t(r)])) ok = in.Fail("\"" + k.key + "\" is no nation index");
    }
    for (int32_t r = 0; ok && r < regN; ++r) {
        ok = in.Int(k("RegStronghold", r), s.stronghold[size_t(r)]);
        if (ok && s.stronghold[size_t(r)] != 0 && s.stronghold[size_t(r)] != 1) ok = in.Fail("\"" + k.key + "\" is not 0 or 1");
    }
    for (int32_t j = 0; ok && j < kNationCount; ++j) {
        ok = in.Int(k("MyAlliesColorIndex", j), s.allies[size_t(j)]);
        if (ok && !IsNation(s.allies[size_t(j)]) && s.allies[size_t(j)] != kEmptyAllySlot)
            ok = in.Fail("\"" + k.key + "\" is neither a nation index nor 12345");
    }
    if (ok) ok = in.Int("MyColorIndex", s.myColorIndex);
    if (ok && !IsNation(s.myColorIndex)) ok = in.Fail("\"MyColorIndex\" is no nation index");
    for (int32_t j = 0; ok && j < kNationCount; ++j) {
        const int32_t a = s.allies[size_t(j)];
        if (a == kEmptyAllySlot) continue;
        if (a == s.myColorIndex) ok = in.Fail("\"" + k("MyAlliesColorIndex", j) + "\" is the player's own nation");
        for (int32_t e = 0; ok && e < j; ++e)
            if (s.allies[size_t(e)] == a) ok = in.Fail("\"" + k("MyAlliesColorIndex", j) + "\" repeats an ally");
    }
    if (ok) ok = in.Int("PeaceNum", s.peaceNum);
    if (ok && s.peaceNum != 0 && !(s.peaceNum >= 25 && s.peaceNum < 500))
        ok = in.Fail("\"PeaceNum\" is neither 0 nor 25 to 499");
    if (ok) ok = in.Float("timeBeforeReqruit", s.timeBeforeReqruit);
    if (ok && !(s.timeBeforeReqruit >= 0 && s.timeBeforeReqruit <= g.adsInterval))
        ok = in.Fail("\"timeBeforeReqruit\" is not a wait of 0 to " + std::to_string(int32_t(g.adsInterval)) + " seconds");
    if (ok) ok = in.Float("difficulty", s.difficulty);
    if (ok && !(s.difficulty >= 1 && s.difficulty <= 100)) ok = in.Fail("\"difficulty\" is not 1 to 100");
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
    SaveRecord(WithTally(record, events.Tally()), prefs);
    SaveHistory();
}

bool GameScript::StoredGameDamaged() const {
    if (!platform.prefs.HasKey("MyColorIndex")) return false;  // no saved game: nothing damaged
    StoredGame s;
    RecruitBatch batch;
    std::string error;
    return !ReadStoredGame(platform.prefs, *this, s, error) || !ReadRecruitBatch(platform.prefs, batch, error);
}

void GameScript::ReportDamagedSave() {
    WinText->SetText(kDamagedText);
    WinText->SetActive(true);
}

bool GameScript::LoadGame() {
    StoredGame s;
    std::string error = "the world is not set up";
    bool ok = militaryPower.size() == size_t(kNationCount) && MobilizationTokens.size() == size_t(kNationCount);
    if (ok) ok = ReadStoredGame(platform.prefs, *this, s, error);
    RecruitBatch batch;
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
        myAllies[size_t(j)] = v != kEmptyAllySlot ? NationsColors[size_t(v)] : NullColor;
    }
    MyColor = NationsColors[size_t(MyColorIndex)];
    needToMoveCamera = true;
    startCam = mainCamera->position;
    if (size_t(MyColorIndex) < CountriesConturs.size() && CountriesConturs[size_t(MyColorIndex)])
        endCam = CountriesConturs[size_t(MyColorIndex)]->WorldPosition();
    timeBeforeReqruit = s.timeBeforeReqruit;
    if (timeBeforeReqruit > 0) canBeReqruited = false;
    reqruitedTroopsToBeDeployed = batch.waiting;
    if (batch.stored) reqruitedTroops = batch.troops;
    peaceNum = s.peaceNum;
    difficulty = s.difficulty;
    events.Reset();
    LoadRecord(record, platform.prefs);
    LoadHistory();
    FindRivals();
    HideTopButtons();
    PowerBar();
    return true;
}

}  // namespace conquest
