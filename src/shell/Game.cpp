/*
 * Builds the interface, the world and the controllers around them, starts them in order and steps
 * them once a frame. StartStep runs the world's own start-up piece by piece and then starts the
 * controllers. Frame passes input through the panels and router to the rules, then runs the
 * helpers that follow the rules' state. Start-up, Frame and Click each end by refreshing the
 * scene.
 */
#include "shell/Game.h"

#include "content/Interface.h"
#include "content/ReportContent.h"
#include "content/TutorialContent.h"
#include "info/InfoScript.h"
#include "input/DragOdds.h"
#include "input/Panels.h"
#include "input/PointerRouter.h"
#include "shell/FilmScript.h"
#include "shell/AudioManager.h"
#include "shell/ButtonSelect.h"
#include "shell/KeyCommands.h"
#include "shell/RegionDetails.h"
#include "shell/Settings.h"
#include "shell/SoundEffects.h"
#include "shell/Slide.h"
#include "shell/Togglescript.h"
#include "shell/TutorialScript.h"
#include "view/ZoomInZoomOutScript.h"

namespace conquest {

// Members are initialised in the order the header declares them, so platform must stay declared
// after the tree, input, cameras, sprites, random and quit it is built from.
Game::Game(const MapData& m, const HostServices& s, const GameOptions& options)
    : map(m),
      mainCamera(input),
      fakeCamera(input),
      sprites(tree),
      random(options.seed),
      platform{tree, input, mainCamera, fakeCamera, s.prefs, sprites, s.audio, s.ads, random, s.clock, s.log, quit} {
    input.SetScreenSize(options.screenWidth, options.screenHeight);
    input.SetPlatform(options.platform);
    // Must come before the lookups by path below, which search the tree this fills.
    content = BuildInterface(tree, sprites, map);
    content.autoWar = options.autoWar;
    mainCamera.position = {map.boundsCenterX, map.boundsCenterY, -10};
    mainCamera.orthographicSize = map.boundsHeight * 0.5f;
    fakeCamera.position = mainCamera.position;
    fakeCamera.orthographicSize = 3500;
    game = std::make_unique<GameScript>(platform, content, options.adGameId);
    cameraController = std::make_unique<ZoomInZoomOutScript>(platform, *game, *content.mapBounds);
    // The controller's constructor needs the game, so the game gets its pointer to the controller
    // afterwards.
    game->SetCameraController(cameraController.get());
    audioManager = std::make_unique<AudioManager>(s.audio, tree.Get(tree.Find("InputCanvas/SoundButton")),
                                                  sprites.Find("SoundOn"), sprites.Find("SoundOff"));
    TutorialObjects tutorialObjects = FindTutorialObjects(tree);
    if (tutorialObjects.Complete()) tutorial = std::make_unique<TutorialScript>(s.prefs, tutorialObjects);
    if (ReportObjects r = FindReportObjects(tree); r.Complete()) report = std::make_unique<ReportScript>(*game, map, s.prefs, r);
    effects = std::make_unique<SoundEffects>(*game);
    settings = std::make_unique<Settings>(tree, s.prefs, s.audio, *effects, *game);
    keys = std::make_unique<KeyCommands>(tree, input, *game, *cameraController);
    details = std::make_unique<RegionDetails>(tree, *game, map);
    info = std::make_unique<InfoScript>(*game, tree);
    // An incomplete info or film is dropped to null, which StartStep and Frame test before use.
    if (!info->Complete()) info.reset();
    film = std::make_unique<FilmScript>(*game, tree);
    if (!film->Complete()) film.reset();
    panels = std::make_unique<PanelStack>(tree, input);
    router = std::make_unique<PointerRouter>(*this);
    dragOdds = std::make_unique<DragOdds>(tree, *game);
    scene.Bind(map);
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares many of them.
Game::~Game() = default;

void Game::Start() {
    while (StartStep()) {
    }
}

// The world's start-up a step a call, then the rest at once; nothing else runs in between.
bool Game::StartStep() {
    if (started_) return false;
    if (game->StartStep()) return true;
    // Reached once, on the call where the world has no steps left; later calls return at the top.
    started_ = true;
    cameraController->Start();
    for (auto& b : game->buttonSelects) b->Start();
    audioManager->Start();
    for (auto& w : slides) w->Start();
    for (auto& w : togglescripts) w->Start();
    if (tutorial) tutorial->Start();
    if (report) report->Start();
    effects->Start();
    settings->Start();
    if (info) info->Start();
    if (film) film->Start();
    RefreshScene();
    return false;
}

void Game::Frame(float deltaTime) {
    input.BeginFrame(deltaTime);
    panels->Update();  // first: the Escape that closes the top panel is not the menu's
    router->Update(deltaTime);
    if (report) report->Update();
    settings->Update();
    game->Update();
    dragOdds->Update();
    cameraController->Update();
    for (auto& b : game->buttonSelects) b->Update();
    for (auto& w : slides) w->Update();
    for (auto& w : togglescripts) w->Update();
    if (tutorial) tutorial->Update();
    keys->Update();
    details->Update();
    game->LateUpdate();
    // Info and film come after the late step, so they read the state this frame ends with.
    if (info) info->Update();
    if (film) film->Update();
    RefreshScene();
}

bool Game::Click(const std::string& path) {
    const bool clicked = tree.Click(tree.Find(path));
    // A click can change the game between frames, so the scene is refreshed without waiting for
    // the next one.
    RefreshScene();
    return clicked;
}

}  // namespace conquest
