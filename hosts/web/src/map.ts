// The map on a canvas, in world coordinates through the core's main camera: region fills by
// tint, outlines at the detail the core loaded, troop labels, stronghold towers and the route
// line. Redrawn only when something on it changed or the camera moved.
import { CH_ACTIVE, CH_CHILDREN, CH_CREATED, CH_DESTROYED, CH_RECT, CH_SPRITE, CH_TEXT, CH_TINT, Core, cssColor } from "./core";
import type { Shape } from "./hit";
import { LabelPriority, MIN_LABEL_PX } from "./labels";

const SEA = "#0d2235";
const LAYER_MARGIN = 1.6; // the layer bitmap's size against the screen's
const LABEL_CELL = 96; // device pixels a side of the grid that finds crowding labels

interface Tower {
  x: number;
  y: number;
  size: number;
}

export interface LabelBox {
  region: number;
  box: [number, number, number, number]; // left, top, right, bottom
  always?: boolean; // drawn whatever crowds it (the player's, the source's, a target's)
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
  private readonly labelOrder: Int32Array; // biggest labels first, so they win where labels crowd
  private readonly labelPriority: LabelPriority;
  private readonly placed: Float32Array; // screen boxes of the labels drawn this frame
  private readonly grid = new Map<number, number[]>(); // screen cell -> indices into placed
  private placedCount = 0;
  private readonly drawnLabel: Int32Array; // region of each box in placed
  private readonly hiddenLabel: Int32Array; // regions whose label crowding hid this frame
  private readonly hiddenBox: Float32Array; // and where those labels would have been
  private hiddenCount = 0;
  private readonly towers = new Map<number, Tower[]>(); // region -> its towers
  private readonly lineId: number;
  private readonly mapRootId: number;
  private line: Float32Array = new Float32Array(0);
  private lineColor = "#fff";
  private lineWidth = 20;
  labelScale = 1; // the player's label size setting
  private batches: [string, Path2D][] | null = null;
  private borders: Path2D | null = null;
  private order: Int32Array | null = null; // active regions sorted by tint, for culled drawing
  private readonly neutral: (Path2D | null)[] = [null, null];
  private readonly seaLinks: Path2D;
  private readonly labelCache = new Map<string, HTMLCanvasElement>();
  private readonly mapW: number;
  private readonly mapH: number;
  private lastView = "";
  private layer: HTMLCanvasElement | null = null; // the regions, drawn at layerK around layerX, layerY
  private layerK = 1;
  private layerX = 0;
  private layerY = 0;
  private layerStale = true;
  private blurry = false;
  dirty = true;
  frames = 0; // frames actually drawn
  private flash: number[] = []; // regions glowing until flashUntil (performance.now() ms)
  private flashFrom = 0;
  private flashUntil = 0;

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
    const area = (r: number) => (this.shapes[r].maxX - this.shapes[r].minX) * (this.shapes[r].maxY - this.shapes[r].minY);
    this.labelOrder = Int32Array.from({ length: n }, (_, r) => r).sort(
      (a, b) => this.labelSize[b] - this.labelSize[a] || area(b) - area(a) || a - b,
    );
    this.labelPriority = new LabelPriority(core, this.labelOrder);
    this.placed = new Float32Array(4 * n);
    this.drawnLabel = new Int32Array(n);
    this.hiddenLabel = new Int32Array(n);
    this.hiddenBox = new Float32Array(4 * n);
    const b = core.f32(x.cq_map_bounds(), 4);
    this.mapW = b[2];
    this.mapH = b[3];
    // Straits and crossings: a link over water joins the two troop labels.
    this.seaLinks = new Path2D();
    const links = core.i32(x.cq_sea_links(), x.cq_sea_link_count() * 2).slice();
    const left = b[0] - b[2] / 2, right = b[0] + b[2] / 2;
    for (let i = 0; i < links.length; i += 2) {
      let a = this.shapes[links[i]], c = this.shapes[links[i + 1]];
      if (Math.abs(a.labelX - c.labelX) <= b[2] / 2) {
        this.seaLinks.moveTo(a.labelX, a.labelY);
        this.seaLinks.lineTo(c.labelX, c.labelY);
        continue;
      }
      // Across the date line: each end runs off its own edge of the map.
      if (a.labelX > c.labelX) [a, c] = [c, a];
      const gap = a.labelX - left + (right - c.labelX);
      const yEdge = a.labelY + ((c.labelY - a.labelY) * (a.labelX - left)) / gap;
      this.seaLinks.moveTo(a.labelX, a.labelY);
      this.seaLinks.lineTo(left, yEdge);
      this.seaLinks.moveTo(c.labelX, c.labelY);
      this.seaLinks.lineTo(right, yEdge);
    }
    // Sprites already loaded before the first frame.
    for (let s = 0; s < x.cq_sprite_count(); s++) if (x.cq_sprite_loaded(s)) this.spriteEvent(s, true);
  }

  // Region -1 is the land of no region.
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

  // Regions glow for a moment (the turn report's regions that changed hands).
  flashRegions(regions: number[], durationMs: number): void {
    this.flash = regions.filter((r) => Number.isInteger(r) && r >= 0 && r < this.shapes.length);
    this.flashFrom = performance.now();
    this.flashUntil = this.flashFrom + durationMs;
    this.dirty = true;
  }

  flashing(): number[] {
    return performance.now() < this.flashUntil ? this.flash.slice() : [];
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
    this.layerStale = true;
    this.batches = null;
    this.borders = null;
    this.order = null;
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
      // The core sizes each tower to its region; the keep is drawn its rect's height tall.
      list.push({ x: rect.wx, y: rect.wy, size: Math.max(rect.w, rect.h) });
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
        this.order = null;
        this.layerStale = true;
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
  private buildOrder(): Int32Array {
    const list: number[] = [];
    for (let r = 0; r < this.regionCount; r++) if (this.regionActive[r]) list.push(r);
    list.sort((a, b) => (this.tintCss[a] < this.tintCss[b] ? -1 : this.tintCss[a] > this.tintCss[b] ? 1 : a - b));
    return Int32Array.from(list);
  }
  private buildBorders(): Path2D {
    const all = new Path2D();
    for (let r = 0; r < this.regionCount; r++) if (this.regionActive[r]) all.addPath(this.regionPath(r));
    return all;
  }

  // Draws the regions, the land of no region and the sea links into the layer bitmap, centred on
  // the view with a margin around it, at the view's scale.
  private renderLayer(v: View, k: number, W: number, H: number): void {
    const L = (this.layer ??= document.createElement("canvas"));
    const LW = Math.ceil(W * LAYER_MARGIN), LH = Math.ceil(H * LAYER_MARGIN);
    if (L.width !== LW || L.height !== LH) {
      L.width = LW;
      L.height = LH;
    }
    const ctx = L.getContext("2d");
    if (!ctx) return;
    this.layerK = k;
    this.layerX = v.x;
    this.layerY = v.y;
    this.layerStale = false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = SEA;
    ctx.fillRect(0, 0, LW, LH);
    ctx.setTransform(k, 0, 0, -k, LW / 2 - v.x * k, LH / 2 + v.y * k);
    const halfW = LW / 2 / k, halfH = LH / 2 / k;
    const x0 = v.x - halfW, x1 = v.x + halfW, y0 = v.y - halfH, y1 = v.y + halfH;
    const wide = (2 * v.size * v.cssW) / v.cssH > 0.45 * this.mapW;
    const neutralDetail = 2 * v.size < 0.25 * this.mapH ? 1 : 0;
    const land = (this.neutral[neutralDetail] ??= this.outlinePath(-1, neutralDetail));
    ctx.fillStyle = "#8d9296";
    ctx.fill(land, "evenodd");
    ctx.strokeStyle = "rgba(10,16,24,0.55)";
    ctx.lineWidth = Math.max(1, v.dpr) / k;
    ctx.lineJoin = "round";
    if (wide) {
      // Most of the world in view: one fill per colour and one stroke for every border.
      this.batches ??= this.buildBatches();
      for (const [color, path] of this.batches) {
        ctx.fillStyle = color;
        ctx.fill(path, "evenodd");
      }
      this.borders ??= this.buildBorders();
      ctx.stroke(this.borders);
    } else {
      // Zoomed in: only the regions in the layer, in colour order so the fill style rarely changes.
      this.order ??= this.buildOrder();
      let style = "";
      const shown: Path2D[] = [];
      for (const r of this.order) {
        const sh = this.shapes[r];
        if (sh.maxX < x0 || sh.minX > x1 || sh.maxY < y0 || sh.minY > y1) continue;
        if (this.tintCss[r] !== style) ctx.fillStyle = style = this.tintCss[r];
        const p = this.regionPath(r);
        ctx.fill(p, "evenodd");
        shown.push(p);
      }
      for (const p of shown) ctx.stroke(p);
    }
    ctx.stroke(land);
    ctx.strokeStyle = "rgba(235,245,255,0.4)";
    ctx.setLineDash([(4 * v.dpr) / k, (6 * v.dpr) / k]);
    ctx.lineWidth = (1.5 * v.dpr) / k;
    ctx.stroke(this.seaLinks);
    ctx.setLineDash([]);
  }

  // Draws when something changed or the view moved; returns whether it drew. While the camera
  // moves, the layer bitmap is only copied (scaled a little when zooming); it is drawn again when
  // the view leaves it or its scale drifts too far, and sharp once the camera rests.
  draw(v: View): boolean {
    const key = `${v.x},${v.y},${v.size},${v.cssW},${v.cssH},${v.dpr}`;
    const resting = key === this.lastView;
    if (!this.dirty && resting && !this.blurry) return false;
    this.lastView = key;
    this.dirty = false;
    this.frames++;
    const c = this.canvas;
    const W = Math.round(v.cssW * v.dpr), H = Math.round(v.cssH * v.dpr);
    if (c.width !== W || c.height !== H) {
      c.width = W;
      c.height = H;
      this.layerStale = true;
    }
    const ctx = c.getContext("2d");
    if (!ctx) return false;
    const k = H / (2 * v.size); // device pixels per world unit
    const tx = W / 2 - v.x * k, ty = H / 2 + v.y * k;
    const halfW = (v.size * v.cssW) / v.cssH;

    const scale = k / this.layerK;
    const L = this.layer;
    const inside =
      L !== null &&
      Math.abs(v.x - this.layerX) + halfW <= L.width / 2 / this.layerK &&
      Math.abs(v.y - this.layerY) + v.size <= L.height / 2 / this.layerK;
    if (this.layerStale || !inside || scale < 0.8 || scale > 1.25 || (resting && scale !== 1)) this.renderLayer(v, k, W, H);
    const s = k / this.layerK;
    this.blurry = s !== 1;
    if (!this.layer) return false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = SEA;
    ctx.fillRect(0, 0, W, H);
    ctx.imageSmoothingEnabled = true;
    ctx.setTransform(s, 0, 0, s, W / 2 + (this.layerX - v.x) * k - (this.layer.width / 2) * s,
      H / 2 - (this.layerY - v.y) * k - (this.layer.height / 2) * s);
    ctx.drawImage(this.layer, 0, 0);
    ctx.setTransform(k, 0, 0, -k, tx, ty);

    // Towers, in world units, skipped when too small to see.
    const viewW = halfW;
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

    if (this.flash.length > 0) {
      const now = performance.now();
      if (now < this.flashUntil) {
        ctx.fillStyle = `rgba(255,255,255,${(0.2 + 0.4 * Math.abs(Math.sin(((now - this.flashFrom) / 450) * Math.PI))).toFixed(3)})`;
        for (const r of this.flash) ctx.fill(this.regionPath(r), "evenodd");
      } else {
        this.flash = [];
      }
      this.dirty = true; // the next frame draws the glow on, or without it once it is over
    }

    // Troop labels in screen space, those that must show first, then biggest first; the others
    // are hidden when too small to read or when they would cover one already drawn.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.grid.clear();
    this.placedCount = 0;
    this.hiddenCount = 0;
    const always = this.labelPriority.always;
    for (const r of this.labelPriority.frameOrder()) {
      const text = this.labelText[r];
      if (!text || !this.regionActive[r]) continue;
      let cssPx = Math.min(22 * this.labelScale, (this.labelSize[r] * k * this.labelScale) / v.dpr);
      if (cssPx < MIN_LABEL_PX) {
        if (!always[r]) continue;
        cssPx = MIN_LABEL_PX;
      }
      const sx = this.labelX[r] * k + tx, sy = ty - this.labelY[r] * k;
      if (sx < -50 || sy < -50 || sx > W + 50 || sy > H + 50) continue;
      const step = cssPx > 15 ? 22 : 15;
      const img = this.label(text, this.labelColor[r], step, v.dpr);
      const scale = cssPx / step;
      const w = img.width * scale, h = img.height * scale;
      // The box the glyphs and half their outline take; outlines may touch.
      const inset = Math.ceil(step * v.dpr * 0.3) * scale * 0.5;
      const x0 = sx - w / 2 + inset, y0 = sy - h / 2 + inset, x1 = sx + w / 2 - inset, y1 = sy + h / 2 - inset;
      const dy = this.place(r, x0, y0, x1, y1, always[r] === 1);
      if (Number.isNaN(dy)) {
        const hb = this.hiddenBox, j = 4 * this.hiddenCount;
        hb[j] = x0;
        hb[j + 1] = y0;
        hb[j + 2] = x1;
        hb[j + 3] = y1;
        this.hiddenLabel[this.hiddenCount++] = r;
        continue;
      }
      ctx.drawImage(img, sx - w / 2, sy + dy - h / 2, w, h);
    }
    return true;
  }

  // Takes the box if it overlaps no box placed before it, and returns how far down it moved it.
  // A label that must show moves down or up by its height (or twice that) to where it is free,
  // or else stays where it is, over the others. NaN: refused.
  private place(r: number, x0: number, y0: number, x1: number, y1: number, force: boolean): number {
    let dy = 0;
    if (this.crowded(x0, y0, x1, y1)) {
      if (!force) return NaN;
      const h = y1 - y0;
      for (const d of [h, -h, 2 * h, -2 * h])
        if (!this.crowded(x0, y0 + d, x1, y1 + d)) {
          dy = d;
          break;
        }
    }
    y0 += dy;
    y1 += dy;
    const p = this.placed, i = this.placedCount++;
    p[4 * i] = x0;
    p[4 * i + 1] = y0;
    p[4 * i + 2] = x1;
    p[4 * i + 3] = y1;
    this.drawnLabel[i] = r;
    for (let cy = Math.floor(y0 / LABEL_CELL); cy <= Math.floor(y1 / LABEL_CELL); cy++)
      for (let cx = Math.floor(x0 / LABEL_CELL); cx <= Math.floor(x1 / LABEL_CELL); cx++) {
        const key = cy * 4096 + cx;
        const list = this.grid.get(key);
        if (list) list.push(i);
        else this.grid.set(key, [i]);
      }
    return dy;
  }

  // Whether the box overlaps one placed this frame; a coarse grid keeps this linear.
  private crowded(x0: number, y0: number, x1: number, y1: number): boolean {
    const p = this.placed;
    for (let cy = Math.floor(y0 / LABEL_CELL); cy <= Math.floor(y1 / LABEL_CELL); cy++)
      for (let cx = Math.floor(x0 / LABEL_CELL); cx <= Math.floor(x1 / LABEL_CELL); cx++) {
        const list = this.grid.get(cy * 4096 + cx);
        if (!list) continue;
        for (const i of list) if (x0 < p[4 * i + 2] && p[4 * i] < x1 && y0 < p[4 * i + 3] && p[4 * i + 1] < y1) return true;
      }
    return false;
  }

  // The troop labels of the last drawn frame in CSS pixels, for tests: the drawn ones in drawing
  // order, and those crowding hid.
  drawnLabels(dpr: number): { drawn: LabelBox[]; hidden: LabelBox[] } {
    const list = (regions: Int32Array, boxes: Float32Array, n: number): LabelBox[] =>
      Array.from({ length: n }, (_, i) => ({
        region: regions[i],
        box: [boxes[4 * i] / dpr, boxes[4 * i + 1] / dpr, boxes[4 * i + 2] / dpr, boxes[4 * i + 3] / dpr],
        always: this.labelPriority.always[regions[i]] === 1,
      }));
    return { drawn: list(this.drawnLabel, this.placed, this.placedCount), hidden: list(this.hiddenLabel, this.hiddenBox, this.hiddenCount) };
  }

  // A troop label drawn once per text, colour and size step, then only copied: drawing outlined
  // text for hundreds of labels every frame is what made panning slow.
  private label(text: string, color: string, cssPx: number, dpr: number): HTMLCanvasElement {
    const key = `${text}|${color}|${cssPx}|${dpr}`;
    let c = this.labelCache.get(key);
    if (c) return c;
    if (this.labelCache.size > 4000) this.labelCache.clear();
    c = document.createElement("canvas");
    const px = Math.round(cssPx * dpr), pad = Math.ceil(px * 0.3);
    const font = `700 ${px}px system-ui, sans-serif`;
    const probe = c.getContext("2d");
    if (!probe) return c;
    probe.font = font;
    c.width = Math.ceil(probe.measureText(text).width) + 2 * pad;
    c.height = px + 2 * pad;
    const g = c.getContext("2d");
    if (!g) return c;
    g.font = font;
    g.textAlign = "center";
    g.textBaseline = "middle";
    g.lineJoin = "round";
    g.lineWidth = Math.max(2, cssPx * 0.22) * dpr;
    g.strokeStyle = "rgba(0,0,0,0.7)";
    g.strokeText(text, c.width / 2, c.height / 2);
    g.fillStyle = color;
    g.fillText(text, c.width / 2, c.height / 2);
    this.labelCache.set(key, c);
    return c;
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
