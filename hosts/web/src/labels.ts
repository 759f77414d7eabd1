// Troop labels on the map. The core lays them out for each drawn view (the scene's LayoutLabels:
// the two picture sizes, the player's, the source's and the targets' labels first and never
// crowded out, the others biggest first, left out where they would cover one already placed); the
// page draws each one from a picture made once per text, colour and size into the label atlas and
// then only copied: drawing outlined text for hundreds of labels every frame is what made panning
// slow.
import { LabelsAhead } from "./labelAhead";
import { copyCell, LabelAtlas, labelFont, type Cell } from "./labelAtlas";
import { BADGE_SPAN, drawBadge, MARK_TARGET } from "./marks";
import { PLACED_WORDS, type SceneView } from "./scene";

export interface LabelBox {
  region: number;
  box: [number, number, number, number]; // left, top, right, bottom
  always?: boolean; // drawn whatever crowds it (the player's, the source's, a target's)
  text?: string; // what it shows
}

// Where labels are laid out: the camera (world units) and the screen in device pixels.
export interface LabelPlace {
  x: number;
  y: number;
  size: number;
  W: number;
  H: number;
  dpr: number;
}

interface Drawn {
  img: Cell | null; // null: made in this frame, or too big for the atlas
  sx: number;
  sy: number;
  w: number;
  h: number;
  step: number;
  scale: number;
  left: number; // the box's left edge: a target's badge is drawn there
}

const FONT_PX = 100; // the size the digits are measured at for the core's layout

export class TroopLabels {
  readonly text: string[]; // each region's label as the scene has it ("" for none)
  readonly color: string[];
  framePictures = 0; // pictures the last drawn frame had to make itself
  private readonly atlas = new LabelAtlas(1024, 8);
  private readonly ahead: LabelsAhead;
  // The picture each region's label last had and what it shows: a frame builds a key and looks it
  // up only when one of those changed.
  private readonly memo: { cell: Cell | null; text: string; color: string; step: number; dpr: number; gen: number }[];
  private memoGen = 0;
  private readonly toDraw: Drawn[];
  private readonly placed: Float32Array; // boxes of the labels drawn, device pixels
  private readonly drawnRegion: Int32Array;
  private placedCount = 0;
  private readonly hiddenRegion: Int32Array;
  private readonly hiddenBox: Float32Array;
  private hiddenCount = 0;
  private always: Uint8Array;
  private probe: CanvasRenderingContext2D | null = null;
  private probePx = 0;
  private textStyle = ""; // the font and colours drawText last set, in this frame

  constructor(private readonly scene: SceneView) {
    const n = scene.n;
    this.text = new Array<string>(n).fill("");
    this.color = new Array<string>(n).fill("#fff");
    this.ahead = new LabelsAhead(this.atlas, n);
    this.memo = Array.from({ length: n }, () => ({ cell: null, text: "", color: "", step: 0, dpr: 0, gen: -1 }));
    this.toDraw = Array.from({ length: n }, () => ({ img: null, sx: 0, sy: 0, w: 0, h: 0, step: 0, scale: 0, left: 0 }));
    this.placed = new Float32Array(4 * n);
    this.drawnRegion = new Int32Array(n);
    this.hiddenRegion = new Int32Array(n);
    this.hiddenBox = new Float32Array(4 * n);
    this.always = new Uint8Array(n);
    // The core sizes the boxes by the font's digits, as the atlas measures them.
    const g = this.probeAt(FONT_PX);
    scene.setFont((d) => (g ? g.measureText(d).width : 0.6 * FONT_PX), FONT_PX);
  }

  // Region r's label from the scene (its dirty bits said it changed); whether it differs.
  read(r: number): boolean {
    const text = this.scene.label(r), color = this.scene.labelColour(r);
    const changed = text !== this.text[r] || color !== this.color[r];
    this.text[r] = text;
    this.color[r] = color;
    return changed;
  }

