// The core's map scene (src/scene/MapScene.h) as typed arrays over the module's memory: what the
// map draws, refreshed by the core after every frame and input call, with dirty bits saying what
// changed. The views are made again when the module's memory grows (that detaches the old ones).
import type { Core } from "./core";
import { LABEL_CHARS } from "./generated/constants";

// A placed label: region, then box x0, y0, x1, y1, centre x, y, picture step, scale (9 words).
export const PLACED_WORDS = 9;

export class SceneView {
  readonly n: number;
  private buffer: ArrayBuffer | SharedArrayBuffer | null = null;
  colours!: Uint8Array; // r, g, b, a a region
  shown!: Uint8Array;
  detail!: Uint8Array;
  marks!: Uint8Array;
  labelAlways!: Uint8Array; // the player's, the source's and the targets' labels: never crowded out
  labelChars!: Uint8Array;
  labelLengths!: Uint8Array;
  labelColours!: Uint8Array;
  towers!: Float32Array;
  dirty!: Uint8Array;
  private dirtyList!: Int32Array;

  constructor(private readonly core: Core) {
    this.n = core.x.cq_region_count();
    this.views();
  }

  // The arrays live for the game's life; only a grown memory moves them.
  private views(): void {
    const x = this.core.x, n = this.n, buf = x.memory.buffer;
    if (buf === this.buffer) return;
    this.buffer = buf;
    const u8 = (p: number, len: number) => new Uint8Array(buf, p, len);
    this.colours = u8(x.cq_scene_colours(), 4 * n);
    this.shown = u8(x.cq_scene_shown(), n);
    this.detail = u8(x.cq_scene_detail(), n);
    this.marks = u8(x.cq_scene_marks(), n);
    this.labelAlways = u8(x.cq_scene_label_always(), n);
    this.labelChars = u8(x.cq_scene_label_chars(), LABEL_CHARS * n);
    this.labelLengths = u8(x.cq_scene_label_lengths(), n);
    this.labelColours = u8(x.cq_scene_label_colours(), 4 * n);
    this.towers = new Float32Array(buf, x.cq_scene_towers(), 4 * n);
    this.dirty = u8(x.cq_scene_dirty(), n);
    this.dirtyList = new Int32Array(buf, x.cq_scene_dirty_list(), n);
  }

  // What changed since the last clear (SceneChange bits) and the dirty regions.
  changes(): { changed: number; regions: Int32Array } {
    this.views();
    const x = this.core.x;
    return { changed: x.cq_scene_changed(), regions: this.dirtyList.subarray(0, x.cq_scene_dirty_count()) };
  }
  clear(): void {
    this.core.x.cq_scene_clear();
  }

  label(r: number): string {
    const len = this.labelLengths[r], at = r * LABEL_CHARS;
    let s = "";
    for (let i = 0; i < len; i++) s += String.fromCharCode(this.labelChars[at + i]);
    return s;
  }
  labelPoint(r: number): [number, number] {
    const x = this.core.x;
    return [this.core.f32(x.cq_scene_label_x(), this.n)[r], this.core.f32(x.cq_scene_label_y(), this.n)[r]];
  }
  // The region's colour as CSS.
  colour(r: number): string {
    return rgba(this.colours, 4 * r);
  }
  labelColour(r: number): string {
    return rgba(this.labelColours, 4 * r);
  }

  // The route line: x, y a point, its CSS colour and width.
  line(): { points: Float32Array; color: string; width: number } {
    const x = this.core.x, n = x.cq_scene_line_count();
    const st = this.core.f32(x.cq_scene_line_style(), 5);
    const c = (v: number) => Math.round(v * 255);
    return {
      points: n >= 2 ? this.core.f32(x.cq_scene_line(), 2 * n).slice() : new Float32Array(0),
      color: `rgba(${c(st[0])},${c(st[1])},${c(st[2])},${st[3]})`,
      width: st[4],
    };
  }
  seaLinks(): Float32Array {
    const x = this.core.x;
    return this.core.f32(x.cq_scene_sea_links(), 4 * x.cq_scene_sea_link_count()).slice();
  }
  flash(): number[] {
    const x = this.core.x;
    return Array.from(this.core.i32(x.cq_scene_flash(), x.cq_scene_flash_count()));
  }
  settings(): { labelScale: number; reducedMotion: boolean; colourBlind: boolean } {
    const s = this.core.f32(this.core.x.cq_scene_settings(), 3);
    return { labelScale: s[0], reducedMotion: s[1] !== 0, colourBlind: s[2] !== 0 };
  }

  // The label font: the advance of each digit, as a canvas measures it at `px` pixels.
  setFont(measure: (digit: string) => number, px: number): void {
    const x = this.core.x, s = this.core.f32(x.cq_scratch(), 10);
    for (let d = 0; d < 10; d++) s[d] = measure(String(d));
    x.cq_scene_set_font(px);
  }

  // The labels laid out for a view in device pixels: the placed ones and those crowding hid, as
  // floats (PLACED_WORDS a label; word 0 is the region, as an int).
  layout(x0: number, y0: number, size: number, w: number, h: number, dpr: number): { placed: Float32Array; regions: Int32Array; count: number; hidden: Float32Array; hiddenRegions: Int32Array; hiddenCount: number } {
    const x = this.core.x;
    const count = x.cq_scene_layout(x0, y0, size, w, h, dpr);
    const buf = x.memory.buffer;
    const p = x.cq_scene_placed(), hp = x.cq_scene_hidden(), hiddenCount = x.cq_scene_hidden_count();
    return {
      placed: new Float32Array(buf, p, count * PLACED_WORDS),
      regions: new Int32Array(buf, p, count * PLACED_WORDS),
      count,
      hidden: new Float32Array(buf, hp, hiddenCount * PLACED_WORDS),
      hiddenRegions: new Int32Array(buf, hp, hiddenCount * PLACED_WORDS),
      hiddenCount,
    };
  }
}

function rgba(b: Uint8Array, i: number): string {
  return `rgba(${b[i]},${b[i + 1]},${b[i + 2]},${b[i + 3] === 255 ? 1 : +(b[i + 3] / 255).toFixed(3)})`;
}
