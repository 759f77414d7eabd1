// A game in play for the command tests: New Game as a nation of the menu (1 = Portugal, regions
// 0..8 of the grid's top row: 0-1-...-8, then Spain 9..24; the row below starts with France 32..38
// and Italy 39..48), the menu closed, taps allowed. Pointer helpers drive the region buttons the
// way a host does, frame by frame in the order of the per-frame driver.
#pragma once

#include <string>

#include "TestWorld.h"
#include "shell/ButtonSelect.h"

namespace conquest {

struct PlayWorld : TestWorld {
    explicit PlayWorld(int32_t choice = 1, uint64_t seed = 1, const std::function<void(MapData&)>& shape = {})
        : TestWorld(seed, shape) {
        GameScript& s = g();
        s.NewGame(choice);
        s.escapeMenuOpen = false;
        tree().HideWithChildren(s.QuitMenu->Id());
        s.canSelect = true;
    }

    DisplayObject& Button(int32_t r) { return *g().RegButton[size_t(r)]; }
    void Tap(int32_t r) { game->Click("Canvas/Buttons/" + std::to_string(r)); }
    bool Click(DisplayObject* button) { return tree().Click(button->Id()); }
    // Hands region r to nation n and refreshes the Rival flags, as a conquest followed by a turn would.
    void Give(int32_t r, int32_t n) {
        g().PaintRegion(r, g().NationsColors[size_t(n)]);
        g().FindRivals();
    }
    Tint TintOf(Color c) const { return ToTint(c); }

    // --- the pointer, as a host moves it
    void Over(int32_t r) {
        Vec3 screen = game->mainCamera.WorldToScreenPoint(Button(r).WorldPosition());
        game->input.MouseMove(screen.x, screen.y);
        if (hovered == Button(r).Id()) return;
        if (hovered != kNoObject) tree().PointerExit(hovered);
        hovered = Button(r).Id();
        tree().PointerEnter(hovered);
    }
    void Press(int32_t r) {
        Over(r);
        tree().PointerDown(Button(r).Id());
        game->input.MouseButton(true);
    }
    void Release() { game->input.MouseButton(false); }
    // One frame of the steps that dragging needs, in the per-frame driver's order: the drag, the
    // toolkit's selection cleared when the pointer is up, then the region button tracking.
    void Step(float dt = 1.0f / 16) {
        game->input.BeginFrame(dt);
        g().DragArmy();
        if (!game->input.GetMouseButton(0)) tree().SetSelected(kNoObject);
        for (auto& b : g().buttonSelects) b->Update();
    }
    void Steps(int n, float dt = 1.0f / 16) {
        for (int k = 0; k < n; ++k) Step(dt);
    }

    ObjId hovered = kNoObject;
};

}  // namespace conquest
