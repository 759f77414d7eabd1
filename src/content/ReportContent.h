// The turn report panel, the battle toast and the button that reopens the report: objects of
// the interface canvas, hidden until the report script shows them. Hosts lay them out.
#pragma once

#include "platform/DisplayTree.h"
#include "shell/ReportScript.h"

namespace conquest {

// Builds "InputCanvas/TurnReport", "InputCanvas/BattleToast" and "InputCanvas/ReportButton".
void BuildReportContent(DisplayTree& tree, ObjId interfaceCanvas);

// The report's objects in a built tree.
ReportObjects FindReportObjects(DisplayTree& tree);

}  // namespace conquest