  // The pictures a draw at this place is likely to make, a few a step ahead of it (at start-up,
  // so that the first frames only copy them); drawn into the atlas every few pictures.
  *steps(p: LabelPlace): Generator<void> {
    let made = 0;
    const l = this.scene.layout(p.x, p.y, p.size, p.W, p.H, p.dpr);
    const lists: [Float32Array, Int32Array, number][] = [[l.placed.slice(), l.regions.slice(), l.count], [l.hidden.slice(), l.hiddenRegions.slice(), l.hiddenCount]];
    for (const [f, ri, count] of lists)
      for (let i = 0; i < count; i++) {
        const r = ri[i * PLACED_WORDS], step = f[i * PLACED_WORDS + 7];
        const key = `${this.text[r]}|${this.color[r]}|${step}|${p.dpr}`;
        if (this.atlas.get(key)) continue;
        this.atlas.make(key, this.text[r], this.color[r], step, p.dpr);
        if (++made % 16 === 0) this.atlas.settle();
        yield;
      }
    this.atlas.settle();
  }

  // The core's layout for this place, turned into what draw() copies.
  layout(p: LabelPlace, always: Uint8Array): void {
    this.always = always;
    const l = this.scene.layout(p.x, p.y, p.size, p.W, p.H, p.dpr);
    if (this.memoGen !== this.atlas.generation) {
      for (const m of this.memo) m.cell = null; // nor keeps a forgotten page alive
      this.memoGen = this.atlas.generation;
    }
    const f = l.placed, ri = l.regions;
    for (let i = 0; i < l.count; i++) {
      const o = i * PLACED_WORDS, r = ri[o];
      const text = this.text[r], color = this.color[r];
      const step = f[o + 7], scale = f[o + 8];
      const img = this.picture(r, text, color, step, p.dpr);
      this.placed.set(f.subarray(o + 1, o + 5), 4 * i);
      this.drawnRegion[i] = r;
      const d = this.toDraw[i];
      d.img = "page" in img ? img : null;
      d.sx = f[o + 5];
      d.sy = f[o + 6];
      d.w = img.w * scale;
      d.h = img.h * scale;
      d.step = step;
      d.scale = scale;
      d.left = f[o + 1];
      this.ahead.drawn(r, text, step, p.dpr, color);
    }
    this.placedCount = l.count;
    for (let i = 0; i < l.hiddenCount; i++) {
      const o = i * PLACED_WORDS;
      this.hiddenRegion[i] = l.hiddenRegions[o];
      this.hiddenBox.set(l.hidden.subarray(o + 1, o + 5), 4 * i);
    }
    this.hiddenCount = l.hiddenCount;
  }

  // Draws the labels laid out last, in screen space, and each target's badge over its label.
  // Pictures missing are drawn into the atlas first, all of them, so that the atlas is read once
  // and not once per new picture; a label too big for it is drawn as text.
  draw(ctx: CanvasRenderingContext2D, dpr: number, marks: Uint8Array): void {
    this.textStyle = "";
    this.framePictures = 0;
    const n = this.placedCount;
    for (let i = 0; i < n; i++) {
      const d = this.toDraw[i], r = this.drawnRegion[i];
      if (d.img) continue;
      this.framePictures++;
      const text = this.text[r], color = this.color[r];
      d.img = this.atlas.make(`${text}|${color}|${d.step}|${dpr}`, text, color, d.step, dpr) ?? null;
      if (d.img) this.remember(r, d.img, text, color, d.step, dpr);
    }
    for (let i = 0; i < n; i++) {
      const d = this.toDraw[i], r = this.drawnRegion[i];
      if (d.img) copyCell(ctx, d.img, d.sx - d.w / 2, d.sy - d.h / 2, d.w, d.h);
      else this.drawText(ctx, this.text[r], this.color[r], d.step, dpr, d.sx, d.sy, d.scale);
      const target = marks[r] & MARK_TARGET;
      if (target) drawBadge(ctx, target, d.left + BADGE_SPAN * dpr * 0.5, d.sy, dpr);
    }
  }

