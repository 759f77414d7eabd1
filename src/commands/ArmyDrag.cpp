// Army dragging: hold on an own region, string own neighbours into a chain, touch a foreign
// neighbour to mark a target; on release the chain's troops meet in its end and attack (or are
// handed to an ally). A white route line follows the chain and the pointer.
#include <algorithm>

#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

namespace {

const Tint kLineColor{1, 1, 1, 1};

}  // namespace

void GameScript::DragArmy() {
    const Input& input = platform.input;
    const bool held = input.GetMouseButton(0);
    // "Own" is as of the last FindRivals, like the region button tracking.
    auto own = [this](int32_t r) { return r >= 0 && r < RegN && !Rival[size_t(r)]; };
    auto anchor = [this](int32_t r) { return ArmyText[size_t(r)]->WorldPosition(); };
    auto inChain = [this](int32_t r) {
        return std::find(draggedArmiesIDs.begin(), draggedArmiesIDs.end(), r) != draggedArmiesIDs.end();
    };

    if (held && mouseOverArmy && !armyDragStarted && own(mouseOverRegNum)) timeElapsedToDrag += input.DeltaTime();

    // Not while a selection is under way: its targets wear the highlight colour, which a won
    // battle would copy onto the conquered region.
    if (timeElapsedToDrag > timeToWaitBeforeDrag && !attackPlanned) {
        armyDragStarted = true;
        timeElapsedToDrag = 0;
        draggedArmiesIDs.assign(1, mouseOverRegNum);
        StartLine(anchor(mouseOverRegNum));
    }

    if (armyDragStarted && !draggedArmyAttack) {
        const Vec2 p = input.MousePosition();
        TrackLine(anchor(draggedArmiesIDs.back()), mainCamera->ScreenToWorldPoint(Vec3{p.x, p.y, 0}));
    }

    const int32_t r = mouseOverRegNum;
    if (held && mouseOverArmy && armyDragStarted && own(r) && !draggedArmyAttack && !inChain(r) &&
        IsNeighbour(draggedArmiesIDs.back(), r)) {
        const int32_t previousEnd = draggedArmiesIDs.back();
        draggedArmiesIDs.push_back(r);
        DrawLine(anchor(previousEnd), anchor(r));
    }

    if (held && mouseOverArmy && armyDragStarted && r >= 0 && r < RegN && !own(r) &&
        IsNeighbour(draggedArmiesIDs.back(), r)) {
        // Only the first foreign region touched becomes the target.
        if (!draggedArmyAttack) {
            draggedArmyToEnemyID = r;
            DrawLine(anchor(draggedArmiesIDs.back()), anchor(r));
        }
        draggedArmyAttack = true;
    }

    if (held || !(armyDragStarted || draggedArmyAttack)) return;

    const int32_t end = draggedArmiesIDs.back();
    int64_t sum = 0;
    for (int32_t c : draggedArmiesIDs) sum += RegArmy[size_t(c)];
    draggedArmiesSum = Troops(sum);
    for (int32_t c : draggedArmiesIDs) RegArmy[size_t(c)] = 0;  // strongholds included
    RegArmy[size_t(end)] = draggedArmiesSum;

    if (draggedArmyAttack) {
        draggedArmyAttack = false;
        const int32_t target = draggedArmyToEnemyID;
        if (!IsAlly(RegionColor(target), MyColor)) GenerateAttack(end, target);
        if (IsAlly(RegionColor(target), MyColor)) SendTroopsToAlly(end, target);
        FindRivals();
    }
    timeElapsedToDrag = 0;
    armyDragStarted = false;
    HideLine();
}

void GameScript::StartLine(Vec3 start) {
    PolylineComp& line = *myLine->polyline;
    const int count = int(line.points.size()) + 1;
    myLine->SetLineStyle(kLineColor, kLineColor, lineWidth, lineWidth);
    myLine->SetLinePointCount(count);
    const Vec3 p{start.x, start.y, 0};
    myLine->SetLinePoint(count - 1, p);
    if (count >= 2) myLine->SetLinePoint(count - 2, p);
}

void GameScript::TrackLine(Vec3 start, Vec3 end) {
    const int count = int(myLine->polyline->points.size());
    myLine->SetLineStyle(kLineColor, kLineColor, lineWidth, lineWidth);
    if (count < 2) return;  // nothing to stretch before StartLine
    myLine->SetLinePoint(count - 2, Vec3{start.x, start.y, 0});
    myLine->SetLinePoint(count - 1, Vec3{end.x, end.y, -1});
}

void GameScript::DrawLine(Vec3 start, Vec3 end) {
    myLine->SetLinePointCount(int(myLine->polyline->points.size()) + 1);
    TrackLine(start, end);
}

void GameScript::HideLine() { myLine->SetLinePointCount(1); }

}  // namespace conquest
