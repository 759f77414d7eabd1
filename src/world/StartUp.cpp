// Creation and start-up: size the world from the map root, create the arrays, bind the interface
// by path, register the button handlers and set up a first world behind the open game menu.
#include <string>

#include "shell/ButtonSelect.h"
#include "world/GameScript.h"

namespace conquest {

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

GameScript::~GameScript() = default;

// Binding a path the content lacks is a broken build of the content, not a game situation.
static DisplayObject* Bind(DisplayTree& tree, Log& log, const std::string& path) {
    DisplayObject* o = tree.Get(tree.Find(path));
    if (!o) log.Fatal("interface content lacks \"" + path + "\"");
    return o;
}

void GameScript::Start() {
    platform.ads.Load(rewardedAdUnitId);

    Map = Bind(tree, platform.log, "Canvas/Map");
    RegN = Map->ChildCount();

    const size_t n = size_t(RegN);
    RegionImage.assign(n, nullptr);
    RegOrigColor.assign(n, Tint{0, 0, 0, 0});
    RegButton.assign(n, nullptr);
    ArmyText.assign(n, nullptr);
    RegArmy.assign(n, 0);
    Rival.assign(n, false);
    RegNeedHelp.assign(n, false);
    RegStronghold.assign(n, false);
    countMine.assign(n, 0);
    densityPerRegion.assign(n, 0.0f);
    RegCurrentColorIndex.assign(n, 0);
    increased.assign(n, false);

    CopyNationTables();

    myAllies.fill(NullColor);
    militarismPerCountry.fill(0.0f);
    RegVisible.assign(n, false);
    RegTexture.assign(n, kNoSprite);

    RegionsInitiation();

    ToSendPanel = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel");
    QuitMenu = Bind(tree, platform.log, "InputCanvas/EscapeMenu");
    SendButton = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel/SendButton");
    SendMenuCloseButton = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel/SendMenuCloseButton");
    QuitButton = Bind(tree, platform.log, "InputCanvas/EscapeMenu/QuitButton");
    ResumeButton = Bind(tree, platform.log, "InputCanvas/EscapeMenu/ResumeButton");
    NewGameButton = Bind(tree, platform.log, "InputCanvas/EscapeMenu/NewGameButton");
    NextTurnButton = Bind(tree, platform.log, "InputCanvas/NextTurnButton");
    ReqruitButton = Bind(tree, platform.log, "InputCanvas/ReqruitButton");
    MenuButton = Bind(tree, platform.log, "InputCanvas/Flag/MenuButton");
    GatherTroopsButton = Bind(tree, platform.log, "InputCanvas/GatherTroopsButton");
    StrongholdButton = Bind(tree, platform.log, "InputCanvas/StrongholdButton");
    CancelButton = Bind(tree, platform.log, "InputCanvas/CancelButton");
    AllianceButton = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel/AllianceButton");
    AllianceText = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel/AllianceButton/Text");
    PowerText = Bind(tree, platform.log, "InputCanvas/PowerBar/Title");
    ReqruitButtonText = Bind(tree, platform.log, "InputCanvas/ReqruitButton/Text");
    WinText = Bind(tree, platform.log, "InputCanvas/EscapeMenu/InfoText");
    YourCountry = Bind(tree, platform.log, "InputCanvas/Infopanel/Text");
    ToSendSlider = Bind(tree, platform.log, "InputCanvas/TroopsToSendPanel/TroopsSlider");
    MyFlag = Bind(tree, platform.log, "InputCanvas/Flag/Flag");
    ArmyPower = Bind(tree, platform.log, "InputCanvas/PowerBar/PowerFiller");
    CountriesDropdown = Bind(tree, platform.log, "InputCanvas/EscapeMenu/Dropdown");
    PowerFiller = Bind(tree, platform.log, "InputCanvas/PowerBar/PowerFiller");

    DisableMenuElements();
    DeclareTerritories();
    AddButtonsListeners();

    SendButtonClick();
    NextTurnButtonClick();
    GatherTroopsButtonClick();
    AllianceButtonClick();
    ResumeButtonClick();
    NewGameButtonClick();

    StartUpColors();
    CalculateDensityPerRegion();
    StartupArmies();
    NativeColors();

    QuitButtonClick();
    ReqruitButtonClick();
    MenuButtonClick();
    SendMenuCloseButtonClick();
    StrongholdButtonClick();
    CancelButtonClick();

    FindRivals();
    AddButtonSelectScripts();

    GenerateMilitarismPerCountry();
    RegionsSizeCalculation();
    FillDropdownList();

    ShrinkStartupResolution();
    ChangeTextureSize();

    StartupMilitaryPower();
    StartupMobilizationTokens();

    PowerBar();
}

void GameScript::RegionsInitiation() {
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
    Territory.assign(size_t(RegN), {});
    if (!content_.map) return;
    const std::vector<MapRegion>& regions = content_.map->regions;
    for (int32_t r = 0; r < RegN && size_t(r) < regions.size(); ++r) Territory[size_t(r)] = regions[size_t(r)].neighbours;
}

void GameScript::AddButtonsListeners() {
    for (int32_t r = 0; r < RegN; ++r)
        if (RegButton[size_t(r)] && RegButton[size_t(r)]->button) AddButtonListener(RegButton[size_t(r)], r);
}

void GameScript::AddButtonListener(DisplayObject* button, int32_t ibut) {
    button->button->onClick.push_back([this, ibut] { RegionClick(ibut); });
}

void GameScript::AddButtonSelectScripts() {
    buttonSelects.clear();
    for (int32_t r = 0; r < RegN; ++r)
        if (RegButton[size_t(r)]) buttonSelects.push_back(std::make_unique<ButtonSelect>(*this, *RegButton[size_t(r)]));
}

// One handler per button, registered once.
void GameScript::SendButtonClick() { SendButton->button->onClick.push_back([this] { SendTroops(); }); }
void GameScript::NextTurnButtonClick() { NextTurnButton->button->onClick.push_back([this] { NextTurn(); }); }
void GameScript::GatherTroopsButtonClick() {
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
void GameScript::CancelButtonClick() { CancelButton->button->onClick.push_back([this] { CancelAttack(); }); }

}  // namespace conquest
