// Region detail levels: every region shows its low-detail outline, and only the regions in view
// show the high-detail one, and only while zoomed in. Unreferenced outlines are released so the
// hosts drop them: in batches a second after a change, at once when zooming out past the
// threshold.
#include <string>

#include "world/GameScript.h"

namespace conquest {

namespace {
constexpr float kScanInterval = 0.2f;   // seconds of zoomed-in motion between visibility scans
constexpr float kUnloadDelay = 1.0f;    // seconds before a batched release
}  // namespace

const std::string& GameScript::DetailPath(int32_t r, bool high) {
    // Built once: a detail change loads hundreds of paths.
    if (detailPaths[0].size() != size_t(RegN)) {
        for (int level = 0; level < 2; ++level) {
            detailPaths[level].clear();
            for (int32_t i = 0; i < RegN; ++i) detailPaths[level].push_back((level ? "High/" : "Low/") + std::to_string(i));
        }
    }
    return detailPaths[high ? 1 : 0][size_t(r)];
}

void GameScript::ShrinkStartupResolution() {
    for (int32_t i = 0; i < RegN; ++i) {
        RegTexture[size_t(i)] = platform.resources.Load(DetailPath(i, false));
        RegionImage[size_t(i)]->SetSprite(RegTexture[size_t(i)]);
    }
}

void GameScript::ChangeTextureSize() {
    const float s = mainCamera->orthographicSize;
    cameraSize = s;
    auto inRange = [this](int32_t r) { return r >= 0 && r < RegN; };
    auto show = [this](int32_t r, bool high) {
        RegTexture[size_t(r)] = platform.resources.Load(DetailPath(r, high));
        RegionImage[size_t(r)]->SetSprite(RegTexture[size_t(r)]);
        increased[size_t(r)] = high;
    };

    visibleMark.resize(size_t(RegN), 0);
    for (int32_t r : visibleRegions)
        if (inRange(r)) visibleMark[size_t(r)] = 1;

    if (s > ResThreshold && !isOverThreshold) {
        isOverThreshold = true;
        for (int32_t r : visibleRegions)
            if (inRange(r)) show(r, false);
        for (int32_t r : previousVisibleRegions)
            if (inRange(r) && !visibleMark[size_t(r)]) show(r, false);
        // Every high-detail outline was just dropped: free them now.
        platform.resources.UnloadUnusedAssets();
    } else if (s < ResThreshold) {
        isOverThreshold = false;
        for (int32_t r : previousVisibleRegions)
            if (inRange(r) && !visibleMark[size_t(r)] && increased[size_t(r)]) {
                show(r, false);
                shouldUnload = true;
            }
        for (int32_t r : visibleRegions)
            if (inRange(r) && !increased[size_t(r)]) {
                show(r, true);
                shouldUnload = true;
            }
        previousVisibleRegions = visibleRegions;
    }

    for (int32_t r : visibleRegions)
        if (inRange(r)) visibleMark[size_t(r)] = 0;
}

void GameScript::AutoUnload() {
    if (!shouldUnload) return;
    countDown += platform.input.DeltaTime();
    if (countDown > kUnloadDelay) {
        countDown = 0;
        shouldUnload = false;
        platform.resources.UnloadUnusedAssets();
    }
}

void GameScript::AutoGenerateVisibleRegions() {
    if (!cameraMoving || !(cameraSize < ResThreshold)) return;
    countR += platform.input.DeltaTime();
    if (!(countR > kScanInterval)) return;
    countR = 0;
    visibleRegions.clear();
    RegVisible.assign(size_t(RegN), false);
    for (int32_t i = 0; i < RegN; ++i) {
        const bool v = Visible(i);
        RegVisible[size_t(i)] = v;
        if (v) visibleRegions.push_back(i);
    }
}

bool GameScript::Visible(int32_t regID) {
    if (regID < 0 || regID >= RegN) return false;
    RegionImage[size_t(regID)]->WorldCorners(corners);
    const Camera& cam = *mainCamera;
    const float cx = cam.position.x, cy = cam.position.y, s = cam.orthographicSize, a = cam.Aspect();
    camCorners[0] = {cx - s * a, cy - s};
    camCorners[1] = {cx - s * a, cy + s};
    camCorners[2] = {cx + s * a, cy + s};
    camCorners[3] = {cx + s * a, cy - s};

    const float cL = corners[0].x, cR = corners[3].x, cB = corners[0].y, cT = corners[1].y;
    const float vL = camCorners[0].x, vR = camCorners[3].x, vB = camCorners[0].y, vT = camCorners[1].y;
    for (const Vec3& c : corners)
        if (vL < c.x && c.x < vR && vB < c.y && c.y < vT) return true;
    for (const Vec2& v : camCorners)
        if (cL < v.x && v.x < cR && cB < v.y && v.y < cT) return true;
    if (cL < vL && cR > vR && cB > vB && cT < vT) return true;  // wider than the view, across it
    if (cL > vL && cR < vR && cB < vB && cT > vT) return true;  // taller than the view, across it
    return false;
}

}  // namespace conquest
