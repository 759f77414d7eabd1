// The map on a canvas, in world coordinates through the core's main camera: the region layer
// (fills by tint, outlines at the detail the core loaded, drawn apart, see layer.ts) copied with
// the camera's transform, and over it troop labels, stronghold towers, the route line and
// flashes. Redrawn only when something on it changed or the camera moved.
import { CH_ACTIVE, CH_CHILDREN, CH_CREATED, CH_DESTROYED, CH_RECT, CH_SPRITE, CH_TEXT, CH_TINT, Core, cssColor } from "./core";
import type { Shape } from "./hit";
import { LabelsAhead } from "./labelAhead";
import { copyCell, LabelAtlas, labelFont, type Cell } from "./labelAtlas";
import { LabelPriority, MIN_LABEL_PX } from "./labels";
import { layerSource, PageLayers, type Init, type Layer, type LayerSource } from "./layer";
import { ringsPath, SEA, type LayerPlace, type LayerTables } from "./layerDraw";
import { BADGE_SPAN, MARK_TARGET, drawBadge, drawFrameMarks, layerMarksDiffer } from "./marks";
import { runAll } from "./slices";

const LAYER_MARGIN = 1.6; // the layer bitmap's size against the screen's
const LEAD_S = 0.15; // how far ahead of a moving camera the next layer is centred, in seconds
const STILL_MS = 120; // the camera counts as moving until it has been still this long
const BACKDROP_PX = 2048; // the whole-world layer shown where the newest layer does not reach yet
const PATCH_MAX = 64; // recoloured regions the page fills itself until the worker's layer has them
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
  text?: string; // what it shows
}

export interface View {
  x: number;
  y: number;
  size: number; // half the view height, world units
  cssW: number;
  cssH: number;
  dpr: number;
}

// A view as a string: equal strings, the same picture on screen.
const viewKey = (v: View) => `${v.x},${v.y},${v.size},${v.cssW},${v.cssH},${v.dpr}`;

export class MapView {
  readonly regionCount: number;
  readonly imageId: Int32Array;
  readonly buttonId: Int32Array;
  readonly labelId: Int32Array;
  readonly shapes: Shape[] = [];
  private readonly regionOf = new Map<number, number>(); // image or label object -> region
  private readonly loadedSprites = new Set<number>(); // the regions' loaded outline sprites
  private readonly sentOutlines = new Set<number>(); // (region + 1) * 8 + detail, given to the layer source
  private readonly flashPaths = new Map<number, Path2D>(); // same key, built on the page for flashes
  private readonly tintCss: string[];
  private readonly labelText: string[];
  private readonly labelColor: string[];
  private readonly labelRgba: Float32Array; // the colour labelColor was made from, 4 a region
  private readonly tintRgba: Float32Array; // and tintCss's
  private heap = new Float32Array(0); // the module's memory, as floats
  private readonly labelX: Float32Array;
  private readonly labelY: Float32Array;
  private readonly labelSize: Float32Array; // world units
  private readonly regionActive: Uint8Array;
  private labelOrder!: Int32Array; // biggest labels first, so they win where labels crowd
  private labelPriority!: LabelPriority;
  private readonly placed: Float32Array; // screen boxes of the labels drawn this frame
  private readonly grid = new Map<number, number[]>(); // screen cell -> indices into placed
  private placedCount = 0;
  private readonly drawnLabel: Int32Array; // region of each box in placed
  private readonly toDraw: { img: Cell | null; sx: number; sy: number; w: number; h: number; step: number; scale: number; top: number; left: number }[]; // and how it is drawn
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
  still = false; // reduced motion: target outlines do not move
  private readonly detail: Uint8Array; // the outline detail each region is drawn at
  private readonly patches = new Map<number, number>(); // recoloured region -> tables version that has it
  private readonly marks: Uint8Array;
  private colourBlindOn = false;
  private tables: LayerTables;
  private tablesDirty = true;
  private source!: LayerSource;
  private layer: Layer | null = null; // the newest region layer
  private backdrop: Layer | null = null; // the whole world, coarser
  private backdropVersion = -1; // of the tables the backdrop was asked with
  private gaps = true; // the last drawn frame showed where the newest layer does not reach
  private init!: Init;
  private readonly mapX: number;
  private readonly mapY: number;
  private prev = { x: 0, y: 0, t: -1 }; // the camera at the last drawn frame
  private vx = 0; // world units a second
  private vy = 0;
  private lastMove = -Infinity;
  private drawDpr = 1; // device pixels per CSS pixel of the last drawn frame
  private sharpDpr = 1; // and of the screen, as a map at rest is drawn
  private readonly atlas = new LabelAtlas(1024, 8);
  private readonly ahead: LabelsAhead;
  // The picture each region's label last had (drawn, made in a frame or for a click) and what it
  // shows: a frame builds a key and looks it up only when one of those changed.
  private readonly memo: { cell: Cell | null; text: string; color: string; step: number; dpr: number; gen: number }[];
  private memoGen = 0;
  private labelProbe: CanvasRenderingContext2D | null = null;
  private probePx = 0;
  private textStyle = ""; // the font and colours drawLabelText last set, in this frame
  private readonly mapW: number;
  private readonly mapH: number;
  private lastView = "";
  private blurry = false;
  dirty = true;
  // Regions whose label the click's draw showed with the army the next frame prints, and the text
  // the core still has for them until that frame's changes say otherwise.
  private readonly guessed = new Map<number, string>();
  private inClick = false;
  frames = 0; // frames actually drawn
  framePictures = 0; // label pictures the last drawn frame had to make itself
  private flash: number[] = []; // regions glowing until flashUntil (performance.now() ms)
  private flashFrom = 0;
  private flashUntil = 0;

