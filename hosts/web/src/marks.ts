// Static region marks drawn into the region layer after its fills and borders, in the layer's
// world transform (k: device pixels per world unit). Nothing is drawn yet.
export function drawLayerMarks(
  _ctx: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D,
  _regionPath: (r: number) => Path2D,
  _marks: Uint8Array,
  _k: number,
  _dpr: number,
  _colourBlind: boolean,
): void {}
