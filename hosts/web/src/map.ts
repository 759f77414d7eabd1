// The map on a canvas, in world coordinates through the core's main camera: region fills by
// tint, outlines at the detail the core loaded, troop labels, stronghold towers and the route
// line. Redrawn only when something on it changed or the camera moved.
import { CH_ACTIVE, CH_CHILDREN, CH_CREATED, CH_DESTROYED, CH_RECT, CH_SPRITE, CH_TEXT, CH_TINT, Core, cssColor } from "./core";
import type { Shape } from "./hit";

interface Tower {
  x: number;
  y: number;
  size: number;
}

export interface View {
  x: number;
  y: number;
  size: number; // half the view height, world units
  cssW: number;
  cssH: number;
  dpr: number;
}

export class MapView {
  readonly regionCount: number;
  readonly imageId: Int32Array;
  readonly buttonId: Int32Array;
  readonly labelId: Int32Array;
  readonly shapes: Shape[] = [];
  private readonly regionOf = new Map<number, number>(); // image or label object -> region
  private readonly paths = new Map<number, Path2D>(); // loaded sprite -> drawable outline
  private readonly fallback: (Path2D | null)[];
  private readonly tintCss: string[];
  private readonly labelText: string[];
  private readonly labelColor: string[];
  private readonly labelX: Float32Array;
  private readonly labelY: Float32Array;
  private readonly labelSize: Float32Array; // world units
  private readonly regionActive: Uint8Array;
  private readonly towers = new Map<number, Tower[]>(); // region -> its towers
  private readonly lineId: number;
  private readonly mapRootId: number;
  private line: Float32Array = new Float32Array(0);
  private lineColor = "#fff";
  private lineWidth = 20;
  private batches: [string, Path2D][] | null = null;
  private borders: Path2D | null = null;
  private lastView = "";
  dirty = true;
  frames = 0; // frames actually drawn

  constructor(private readonly core: Core, private readonly canvas: HTMLCanvasElement) {
    const x = core.x;
    this.mapRootId = core.find("Canvas/Map");
    this.lineId = core.find("Canvas/RouteLine");
    const n = (this.regionCount = x.cq_region_count());
    this.imageId = new Int32Array(n);
    this.buttonId = new Int32Array(n);
    this.labelId = new Int32Array(n);
    this.fallback = new Array<Path2D | null>(n).fill(null);
    this.tintCss = new Array<string>(n).fill("#888");
    this.labelText = new Array<string>(n).fill("");
    this.labelColor = new Array<string>(n).fill("#fff");
    this.labelX = new Float32Array(n);
    this.labelY = new Float32Array(n);
    this.labelSize = new Float32Array(n);
    this.regionActive = new Uint8Array(n).fill(1);
    const buttons = core.find("Canvas/Buttons");
    for (let r = 0; r < n; r++) {
      const img = x.cq_child(this.mapRootId, r);
      this.imageId[r] = img;
      this.regionOf.set(img, r);
      this.buttonId[r] = x.cq_child(buttons, r);
      let label = -1;
      for (const c of core.children(img)) if (core.name(c) === "ArmyText") label = c;
      this.labelId[r] = label;
      if (label >= 0) this.regionOf.set(label, r);
      const box = core.f32(x.cq_region_box(r), 6);
      const [cx, cy, w, h] = [box[0], box[1], box[2], box[3]];
      const ringCount = x.cq_outline_ring_count(r, 1);
      const pc = x.cq_outline_point_count(r, 1);
      this.shapes.push({
        minX: cx - w / 2,
        minY: cy - h / 2,
        maxX: cx + w / 2,
        maxY: cy + h / 2,
        labelX: box[4],
        labelY: box[5],
        points: pc > 0 ? core.f32(x.cq_outline_points(r, 1), pc * 2).slice() : new Float32Array(0),
        starts: ringCount > 0 ? core.u32(x.cq_outline_ring_starts(r, 1), ringCount + 1).slice() : new Uint32Array(1),
      });
      this.labelSize[r] = Math.min(160, Math.max(36, Math.min(w, h) * 0.28));
      this.readRegion(r);
      this.readLabel(r);
      this.readTowers(r);
    }
    this.readLine();
    // Sprites already loaded before the first frame.
    for (let s = 0; s < x.cq_sprite_count(); s++) if (x.cq_sprite_loaded(s)) this.spriteEvent(s, true);
  }

  private outlinePath(region: number, detail: number): Path2D {
    const x = this.core.x;
    const path = new Path2D();
    const rings = x.cq_outline_ring_count(region, detail);
    const pc = x.cq_outline_point_count(region, detail);
    if (rings <= 0 || pc <= 0) return path;
    const starts = this.core.u32(x.cq_outline_ring_starts(region, detail), rings + 1);
    const pts = this.core.f32(x.cq_outline_points(region, detail), pc * 2);
    for (let k = 0; k < rings; k++) {
      const a = starts[k], b = starts[k + 1];
      if (b - a < 3) continue;
      path.moveTo(pts[2 * a], pts[2 * a + 1]);
      for (let i = a + 1; i < b; i++) path.lineTo(pts[2 * i], pts[2 * i + 1]);
      path.closePath();
    }
    return path;
  }

