// GameScript: the game controller. One class, because every rule shares this one state record.
//
// Where the operations live (one file per topic):
//   world/     StartUp.cpp (start-up, bindings, handler registration), NationTable.cpp,
//              NewGame.cpp (new-game setup, difficulty, rounds, peace number), Colors.cpp (ownership
//              queries), SaveGame.cpp, GameMenu.cpp
//   commands/  Selection.cpp, Dispatch.cpp, Alliances.cpp, Gathering.cpp, Strongholds.cpp,
//              Recruitment.cpp, ArmyDrag.cpp
//   turn/      TurnCycle.cpp, MilitaryModel.cpp, AITurn.cpp, MapPredicates.cpp, AIAttack.cpp,
//              Battle.cpp (GenerateAttack), Diplomacy.cpp, MapIndex.cpp (derived indexes), AttackRow.h
//   view/      CameraFocus.cpp (IfCameraMoves, MoveCamera), RegionDetail.cpp
//   shell/     FrameDriver.cpp (per-frame step, power bar), Advertising.cpp
//   info/      EventLog.cpp (what happened to the player, recorded by the rules)
//
// The state record, in this order: world tables (constant after start-up; nation colours from
// world/Nations.h), per-region state, per-nation state, player and game state, selection and
// command state, tuning constants, working state of the turn, derived indexes, per-frame camera
// and detail, advertising, interface references. Each field says what it holds, its unit or
// range, and who writes it where that is not its group's.
//
// Region ownership lives in the region images' tints; write them only through SetRegionTint,
// PaintRegion and RestoreRegionTint, so the derived indexes stay in step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "info/GameRecord.h"
#include "info/EventLog.h"
#include "info/WorldHistory.h"
#include "platform/Platform.h"
#include "turn/MapIndex.h"
#include "world/Nations.h"

namespace conquest {

class ButtonSelect;
class ZoomInZoomOutScript;

constexpr int32_t kNationCount = 160;
static_assert(kNationCount == kNationRowCount);
constexpr int32_t kNoRegion = 999;       // "no region" in attackInitiator, attackInit, attackedRegion
constexpr int32_t kNoNation = -1;        // ColorToNationID of a colour that is no nation's: never an index
constexpr int32_t kEmptyAllySlot = 12345;  // saved-game marker of an empty alliance slot

// The objects the interface content supplies directly (not bound by path at start-up).
struct ContentRefs {
    const MapData* map = nullptr;               // adjacency rows and contour sizes
    DisplayObject* troopsToSendText = nullptr;  // label of the dispatch count
    std::vector<DisplayObject*> countriesConturs;  // one per nation index
    ObjId towerTemplate = kNoObject;
    SpriteId strongholdOn = kNoSprite, strongholdOff = kNoSprite;
    DisplayObject* myLine = nullptr;     // route line, holds a polyline
    DisplayObject* mapBounds = nullptr;  // map bounds rectangle
    bool autoWar = false;                // self-play, only ever set by content
};

class GameScript : public AdsInitializationListener, public AdsShowListener {
public:
    // Creation: fields take their defaults and the ad service is initialised, nothing else.
    GameScript(const Platform& platform, const ContentRefs& content, std::string adGameId);
    ~GameScript() override;
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // ---------------------------------------------------------------- host entry points
    void Start();       // once, before the first frame
    bool StartStep();   // the same start-up a step a call: true while steps remain
    void Update();      // the per-frame step
    void LateUpdate();  // the after-frame step
    void SetCameraController(ZoomInZoomOutScript* controller) { cameraController = controller; }

    // ---------------------------------------------------------------- world tables (constant after start-up)
    // Filled by start-up (world/StartUp.cpp, world/NationTable.cpp) from the map and the nation table.
    int32_t RegN = 0;                                  // number of regions: children of the map root (832)
    std::array<Color, kNationCount> NationsColors{};  // nation colours by nation index
    std::array<std::string, kNationCount> CountryName;     // nation names by nation index, as in the menu
    std::array<int32_t, kNationCount> everyFirstRegion{};  // first start-up region of each nation
    std::array<float, kNationCount> densityPerCountry{};   // start-up troops per 100,000 square map units
    std::vector<std::vector<int32_t>> Territory;  // adjacency rows (region indexes), in the table's order

