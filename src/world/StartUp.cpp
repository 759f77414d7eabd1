// Creation and start-up: size the world from the map root, create the arrays, bind the interface
// by path, register the button handlers and set up a first world behind the open game menu.
#include <string>

#include "shell/ButtonSelect.h"
#include "world/GameScript.h"

namespace conquest {

// The constructor only takes over the platform, the content references and the ad id. Region
// arrays and interface pointers get their values in StartStep, so nothing that indexes a region or
// touches a menu object may run on a freshly built GameScript. mainCamera keeps the address of the
// platform's camera, which therefore has to outlive this object.
GameScript::GameScript(const Platform& p, const ContentRefs& content, std::string gameId)
    : adGameId(std::move(gameId)), platform(p), tree(p.tree), random(p.random), content_(content) {
    BindNationTable();
    autoWar = content.autoWar;
    TroopsToSendText = content.troopsToSendText;
    CountriesConturs = content.countriesConturs;
    mainCamera = &p.mainCamera;
    towerTemplate = content.towerTemplate;
    StrongholdOn = content.strongholdOn;
    StrongholdOff = content.strongholdOff;
    myLine = content.myLine;
    InitializeAds();
}

// Defined here, where ButtonSelect.h is included, because destroying the unique_ptrs in
// buttonSelects needs the complete type.
GameScript::~GameScript() = default;

// Binding a path the content lacks is a broken build of the content, not a game situation.
static DisplayObject* Bind(DisplayTree& tree, Log& log, const std::string& path) {
    // Callers use the result without a null check, as the first step does with Map->ChildCount().
    // An object that may rightly be absent has to be looked up through the tree directly, as
    // RegButton is.
    DisplayObject* o = tree.Get(tree.Find(path));
    if (!o) log.Fatal("interface content lacks \"" + path + "\"");
    return o;
}

// Runs whatever steps remain, so a host may take a few by itself and then call this to finish.
void GameScript::Start() {
    while (StartStep()) {
    }
}

// The start-up in this order, a step a call: a host on a slow phone gives the page back between
// steps. Nothing else of the game may run before the last one, so the draws and their order are
// those of one call to Start.
bool GameScript::StartStep() {
    using Step = void (*)(GameScript&);
    // The lambdas capture nothing, which lets them convert to plain function pointers, and they
    // reach the game through g. Order matters: the arrays are sized first, then filled with region
    // objects, then the interface is bound, and only then do steps dereference those pointers.
    static constexpr Step kSteps[] = {
        [](GameScript& g) {
            g.platform.ads.Load(g.rewardedAdUnitId);

            g.Map = Bind(g.tree, g.platform.log, "Canvas/Map");
            // The child count is the region count, so Map may hold nothing but regions: with 832
            // children, RegionsInitiation binds the names 0 to 831 and treats a gap as fatal.
            g.RegN = g.Map->ChildCount();

            const size_t n = size_t(g.RegN);
            g.RegionImage.assign(n, nullptr);
            g.RegOrigColor.assign(n, Tint{0, 0, 0, 0});
            g.RegButton.assign(n, nullptr);
            g.ArmyText.assign(n, nullptr);
            g.RegArmy.assign(n, 0);
            g.Rival.assign(n, false);
            g.RegNeedHelp.assign(n, false);
            g.RegStronghold.assign(n, false);
            g.countMine.assign(n, 0);
            g.densityPerRegion.assign(n, 0.0f);
            g.RegCurrentColorIndex.assign(n, 0);
            g.increased.assign(n, false);

            g.CopyNationTables();

            // NullColor marks a free ally slot; TakeSavedNumbers turns it into kEmptyAllySlot.
            g.myAllies.fill(g.NullColor);
            g.militarismPerCountry.fill(0.0f);
            g.RegVisible.assign(n, false);
            g.RegTexture.assign(n, kNoSprite);
        },
        [](GameScript& g) { g.RegionsInitiation(); },
        [](GameScript& g) {
            DisplayTree& tree = g.tree;
            Log& log = g.platform.log;
            g.ToSendPanel = Bind(tree, log, "InputCanvas/TroopsToSendPanel");
            g.QuitMenu = Bind(tree, log, "InputCanvas/EscapeMenu");
            g.SendButton = Bind(tree, log, "InputCanvas/TroopsToSendPanel/SendButton");
            g.SendMenuCloseButton = Bind(tree, log, "InputCanvas/TroopsToSendPanel/SendMenuCloseButton");
            g.QuitButton = Bind(tree, log, "InputCanvas/EscapeMenu/QuitButton");
            g.ResumeButton = Bind(tree, log, "InputCanvas/EscapeMenu/ResumeButton");
            g.NewGameButton = Bind(tree, log, "InputCanvas/EscapeMenu/NewGameButton");
            g.NextTurnButton = Bind(tree, log, "InputCanvas/NextTurnButton");
            g.ReqruitButton = Bind(tree, log, "InputCanvas/ReqruitButton");
            g.MenuButton = Bind(tree, log, "InputCanvas/Flag/MenuButton");
            g.GatherTroopsButton = Bind(tree, log, "InputCanvas/GatherTroopsButton");
            g.StrongholdButton = Bind(tree, log, "InputCanvas/StrongholdButton");
            g.CancelButton = Bind(tree, log, "InputCanvas/CancelButton");
            g.AllianceButton = Bind(tree, log, "InputCanvas/TroopsToSendPanel/AllianceButton");
            g.AllianceText = Bind(tree, log, "InputCanvas/TroopsToSendPanel/AllianceButton/Text");
            g.PowerText = Bind(tree, log, "InputCanvas/PowerBar/Title");
            g.ReqruitButtonText = Bind(tree, log, "InputCanvas/ReqruitButton/Text");
            g.WinText = Bind(tree, log, "InputCanvas/EscapeMenu/InfoText");
            g.YourCountry = Bind(tree, log, "InputCanvas/Infopanel/Text");
            g.ToSendSlider = Bind(tree, log, "InputCanvas/TroopsToSendPanel/TroopsSlider");
            g.MyFlag = Bind(tree, log, "InputCanvas/Flag/Flag");
            // Same path as PowerFiller below, so both pointers lead to one object and a change
            // through either shows in the other.
            g.ArmyPower = Bind(tree, log, "InputCanvas/PowerBar/PowerFiller");
            g.CountriesDropdown = Bind(tree, log, "InputCanvas/EscapeMenu/Dropdown");
            g.PowerFiller = Bind(tree, log, "InputCanvas/PowerBar/PowerFiller");
        },
        [](GameScript& g) {
            g.DisableMenuElements();
            g.DeclareTerritories();
            g.AddButtonsListeners();

            // Six of the twelve menu handlers are registered here and the other six after
            // NativeColors. Each call appends to onClick, so calling one again would make a single
            // click act twice.
            g.SendButtonClick();
            g.NextTurnButtonClick();
            g.GatherTroopsButtonClick();
            g.AllianceButtonClick();
            g.ResumeButtonClick();
            g.NewGameButtonClick();
        },
        [](GameScript& g) { g.StartUpColors(); },
        [](GameScript& g) { g.CalculateDensityPerRegion(); },
        [](GameScript& g) { g.StartupArmies(); },
        [](GameScript& g) { g.NativeColors(); },
        [](GameScript& g) {
            g.QuitButtonClick();
            g.ReqruitButtonClick();
            g.MenuButtonClick();
            g.SendMenuCloseButtonClick();
            g.StrongholdButtonClick();
            g.CancelButtonClick();
        },
        [](GameScript& g) { g.FindRivals(); },
        [](GameScript& g) { g.AddButtonSelectScripts(); },
        [](GameScript& g) { g.GenerateMilitarismPerCountry(); },
        [](GameScript& g) { g.RegionsSizeCalculation(); },
        [](GameScript& g) { g.FillDropdownList(); },
        [](GameScript& g) { g.ShrinkStartupResolution(); },
        [](GameScript& g) { g.ChangeTextureSize(); },
        [](GameScript& g) { g.StartupMilitaryPower(); },
        [](GameScript& g) { g.StartupMobilizationTokens(); },
        [](GameScript& g) { g.PowerBar(); },
    };
    constexpr size_t kCount = sizeof(kSteps) / sizeof(kSteps[0]);
    // Once all the steps have run, further calls do nothing and keep returning false.
    if (startStep_ >= kCount) return false;
    // The counter moves on before the step's body runs, so a step is never repeated, even if it is
    // left early by an exception.
    kSteps[startStep_++](*this);
    // The call that runs the last step already returns false: with 19 steps, call 18 returns true
    // and call 19 runs PowerBar and returns false.
    return startStep_ < kCount;
}

void GameScript::RegionsInitiation() {
    // Regions are found by name, not by position among the children, so index r means the object
    // named r however the map is ordered.
    for (int32_t r = 0; r < RegN; ++r) RegionImage[size_t(r)] = Bind(tree, platform.log, "Canvas/Map/" + std::to_string(r));
    for (int32_t r = 0; r < RegN; ++r)
        RegButton[size_t(r)] = tree.Get(tree.Find("Canvas/Buttons/" + std::to_string(r)));  // may be missing
    for (int32_t r = 0; r < RegN; ++r)
        ArmyText[size_t(r)] = Bind(tree, platform.log, "Canvas/Map/" + std::to_string(r) + "/ArmyText");
}

void GameScript::DisableMenuElements() {
    tree.HideWithChildren(ToSendPanel->Id());
    WinText->SetActive(false);
    HideTopButtons();
}

void GameScript::DeclareTerritories() {
    // Every region gets a list, if only an empty one, so Territory can be indexed up to RegN even
    // when the content has no map.
    Territory.assign(size_t(RegN), {});
    if (!content_.map) return;
    const std::vector<MapRegion>& regions = content_.map->regions;
    // Bounded by both sizes: with 832 regions and 800 map entries the last 32 keep empty lists,
    // and surplus entries are ignored.
    for (int32_t r = 0; r < RegN && size_t(r) < regions.size(); ++r) Territory[size_t(r)] = regions[size_t(r)].neighbours;
}

void GameScript::AddButtonsListeners() {
    // Skips regions without a button object as well as objects that carry no button component.
    for (int32_t r = 0; r < RegN; ++r)
        if (RegButton[size_t(r)] && RegButton[size_t(r)]->button) AddButtonListener(RegButton[size_t(r)], r);
}

void GameScript::AddButtonListener(DisplayObject* button, int32_t ibut) {
    // ibut is captured by value, so each handler keeps its own region after the loop has moved on.
    // The raw this means the handlers must not fire once the GameScript is gone.
    button->button->onClick.push_back([this, ibut] { RegionClick(ibut); });
}

void GameScript::AddButtonSelectScripts() {
    // Clearing first makes a second call replace the scripts instead of doubling them, unlike the
    // click handlers.
    buttonSelects.clear();
    for (int32_t r = 0; r < RegN; ++r)
        if (RegButton[size_t(r)]) buttonSelects.push_back(std::make_unique<ButtonSelect>(*this, *RegButton[size_t(r)]));
}

// One handler per button, registered once.
void GameScript::SendButtonClick() { SendButton->button->onClick.push_back([this] { SendTroops(); }); }
void GameScript::NextTurnButtonClick() { NextTurnButton->button->onClick.push_back([this] { NextTurn(); }); }
void GameScript::GatherTroopsButtonClick() {
    // attackInitiator is read when the click comes, not at registration, so the troops gather for
    // the source selected at that moment.
    GatherTroopsButton->button->onClick.push_back([this] { GatherNearbyTroops(attackInitiator); });
}
void GameScript::AllianceButtonClick() { AllianceButton->button->onClick.push_back([this] { AllianceClick(); }); }
void GameScript::ResumeButtonClick() { ResumeButton->button->onClick.push_back([this] { ResumeGame(); }); }
void GameScript::NewGameButtonClick() { NewGameButton->button->onClick.push_back([this] { StartNewGame(); }); }
void GameScript::QuitButtonClick() { QuitButton->button->onClick.push_back([this] { QuitGame(); }); }
void GameScript::ReqruitButtonClick() { ReqruitButton->button->onClick.push_back([this] { ReqruitClick(); }); }
void GameScript::MenuButtonClick() { MenuButton->button->onClick.push_back([this] { OpenCloseMenu(); }); }
void GameScript::SendMenuCloseButtonClick() {
    SendMenuCloseButton->button->onClick.push_back([this] { CloseSendMenu(); });
}
void GameScript::StrongholdButtonClick() { StrongholdButton->button->onClick.push_back([this] { StrongholdClick(); }); }
// Cancel withdraws the selection whole: a source left in attackInitiator swallowed the next tap on it.
void GameScript::CancelButtonClick() {
    CancelButton->button->onClick.push_back([this] {
        CancelAttack();
        // Tested after CancelAttack has run: if attackPlanned is still set then, the source is
        // kept.
        if (!attackPlanned) attackInitiator = kNoRegion;
    });
}

}  // namespace conquest
