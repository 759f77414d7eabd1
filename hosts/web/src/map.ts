// The map on a canvas, in world coordinates through the core's main camera, drawn from the core's
// map scene (scene.ts): the region layer (fills by the scene's colours, outlines at the detail the
// core loaded, drawn apart, see layer.ts) copied with the camera's transform, and over it troop
// labels (labels.ts), stronghold towers, the route line and flashes. Redrawn only when the scene
// says something on it changed or the camera moved.
import type { Core } from "./core";
import { DIRTY_DETAIL, DIRTY_FILL, DIRTY_LABEL, DIRTY_MARKS, DIRTY_TOWER, FLASH_SECONDS, SCENE_FLASH, SCENE_LINE, SCENE_REGIONS,
  SCENE_SETTINGS } from "./generated/constants";
import type { Shape } from "./hit";
import { TroopLabels, type LabelBox } from "./labels";
import { layerSource, PageLayers, type Init, type Layer, type LayerSource } from "./layer";
import { ringsPath, SEA, type LayerPlace, type LayerTables } from "./layerDraw";
import { LAYER_MARKS, drawFrameMarks } from "./marks";
import { SceneView } from "./scene";
import { runAll } from "./slices";

export type { LabelBox } from "./labels";

const LAYER_MARGIN = 1.6; // the layer bitmap's size against the screen's
const LEAD_S = 0.15; // how far ahead of a moving camera the next layer is centred, in seconds
const STILL_MS = 120; // the camera counts as moving until it has been still this long
const BACKDROP_PX = 2048; // the whole-world layer shown where the newest layer does not reach yet
const PATCH_MAX = 64; // recoloured regions the page fills itself until the worker's layer has them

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

// A view as a string: equal strings, the same picture on screen.
const viewKey = (v: View) => `${v.x},${v.y},${v.size},${v.cssW},${v.cssH},${v.dpr}`;

export class MapView {
  readonly regionCount: number;
  readonly buttonId: Int32Array; // the region buttons, by region: where the page's presses go
  readonly shapes: Shape[] = [];
  private readonly scene: SceneView;
  private readonly labels: TroopLabels;
  private readonly loadedSprites = new Set<number>(); // the regions' loaded outline sprites
  private readonly sentOutlines = new Set<number>(); // (region + 1) * 8 + detail, given to the layer source
  private readonly flashPaths = new Map<number, Path2D>(); // same key, built on the page for flashes
  private readonly tintCss: string[];
  private readonly regionActive: Uint8Array;
  private readonly towers = new Map<number, Tower>(); // region -> its tower
  private line: Float32Array = new Float32Array(0); // x, y a point
  private lineColor = "#fff";
  private lineWidth = 20;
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
  private readonly mapW: number;
  private readonly mapH: number;
  private lastView = "";
  private blurry = false;
  dirty = true;
  frames = 0; // frames actually drawn
  private flash: number[] = []; // regions glowing until flashUntil (performance.now() ms)
  private flashFrom = 0;
  private flashUntil = 0;

  // What needs every region (their shapes, the layer source's outlines) is read by startSteps(),
  // piecewise, before the first draw.
  constructor(private readonly core: Core, private readonly canvas: HTMLCanvasElement) {
    const x = core.x;
    const n = (this.regionCount = x.cq_region_count());
    this.scene = new SceneView(core);
    this.labels = new TroopLabels(this.scene);
    this.buttonId = new Int32Array(n);
    this.tintCss = new Array<string>(n).fill("#888");
    this.regionActive = new Uint8Array(n).fill(1);
    this.detail = new Uint8Array(n);
    this.marks = new Uint8Array(n);
    const b = core.f32(x.cq_map_bounds(), 4);
    this.mapX = b[0];
    this.mapY = b[1];
    this.mapW = b[2];
    this.mapH = b[3];
    this.tables = { tint: this.tintCss, active: this.regionActive, detail: this.detail, marks: this.marks, colourBlind: false, version: 0 };
  }

  // The troop label pictures a draw at this view is likely to make, a few a step ahead of it: at
  // the view's pixel density and, where a moving map is drawn at half of it, at that one too.
  *labelSteps(v: View): Generator<void> {
    for (const dpr of v.dpr >= 2 ? [v.dpr / 2, v.dpr] : [v.dpr]) {
      const W = Math.round(v.cssW * dpr), H = Math.round(v.cssH * dpr);
      yield* this.labels.steps({ x: v.x, y: v.y, size: v.size, W, H, dpr });
    }
  }