    // One field per nation colour, named in the nation table (world/Nations.h): set at creation,
    // copied into NationsColors at start-up.
#define CONQUEST_COLOR_FIELD(name, field, ...) Color field;
    CONQUEST_NATIONS(CONQUEST_COLOR_FIELD)
#undef CONQUEST_COLOR_FIELD

    // Special colours.
    Color MyColor{255, 255, 255, 255};   // the player's nation colour; white until a nation is chosen
    Color MoveColor{198, 11, 11, 255};   // tint of regions offered as targets
    Color NullColor{0, 0, 0, 0};         // an empty slot of myAllies
    Color EmpireColor{0, 0, 0, 0};       // the emerging empire's colour (keeps the last one)
    Color PowerColor{154, 230, 15, 181};  // power bar fill; its green follows the power (PowerBar)

    // ---------------------------------------------------------------- per-region state (RegN entries)
    std::vector<int32_t> RegArmy;            // troops, >= 0: battles, moves, growth, recruits
    std::vector<bool> RegStronghold;         // the region has a stronghold (and a tower)
    std::vector<Tint> RegOrigColor;          // tint saved before a highlight, written back unchanged
    std::vector<Color> RegNativeColor;       // the region's colour right after the start-up painting
    std::vector<int32_t> RegCurrentColorIndex;  // owner's nation index as last saved or loaded
    std::vector<bool> Rival;                 // not the player's at the last FindRivals
    std::vector<bool> RegNeedHelp;           // help request of a computer region (turn/AIAttack.cpp)
    std::vector<float> densityPerRegion;     // start-up nation's density / 100 (NewGame.cpp)
    std::vector<float> regSize;              // image width x height / 100000: growth and start-up armies
    std::vector<int32_t> countMine;          // working count of CleanUpNeedHelp
    std::vector<DisplayObject*> RegionImage;  // "Canvas/Map/<r>": its tint is the owner
    std::vector<DisplayObject*> RegButton;    // "Canvas/Buttons/<r>"
    std::vector<DisplayObject*> ArmyText;     // "Canvas/Map/<r>/ArmyText"
    std::vector<bool> RegVisible;            // last visibility scan (view/RegionDetail.cpp)
    std::vector<SpriteId> RegTexture;        // outline sprite last loaded for the region, "Low/<r>" or "High/<r>"
    std::vector<bool> increased;             // the region shows its high-detail sprite

    // ---------------------------------------------------------------- per-nation state (nation index)
    // How warlike each nation is: a turn gives it clamp(rounds / militarism, 1, 9) attack passes.
    // Start-up draws 0.01..powerDifLimit; turns step it within [floor, max(RegN, 100 x floor)], the
    // floor minMilitarism (10 for China and India); turn/MilitaryModel.cpp.
    std::array<float, kNationCount> militarismPerCountry{};
    std::vector<float> militaryPower;         // percent, [1, 100]; empty until start-up fills 160 entries of 100
    // Regions taken from each nation's native land; with one or more, the regions it still holds
    // of its native land grow double. Empty until start-up fills 160 entries of 0.
    std::vector<int32_t> MobilizationTokens;
    std::array<Color, kNationCount> myAllies{};  // the player's allies by colour; NullColor = free (commands/Alliances.cpp)

    // ---------------------------------------------------------------- player and game state
    int32_t MyColorIndex = 0;     // the player's nation index (0..159); New Game, Resume
    int32_t randNat = 0;          // the nation index the last New Game gave the player (drawn or chosen)
    int32_t selectedCountry = 0;  // New Game choice: 0 random, else nation index + 1
    float difficulty = 40;        // 1..100: the player's share of half (then a quarter) of the map, eased each turn
    int32_t diffP = 1;            // exponent of difficulty in CalculateRounds and the computer's attack odds; never changes
    int32_t rounds = 1;           // 1..3: how hard the computer nations press, from difficulty (CalculateRounds)
    int32_t peaceNum = 0;         // 25..499: the odds (1 in peaceNum) of a peaceful nation attacking; redrawn rarely
    bool youWon = false, youLost = false, gameOver = false;  // the player holds every region / none; the game-over menu shows
    bool escapeMenuOpen = true;  // the game menu is open at creation
    bool autoWar = false;        // self-play: the computer turn runs every frame
    std::vector<std::string> sortedCountries;  // nation names in dropdown order
    GameRecord record;  // turns played, territory history and totals beyond the rules (info/), own keys
    WorldHistory history;  // the world turn by turn (info/WorldHistory.h); saved in historyStore
    HistoryStore* historyStore = nullptr;  // the host's store of the history, if it keeps one