  // After a click that changed the troop counts (Next Turn): the pictures of the new numbers of
  // the labels drawn last, made now, while the page waits for the frame that shows them.
  picturesNow(dpr: number): void {
    let made = false;
    for (let i = 0; i < this.placedCount; i++) {
      const r = this.drawnRegion[i], text = this.text[r], color = this.color[r], step = this.toDraw[i].step;
      const key = `${text}|${color}|${step}|${dpr}`;
      if (this.atlas.get(key)) continue;
      const cell = this.atlas.make(key, text, color, step, dpr);
      if (!cell) continue;
      made = true;
      this.remember(r, cell, text, color, step, dpr);
    }
    if (made) this.atlas.settle();
  }

  // The region whose label (with its badge) was drawn under (px, py), device pixels, or -1; where
  // labels a region must show overlap, the one whose text's middle is nearest wins.
  labelAt(px: number, py: number, dpr: number, marks: Uint8Array): number {
    const p = this.placed;
    let best = -1, bestD = Infinity;
    for (let i = 0; i < this.placedCount; i++) {
      if (px < p[4 * i] || px > p[4 * i + 2] || py < p[4 * i + 1] || py > p[4 * i + 3]) continue;
      const r = this.drawnRegion[i], badge = marks[r] & MARK_TARGET ? BADGE_SPAN * dpr : 0;
      const d = Math.hypot(px - (p[4 * i] + badge + p[4 * i + 2]) / 2, py - (p[4 * i + 1] + p[4 * i + 3]) / 2);
      if (d < bestD) {
        best = r;
        bestD = d;
      }
    }
    return best;
  }

  // The middle of region r's label text as last drawn, device pixels, or null when it was not.
  drawnPoint(r: number, dpr: number, marks: Uint8Array): [number, number] | null {
    const p = this.placed;
    for (let i = 0; i < this.placedCount; i++)
      if (this.drawnRegion[i] === r) {
        const badge = marks[r] & MARK_TARGET ? BADGE_SPAN * dpr : 0;
        return [(p[4 * i] + badge + p[4 * i + 2]) / 2, (p[4 * i + 1] + p[4 * i + 3]) / 2];
      }
    return null;
  }

  // The labels of the last drawn frame in CSS pixels, for tests: the drawn ones in drawing order,
  // and those crowding hid.
  drawnLabels(dpr: number): { drawn: LabelBox[]; hidden: LabelBox[] } {
    const list = (regions: Int32Array, boxes: Float32Array, n: number): LabelBox[] =>
      Array.from({ length: n }, (_, i) => ({
        region: regions[i],
        box: [boxes[4 * i] / dpr, boxes[4 * i + 1] / dpr, boxes[4 * i + 2] / dpr, boxes[4 * i + 3] / dpr],
        always: this.always[regions[i]] === 1,
        text: this.text[regions[i]],
      }));
    return { drawn: list(this.drawnRegion, this.placed, this.placedCount), hidden: list(this.hiddenRegion, this.hiddenBox, this.hiddenCount) };
  }

  // A picture not made yet is only measured here (the core placed it by its digits) and made
  // before the labels are drawn.
  private picture(r: number, text: string, color: string, step: number, dpr: number): Cell | { w: number; h: number } {
    const m = this.memo[r];
    if (m.cell && m.text === text && m.color === color && m.step === step && m.dpr === dpr && m.gen === this.atlas.generation) return m.cell;
    const c = this.atlas.get(`${text}|${color}|${step}|${dpr}`);
    if (c) {
      this.remember(r, c, text, color, step, dpr);
      return c;
    }
    const px = Math.round(step * dpr), pad = Math.ceil(px * 0.3);
    const g = this.probeAt(px);
    if (!g) return { w: 0, h: 0 };
    return { w: Math.ceil(g.measureText(text).width) + 2 * pad, h: px + 2 * pad };
  }

  private probeAt(px: number): CanvasRenderingContext2D | null {
    const g = (this.probe ??= document.createElement("canvas").getContext("2d"));
    if (g && this.probePx !== px) g.font = labelFont((this.probePx = px)); // parsing a font is dear
    return g;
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
  private drawText(ctx: CanvasRenderingContext2D, text: string, color: string, cssPx: number, dpr: number, sx: number, sy: number, scale: number): void {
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
}