  // One region a step, then the whole scene, the layer source and its outlines.
  *startSteps(): Generator<void> {
    const core = this.core, x = core.x, n = this.regionCount;
    const buttons = core.find("Canvas/Buttons");
    for (let r = 0; r < n; r++) {
      yield;
      this.buttonId[r] = x.cq_child(buttons, r);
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
    }
    yield;
    // Everything the scene holds, read once; from here on only what its dirty bits name.
    for (let r = 0; r < n; r++) this.readRegion(r, DIRTY_FILL | DIRTY_DETAIL | DIRTY_MARKS | DIRTY_LABEL | DIRTY_TOWER, false);
    this.readLine();
    this.readSettings();
    this.scene.clear();
    yield;
    const box = new Float32Array(4 * n);
    this.shapes.forEach((sh, r) => box.set([sh.minX, sh.minY, sh.maxX, sh.maxY], 4 * r));
    // Straits and crossings, already split at the map's edge by the core.
    this.init = { regionCount: n, mapW: this.mapW, mapH: this.mapH, box, seaLinks: this.scene.seaLinks() };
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

  // Regions glow for a moment (the turn report's regions that changed hands, as the scene names them).
  private flashRegions(regions: number[], durationMs: number): void {
    this.flash = regions.filter((r) => Number.isInteger(r) && r >= 0 && r < this.shapes.length);
    this.flashFrom = performance.now();
    this.flashUntil = this.flashFrom + durationMs;
    this.dirty = true;
  }

  flashing(): number[] {
    return performance.now() < this.flashUntil ? this.flash.slice() : [];
  }

  // A sprite was loaded or released (the count of loaded outlines is the tests'; the detail each
  // region is drawn at comes from the scene).
  spriteEvent(sprite: number, loaded: boolean): void {
    if (this.core.x.cq_sprite_region(sprite) < 0) return; // pinned interface pictures
    if (loaded) this.loadedSprites.add(sprite);
    else this.loadedSprites.delete(sprite);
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

  // Bench entry: every region a new colour, written to the tint table as a scene colour is.
  benchRecolour(i: number): void {
    for (let r = 0; r < this.regionCount; r++) this.tintCss[r] = `rgb(${(r * 37 + i * 11) % 255},${(r * 91) % 255},${(i * 29) % 255})`;
    for (let r = 0; r < this.regionCount; r++) this.patches.set(r, this.tables.version + 1);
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

  // What the scene's dirty bits say changed: the layer's tables, the labels, the towers, the route
  // line, a flash, the settings. Called after every core frame and every click.
  sync(): void {
    const { changed, regions } = this.scene.changes();
    if (!changed) return;
    let draw = false;
    if (changed & SCENE_REGIONS) {
      const dirty = this.scene.dirty;
      for (const r of regions) if (this.readRegion(r, dirty[r], true)) draw = true;
    }
    if (changed & SCENE_LINE) {
      this.readLine();
      draw = true;
    }
    if (changed & SCENE_FLASH) this.flashRegions(this.scene.flash(), FLASH_SECONDS * 1000);
    if (changed & SCENE_SETTINGS) {
      this.readSettings();
      draw = true;
    }
    this.scene.clear();
    if (draw) this.dirty = true;
  }

  // Region r's part of the scene as `bits` name it; whether the map must be drawn again for it.
  // Many new colours at once show with the worker's next layer: until it comes there is nothing
  // new to draw.
  private readRegion(r: number, bits: number, patch: boolean): boolean {
    const s = this.scene;
    let draw = false;
    if (bits & DIRTY_FILL) {
      const css = s.colour(r), active = s.shown[r];
      if (css !== this.tintCss[r] || active !== this.regionActive[r]) {
        this.tintCss[r] = css;
        this.regionActive[r] = active;
        this.tablesDirty = true;
        if (patch) this.patches.set(r, this.tables.version + 1);
        if (this.patches.size <= PATCH_MAX) draw = true;
      }
    }
    if (bits & DIRTY_DETAIL && s.detail[r] !== this.detail[r]) {
      this.detail[r] = s.detail[r];
      if (this.source) this.sendOutline(this.source, r, this.detail[r]);
      this.tablesDirty = true;
      draw = true;
    }
    if (bits & DIRTY_MARKS && s.marks[r] !== this.marks[r]) {
      if ((s.marks[r] ^ this.marks[r]) & LAYER_MARKS) this.tablesDirty = true;
      this.marks[r] = s.marks[r];
      draw = true;
    }
    if (bits & DIRTY_LABEL && this.labels.read(r)) draw = true;
    if (bits & DIRTY_TOWER) {
      // The keep is drawn its rect's larger side tall.
      const t = s.towers, w = t[4 * r + 2], h = t[4 * r + 3];
      if (w > 0) this.towers.set(r, { x: t[4 * r], y: t[4 * r + 1], size: Math.max(w, h) });
      else this.towers.delete(r);
      draw = true;
    }
    return draw;
  }
  private readLine(): void {
    const l = this.scene.line();
    this.line = l.points;
    this.lineColor = l.color;
    this.lineWidth = l.width;
  }
  private readSettings(): void {
    const st = this.scene.settings();
    this.colourBlind = st.colourBlind;
    this.still = st.reducedMotion;
  }

  // After a click that changed the troop counts (Next Turn): the pictures of the new numbers for
  // the labels drawn last frame, made now, as a map at rest is drawn (as it mostly is when a turn
  // is asked for). The scene already holds them: the core refreshed it after the click.
  picturesNow(): void {
    this.labels.picturesNow(this.sharpDpr);
  }

  // A click's changes (Next Turn's new troop counts, a conquest's colours), drawn and rasterised in
  // the click's own task while the page waits for its next frame, so that frame has nothing left
  // to draw: the scene is the state after the click, so the labels are those the frame prints.
  // Only for a camera at rest where the last frame left it: a moving map is drawn by its frames,
  // whose timing steers the layers ahead of it.
  drawForClick(v: View): void {
    if (viewKey(v) !== this.lastView || performance.now() - this.lastMove < STILL_MS || this.blurry) return;
    // No pixel is read back to hurry the drawing on: a browser moves a canvas read back more than
    // once off the graphics card for good, and this one is the whole map.
    this.draw(v);
  }

  // Draws when something changed or the view moved; returns whether it drew. The region layer is
  // only copied (scaled a little when zooming, unsmoothed while the camera moves); a new one is
  // asked for ahead of a moving camera before the view leaves the newest, when its scale drifts
  // too far or its colours are old, and at the exact scale once the camera rests.
  draw(v0: View): boolean {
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
    for (const t of this.towers.values()) {
      const px = (t.size * k) / v.dpr;
      if (px < 6) continue;
      if (Math.abs(t.x - v.x) > viewW + t.size || Math.abs(t.y - v.y) > v.size + t.size) continue;
      drawTower(ctx, t.x, t.y, t.size);
    }

    if (this.line.length >= 4) {
      ctx.strokeStyle = this.lineColor;
      ctx.lineWidth = Math.max(this.lineWidth, (3 * v.dpr) / k);
      ctx.lineCap = "round";
      ctx.beginPath();
      ctx.moveTo(this.line[0], this.line[1]);
      for (let i = 2; i < this.line.length; i += 2) ctx.lineTo(this.line[i], this.line[i + 1]);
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

    // Troop labels in screen space, laid out by the core, then the targets' badges.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.labels.layout({ x: v.x, y: v.y, size: v.size, W, H, dpr: v.dpr }, this.scene.labelAlways);
    this.labels.draw(ctx, v.dpr, this.marks);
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

  // The troop labels of the last drawn frame in CSS pixels, for tests: the drawn ones in drawing
  // order, and those crowding hid.
  drawnLabels(cssDpr: number): { drawn: LabelBox[]; hidden: LabelBox[] } {
    return this.labels.drawnLabels(this.frames > 0 ? this.drawDpr : cssDpr); // a moving map may have been drawn coarser
  }
  get framePictures(): number {
    return this.labels.framePictures;
  }

  // The region whose troop label (with its badge) was drawn under (x, y), CSS pixels of the canvas,
  // or -1: a press on a label is a press on its region, wherever its outline lies.
  labelAt(x: number, y: number): number {
    return this.labels.labelAt(x * this.drawDpr, y * this.drawDpr, this.drawDpr, this.marks);
  }

  // Where region r's troop label was drawn last (the middle of its text), CSS pixels, or its
  // anchor when it was not drawn: the point a press on r hits.
  labelDrawnPoint(r: number, v: View): [number, number] {
    const p = this.labels.drawnPoint(r, this.drawDpr, this.marks);
    return p ? [p[0] / this.drawDpr, p[1] / this.drawDpr] : this.labelScreenPoint(r, v);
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