    // ---------------------------------------------------------------- selection and command state
    // Written by the player's commands (commands/) and the per-frame step; none is saved.
    int32_t attackInitiator = kNoRegion;  // selected source region
    int32_t attackInit = kNoRegion;       // source of the open dispatch panel
    int32_t attackedRegion = kNoRegion;   // chosen target
    int32_t initiatorArmy = 0;            // troops of the selected region when it was selected
    int32_t troopsToSend = 0;             // the dispatch slider's share of initiatorArmy, in troops
    bool attackPlanned = false;           // the dispatch panel is open on a target
    bool targetsRed = false;              // the selected region's targets are tinted MoveColor
    bool troopsMenuOpen = false;          // the dispatch panel is showing
    std::string allyStatus;               // the target's standing: "Ally", "Enemy" or "MyRegion"
    int32_t allyCost = 0;                 // troops an alliance with the target's nation costs
    Color allyTargetColor{0, 0, 0, 0};    // the target's nation colour, for the Alliance button
    std::vector<int32_t> allNeighbouringRegions;  // result of the last territory walk
    std::vector<uint8_t> walkMark;  // scratch of the walk: 1 while a region is listed, all 0 between walks
    std::vector<int32_t> walkQueue;  // scratch of the walk: the list as it grows, room for every region
    int32_t reqruitNum = 0;               // rewards earned and not yet turned into recruits (0 or 1)
    int32_t reqruitedTroops = 0;          // the batch of recruits waiting for a tap
    bool reqruitedTroopsToBeDeployed = false;  // a batch waits: the next tap on an own region places it
    bool canBeReqruited = true;           // the cooldown is over: the Recruit button shows an ad
    float timeBeforeReqruit = 0;          // seconds of cooldown left (adsInterval after a reward); saved
    bool mouseOverArmy = false;           // the pointer is over a region button (shell/ButtonSelect.cpp)
    int32_t mouseOverRegNum = 0;          // that region
    bool armyDragStarted = false;         // an army drag is under way
    float timeElapsedToDrag = 0;          // seconds held on an own region before the drag starts
    std::vector<int32_t> draggedArmiesIDs;  // the dragged chain of own regions, in order
    int32_t draggedArmiesSum = 0;         // their troops, gathered into the last one on release
    bool draggedArmyAttack = false;       // the chain ended on an enemy next to its last region
    int32_t draggedArmyToEnemyID = 0;     // that enemy region

    // ---------------------------------------------------------------- tuning constants
    const float powerDifLimit = 3;        // upper end of the start-up militarism draw
    const float chinaPeacefulness = 20;   // China's start-up militarism
    const float indiaPeacefulness = 20;   // India's start-up militarism
    const float stepM = 0.05f;            // militarism step (turn/MilitaryModel.cpp)
    const float minMilitarism = 0.001f;   // militarism floor of every nation but China and India
    const float powerIncrease = 0.03f;    // share military power grows by in one IncreaseMilitaryPower
    const float powerDecrease = 0.01f;    // share it falls by in one DecreaseMilitaryPower
    const int32_t strongholdMin = 3;      // a stronghold multiplies its defenders by a draw in [3, 10)
    const int32_t strongholdMax = 10;     // (exclusive)
    const float adsInterval = 30;         // seconds of recruitment cooldown
    const float timeToWaitBeforeDrag = 0.2f;  // seconds a press must hold before an army drag
    const float lineWidth = 20;           // route line width, map units
    const float indent = 25;              // kept from the original record; nothing reads it
    const float ResThreshold = 3500;      // camera size below which regions in view show high detail

    // ---------------------------------------------------------------- working state of the turn
    // Written by the end-of-turn sequence (turn/); none is saved.
    std::vector<int32_t> shuffledCountriesList;  // this turn's order of the computer nations
    bool empireEmerging = false;  // a nation holds more than half the map (EmpireColor)
    float troopsToLeave = 0;      // share of the attackers the last battle leaves behind (turn/Battle.cpp)
    int32_t startTime = 0, endTime = 0, timeElapsed = 0;  // monotonic clock readings, ms (32 bits), for the step timings
    float waitTime = 0;           // the last step's duration, seconds
    float time1 = 0, time2 = 0, time3 = 0, time4 = 0, time5 = 0, time6 = 0, time7 = 0, time8 = 0, time9 = 0,
          time10 = 0, time11 = 0, time12 = 0, time13 = 0, time14 = 0, time15 = 0,
          totalTime = 0;  // seconds each step of the last turn took, and their sum (logged)

