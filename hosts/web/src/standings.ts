// The information panels' places in the page: laid out by the stylesheet (app.css, "the
// information panels") rather than by their rects on the reference canvas.
export const INFO_PATHS = [
  "InputCanvas/TurnText",
  "InputCanvas/StandingsButton",
  "InputCanvas/EmpireWarning",
  "InputCanvas/StandingsPanel",
  "InputCanvas/GameSummary",
];
