// The state record by name: one accessor per field of GameScript, for the script's `print`.
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "drive/Script.h"

namespace conquest {

namespace {

// The Fmt overloads turn one value into text, and the compiler picks one by the field's type. Each
// takes the game, even where it goes unused, so that the templates below can call them all alike;
// the overload for display objects needs it to look up a path.
std::string Fmt(const GameScript&, int32_t v) { return std::to_string(v); }
std::string Fmt(const GameScript&, bool v) { return v ? "true" : "false"; }
// Nine significant digits are enough to tell any two floats apart, so values that differ never
// print alike. The price is visible rounding: 0.1f prints as 0.100000001.
std::string Fmt(const GameScript&, float v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}
std::string Fmt(const GameScript&, Color c) { return ToHex(c); }
// A Tint prints through its Color, so tints that convert to the same Color look the same here.
std::string Fmt(const GameScript&, Tint t) { return ToHex(ToColor(t)); }
std::string Fmt(const GameScript&, const std::string& s) { return s; }
std::string Fmt(const GameScript& g, Vec2 v) { return "(" + Fmt(g, v.x) + ", " + Fmt(g, v.y) + ")"; }
std::string Fmt(const GameScript& g, Vec3 v) {
    return "(" + Fmt(g, v.x) + ", " + Fmt(g, v.y) + ", " + Fmt(g, v.z) + ")";
}
// A summary, not the samples themselves: the number of history entries, their stride, and the peak
// region count with its turn.
std::string Fmt(const GameScript&, const GameRecord& r) {
    return "turn " + std::to_string(r.turn) + ", " + std::to_string(r.history.size()) + " samples every " +
           std::to_string(r.stride) + ", most regions " + std::to_string(r.mostRegions) + " in turn " +
           std::to_string(r.mostRegionsTurn);
}
std::string Fmt(const GameScript&, const WorldHistory& h) {
    return "turns " + std::to_string(h.FirstTurn()) + " to " + std::to_string(h.LastTurn()) + ", " +
           std::to_string(h.DeltaBytes()) + " bytes";
}
// Shows only whether a store is attached. Without this overload the pointer would still compile,
// by converting to bool, and print "true" or "false"; the same goes for a new pointer field of a
// type that has no overload.
std::string Fmt(const GameScript&, const HistoryStore* s) { return s ? "kept" : "none"; }
// Interface references print as their display path.
std::string Fmt(const GameScript& g, const DisplayObject* o) { return o ? g.tree.PathOf(o->Id()) : "null"; }
// The position and size go through the Vec3 and float overloads, so they keep the same nine
// digits.
std::string Fmt(const GameScript& g, const Camera* c) {
    return c ? "position " + Fmt(g, c->position) + " size " + Fmt(g, c->orthographicSize) : "null";
}

// Declared ahead of FmtAll so that a list of lists can format its inner lists. The lookup inside
// FmtAll would not find an overload first declared after it, because argument-dependent lookup
// does not reach into this unnamed namespace.
template <class T>
std::string Fmt(const GameScript& g, const std::vector<T>& v);

// Works for built-in arrays as well as vectors, since it needs only std::size and indexing. An
// empty list gives "[]", and nested lists give text such as "[[1, 2], [3]]".
template <class C>
std::string FmtAll(const GameScript& g, const C& c) {
    std::string s = "[";
    for (size_t i = 0; i < std::size(c); ++i) s += (i ? ", " : "") + Fmt(g, c[i]);
    return s + "]";
}
template <class T>
std::string Fmt(const GameScript& g, const std::vector<T>& v) {
    return FmtAll(g, v);
}

using Accessor = std::function<bool(const GameScript&, const int64_t* index, std::string& value, std::string& error)>;

// One printable field: the name a script types, and the function that reads it from whichever game
// is passed in.
struct Field {
    const char* name;
    Accessor get;
};

// Wraps a getter for a single value. An index is refused rather than ignored, so a script line
// that takes a scalar for a list fails instead of printing something misleading.
template <class Get>
Accessor Scalar(Get get) {
    return [get](const GameScript& g, const int64_t* index, std::string& value, std::string& error) {
        if (index) {
            error = "takes no index";
            return false;
        }
        value = Fmt(g, get(g));
        return true;
    };
}

// Lists and arrays: one element by index, or all of them.
template <class Get>
Accessor List(Get get) {
    return [get](const GameScript& g, const int64_t* index, std::string& value, std::string& error) {
        // Bound by reference, and the getters below return references too, so printing one element
        // does not copy the whole list.
        const auto& c = get(g);
        if (!index) {
            value = FmtAll(g, c);
            return true;
        }
        const size_t n = std::size(c);
        // The sign is tested before the cast to unsigned. An empty list refuses every index, 0
        // included, with "index 0 out of range (0 entries)".
        if (*index < 0 || uint64_t(*index) >= n) {
            error = "index " + std::to_string(*index) + " out of range (" + std::to_string(n) + " entries)";
            return false;
        }
        value = Fmt(g, c[size_t(*index)]);
        return true;
    };
}

// The member's own spelling becomes the script name through #f, so renaming a member of GameScript
// also changes what scripts must print. The trailing comma is part of the macro, which is why the
// table below has none between its entries.
#define S(f) Field{#f, Scalar([](const GameScript& g) -> const auto& { return g.f; })},
#define L(f) Field{#f, List([](const GameScript& g) -> const auto& { return g.f; })},
// Adapts a row of the nation table: the second column is the GameScript member, and the other
// columns are dropped.
#define C(name, field, ...) S(field)

// Every field of the record, grouped as GameScript.h groups them. Not here: the platform
// services, the behaviours attached to the buttons (buttonSelects) and the camera controller.
const std::vector<Field>& Fields() {
    // Built once, on the first call, and shared by every game, which works because the accessors
    // hold no game of their own. The order here is also the order StateFieldNames returns. Use S
    // for a single value and L for anything indexable; only L fields accept an index.
    static const std::vector<Field> fields = {
        // world tables
        S(RegN) L(NationsColors) L(CountryName) L(everyFirstRegion) L(densityPerCountry) L(Territory)
        // one field per nation colour, named in the nation table
        CONQUEST_NATIONS(C)
        // special colours
        S(MyColor) S(MoveColor) S(NullColor) S(EmpireColor) S(PowerColor)
        // per region
        L(RegArmy) L(RegStronghold) L(RegOrigColor) L(RegNativeColor) L(RegCurrentColorIndex) L(Rival)
        L(RegNeedHelp) L(densityPerRegion) L(regSize) L(countMine) L(RegionImage) L(RegButton) L(ArmyText)
        L(RegVisible) L(RegTexture) L(increased)
        // per nation
        L(militarismPerCountry) L(militaryPower) L(MobilizationTokens) L(myAllies)
        // player and game
        S(MyColorIndex) S(randNat) S(selectedCountry) S(difficulty) S(diffP) S(rounds) S(peaceNum) S(youWon)
        S(youLost) S(gameOver) S(escapeMenuOpen) S(autoWar) L(sortedCountries) S(record) S(history) S(historyStore)
        // selection and commands
        S(attackInitiator) S(attackInit) S(attackedRegion) S(initiatorArmy) S(troopsToSend) S(attackPlanned)
        S(targetsRed) S(troopsMenuOpen) S(allyStatus) S(allyCost) S(allyTargetColor) L(allNeighbouringRegions)
        S(reqruitNum) S(reqruitedTroops) S(reqruitedTroopsToBeDeployed) S(canBeReqruited) S(timeBeforeReqruit)
        S(mouseOverArmy) S(mouseOverRegNum) S(armyDragStarted) S(timeElapsedToDrag) L(draggedArmiesIDs)
        S(draggedArmiesSum) S(draggedArmyAttack) S(draggedArmyToEnemyID)
        // tuning
        S(powerDifLimit) S(chinaPeacefulness) S(indiaPeacefulness) S(stepM) S(minMilitarism) S(powerIncrease)
        S(powerDecrease) S(strongholdMin) S(strongholdMax) S(adsInterval) S(timeToWaitBeforeDrag) S(lineWidth)
        S(indent) S(ResThreshold)
        // working state of the turn
        L(shuffledCountriesList) S(empireEmerging) S(troopsToLeave) S(startTime) S(endTime) S(timeElapsed)
        S(waitTime) S(time1) S(time2) S(time3) S(time4) S(time5) S(time6) S(time7) S(time8) S(time9) S(time10)
        S(time11) S(time12) S(time13) S(time14) S(time15) S(totalTime)
        // per frame, camera and detail
        S(ZoomAndPanAllowed) S(canSelect) S(powerScale) S(needToMoveCamera) S(startCam) S(endCam) S(startX)
        S(startY) S(endX) S(endY) S(prevX) S(prevY) S(sizeX) S(cameraSize) S(isOverThreshold) S(camLastPosition)
        S(camLastSize) L(visibleRegions) L(previousVisibleRegions) S(countDown) S(shouldUnload) S(countR)
        L(corners) L(camCorners) S(imageRT) S(cameraMoving) S(cameraStoppedMoving) S(countC)
        // advertising
        S(rewardedAdUnitId) S(adGameId) S(TestMode)
        // interface references
        S(Map) S(ToSendPanel) S(QuitMenu) S(PowerFiller) S(SendButton) S(NextTurnButton) S(QuitButton)
        S(ResumeButton) S(NewGameButton) S(ReqruitButton) S(AllianceButton) S(SendMenuCloseButton)
        S(GatherTroopsButton) S(MenuButton) S(StrongholdButton) S(CancelButton) S(AllianceText) S(WinText)
        S(YourCountry) S(ReqruitButtonText) S(PowerText) S(ToSendSlider) S(MyFlag) S(ArmyPower)
        S(CountriesDropdown) S(TroopsToSendText) L(CountriesConturs) S(mainCamera) S(towerTemplate)
        S(StrongholdOn) S(StrongholdOff) S(myLine)
    };
    return fields;
}

#undef S
#undef L
#undef C

}  // namespace

// On success only `value` is written, on failure only `error`. An index given for the scalar
// `rounds` yields "rounds: takes no index": the accessor supplies the reason and the name is put
// in front here, since accessors do not know their field's name.
bool FormatStateField(const GameScript& g, const std::string& name, const int64_t* index, std::string& value,
                      std::string& error) {
    // A linear search with an exact, case-sensitive match.
    for (const Field& f : Fields())
        if (name == f.name) {
            if (f.get(g, index, value, error)) return true;
            error = name + ": " + error;
            return false;
        }
    error = "no field \"" + name + "\"";
    return false;
}

// Each name returned is one that FormatStateField accepts, as both walk the same table.
std::vector<std::string> StateFieldNames() {
    std::vector<std::string> names;
    for (const Field& f : Fields()) names.push_back(f.name);
    return names;
}

}  // namespace conquest