    // ---------------------------------------------------------------- derived indexes (never saved)
    // Rebuilt from tints and tables by RebuildDerivedIndexes, kept in step by SetRegionTint and FindRivals.
    DerivedIndexes derived;
#if CONQUEST_LITERAL
    static constexpr bool literalPredicates = true;  // the literal build: the scans only
#else
    bool literalPredicates = false;  // tests only: run the literal predicates in this build
#endif

    // ---------------------------------------------------------------- per-frame, camera and detail
    // Written by the per-frame step (shell/FrameDriver.cpp, view/); none is saved.
    bool ZoomAndPanAllowed = true;  // no panel, menu or drag holds the camera; the camera controller reads it
    bool canSelect = false;         // a tap may select: the camera controller's canSelect, unless a drag runs
    float powerScale = 1;           // the power bar's fill, 0.01..1
    bool needToMoveCamera = false;  // the camera flies from startCam to the player's nation (New Game, Resume)
    Vec3 startCam, endCam;          // that flight's current and final position, map units
    float startX = 0, startY = 0, endX = 0, endY = 0;  // kept from the original record; nothing reads them
    float prevX = 0, prevY = 0;     // the flight's last position: it ends when it moves less than 2 units
    float sizeX = 0;                // the flight's camera size, at least 1500
    float cameraSize = 0;           // camera size at the last detail check, map units
    bool isOverThreshold = false;   // the camera was above ResThreshold at the last check
    Vec3 camLastPosition;           // the camera at the last frame, to tell whether it moves
    float camLastSize = 0;          // and its size then
    std::vector<int32_t> visibleRegions, previousVisibleRegions;  // regions in view at this and the last scan
    std::vector<uint8_t> visibleMark;  // scratch of ChangeTextureSize: members of visibleRegions (derived)
    std::vector<std::string> detailPaths[2];  // "Low/" + r and "High/" + r, built at start-up (derived)
    float countDown = 0;            // seconds since the detail last changed, until the batched release (1 s)
    bool shouldUnload = false;      // a release of unused outlines is due
    float countR = 0;               // seconds since the last visibility scan (one every 0.2 s while moving)
    Vec3 corners[4];                // scratch: a region image's world corners
    Vec2 camCorners[4];             // scratch: the camera's view corners
    bool imageRT = false;           // kept from the original record; nothing reads it
    bool cameraMoving = false;      // the camera moved in the last 0.1 s
    bool cameraStoppedMoving = true;  // kept from the original record; nothing reads it
    float countC = 0;               // seconds the camera has stood still while marked moving

    // ---------------------------------------------------------------- advertising
    std::string rewardedAdUnitId = "Rewarded_Android";  // the ad unit the Recruit button shows
    std::string adGameId;  // the game's identifier at the ad service: a setting
    bool TestMode = false;  // ask the ad service for test ads

