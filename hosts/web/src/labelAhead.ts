// Pictures of the army numbers a turn is likely to bring, made into the label atlas while the page
// is idle: after a turn most labels change, and a picture made ahead is only copied in the turn's
// frame.
import type { LabelAtlas } from "./labelAtlas";

// The army changes a turn most often brings, likeliest first, after the region's own last change
// and its neighbours (a region's growth changes little from turn to turn).
const AHEAD = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, 13, 14, 15, 16, -3, -4, -5, 17, 18, 19, 20];
const OWN = [0, 1, -1, 2, -2]; // around the last change
const ROUNDS = OWN.length + AHEAD.length;

export class LabelsAhead {
  private readonly seen: string[]; // the text each region's likely next pictures were made for
  private readonly todo = new Map<number, [number, number, number, string, number]>(); // region -> army, size step, dpr, colour, last change
  private list: number[] | null = null; // its regions, in order
  private at = 0; // next index into AHEAD, and into list
  private i = 0;
  private area = 0; // device pixels made since the last new number
  private busy = false; // an idle slice is asked for

  constructor(private readonly atlas: LabelAtlas, regions: number) {
    this.seen = new Array<string>(regions).fill("");
  }

  // A label drawn this frame; a number not seen before starts over from the likeliest change
  // (pictures already made are found at once).
  drawn(r: number, text: string, step: number, dpr: number, color: string): void {
    const last = this.seen[r];
    if (last === text) return;
    this.seen[r] = text;
    const n = Number(text);
    if (!/^\d+$/.test(text) || !Number.isSafeInteger(n)) return;
    const was = /^\d+$/.test(last) ? Number(last) : n - 1; // no change seen yet: the commonest, one more
    this.todo.set(r, [n, step, dpr, color, n - was]);
    this.list = null;
    this.at = this.i = this.area = 0;
    this.kick();
  }

  // One chain of idle slices at a time, each within the idle time the page has before its next
  // frame.
  private kick(): void {
    if (this.busy || this.todo.size === 0) return;
    this.busy = true;
    const run = (ms: number) => {
      this.busy = false;
      this.make(ms);
    };
    if (typeof requestIdleCallback === "function") requestIdleCallback((d) => run(Math.min(4, d.timeRemaining()) / 2)); // half: the page draws them after
    else setTimeout(() => run(2), 0);
  }

  // A few milliseconds of pictures: each likely change for every label, then the next; at most
  // half the atlas since the last new number, so the pictures on screen stay.
  private make(ms: number): void {
    const until = performance.now() + ms, half = this.atlas.capacity / 2;
    const list = (this.list ??= [...this.todo.keys()]);
    while (this.at < ROUNDS && this.area <= half && performance.now() < until) {
      const [n, step, dpr, color, change] = this.todo.get(list[this.i])!;
      const v = n + (this.at < OWN.length ? change + OWN[this.at] : AHEAD[this.at - OWN.length]);
      if (++this.i >= list.length) {
        this.i = 0;
        this.at++;
      }
      if (v >= 0) {
        const text = String(v), before = this.atlas.size;
        const c = this.atlas.make(`${text}|${color}|${step}|${dpr}`, text, color, step, dpr);
        if (c && this.atlas.size > before) this.area += c.w * c.h;
      }
    }
    this.atlas.settle();
    if (this.at >= ROUNDS || this.area > half) {
      this.todo.clear(); // done until the next new number
      this.list = null;
    }
    this.kick();
  }
}
