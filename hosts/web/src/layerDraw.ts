// The region layer: the sea, the land of no region, every region filled with its tint, the
// borders, the region marks and the sea links, drawn into a bitmap around a point at one scale.
// Pure drawing, no DOM: the same code runs in the layer worker and, where there is none, on the
// page.
import { drawLayerMarks } from "./marks";

export type Ctx2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export const SEA = "#0d2235";

// Where a layer sits: its centre in world units, device pixels per world unit, its size in device
// pixels, and the view it was drawn for (world units tall and wide, the device pixel ratio).
export interface LayerPlace {
  x: number;
  y: number;
  k: number;
  w: number;
  h: number;
  viewW: number;
  viewH: number;
  dpr: number;
}

// What changes during a game: each region's fill, whether it is shown, the detail its outline is
// drawn at, the region marks and the colour-blind setting. `version` moves with any of them.
export interface LayerTables {
  tint: string[];
  active: Uint8Array;
  detail: Uint8Array;
  marks: Uint8Array;
  colourBlind: boolean;
  version: number;
}

// The outline rings of a region (or of the land of no region) as one path, filled even-odd.
export function ringsPath(pts: Float32Array, starts: Uint32Array): Path2D {
  const path = new Path2D();
  for (let k = 0; k + 1 < starts.length; k++) {
    const a = starts[k], b = starts[k + 1];
    if (b - a < 3) continue;
    path.moveTo(pts[2 * a], pts[2 * a + 1]);
    for (let i = a + 1; i < b; i++) path.lineTo(pts[2 * i], pts[2 * i + 1]);
    path.closePath();
  }
  return path;
}

// Straits and crossings as segments (x0, y0, x1, y1 each) into one path.
export function segmentsPath(seg: Float32Array): Path2D {
  const p = new Path2D();
  for (let i = 0; i + 3 < seg.length; i += 4) {
    p.moveTo(seg[i], seg[i + 1]);
    p.lineTo(seg[i + 2], seg[i + 3]);
  }
  return p;
}

export interface LayerShapes {
  regionCount: number;
  mapW: number;
  mapH: number;
  box: Float32Array; // minX, minY, maxX, maxY of each region
  path(region: number, detail: number): Path2D; // region -1: the land of no region
  seaLinks: Path2D;
}

// Draws layers; keeps the batched paths of the whole-world view until the tables change.
export class LayerPainter {
  private batches: [string, Path2D][] | null = null;
  private borders: Path2D | null = null;
  private order: Int32Array | null = null; // shown regions sorted by tint, for culled drawing
  private builtFor = -1;

  constructor(private readonly shapes: LayerShapes) {}

  paint(ctx: Ctx2D, p: LayerPlace, t: LayerTables): void {
    const sh = this.shapes;
    if (this.builtFor !== t.version) {
      this.batches = this.borders = this.order = null;
      this.builtFor = t.version;
    }
    const { k, w: LW, h: LH } = p;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = SEA;
    ctx.fillRect(0, 0, LW, LH);
    ctx.setTransform(k, 0, 0, -k, LW / 2 - p.x * k, LH / 2 + p.y * k);
    const halfW = LW / 2 / k, halfH = LH / 2 / k;
    const x0 = p.x - halfW, x1 = p.x + halfW, y0 = p.y - halfH, y1 = p.y + halfH;
    const wide = p.viewW > 0.45 * sh.mapW;
    const land = sh.path(-1, p.viewH < 0.25 * sh.mapH ? 1 : 0);
    ctx.fillStyle = "#8d9296";
    ctx.fill(land, "evenodd");
    ctx.strokeStyle = "rgba(10,16,24,0.55)";
    ctx.lineWidth = Math.max(1, p.dpr) / k;
    ctx.lineJoin = "round";
    const path = (r: number) => sh.path(r, t.detail[r]);
    if (wide) {
      // Most of the world in view: one fill per colour and one stroke for every border.
      this.batches ??= this.buildBatches(t, path);
      for (const [color, g] of this.batches) {
        ctx.fillStyle = color;
        ctx.fill(g, "evenodd");
      }
      if (!this.borders) {
        this.borders = new Path2D();
        for (let r = 0; r < sh.regionCount; r++) if (t.active[r]) this.borders.addPath(path(r));
      }
      ctx.stroke(this.borders);
    } else {
      // Zoomed in: only the regions in the layer, in colour order so the fill style rarely changes.
      this.order ??= this.buildOrder(t);
      let style = "";
      const shown: Path2D[] = [];
      const b = sh.box;
      for (const r of this.order) {
        if (b[4 * r + 2] < x0 || b[4 * r] > x1 || b[4 * r + 3] < y0 || b[4 * r + 1] > y1) continue;
        if (t.tint[r] !== style) ctx.fillStyle = style = t.tint[r];
        const g = path(r);
        ctx.fill(g, "evenodd");
        shown.push(g);
      }
      for (const g of shown) ctx.stroke(g);
    }
    ctx.stroke(land);
    drawLayerMarks(ctx, path, t.marks, k, p.dpr, t.colourBlind);
    ctx.strokeStyle = "rgba(235,245,255,0.4)";
    ctx.setLineDash([(4 * p.dpr) / k, (6 * p.dpr) / k]);
    ctx.lineWidth = (1.5 * p.dpr) / k;
    ctx.stroke(sh.seaLinks);
    ctx.setLineDash([]);
  }

  private buildBatches(t: LayerTables, path: (r: number) => Path2D): [string, Path2D][] {
    const groups = new Map<string, Path2D>();
    for (let r = 0; r < this.shapes.regionCount; r++) {
      if (!t.active[r]) continue;
      let g = groups.get(t.tint[r]);
      if (!g) groups.set(t.tint[r], (g = new Path2D()));
      g.addPath(path(r));
    }
    return [...groups.entries()];
  }

  private buildOrder(t: LayerTables): Int32Array {
    const list: number[] = [];
    for (let r = 0; r < this.shapes.regionCount; r++) if (t.active[r]) list.push(r);
    list.sort((a, b) => (t.tint[a] < t.tint[b] ? -1 : t.tint[a] > t.tint[b] ? 1 : a - b));
    return Int32Array.from(list);
  }
}