    // ---------------------------------------------------------------- interface references
    // Bound by path at start-up (world/StartUp.cpp); the interface content builds them.
    DisplayObject* Map = nullptr;                  // "Canvas/Map": one child image per region
    DisplayObject* ToSendPanel = nullptr;          // the dispatch panel
    DisplayObject* QuitMenu = nullptr;             // the game menu
    DisplayObject* PowerFiller = nullptr;          // the power bar's fill
    DisplayObject* SendButton = nullptr;           // the dispatch panel's Send
    DisplayObject* NextTurnButton = nullptr;       // Next Turn
    DisplayObject* QuitButton = nullptr;           // the menu's Quit
    DisplayObject* ResumeButton = nullptr;         // the menu's Resume
    DisplayObject* NewGameButton = nullptr;        // the menu's New Game
    DisplayObject* ReqruitButton = nullptr;        // "Reqruit More Troops"
    DisplayObject* AllianceButton = nullptr;       // the dispatch panel's Alliance
    DisplayObject* SendMenuCloseButton = nullptr;  // closes the dispatch panel
    DisplayObject* GatherTroopsButton = nullptr;   // Gather
    DisplayObject* MenuButton = nullptr;           // the menu button on the flag
    DisplayObject* StrongholdButton = nullptr;     // Stronghold: build or raze
    DisplayObject* CancelButton = nullptr;         // withdraws the selection
    DisplayObject* AllianceText = nullptr;         // the Alliance button's label
    DisplayObject* WinText = nullptr;              // the game menu's title: won, lost, damaged save
    DisplayObject* YourCountry = nullptr;          // the info panel's nation label
    DisplayObject* ReqruitButtonText = nullptr;    // the Recruit button's label and countdown
    DisplayObject* PowerText = nullptr;            // "Army Power: N%"
    DisplayObject* ToSendSlider = nullptr;         // the dispatch slider, 0..1
    DisplayObject* MyFlag = nullptr;               // the flag tinted the player's colour
    DisplayObject* ArmyPower = nullptr;            // the power bar's fill again, for its tint
    DisplayObject* CountriesDropdown = nullptr;    // the menu's nation list
    // Supplied by the content.
    DisplayObject* TroopsToSendText = nullptr;     // the dispatch count's label
    std::vector<DisplayObject*> CountriesConturs;  // one contour per nation index: where the camera flies
    Camera* mainCamera = nullptr;                  // the map camera
    ObjId towerTemplate = kNoObject;               // the tower object copied onto a stronghold
    SpriteId StrongholdOn = kNoSprite, StrongholdOff = kNoSprite;  // the Stronghold button's pictures
    DisplayObject* myLine = nullptr;               // the army drag's route line

    // Region button behaviours attached at start-up, in region order; the host runs them.
    std::vector<std::unique_ptr<ButtonSelect>> buttonSelects;
    ZoomInZoomOutScript* cameraController = nullptr;

    // ================================================================ operations
    // --- ownership and shared queries (world/Colors.cpp)
    Tint RegionTint(int32_t r) const { return RegionImage[size_t(r)]->image->tint; }
    Color RegionColor(int32_t r) const { return ToColor(RegionTint(r)); }
    bool RegionIs(int32_t r, Color c) const { return TintEquals(RegionTint(r), c); }
    void SetRegionTint(int32_t r, Tint t);
    void PaintRegion(int32_t r, Color c) { SetRegionTint(r, ToTint(c)); }
    void RestoreRegionTint(int32_t r) { SetRegionTint(r, RegOrigColor[size_t(r)]); }
    int32_t ColorToNationID(Color targetColor) const;
    bool IsAlly(Color fromRegionColor, Color toRegionColor) const;
    bool IsNeighbour(int32_t initReg, int32_t targetReg) const;

    // --- start-up and bindings (world/StartUp.cpp)
    void RegionsInitiation();
    void DisableMenuElements();
    void DeclareTerritories();
    void AddButtonsListeners();
    void AddButtonListener(DisplayObject* button, int32_t ibut);
    void AddButtonSelectScripts();
    void SendButtonClick();
    void NextTurnButtonClick();
    void GatherTroopsButtonClick();
    void AllianceButtonClick();
    void ResumeButtonClick();
    void NewGameButtonClick();
    void QuitButtonClick();
    void ReqruitButtonClick();
    void MenuButtonClick();
    void SendMenuCloseButtonClick();
    void StrongholdButtonClick();
    void CancelButtonClick();

    // --- new-game setup (world/NewGame.cpp)
    void NewGame(int32_t selectedID);
    void PlayerRandomNation(int32_t selectedID);
    void StartUpColors();
    void CalculateDensityPerRegion();
    void StartupArmies();
    Vec2 TroopRectSize(int32_t r) const;
    int32_t JackpotArmyMultiplier(int32_t regID, bool isStartup);
    void NativeColors();
    void FindRivals();
    void GenerateMilitarismPerCountry();
    void RegionsSizeCalculation();
    void FillDropdownList();
    void StartupMilitaryPower();
    void StartupMobilizationTokens();
    void GeneratePeaceNum();
    void CalculateRounds();
    void SetGameDifficulty();
    int32_t LastRegionOf(int32_t nation) const;  // end of a nation's start-up range