  // A sprite was loaded or released: build or drop its drawable outline.
  spriteEvent(sprite: number, loaded: boolean): void {
    const region = this.core.x.cq_sprite_region(sprite);
    if (region < 0) return; // pinned interface pictures
    if (loaded) this.paths.set(sprite, this.outlinePath(region, this.core.x.cq_sprite_detail(sprite)));
    else this.paths.delete(sprite);
    this.invalidateShapes();
  }

  private regionPath(r: number): Path2D {
    const sprite = this.core.x.cq_sprite(this.imageId[r]);
    const p = sprite >= 0 ? this.paths.get(sprite) : undefined;
    if (p) return p;
    // No outline loaded yet for this region: the low detail stands in.
    return (this.fallback[r] ??= this.outlinePath(r, 0));
  }

  loadedPathCount(): number {
    return this.paths.size;
  }

  private invalidateShapes(): void {
    this.batches = null;
    this.borders = null;
    this.dirty = true;
  }

  private readRegion(r: number): void {
    this.tintCss[r] = cssColor(this.core.tint(this.imageId[r]));
    this.regionActive[r] = this.core.x.cq_active(this.imageId[r]);
  }
  private readLabel(r: number): void {
    const id = this.labelId[r];
    if (id < 0) return;
    this.labelText[r] = this.core.x.cq_active(id) ? this.core.text(id) : "";
    this.labelColor[r] = cssColor(this.core.textColor(id));
    const rect = this.core.rect(id);
    this.labelX[r] = rect.wx;
    this.labelY[r] = rect.wy;
  }
  private readTowers(r: number): void {
    const list: Tower[] = [];
    for (const c of this.core.children(this.imageId[r])) {
      if (!this.core.x.cq_active(c) || !this.core.name(c).startsWith("Tower")) continue;
      const rect = this.core.rect(c);
      list.push({ x: rect.wx, y: rect.wy, size: Math.max(rect.w, rect.h) || 260 });
    }
    if (list.length) this.towers.set(r, list);
    else this.towers.delete(r);
  }
  private readLine(): void {
    if (this.lineId < 0) return;
    const x = this.core.x;
    const n = x.cq_line_count(this.lineId);
    this.line = n >= 2 ? this.core.f32(x.cq_line_points(this.lineId), n * 3).slice() : new Float32Array(0);
    const st = this.core.f32(x.cq_line_style(this.lineId), 10);
    this.lineColor = cssColor([st[0], st[1], st[2], st[3]]);
    this.lineWidth = (st[8] + st[9]) / 2;
  }

  // One entry of the change feed. Returns true when it concerned the map.
  change(id: number, bits: number): boolean {
    if (id === this.lineId) {
      this.readLine();
      this.dirty = true;
      return true;
    }
    let r = this.regionOf.get(id);
    if (r === undefined) {
      // A tower (or anything else) created under a region image.
      const parent = this.core.x.cq_parent(id);
      r = this.regionOf.get(parent);
      if (r === undefined || this.labelId[r] === parent) return id === this.mapRootId;
      if (bits & (CH_CREATED | CH_DESTROYED | CH_ACTIVE | CH_RECT)) this.readTowers(r);
      this.dirty = true;
      return true;
    }
    if (id === this.imageId[r]) {
      if (bits & (CH_TINT | CH_ACTIVE)) {
        this.readRegion(r);
        this.batches = null;
      }
      if (bits & CH_SPRITE) this.invalidateShapes();
      if (bits & (CH_CHILDREN | CH_ACTIVE)) this.readTowers(r);
      if (bits & (CH_ACTIVE | CH_RECT)) this.readLabel(r);
    } else if (bits & (CH_TEXT | CH_ACTIVE | CH_RECT)) {
      this.readLabel(r);
    }
    this.dirty = true;
    return true;
  }

  private buildBatches(): [string, Path2D][] {
    const groups = new Map<string, Path2D>();
    for (let r = 0; r < this.regionCount; r++) {
      if (!this.regionActive[r]) continue;
      let g = groups.get(this.tintCss[r]);
      if (!g) groups.set(this.tintCss[r], (g = new Path2D()));
      g.addPath(this.regionPath(r));
    }
    return [...groups.entries()];
  }
  private buildBorders(): Path2D {
    const all = new Path2D();
    for (let r = 0; r < this.regionCount; r++) if (this.regionActive[r]) all.addPath(this.regionPath(r));
    return all;
  }

