/*
 * Turns the keys that went down this frame into button clicks, slider values and camera moves. The
 * constructor looks up the objects once and keeps their ids. Update tests the screen's state from
 * the top down: the help key comes first, an open menu or tutorial stops the rest, and an open
 * troops panel takes the keys before the map does. Pan and Zoom change the main camera at once,
 * while FocusOwnNation only sets up a glide.
 */
#include "shell/KeyCommands.h"

#include "view/ZoomInZoomOutScript.h"
#include "world/GameScript.h"

namespace conquest {

namespace {
constexpr float kPanStep = 0.25f;   // of the view's height, per arrow press
// Minus uses the inverse, 1 / 0.8 = 1.25, so a press of each restores the size unless a limit cut
// it.
constexpr float kZoomStep = 0.8f;   // the view's size after a + press
constexpr float kMinSize = 1000;    // the camera controller's closest zoom

}  // namespace

KeyCommands::KeyCommands(DisplayTree& tree, const Input& input, GameScript& game, ZoomInZoomOutScript& camera)
    : tree_(tree), input_(input), game_(game), camera_(camera) {
    nextTurn_ = tree.Find("InputCanvas/NextTurnButton");
    send_ = tree.Find("InputCanvas/TroopsToSendPanel/SendButton");
    alliance_ = tree.Find("InputCanvas/TroopsToSendPanel/AllianceButton");
    closePanel_ = tree.Find("InputCanvas/TroopsToSendPanel/SendMenuCloseButton");
    panel_ = tree.Find("InputCanvas/TroopsToSendPanel");
    slider_ = tree.Find("InputCanvas/TroopsToSendPanel/TroopsSlider");
    gather_ = tree.Find("InputCanvas/GatherTroopsButton");
    stronghold_ = tree.Find("InputCanvas/StrongholdButton");
    cancel_ = tree.Find("InputCanvas/CancelButton");
    tutorial_ = tree.Find("TutorialCanvas");
    keyHelp = tree.Get(tree.Find("InputCanvas/KeyHelp"));
    // keyHelp is tested before a handler is added, so ToggleHelp can use it unchecked; Update
    // makes the same test.
    for (const char* path : {"InputCanvas/KeysButton", "InputCanvas/KeyHelp/CloseButton"})
        if (DisplayObject* b = tree.Get(tree.Find(path)); b && b->button && keyHelp) b->button->onClick.push_back([this] { ToggleHelp(); });
}

void KeyCommands::ToggleHelp() {
    if (keyHelp->ActiveSelf()) tree_.HideWithChildren(keyHelp->Id());
    else tree_.ShowWithChildren(keyHelp->Id());
}

bool KeyCommands::Press(ObjId button) { return button != kNoObject && tree_.Click(button); }

void KeyCommands::Update() {
    const Input& in = input_;
    if (in.GetKeyDown(Key::Question) && keyHelp) ToggleHelp();
    // The menu and the tutorial take the whole screen: nothing behind them answers a key.
    const DisplayObject* tutorial = tree_.Get(tutorial_);
    if (game_.escapeMenuOpen || (tutorial && tutorial->ActiveSelf())) return;

    const DisplayObject* panel = tree_.Get(panel_);
    const bool panelOpen = panel && panel->ActiveInHierarchy();
    if (panelOpen) {
        if (in.GetKeyDown(Key::Enter)) Press(send_);
        if (in.GetKeyDown(Key::A)) Press(alliance_);
        // C closes the panel here and presses Cancel when the panel is hidden; the return below
        // keeps one press from doing both.
        if (in.GetKeyDown(Key::C)) Press(closePanel_);
        if (DisplayObject* slider = tree_.Get(slider_); slider && slider->slider) {
            // Relies on the digit keys having consecutive codes: 3 gives 0.3 and 0 gives 1.0.
            for (int d = 0; d <= 9; ++d)
                if (in.GetKeyDown(Key(int(Key::Digit0) + d))) slider->SetSliderValue(d == 0 ? 1.0f : float(d) / 10);
        }
        return;  // the panel's own keys only: the map waits behind it
    }
    if (in.GetKeyDown(Key::N) || in.GetKeyDown(Key::Space)) Press(nextTurn_);
    if (in.GetKeyDown(Key::G)) Press(gather_);
    if (in.GetKeyDown(Key::S)) Press(stronghold_);
    if (in.GetKeyDown(Key::C)) Press(cancel_);
    if (game_.ZoomAndPanAllowed) {
        if (in.GetKeyDown(Key::Left)) Pan(-1, 0);
        if (in.GetKeyDown(Key::Right)) Pan(1, 0);
        if (in.GetKeyDown(Key::Up)) Pan(0, 1);
        if (in.GetKeyDown(Key::Down)) Pan(0, -1);
        if (in.GetKeyDown(Key::Plus)) Zoom(kZoomStep);
        if (in.GetKeyDown(Key::Minus)) Zoom(1 / kZoomStep);
        if (in.GetKeyDown(Key::H)) FocusOwnNation();
    }
}

void KeyCommands::Pan(float dx, float dy) {
    Camera& cam = *camera_.mainCamera;
    // Orthographic size is half the view's height: at size 2000 the view is 4000 high and a step
    // is 1000.
    const float step = 2 * cam.orthographicSize * kPanStep;
    cam.position = camera_.ClampCamera({cam.position.x + dx * step, cam.position.y + dy * step, cam.position.z});
}

void KeyCommands::Zoom(float factor) {
    Camera& cam = *camera_.mainCamera;
    float size = cam.orthographicSize * factor;
    // From 1100 a plus press gives 880, which is raised to 1000.
    if (size < kMinSize) size = kMinSize;
    else if (size > camera_.heightNumber) size = camera_.heightNumber;
    cam.orthographicSize = size;
    cam.position = camera_.ClampCamera(cam.position);
}

// The same glide a new game or a load starts.
void KeyCommands::FocusOwnNation() {
    GameScript& g = game_;
    const size_t mine = size_t(g.MyColorIndex);
    // A negative MyColorIndex turns into a huge size_t, so the range test rejects it too.
    if (!g.PlayerHasNation() || mine >= g.CountriesConturs.size() || !g.CountriesConturs[mine]) return;
    g.startCam = camera_.mainCamera->position;
    g.endCam = g.CountriesConturs[mine]->WorldPosition();
    g.sizeX = camera_.mainCamera->orthographicSize;
    g.needToMoveCamera = true;
}

}  // namespace conquest