    // --- saved game and game menu (world/SaveGame.cpp, world/GameMenu.cpp)
    void SaveGame();        // writes whatever is in memory; every save path goes through SaveGameInPlay
    void SaveHistory();     // the world history into historyStore (world/SavedHistory.cpp)
    void LoadHistory();     // the stored history when it is this game's, else one from now on
    bool SaveGameInPlay();  // SaveGame when a nation was chosen or loaded; false when nothing was saved
    bool LoadGame();  // false, with the world untouched and the menu saying so, for a damaged save
    bool PlayerHasNation() const;  // a nation was chosen or loaded: there is a game to save
    bool StoredGameDamaged() const;  // the store holds a saved game that LoadGame would refuse
    // The menu's "Saved game damaged!" message; `copiedAside` false: the host could not keep a
    // copy either, so the record stays until the player saves over it.
    void ReportDamagedSave(bool copiedAside = true);
    void OpenCloseMenu();
    void EscapeButtonPress();
    void ResumeGame();      // Resume handler
    void StartNewGame();    // New Game handler
    void QuitGame();        // Quit handler
    void SaveAndFlush();    // also for a host ending or suspending the game without a Quit press

    // --- selection (commands/Selection.cpp)
    void RegionClick(int32_t ibut);  // the region click handler of button ibut
    void CancelAttack();
    void ClearSelection();  // no source, no highlight, no panel: how Resume and New Game begin
    void HideTopButtons();
    void HideTowerButton();
    void HideGatherButton();
    void HideCancelButton();
    void ShowTowerButton(int32_t id);
    void ShowCancelButton();
    void CloseSendMenu();   // dispatch panel close handler
    // --- dispatch and battle (commands/Dispatch.cpp)
    void SendTroops();      // Send handler
    // --- alliances (commands/Alliances.cpp)
    void AllianceButtonText(Color targetRegionColor, float regionDensity);
    int32_t AllTroopsOnMap() const;
    void AllianceClick();   // Alliance handler
    void SendTroopsToAlly(int32_t FromRegion, int32_t ToRegion);
    // --- gathering (commands/Gathering.cpp)
    void AddRegionsToNeighboursList(int32_t targetRegion, int32_t initialRegion);
    void PopulateConnectedRegionsList(int32_t targetRegion);  // the walk, or the one remembered (turn/MapIndex.h)
    const std::vector<int32_t>* RememberedWalkOf(int32_t start) const;  // nullptr when none holds
    std::vector<int32_t> ConnectedRegionsAfresh(int32_t start) const;  // the walk, neither marked nor remembered
    void GatherNearbyTroops(int32_t targetRegion);
    // --- strongholds (commands/Strongholds.cpp)
    void BuildStronghold(int32_t id);
    void DestroyStronghold(int32_t id);
    void InstantiateTowers(int32_t id);
    void SendTowerToBack(int32_t id);
    void DestroyTower(int32_t id);
    void ClearStrongholds();
    void StrongholdClick();  // Stronghold handler
    // --- recruitment (commands/Recruitment.cpp)
    void ReqruitClick();     // Recruit handler
    void ReqruitButtonTextChange();
    void ToggleReqruitPlacement();
    // --- army dragging (commands/ArmyDrag.cpp)
    void DragArmy();
    void StartLine(Vec3 start);
    void TrackLine(Vec3 start, Vec3 end);
    void DrawLine(Vec3 start, Vec3 end);
    void HideLine();