  // Draws when something changed or the view moved; returns whether it drew.
  draw(v: View): boolean {
    const key = `${v.x},${v.y},${v.size},${v.cssW},${v.cssH},${v.dpr}`;
    if (!this.dirty && key === this.lastView) return false;
    this.lastView = key;
    this.dirty = false;
    this.frames++;
    const c = this.canvas;
    const W = Math.round(v.cssW * v.dpr), H = Math.round(v.cssH * v.dpr);
    if (c.width !== W || c.height !== H) {
      c.width = W;
      c.height = H;
    }
    const ctx = c.getContext("2d");
    if (!ctx) return false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = "#0d2235";
    ctx.fillRect(0, 0, W, H);
    const k = H / (2 * v.size); // device pixels per world unit
    const tx = W / 2 - v.x * k, ty = H / 2 + v.y * k;
    ctx.setTransform(k, 0, 0, -k, tx, ty);

    this.batches ??= this.buildBatches();
    for (const [color, path] of this.batches) {
      ctx.fillStyle = color;
      ctx.fill(path, "evenodd");
    }
    this.borders ??= this.buildBorders();
    ctx.strokeStyle = "rgba(10,16,24,0.55)";
    ctx.lineWidth = Math.max(1, v.dpr) / k;
    ctx.lineJoin = "round";
    ctx.stroke(this.borders);

    // Towers, in world units, skipped when too small to see.
    const viewW = (v.size * v.cssW) / v.cssH;
    for (const list of this.towers.values())
      for (const t of list) {
        const px = (t.size * k) / v.dpr;
        if (px < 6) continue;
        if (Math.abs(t.x - v.x) > viewW + t.size || Math.abs(t.y - v.y) > v.size + t.size) continue;
        drawTower(ctx, t.x, t.y, t.size);
      }

    if (this.line.length >= 6) {
      ctx.strokeStyle = this.lineColor;
      ctx.lineWidth = Math.max(this.lineWidth, (3 * v.dpr) / k);
      ctx.lineCap = "round";
      ctx.beginPath();
      ctx.moveTo(this.line[0], this.line[1]);
      for (let i = 3; i < this.line.length; i += 3) ctx.lineTo(this.line[i], this.line[i + 1]);
      ctx.stroke();
    }

    // Troop labels in screen space; hidden when too small to read.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.lineJoin = "round";
    let lastFont = "";
    for (let r = 0; r < this.regionCount; r++) {
      const text = this.labelText[r];
      if (!text || !this.regionActive[r]) continue;
      const cssPx = Math.min(22, (this.labelSize[r] * k) / v.dpr);
      if (cssPx < 9) continue;
      const sx = this.labelX[r] * k + tx, sy = ty - this.labelY[r] * k;
      if (sx < -50 || sy < -50 || sx > W + 50 || sy > H + 50) continue;
      const font = `700 ${Math.round(cssPx * v.dpr)}px system-ui, sans-serif`;
      if (font !== lastFont) {
        ctx.font = font;
        lastFont = font;
      }
      ctx.lineWidth = Math.max(2, cssPx * 0.22) * v.dpr;
      ctx.strokeStyle = "rgba(0,0,0,0.7)";
      ctx.strokeText(text, sx, sy);
      ctx.fillStyle = this.labelColor[r];
      ctx.fillText(text, sx, sy);
    }
    return true;
  }

  // Where a region's troop label sits on screen (CSS pixels from the top-left): for tests.
  labelScreenPoint(r: number, v: View): [number, number] {
    const k = v.cssH / (2 * v.size);
    return [(this.shapes[r].labelX - v.x) * k + v.cssW / 2, v.cssH / 2 - (this.shapes[r].labelY - v.y) * k];
  }
}

// A small keep: body, battlements and a door, centred on (x, y), `size` world units tall.
function drawTower(ctx: CanvasRenderingContext2D, x: number, y: number, size: number): void {
  const s = size / 2;
  ctx.fillStyle = "#d9d2c0";
  ctx.strokeStyle = "#2a2520";
  ctx.lineWidth = size * 0.05;
  ctx.beginPath();
  ctx.moveTo(x - s * 0.6, y - s);
  ctx.lineTo(x + s * 0.6, y - s);
  ctx.lineTo(x + s * 0.6, y + s * 0.5);
  for (let i = 0; i < 3; i++) {
    const bx = x + s * 0.6 - i * s * 0.45;
    ctx.lineTo(bx, y + s);
    ctx.lineTo(bx - s * 0.25, y + s);
    ctx.lineTo(bx - s * 0.25, y + s * 0.5);
    ctx.lineTo(bx - s * 0.45, y + s * 0.5);
  }
  ctx.lineTo(x - s * 0.6, y + s);
  ctx.closePath();
  ctx.fill();
  ctx.stroke();
  ctx.fillStyle = "#2a2520";
  ctx.fillRect(x - s * 0.15, y - s, s * 0.3, s * 0.55);
}