  // What needs every region (their shapes, labels, the layer source's outlines) is read by
  // startSteps(), piecewise, before the first draw.
  constructor(private readonly core: Core, private readonly canvas: HTMLCanvasElement) {
    const x = core.x;
    this.mapRootId = core.find("Canvas/Map");
    this.lineId = core.find("Canvas/RouteLine");
    const n = (this.regionCount = x.cq_region_count());
    this.imageId = new Int32Array(n);
    this.buttonId = new Int32Array(n);
    this.labelId = new Int32Array(n);
    this.tintCss = new Array<string>(n).fill("#888");
    this.labelText = new Array<string>(n).fill("");
    this.ahead = new LabelsAhead(this.atlas, n);
    this.labelColor = new Array<string>(n).fill("#fff");
    this.labelRgba = new Float32Array(4 * n).fill(NaN);
    this.tintRgba = new Float32Array(4 * n).fill(NaN);
    this.labelX = new Float32Array(n);
    this.labelY = new Float32Array(n);
    this.labelSize = new Float32Array(n);
    this.regionActive = new Uint8Array(n).fill(1);
    this.detail = new Uint8Array(n);
    this.marks = new Uint8Array(n);
    this.placed = new Float32Array(4 * n);
    this.drawnLabel = new Int32Array(n);
    this.memo = Array.from({ length: n }, () => ({ cell: null, text: "", color: "", step: 0, dpr: 0, gen: -1 }));
    this.toDraw = Array.from({ length: n }, () => ({ img: null, sx: 0, sy: 0, w: 0, h: 0, step: 0, scale: 0, top: 0, left: 0 }));
    this.hiddenLabel = new Int32Array(n);
    this.hiddenBox = new Float32Array(4 * n);
    const b = core.f32(x.cq_map_bounds(), 4);
    this.mapX = b[0];
    this.mapY = b[1];
    this.mapW = b[2];
    this.mapH = b[3];
    this.tables = { tint: this.tintCss, active: this.regionActive, detail: this.detail, marks: this.marks, colourBlind: false, version: 0 };
  }

  // The troop label pictures a draw at this view is likely to make, a few a step ahead of it (at
  // start-up, so that the first frames only copy them): at the view's pixel density and, where a
  // moving map is drawn at half of it, at that one too; drawn into the atlas every few pictures.
  *labelSteps(v: View): Generator<void> {
    let made = 0;
    for (const dpr of v.dpr >= 2 ? [v.dpr / 2, v.dpr] : [v.dpr]) {
      const W = Math.round(v.cssW * dpr), H = Math.round(v.cssH * dpr), k = H / (2 * v.size);
      const tx = W / 2 - v.x * k, ty = H / 2 + v.y * k;
      const always = this.labelPriority.always;
      for (const r of this.labelPriority.frameOrder(this.marks)) {
        const text = this.labelText[r], color = this.labelColor[r];
        if (!text || !this.regionActive[r]) continue;
        const cssPx = Math.min(22 * this.labelScale, (this.labelSize[r] * k * this.labelScale) / dpr);
        if (cssPx < MIN_LABEL_PX && !always[r]) continue;
        const sx = this.labelX[r] * k + tx, sy = ty - this.labelY[r] * k;
        if (sx < -50 || sy < -50 || sx > W + 50 || sy > H + 50) continue;
        const step = Math.max(cssPx, MIN_LABEL_PX) > 15 ? 22 : 15;
        const key = `${text}|${color}|${step}|${dpr}`;
        if (this.atlas.get(key)) continue;
        this.atlas.make(key, text, color, step, dpr);
        if (++made % 16 === 0) this.atlas.settle();
        yield;
      }
    }
    this.atlas.settle();
  }