    // --- turn cycle (turn/TurnCycle.cpp)
    void NextTurn();         // the end-of-turn sequence (Next Turn handler)
    void StartTimer();
    float TimeElapsed();
    void GrowArmies();
    void PrintArmies();
    void DetectGameOver();
    void GameOverMenuOpen();
    // --- military model (turn/MilitaryModel.cpp)
    float RegionMilitaryPower(int32_t RegIndex) const;
    float CountryMilitarism(int32_t RegIndex) const;
    void IncreaseMilitarism(Color targetColor);
    void DecreaseMilitarism(Color targetColor);
    void IncreaseMilitaryPower(Color targetColor);
    void DecreaseMilitaryPower(Color targetColor);
    void IncreaseMilitarismEveryTurn();
    // --- computer nations (turn/AITurn.cpp, turn/MapPredicates.cpp, turn/AIAttack.cpp, turn/Battle.cpp)
    void AITurn();
    int32_t AggresiveBySize(int32_t RegID) const;
    bool IsPeaceFulNation(Color RegColor) const;
    // Remembered answers inline (turn/MapIndex.h says when they are forgotten), the rest asked.
    bool IsRegionSafe(int32_t RegID) const {
        if (UseIndexes() && derived.safeEmpireEmerging == empireEmerging && derived.safeEmpireColor == EmpireColor) {
            const uint8_t known = derived.safe[size_t(RegID)];
            if (known != DerivedIndexes::kUnknown) return known == DerivedIndexes::kSafe;
        }
        return AskIsRegionSafe(RegID);
    }
    bool AskIsRegionSafe(int32_t RegID) const;   // the scan, or asked afresh and remembered
    bool RegionSafeAfresh(int32_t RegID) const;  // over the indexes, not remembered
    bool IsRegionOutnumbered(int32_t RegID) const;
    int32_t RegionsOccupied(Color RegColor) const;
    bool PlayerIsEmire() const;
    void AIAttack(int32_t FromArmyID, int32_t ToArmyID);
    void GenerateAttack(int32_t FromRegion, int32_t ToRegion);
    // --- derived indexes under the predicates (turn/MapIndex.cpp)
    void RebuildDerivedIndexes();       // after bulk changes: start-up painting, tests reshaping the world
    void NoteRivalsChanged();           // FindRivals calls it after rewriting Rival
    bool DerivedIndexesInStep() const;  // the kept indexes equal a fresh rebuild
    bool UseIndexes() const { return !literalPredicates && derived.built; }
    // Same answers as RegionIs(r, c), TintEquals of two regions' tints and RegionColor(r).
    // The compare of reals is out of line: inlined into the computer turn's loops, its constants
    // would be held in registers around every pass.
    bool TintIs(int32_t r, Color c) const {
        if (UseIndexes() && derived.exact[size_t(r)]) return derived.color[size_t(r)] == c;
        return TintIsByReals(r, c);
    }
    bool SameTint(int32_t a, int32_t b) const {
        if (UseIndexes() && derived.exact[size_t(a)] && derived.exact[size_t(b)])
            return derived.color[size_t(a)] == derived.color[size_t(b)];
        return SameTintByReals(a, b);
    }
    [[gnu::noinline]] bool TintIsByReals(int32_t r, Color c) const { return RegionIs(r, c); }
    [[gnu::noinline]] bool SameTintByReals(int32_t a, int32_t b) const { return TintEquals(RegionTint(a), RegionTint(b)); }
    Color ColorOf(int32_t r) const { return UseIndexes() ? derived.color[size_t(r)] : RegionColor(r); }
    // Friendship under the empire split: equal tints, or while an empire emerges both or neither its.
    bool Friendly(int32_t a, int32_t b) const {
        if (!empireEmerging) return SameTint(a, b);
        return TintIs(a, EmpireColor) == TintIs(b, EmpireColor);
    }
    float DifficultyP() const;  // (difficulty / 100) to the power diffP

    // --- diplomacy, uprisings, empires (turn/Diplomacy.cpp)
    void CleanUpNeedHelp();
    void DetectEmergingEmpire();
    void Uprising();
    void ConsiderBreakingAlliance();
    void StrongholdAI();

    // --- camera focus and region detail (view/)
    void IfCameraMoves();
    void MoveCamera();
    void ShrinkStartupResolution();
    void ChangeTextureSize();
    void AutoUnload();
    void AutoGenerateVisibleRegions();
    bool Visible(int32_t regID);
    const std::string& DetailPath(int32_t r, bool high);  // resource path of a region's outline

    // --- heads-up display and advertising (shell/)
    void PowerBar();
    void ShowInertControls();  // every frame: buttons whose press would do nothing shown inert
    void InitializeAds();
    void ShowRewardedAd();
    void OnInitializationComplete() override;
    void OnInitializationFailed(AdsInitializationError error, const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override;
    void OnShowClick(const std::string& adUnitId) override;
    void OnShowComplete(const std::string& adUnitId, ShowCompletionState state) override;

    // Beside the state record: what happened to the player this turn (info/EventLog.h); never saved.
    EventLog events;

    // The host services this controller reaches.
    const Platform& platform;
    DisplayTree& tree;
    Random& random;

private:
    size_t startStep_ = 0;  // start-up steps done
    void BindNationTable();   // world/NationTable.cpp: the colour fields, at creation
    void NoteTintChanged(int32_t r);  // turn/MapIndex.cpp: SetRegionTint's hook
    void CopyNationTables();  // the constant tables, at start-up
    ContentRefs content_;
};

}  // namespace conquest