  // One region a step, then the layer source and its outlines.
  *startSteps(): Generator<void> {
    const core = this.core, x = core.x, n = this.regionCount;
    const buttons = core.find("Canvas/Buttons");
    for (let r = 0; r < n; r++) {
      yield;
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
    yield;
    this.readLine();
    const area = (r: number) => (this.shapes[r].maxX - this.shapes[r].minX) * (this.shapes[r].maxY - this.shapes[r].minY);
    this.labelOrder = Int32Array.from({ length: n }, (_, r) => r).sort(
      (a, b) => this.labelSize[b] - this.labelSize[a] || area(b) - area(a) || a - b,
    );
    this.labelPriority = new LabelPriority(this.labelOrder);
    yield;
    const b = [this.mapX, this.mapY, this.mapW, this.mapH];
    // Straits and crossings: a link over water joins the two troop labels.
    const seg: number[] = [];
    const links = core.i32(x.cq_sea_links(), x.cq_sea_link_count() * 2).slice();
    const left = b[0] - b[2] / 2, right = b[0] + b[2] / 2;
    for (let i = 0; i < links.length; i += 2) {
      let a = this.shapes[links[i]], c = this.shapes[links[i + 1]];
      if (Math.abs(a.labelX - c.labelX) <= b[2] / 2) {
        seg.push(a.labelX, a.labelY, c.labelX, c.labelY);
        continue;
      }
      // Across the date line: each end runs off its own edge of the map.
      if (a.labelX > c.labelX) [a, c] = [c, a];
      const gap = a.labelX - left + (right - c.labelX);
      const yEdge = a.labelY + ((c.labelY - a.labelY) * (a.labelX - left)) / gap;
      seg.push(a.labelX, a.labelY, left, yEdge, c.labelX, c.labelY, right, yEdge);
    }
    const box = new Float32Array(4 * n);
    this.shapes.forEach((sh, r) => box.set([sh.minX, sh.minY, sh.maxX, sh.maxY], 4 * r));
    this.init = { regionCount: n, mapW: this.mapW, mapH: this.mapH, box, seaLinks: Float32Array.from(seg) };
    this.source = this.startSource();
    yield* this.sendOutlines(this.source);
    // Sprites already loaded before the first frame.
    for (let s = 0; s < x.cq_sprite_count(); s++)
      if (x.cq_sprite_loaded(s)) {
        yield;
        this.spriteEvent(s, true);
      }
  }

  // The layer source, given the low detail of every region and both details of the land of no
  // region (what stands in until the core loads more); a worker that fails to start gives way
  // to the page drawing its layers itself.
  private startSource(): LayerSource {
    // A backdrop shows only through gaps: one arriving under a covered view draws nothing new.
    const arrived = (layer: Layer, backdrop: boolean) => {
      if (backdrop) this.backdrop = layer;
      else this.layer = layer;
      if (!backdrop || this.gaps) this.dirty = true;
    };
    const src = layerSource(this.init, arrived, () => {
      this.source = new PageLayers(this.init, arrived);
      this.sentOutlines.clear();
      this.layer = this.backdrop = null;
      this.backdropVersion = -1;
      this.tablesDirty = true;
      runAll(this.sendOutlines(this.source));
    });
    return src;
  }
  private *sendOutlines(src: LayerSource): Generator<void> {
    for (const d of [0, 1]) this.sendOutline(src, -1, d);
    for (let r = 0; r < this.regionCount; r++) {
      yield;
      this.sendOutline(src, r, 0);
    }
    for (let r = 0; r < this.regionCount; r++) if (this.detail[r]) this.sendOutline(src, r, this.detail[r]);
  }
  private sendOutline(src: LayerSource, region: number, detail: number): void {
    const key = (region + 1) * 8 + detail;
    if (this.sentOutlines.has(key)) return;
    this.sentOutlines.add(key);
    const o = this.outline(region, detail);
    src.outline(region, detail, o[0], o[1]);
  }

  // Region -1 is the land of no region. Copies, out of the core's memory.
  private outline(region: number, detail: number): [Float32Array, Uint32Array] {
    const x = this.core.x;
    const rings = x.cq_outline_ring_count(region, detail);
    const pc = x.cq_outline_point_count(region, detail);
    if (rings <= 0 || pc <= 0) return [new Float32Array(0), new Uint32Array(1)];
    return [this.core.f32(x.cq_outline_points(region, detail), pc * 2).slice(), this.core.u32(x.cq_outline_ring_starts(region, detail), rings + 1).slice()];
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

  // A sprite was loaded or released: the region's outline is drawn at its detail, or at the low
  // detail again. An event that leaves the detail as it was changes nothing the layer draws.
  spriteEvent(sprite: number, loaded: boolean): void {
    const region = this.core.x.cq_sprite_region(sprite);
    if (region < 0) return; // pinned interface pictures
    if (loaded) this.loadedSprites.add(sprite);
    else this.loadedSprites.delete(sprite);
    this.readDetail(region);
  }
  private readDetail(r: number): void {
    const sprite = this.core.x.cq_sprite(this.imageId[r]);
    const d = sprite >= 0 && this.loadedSprites.has(sprite) ? this.core.x.cq_sprite_detail(sprite) : 0;
    if (d === this.detail[r]) return;
    this.detail[r] = d;
    this.sendOutline(this.source, r, d);
    this.tablesDirty = true;
    this.dirty = true;
  }

  // The outline the layer fills a region with, for drawing over the layer on the page.
  private regionPath(r: number): Path2D {
    const key = (r + 1) * 8 + this.detail[r];
    let p = this.flashPaths.get(key);
    if (!p) {
      const o = this.outline(r, this.detail[r]);
      this.flashPaths.set(key, (p = ringsPath(o[0], o[1])));
    }
    return p;
  }

  loadedPathCount(): number {
    return this.loadedSprites.size;
  }

  // The colour-blind setting: the layer's marks draw differently.
  set colourBlind(on: boolean) {
    if (on === this.colourBlindOn) return;
    this.colourBlindOn = on;
    this.tablesDirty = true;
    this.dirty = true;
  }
  get colourBlind(): boolean {
    return this.colourBlindOn;
  }

  // Bench entry: every region a new colour, written to the tint table as a tint change is.
  benchRecolour(i: number): void {
    for (let r = 0; r < this.regionCount; r++) this.tintCss[r] = `rgb(${(r * 37 + i * 11) % 255},${(r * 91) % 255},${(i * 29) % 255})`;
    for (let r = 0; r < this.regionCount; r++) this.patches.set(r, this.tables.version + 1);
    this.tintRgba.fill(NaN); // the core's colours are read afresh when they next change
    this.tablesDirty = true;
    if (this.source.kind === "page") this.dirty = true;
  }
  // Whether the region layer on screen was drawn with the present tables (tests, benchmarks).
  layerCurrent(): boolean {
    return !this.tablesDirty && this.layer !== null && this.layer.version === this.tables.version;
  }
  layerStats(): { renders: number; ms: number[]; kind: string } {
    return { ...this.source.stats, kind: this.source.kind };
  }

  // The marks the core keeps for every region (they may change without any tint: an alliance,
  // the empire). The player's land, allies and the empire are in the layer; the selection's
  // marks are drawn every frame over it.
  private readMarks(): void {
    const ptr = this.core.x.cq_region_marks();
    if (!ptr) return;
    const now = this.core.u8(ptr, this.regionCount);
    if (layerMarksDiffer(now, this.marks)) this.tablesDirty = true;
    for (let r = 0; r < this.regionCount; r++)
      if (now[r] !== this.marks[r]) {
        this.marks.set(now);
        this.dirty = true;
        return;
      }
  }

  // Whether what the layer draws of region r changed.
  private readRegion(r: number): boolean {
    // A highlighted target is drawn in its holder's colour (the marks say it is a target), so a
    // selection alone leaves the layer as it is.
    const css = this.colour(this.core.x.cq_region_display_tint(r), this.tintRgba, r, this.tintCss[r]);
    const active = this.core.x.cq_active(this.imageId[r]);
    const changed = css !== this.tintCss[r] || active !== this.regionActive[r];
    this.tintCss[r] = css;
    this.regionActive[r] = active;
    return changed;
  }
  // `where`: the label may have moved or been shown or hidden (not only its text changed).
  // Returns whether it differs from what the map draws.
  private readLabel(r: number, where = true): boolean {
    const id = this.labelId[r];
    if (id < 0) return false;
    this.guessed.delete(r);
    const text = this.core.x.cq_active(id) ? this.core.text(id) : "";
    const color = this.colour(this.core.x.cq_text_color(id), this.labelRgba, r, this.labelColor[r]);
    let changed = text !== this.labelText[r] || color !== this.labelColor[r];
    this.labelText[r] = text;
    this.labelColor[r] = color;
    if (!where) return changed;
    const rect = this.core.rect(id);
    changed ||= rect.wx !== this.labelX[r] || rect.wy !== this.labelY[r];
    this.labelX[r] = rect.wx;
    this.labelY[r] = rect.wy;
    return changed;
  }
  // The CSS colour of the four floats at ptr, `was` when they are those it was made from (a turn
  // rereads every label, and few change colour).
  private colour(ptr: number, seen: Float32Array, r: number, was: string): string {
    const buf = this.core.x.memory.buffer;
    if (this.heap.buffer !== buf) this.heap = new Float32Array(buf); // the module's memory grew
    const f = this.heap, j = ptr >> 2, i = 4 * r;
    if (f[j] === seen[i] && f[j + 1] === seen[i + 1] && f[j + 2] === seen[i + 2] && f[j + 3] === seen[i + 3]) return was;
    seen.set(f.subarray(j, j + 4), i);
    return cssColor(seen.subarray(i, i + 4));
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
      if (bits & (CH_TINT | CH_ACTIVE) && this.readRegion(r)) {
        this.tablesDirty = true;
        this.patches.set(r, this.tables.version + 1);
      }
      if (bits & CH_SPRITE) this.readDetail(r);
      if (bits & (CH_CHILDREN | CH_ACTIVE)) this.readTowers(r);
      if (bits & (CH_ACTIVE | CH_RECT)) this.readLabel(r);
      // Many new tints at once show with the worker's next layer: until it comes there is nothing
      // new to draw.
      if (bits === CH_TINT && this.patches.size > PATCH_MAX) return true;
    } else if (bits & (CH_TEXT | CH_ACTIVE | CH_RECT)) {
      // A turn's new numbers, mostly already drawn at its click.
      if (!this.readLabel(r, (bits & (CH_ACTIVE | CH_RECT)) !== 0)) return true;
    }
    this.dirty = true;
    return true;
  }

  // A click may already have changed the troop counts (a turn does), though the labels show the
  // new numbers only from the next frame: the pictures of those numbers for the labels drawn last
  // frame are made, and drawn, now, while the page waits for that frame. The label's text is the
  // count as the core prints it; a picture made for a label that shows something else is only
  // never copied. They are made as a map at rest is drawn, as it mostly is when a turn is asked for.
  picturesNow(): void {
    const dpr = this.sharpDpr, x = this.core.x;
    let made = false;
    for (let i = 0; i < this.placedCount; i++) {
      const r = this.drawnLabel[i];
      const text = String(x.cq_region_army(r));
      if (text === this.labelText[r]) continue;
      const color = this.labelColor[r], step = this.toDraw[i].step, key = `${text}|${color}|${step}|${dpr}`;
      if (this.atlas.get(key)) continue;
      const cell = this.atlas.make(key, text, color, step, dpr);
      if (!cell) continue;
      made = true;
      this.remember(r, cell, text, color, step, dpr);
    }
    if (made) this.atlas.settle();
  }

  // A click's changes (Next Turn's new troop counts, a conquest's colours), applied by the caller,
  // drawn and rasterised in the click's own task while the page waits for its next frame, so that
  // frame has little left to draw. The labels show the armies as the core's next frame prints
  // them; that frame's changes confirm each, and a label they leave out is drawn again with the
  // core's text. Only for a camera at rest where the last frame left it: a moving map is drawn by
  // its frames, whose timing steers the layers ahead of it.
  drawForClick(v: View): void {
    if (viewKey(v) !== this.lastView || performance.now() - this.lastMove < STILL_MS || this.blurry) return;
    const x = this.core.x;
    for (let r = 0; r < this.regionCount; r++) {
      const was = this.labelText[r];
      if (!/^\d+$/.test(was)) continue;
      const text = String(x.cq_region_army(r));
      if (text === was) continue;
      if (!this.guessed.has(r)) this.guessed.set(r, was);
      this.labelText[r] = text;
      this.dirty = true;
    }
    this.inClick = true;
    try {
      // No pixel is read back to hurry the drawing on: a browser moves a canvas read back more
      // than once off the graphics card for good, and this one is the whole map.
      this.draw(v);
    } finally {
      this.inClick = false;
    }
  }

  // Draws when something changed or the view moved; returns whether it drew. The region layer is
  // only copied (scaled a little when zooming, unsmoothed while the camera moves); a new one is
  // asked for ahead of a moving camera before the view leaves the newest, when its scale drifts
  // too far or its colours are old, and at the exact scale once the camera rests.
  draw(v0: View): boolean {
    if (this.guessed.size && !this.inClick) {
      for (const [r, text] of this.guessed) this.labelText[r] = text;
      this.guessed.clear();
      this.dirty = true;
    }
    this.readMarks();
    const key = viewKey(v0);
    const resting = key === this.lastView;
    const now = performance.now();
    if (!resting) this.lastMove = now;
    const moving = now - this.lastMove < STILL_MS;
    // On a dense screen copying the layer is the cost: a moving map is drawn at half the
    // resolution (the page scales it up), sharp again at rest.
    const v = moving && v0.dpr >= 2 ? { ...v0, dpr: v0.dpr / 2 } : v0;
    const W = Math.round(v.cssW * v.dpr), H = Math.round(v.cssH * v.dpr);
    const k = H / (2 * v.size); // device pixels per world unit
    // New tables go to the layer source even when nothing is drawn now.
    if (this.tablesDirty) {
      this.tables = { ...this.tables, colourBlind: this.colourBlindOn, version: this.tables.version + 1 };
      this.source.tables(this.tables);
      this.tablesDirty = false;
    }
    this.askForLayers(v, k, W, H, !moving);
    if (!this.dirty && resting && !this.blurry) return false;
    const dt = (now - this.prev.t) / 1000;
    if (moving && this.prev.t >= 0 && dt > 0 && dt < 0.25) {
      this.vx = 0.5 * this.vx + (0.5 * (v0.x - this.prev.x)) / dt;
      this.vy = 0.5 * this.vy + (0.5 * (v0.y - this.prev.y)) / dt;
    } else if (!moving) {
      this.vx = this.vy = 0;
    }
    this.prev = { x: v0.x, y: v0.y, t: now };
    this.lastView = key;
    this.dirty = false;
    this.frames++;
    this.drawDpr = v.dpr;
    this.sharpDpr = v0.dpr;
    const c = this.canvas;
    if (c.width !== W || c.height !== H) {
      c.width = W;
      c.height = H;
    }
    const ctx = c.getContext("2d");
    if (!ctx) return false;
    const tx = W / 2 - v.x * k, ty = H / 2 + v.y * k;
    const halfW = (v.size * v.cssW) / v.cssH;

    ctx.imageSmoothingEnabled = !moving;
    const L = this.layer;
    const whole = L !== null && covers(L.place, v.x, v.y, halfW, v.size); // the layer is opaque
    this.gaps = !whole;
    if (!whole) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = SEA;
      ctx.fillRect(0, 0, W, H);
      if (this.backdrop) copyLayer(ctx, this.backdrop, v, k, W, H);
    }
    if (L) copyLayer(ctx, L, v, k, W, H);
    ctx.setTransform(k, 0, 0, -k, tx, ty);
    this.drawPatches(ctx, k, v.dpr);
    this.blurry = moving; // so the frame after the camera stops is drawn, sharp
    ctx.setTransform(k, 0, 0, -k, tx, ty);
    // Targets and the source: the outline moves, so while there are any every frame draws.
    if (drawFrameMarks(ctx, (r) => this.regionPath(r), this.marks, k, v.dpr, now, this.still, this.colourBlindOn) && !this.still)
      this.dirty = true;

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
    this.textStyle = "";
    this.grid.clear();
    this.placedCount = 0;
    this.hiddenCount = 0;
    const always = this.labelPriority.always;
    let nDraw = 0;
    if (this.memoGen !== this.atlas.generation) {
      for (const m of this.memo) m.cell = null; // nor keeps a forgotten page alive
      this.memoGen = this.atlas.generation;
    }
    for (const r of this.labelPriority.frameOrder(this.marks)) {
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
      const img = this.label(r, text, this.labelColor[r], step, v.dpr);
      const scale = cssPx / step;
      const w = img.w * scale, h = img.h * scale;
      // The box the glyphs and half their outline take; outlines may touch.
      const inset = Math.ceil(step * v.dpr * 0.3) * scale * 0.5;
      // A target's badge sits on its own label's row, to its left, inside the box the label takes.
      const badge = this.marks[r] & MARK_TARGET ? BADGE_SPAN * v.dpr : 0;
      const x0 = sx - w / 2 + inset - badge, y0 = sy - h / 2 + inset, x1 = sx + w / 2 - inset, y1 = sy + h / 2 - inset;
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
      const d = this.toDraw[nDraw++];
      d.img = "page" in img ? img : null;
      d.sx = sx;
      d.sy = sy + dy;
      d.w = w;
      d.h = h;
      d.step = step;
      d.scale = scale;
      d.top = y0 + dy;
      d.left = x0;
      this.ahead.drawn(r, text, step, v.dpr, this.labelColor[r]);
    }
    // Pictures missing are drawn into the atlas first, all of them, so that the atlas is read
    // once and not once per new picture; a label too big for it is drawn as text.
    this.framePictures = 0;
    for (let i = 0; i < nDraw; i++) {
      const d = this.toDraw[i], r = this.drawnLabel[i];
      if (!d.img) this.framePictures++;
      if (d.img) continue;
      const text = this.labelText[r], color = this.labelColor[r];
      d.img = this.atlas.make(`${text}|${color}|${d.step}|${v.dpr}`, text, color, d.step, v.dpr) ?? null;
      if (d.img) this.remember(r, d.img, text, color, d.step, v.dpr);
    }
    for (let i = 0; i < nDraw; i++) {
      const d = this.toDraw[i], r = this.drawnLabel[i];
      if (d.img) copyCell(ctx, d.img, d.sx - d.w / 2, d.sy - d.h / 2, d.w, d.h);
      else this.drawLabelText(ctx, this.labelText[r], this.labelColor[r], d.step, v.dpr, d.sx, d.sy, d.scale);
      const target = this.marks[r] & MARK_TARGET;
      if (target) drawBadge(ctx, target, d.left + BADGE_SPAN * v.dpr * 0.5, d.sy, v.dpr);
    }
    return true;
  }

  // A few regions recoloured since the newest layer was drawn (a selection's targets, a region
  // changing hands) are filled here, with their borders, until a layer that has them arrives.
  private drawPatches(ctx: CanvasRenderingContext2D, k: number, dpr: number): void {
    if (this.patches.size === 0) return;
    const have = this.layer?.version ?? -1;
    for (const [r, ver] of this.patches) if (ver <= have) this.patches.delete(r);
    if (this.patches.size === 0 || this.patches.size > PATCH_MAX) return;
    ctx.strokeStyle = "rgba(10,16,24,0.55)";
    ctx.lineWidth = Math.max(1, dpr) / k;
    ctx.lineJoin = "round";
    for (const r of this.patches.keys()) {
      if (!this.regionActive[r]) continue;
      const p = this.regionPath(r);
      ctx.fillStyle = this.tintCss[r];
      ctx.fill(p, "evenodd");
      ctx.stroke(p);
    }
  }

  // Asks the layer source for a new layer when the newest will not do; with a worker, centred
  // where the camera is heading, and the whole-world backdrop once the view is served.
  private askForLayers(v: View, k: number, W: number, H: number, still: boolean): void {
    const src = this.source;
    if (src.busy()) return;
    const ahead = src.kind === "worker";
    const lead = ahead ? LEAD_S : 0;
    const halfW = (v.size * v.cssW) / v.cssH;
    const px = v.x + this.vx * lead, py = v.y + this.vy * lead;
    const L = this.layer, ver = this.tables.version;
    const s = L ? k / L.place.k : 0;
    const ok =
      L !== null &&
      L.version === ver &&
      covers(L.place, v.x, v.y, halfW, v.size) &&
      covers(L.place, px, py, halfW, v.size) &&
      (still ? s === 1 : ahead ? s >= 0.87 && s <= 1.15 : s >= 0.8 && s <= 1.25);
    if (!ok) {
      const place: LayerPlace = { x: px, y: py, k, w: Math.ceil(W * LAYER_MARGIN), h: Math.ceil(H * LAYER_MARGIN), viewW: 2 * halfW, viewH: 2 * v.size, dpr: v.dpr };
      src.request(place, false);
    } else if (ahead && this.backdropVersion !== ver) {
      this.backdropVersion = ver;
      const bk = Math.min(BACKDROP_PX / this.mapW, BACKDROP_PX / this.mapH);
      const place: LayerPlace = { x: this.mapX, y: this.mapY, k: bk, w: Math.ceil(this.mapW * bk), h: Math.ceil(this.mapH * bk), viewW: this.mapW, viewH: this.mapH, dpr: 1 };
      src.request(place, true);
    }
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

  // The region whose troop label (with its badge) was drawn under (x, y), CSS pixels of the canvas,
  // or -1: a press on a label is a press on its region, wherever its outline lies.
  // Where labels a region must show overlap, the one whose text's middle is nearest wins.
  labelAt(x: number, y: number): number {
    const p = this.placed, px = x * this.drawDpr, py = y * this.drawDpr;
    let best = -1, bestD = Infinity;
    for (let i = 0; i < this.placedCount; i++) {
      if (px < p[4 * i] || px > p[4 * i + 2] || py < p[4 * i + 1] || py > p[4 * i + 3]) continue;
      const r = this.drawnLabel[i], badge = this.marks[r] & MARK_TARGET ? BADGE_SPAN * this.drawDpr : 0;
      const d = Math.hypot(px - (p[4 * i] + badge + p[4 * i + 2]) / 2, py - (p[4 * i + 1] + p[4 * i + 3]) / 2);
      if (d < bestD) {
        best = this.drawnLabel[i];
        bestD = d;
      }
    }
    return best;
  }

  // The troop labels of the last drawn frame in CSS pixels, for tests: the drawn ones in drawing
  // order, and those crowding hid.
  drawnLabels(cssDpr: number): { drawn: LabelBox[]; hidden: LabelBox[] } {
    const dpr = this.frames > 0 ? this.drawDpr : cssDpr; // a moving map may have been drawn coarser
    const list = (regions: Int32Array, boxes: Float32Array, n: number): LabelBox[] =>
      Array.from({ length: n }, (_, i) => ({
        region: regions[i],
        box: [boxes[4 * i] / dpr, boxes[4 * i + 1] / dpr, boxes[4 * i + 2] / dpr, boxes[4 * i + 3] / dpr],
        always: this.labelPriority.always[regions[i]] === 1,
        text: this.labelText[regions[i]],
      }));
    return { drawn: list(this.drawnLabel, this.placed, this.placedCount), hidden: list(this.hiddenLabel, this.hiddenBox, this.hiddenCount) };
  }

  // A troop label drawn once per text, colour and size step into the atlas, then only copied:
  // drawing outlined text for hundreds of labels every frame is what made panning slow. A picture
  // not made yet is only measured here (crowding may hide the label) and made before the labels
  // are drawn.
  private label(r: number, text: string, color: string, cssPx: number, dpr: number): Cell | { w: number; h: number } {
    const m = this.memo[r];
    if (m.cell && m.text === text && m.color === color && m.step === cssPx && m.dpr === dpr && m.gen === this.atlas.generation) return m.cell;
    const c = this.atlas.get(`${text}|${color}|${cssPx}|${dpr}`);
    if (c) {
      this.remember(r, c, text, color, cssPx, dpr);
      return c;
    }
    const px = Math.round(cssPx * dpr), pad = Math.ceil(px * 0.3);
    const g = (this.labelProbe ??= document.createElement("canvas").getContext("2d"));
    if (!g) return { w: 0, h: 0 };
    if (this.probePx !== px) g.font = labelFont((this.probePx = px)); // parsing a font is dear
    return { w: Math.ceil(g.measureText(text).width) + 2 * pad, h: px + 2 * pad };
  }

  private remember(r: number, cell: Cell, text: string, color: string, step: number, dpr: number): void {
    const m = this.memo[r];
    m.cell = cell;
    m.text = text;
    m.color = color;
    m.step = step;
    m.dpr = dpr;
    m.gen = this.atlas.generation;
  }

  // The outlined text of a label too big for the atlas, as its picture would show it scaled by
  // `scale`, centred on (sx, sy), at a whole pixel size.
  private drawLabelText(ctx: CanvasRenderingContext2D, text: string, color: string, cssPx: number, dpr: number, sx: number, sy: number, scale: number): void {
    const px = Math.max(1, Math.round(cssPx * dpr * scale));
    const style = `${px}|${color}`;
    if (style !== this.textStyle) {
      if (!this.textStyle.startsWith(`${px}|`)) ctx.font = `700 ${px}px system-ui, sans-serif`; // parsing a font is dear
      this.textStyle = style;
      ctx.textAlign = "center";
      ctx.textBaseline = "middle";
      ctx.lineJoin = "round";
      ctx.lineWidth = Math.max(2, cssPx * 0.22) * dpr * scale;
      ctx.strokeStyle = "rgba(0,0,0,0.7)";
      ctx.fillStyle = color;
    }
    ctx.strokeText(text, sx, sy);
    ctx.fillText(text, sx, sy);
  }

  // Where a region's troop label sits on screen (CSS pixels from the top-left): for tests.
  // Where region r's troop label was drawn last (the middle of its text), CSS pixels, or its
  // anchor when it was not drawn: the point a press on r hits.
  labelDrawnPoint(r: number, v: View): [number, number] {
    const p = this.placed;
    for (let i = 0; i < this.placedCount; i++)
      if (this.drawnLabel[i] === r) {
        const badge = this.marks[r] & MARK_TARGET ? BADGE_SPAN * this.drawDpr : 0;
        return [(p[4 * i] + badge + p[4 * i + 2]) / 2 / this.drawDpr, (p[4 * i + 1] + p[4 * i + 3]) / 2 / this.drawDpr];
      }
    return this.labelScreenPoint(r, v);
  }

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

// Whether a layer holds the whole view around (x, y).
function covers(p: LayerPlace, x: number, y: number, halfW: number, halfH: number): boolean {
  return Math.abs(x - p.x) + halfW <= p.w / 2 / p.k && Math.abs(y - p.y) + halfH <= p.h / 2 / p.k;
}

// Copies a layer onto the view, in whole device pixels when it is at the view's scale.
function copyLayer(ctx: CanvasRenderingContext2D, L: Layer, v: View, k: number, W: number, H: number): void {
  const s = k / L.place.k;
  let ox = W / 2 + (L.place.x - v.x) * k - (L.place.w / 2) * s;
  let oy = H / 2 - (L.place.y - v.y) * k - (L.place.h / 2) * s;
  if (s === 1) {
    ox = Math.round(ox);
    oy = Math.round(oy);
  }
  ctx.setTransform(s, 0, 0, s, ox, oy);
  ctx.drawImage(L.image, 0, 0);
}
