// The timelapse: the world of the game (or of a world watched on a copy) at any turn of its
// history, over the page while the game itself stands still. The core replays the history into
// a map scene of its own (the holders of a turn in, each region's colour out) and gives the
// markers, the chart and every text; this view paints the regions whose colour changed since the
// last drawn turn, the timeline, the chart and the counter, and plays at 1 to 60 turns a second.
import type { Core } from "./core";
import type { VideoJob, VideoResult } from "./video";

// The video encoder is a script of its own (video.js), fetched the first time a video is made.
const VIDEO_SCRIPT = "./video.js";
let videoModule: Promise<{ exportVideo(job: VideoJob): Promise<VideoResult> }> | null = null;
const exportVideo = (job: VideoJob): Promise<VideoResult> => {
  videoModule ??= import(/* the page's own file, beside app.js */ VIDEO_SCRIPT) as Promise<{ exportVideo(job: VideoJob): Promise<VideoResult> }>;
  return videoModule.then((m) => m.exportVideo(job));
};

const SEA = "#1b2a3a", NEUTRAL = "#8a8a84", UNHELD = "#5a5a5a";
const SPEEDS = [1, 2, 5, 10, 20, 30, 60];
const WATCH_CHUNK = 5; // turns a watched world plays ahead of the view at once

export type Source = 0 | 1; // the game, the watched world

interface Marker {
  kind: number;
  turn: number;
  text: string;
}


const MARK_COLOUR = ["#5fd35f", "#ff6b5b", "#7fd0ff", "#b48cff", "#ffd24a", "#c8a050", "#ff3030", "#ffffff"];

export class Timelapse {
  private root: HTMLElement | null = null;
  private canvas!: HTMLCanvasElement;
  private ctx!: CanvasRenderingContext2D;
  private range!: HTMLInputElement;
  private playButton!: HTMLButtonElement;
  private speedSelect!: HTMLSelectElement;
  private counter!: HTMLElement;
  private chart!: SVGSVGElement;
  private cursorLine!: SVGLineElement;
  private marksBox!: HTMLElement;
  private caption!: HTMLElement;
  private paths: Path2D[] = [];
  private neutral: Path2D | null = null;
  private colours: string[] = [];
  private drawn = new Uint32Array(0); // RGBA of each region as drawn; 0 = not drawn yet
  private turn = 0;
  private first = 0;
  private last = 0;
  private position = 0; // real-valued turn while playing
  private playing = false;
  private speed = 10;
  private lastTime = -1;
  private raf = 0;
  private source: Source = 0;
  private watching = false;
  private markers: Marker[] = [];
  private transform = { k: 1, tx: 0, ty: 0 };
  private size = { w: 0, h: 0 };
  frames = 0; // frames drawn since opened (tests, benchmark)
  private frameTimes: number[] = [];
  private onClose: () => void = () => {};

  constructor(private readonly core: Core) {}

  get open(): boolean {
    return this.root !== null;
  }

  // Shows the history of `source`; `watch`: the watched world plays on as the view reaches its end.
  show(source: Source, watch: boolean, onClose: () => void): boolean {
    const x = this.core.x;
    if (this.root) this.close();
    if (x.cq_tl_open(source) < 0) return false;
    this.source = source;
    this.watching = watch;
    this.onClose = onClose;
    this.build();
    this.readHistory();
    this.resize();
    this.seek(watch ? this.last : this.first, true);
    if (watch) this.play(true);
    return true;
  }

  close(): void {
    if (!this.root) return;
    cancelAnimationFrame(this.raf);
    this.playing = false;
    this.root.remove();
    this.root = null;
    window.removeEventListener("resize", this.onResize);
    window.removeEventListener("keydown", this.onKey, true);
    if (this.source === 1) this.core.x.cq_watch_end();
    this.onClose();
  }

  // ---------------------------------------------------------------- test and benchmark entries
  state(): { turn: number; first: number; last: number; playing: boolean; speed: number; frames: number } {
    return { turn: this.turn, first: this.first, last: this.last, playing: this.playing, speed: this.speed, frames: this.frames };
  }
  // The CSS colour each region is drawn in now.
  drawnColours(): string[] {
    return Array.from(this.drawn, (c) => hex(c));
  }
  // Canvas pixel (device) of a world point, for tests that read the drawing back.
  pixelOf(wx: number, wy: number): [number, number] {
    const { k, tx, ty } = this.transform;
    return [wx * k + tx, ty - wy * k];
  }
  get mapCanvas(): HTMLCanvasElement {
    return this.canvas;
  }
  setSpeed(s: number): void {
    this.speed = Math.max(1, Math.min(60, s));
    if (this.speedSelect) this.speedSelect.value = String(this.speed);
  }
  frameIntervals(): number[] {
    return this.frameTimes.slice(1).map((t, i) => t - this.frameTimes[i]);
  }
  jump(turn: number): void {
    this.pause();
    this.seek(turn, true);
  }
  play(on = true): void {
    if (on && this.turn >= this.last && !this.watching) this.seek(this.first, true);
    this.playing = on;
    this.position = this.turn;
    this.lastTime = -1;
    if (on) this.frameTimes = [];
    if (this.playButton) this.playButton.textContent = on ? "Pause" : "Play";
    if (on) this.raf = requestAnimationFrame(this.tick);
  }
  pause(): void {
    this.play(false);
  }

  // ---------------------------------------------------------------- building
  private build(): void {
    const root = document.createElement("div");
    root.id = "timelapse";
    root.setAttribute("role", "dialog");
    root.setAttribute("aria-label", "Timelapse");
    const stage = document.createElement("div");
    stage.className = "tl-stage";
    this.canvas = document.createElement("canvas");
    this.canvas.className = "tl-map";
    this.ctx = this.canvas.getContext("2d", { alpha: false })!;
    this.counter = document.createElement("div");
    this.counter.className = "tl-counter";
    this.counter.setAttribute("aria-live", "off");
    this.caption = document.createElement("div");
    this.caption.className = "tl-caption";
    this.chart = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    this.chart.setAttribute("class", "tl-chart");
    this.chart.setAttribute("viewBox", "0 0 300 140");
    this.chart.setAttribute("preserveAspectRatio", "none");
    stage.append(this.canvas, this.counter, this.caption, this.chart);

    const bar = document.createElement("div");
    bar.className = "tl-bar";
    const button = (label: string, title: string, fn: () => void) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.title = title;
      b.setAttribute("aria-label", title);
      b.addEventListener("click", fn);
      return b;
    };
    this.playButton = button("Play", "Play or pause", () => this.play(!this.playing));
    this.playButton.dataset.role = "play";
    const back = button("◀", "Step back a turn", () => this.jump(this.turn - 1));
    const step = button("▶", "Step a turn", () => this.jump(this.turn + 1));
    const line = document.createElement("div");
    line.className = "tl-line";
    this.range = document.createElement("input");
    this.range.type = "range";
    this.range.setAttribute("aria-label", "Turn");
    this.range.addEventListener("input", () => {
      this.pause();
      this.seek(Number(this.range.value), true);
    });
    this.marksBox = document.createElement("div");
    this.marksBox.className = "tl-marks";
    line.append(this.marksBox, this.range);
    this.speedSelect = document.createElement("select");
    this.speedSelect.setAttribute("aria-label", "Turns a second");
    for (const s of SPEEDS) {
      const o = document.createElement("option");
      o.value = String(s);
      o.textContent = `${s}/s`;
      this.speedSelect.append(o);
    }
    this.speedSelect.value = String(this.speed);
    this.speedSelect.addEventListener("change", () => this.setSpeed(Number(this.speedSelect.value)));
    const video = button("Save video", "Save video", () => void this.saveVideo());
    video.dataset.role = "video";
    const close = button("Close", "Close the timelapse", () => this.close());
    close.dataset.role = "close";
    bar.append(this.playButton, back, step, line, this.speedSelect, video, close);
    root.append(stage, bar);
    document.body.append(root);
    this.root = root;
    window.addEventListener("resize", this.onResize);
    window.addEventListener("keydown", this.onKey, true);
    close.focus();

    if (this.paths.length === 0) this.readShapes();
  }

  private readShapes(): void {
    const x = this.core.x;
    const n = x.cq_region_count();
    const path = (r: number): Path2D => {
      const p = new Path2D();
      const rings = x.cq_outline_ring_count(r, 0);
      if (rings <= 0) return p;
      const starts = this.core.u32(x.cq_outline_ring_starts(r, 0), rings + 1).slice();
      const pts = this.core.f32(x.cq_outline_points(r, 0), x.cq_outline_point_count(r, 0) * 2).slice();
      for (let k = 0; k < rings; k++) {
        const a = starts[k], b = starts[k + 1];
        if (b - a < 3) continue;
        p.moveTo(pts[2 * a], pts[2 * a + 1]);
        for (let i = a + 1; i < b; i++) p.lineTo(pts[2 * i], pts[2 * i + 1]);
        p.closePath();
      }
      return p;
    };
    for (let r = 0; r < n; r++) this.paths.push(path(r));
    this.neutral = path(-1);
    this.colours = [];
    for (let k = 0; k < 160; k++) this.colours.push(`#${x.cq_nation_rgb(k).toString(16).padStart(6, "0")}`);
  }

  private readHistory(): void {
    const x = this.core.x;
    this.first = x.cq_tl_first();
    this.last = x.cq_tl_last();
    this.range.min = String(this.first);
    this.range.max = String(this.last);
    this.markers = [];
    for (let i = 0; i < x.cq_tl_marker_count(); i++) {
      const m = this.core.i32(x.cq_tl_marker(i), 4);
      const kind = m[0], turn = m[1];
      this.markers.push({ kind, turn, text: this.core.str(x.cq_tl_marker_text(i)) });
    }
    this.marksBox.replaceChildren();
    const span = Math.max(1, this.last - this.first);
    for (const m of this.markers) {
      const b = document.createElement("button");
      b.type = "button";
      b.style.left = `${((m.turn - this.first) / span) * 100}%`;
      b.style.background = MARK_COLOUR[m.kind] ?? "#fff";
      b.title = `${this.core.str(x.cq_tl_counter(m.turn))}: ${m.text}`;
      b.setAttribute("aria-label", b.title);
      b.dataset.turn = String(m.turn);
      b.addEventListener("click", () => this.jump(m.turn));
      this.marksBox.append(b);
    }
    this.caption.textContent = this.core.str(x.cq_tl_caption(this.first, this.last));
    this.drawChart();
  }

  private drawChart(): void {
    const x = this.core.x;
    const k = x.cq_tl_chart_count();
    const turns = this.last - this.first + 1;
    const table = new Int16Array(x.memory.buffer, x.cq_tl_chart(), k * turns).slice();
    let top = 1;
    for (const v of table) top = Math.max(top, v);
    const W = 300, H = 140, pad = 6;
    const svg = "http://www.w3.org/2000/svg";
    this.chart.replaceChildren();
    const step = Math.max(1, Math.floor(turns / 300));
    for (let j = 0; j < k; j++) {
      const nation = x.cq_tl_chart_nation(j);
      const pl = document.createElementNS(svg, "polyline");
      const pts: string[] = [];
      for (let t = 0; t < turns; t += step) pts.push(`${((t / Math.max(1, turns - 1)) * (W - 2 * pad) + pad).toFixed(1)},${(H - pad - (table[t * k + j] / top) * (H - 2 * pad)).toFixed(1)}`);
      pl.setAttribute("points", pts.join(" "));
      pl.setAttribute("fill", "none");
      pl.setAttribute("stroke", this.colourOf(nation));
      pl.setAttribute("stroke-width", j === 0 ? "3" : "1.5");
      pl.setAttribute("vector-effect", "non-scaling-stroke");
      const title = document.createElementNS(svg, "title");
      title.textContent = this.core.str(x.cq_nation_name(nation));
      pl.append(title);
      this.chart.append(pl);
    }
    this.cursorLine = document.createElementNS(svg, "line");
    this.cursorLine.setAttribute("y1", "0");
    this.cursorLine.setAttribute("y2", String(H));
    this.cursorLine.setAttribute("stroke", "#fff");
    this.cursorLine.setAttribute("stroke-dasharray", "3 3");
    this.chart.append(this.cursorLine);
  }

  private colourOf(h: number): string {
    return h < this.colours.length ? this.colours[h] : UNHELD;
  }

  private readonly onResize = () => {
    this.resize();
    this.seek(this.turn, true);
  };
  private readonly onKey = (e: KeyboardEvent) => {
    if (!this.root) return;
    if (e.key === "Escape") this.close();
    else if (e.key === " ") this.play(!this.playing);
    else if (e.key === "ArrowLeft") this.jump(this.turn - 1);
    else if (e.key === "ArrowRight") this.jump(this.turn + 1);
    else {
      e.stopPropagation(); // no key reaches the game behind the timelapse
      return;
    }
    e.preventDefault();
    e.stopPropagation();
  };

  private resize(): void {
    const dpr = window.devicePixelRatio || 1;
    const rect = this.canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(rect.width * dpr)), h = Math.max(1, Math.round(rect.height * dpr));
    this.canvas.width = w;
    this.canvas.height = h;
    this.size = { w, h };
    const b = this.core.f32(this.core.x.cq_map_bounds(), 4); // centre x, y, width, height
    const k = Math.min(w / b[2], h / b[3]);
    this.transform = { k, tx: w / 2 - b[0] * k, ty: h / 2 + b[1] * k };
    this.drawn = new Uint32Array(this.paths.length);
  }

  // ---------------------------------------------------------------- drawing
  private seek(turn: number, now: boolean): void {
    const x = this.core.x;
    turn = Math.max(this.first, Math.min(this.last, Math.round(turn)));
    x.cq_tl_seek(turn);
    const colours = this.core.u32(x.cq_tl_colours(), this.paths.length);
    this.turn = turn;
    const ctx = this.ctx;
    const { k, tx, ty } = this.transform;
    const full = this.drawn.length > 0 && this.drawn[0] === 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (full) {
      ctx.fillStyle = SEA;
      ctx.fillRect(0, 0, this.size.w, this.size.h);
    }
    ctx.setTransform(k, 0, 0, -k, tx, ty);
    if (full && this.neutral) {
      ctx.fillStyle = NEUTRAL;
      ctx.fill(this.neutral, "evenodd");
    }
    // The scene's colours: a region is painted again only when its colour changed.
    for (let r = 0; r < this.paths.length; r++) {
      const c = colours[r];
      if (c === this.drawn[r]) continue;
      ctx.fillStyle = hex(c);
      ctx.fill(this.paths[r], "evenodd");
      this.drawn[r] = c;
    }
    this.frames++;
    if (now || !this.playing) this.range.value = String(turn);
    this.counter.innerHTML = "";
    const b = document.createElement("b");
    b.textContent = this.core.str(x.cq_tl_counter(turn));
    const d = document.createElement("span");
    d.textContent = this.core.str(x.cq_tl_date(turn));
    this.counter.append(b, d);
    const span = Math.max(1, this.last - this.first);
    const cx = (((turn - this.first) / span) * 288 + 6).toFixed(1);
    this.cursorLine.setAttribute("x1", cx);
    this.cursorLine.setAttribute("x2", cx);
  }

  private readonly tick = (now: number) => {
    if (!this.root || !this.playing) return;
    this.frameTimes.push(now);
    if (this.frameTimes.length > 2000) this.frameTimes.shift();
    const dt = this.lastTime < 0 ? 0 : Math.min(0.25, (now - this.lastTime) / 1000);
    this.lastTime = now;
    this.position += dt * this.speed;
    let target = Math.floor(this.position);
    if (target > this.last && this.watching) {
      // The watched world plays a few turns on, then the view reads its longer history.
      this.core.x.cq_watch_play(Math.max(WATCH_CHUNK, target - this.last));
      this.core.x.cq_tl_open(1);
      this.readHistory();
    }
    if (target >= this.last) {
      target = this.last;
      if (!this.watching) {
        this.seek(target, true);
        this.pause();
        return;
      }
    }
    if (target !== this.turn) this.seek(target, false);
    this.range.value = String(this.turn);
    this.raf = requestAnimationFrame(this.tick);
  };

  // ---------------------------------------------------------------- video
  // Save video: the turns to film (the whole history unless changed), then the video.
  private async saveVideo(): Promise<void> {
    if (!this.root || this.root.querySelector(".tl-progress")) return;
    this.pause();
    const box = document.createElement("div");
    box.className = "tl-progress";
    box.setAttribute("role", "group");
    box.setAttribute("aria-label", "Save video");
    const number = (label: string, value: number) => {
      const l = document.createElement("label");
      l.textContent = `${label} `;
      const i = document.createElement("input");
      i.type = "number";
      i.min = String(this.first);
      i.max = String(this.last);
      i.value = String(value);
      i.setAttribute("aria-label", `${label} turn`);
      l.append(i);
      return { l, i };
    };
    const from = number("From", this.first), to = number("to", this.last);
    const make = document.createElement("button");
    make.type = "button";
    make.textContent = "Make video";
    const cancel = document.createElement("button");
    cancel.type = "button";
    cancel.textContent = "Cancel";
    cancel.addEventListener("click", () => box.remove());
    box.append(from.l, to.l, make, cancel);
    this.root.querySelector(".tl-stage")!.append(box);
    from.i.focus();
    await new Promise<void>((go) => make.addEventListener("click", () => go(), { once: true }));
    const clamp = (v: number) => Math.max(this.first, Math.min(this.last, Math.round(Number.isFinite(v) ? v : this.first)));
    let a = clamp(Number(from.i.value)), b = clamp(Number(to.i.value));
    if (b < a) [a, b] = [b, a];
    box.replaceChildren();
    box.setAttribute("role", "status");
    const label = document.createElement("span");
    label.textContent = "Making the video…";
    const barBox = document.createElement("div");
    const fill = document.createElement("i");
    barBox.append(fill);
    box.append(label, barBox);
    const back = this.turn;
    try {
      const result = await this.render(a, b, (f) => (fill.style.width = `${Math.round(f * 100)}%`));
      label.textContent = `Saved: ${result.name}`;
      await offerFile(result);
    } catch (e) {
      label.textContent = `The video could not be made: ${e instanceof Error ? e.message : String(e)}`;
    }
    this.drawn.fill(0);
    this.seek(back, true);
    setTimeout(() => box.remove(), 4000);
  }

  // Renders turns [from, to] of the open history into a video (the tests call it directly).
  async render(from: number, to: number, progress: (f: number) => void = () => {}, forceGif = false): Promise<VideoResult> {
    const caption = this.core.str(this.core.x.cq_tl_caption(from, to));
    this.lastVideo = await exportVideo({
      width: 960,
      height: 540,
      fps: 30,
      frames: to - from + 1,
      caption,
      name: `conquest-turns-${from}-${to}`,
      palette: [SEA, NEUTRAL, UNHELD, ...this.colours],
      draw: (i, ctx, w, h) => this.drawFrame(from + i, ctx, w, h, caption),
      progress,
      forceGif,
    });
    return this.lastVideo;
  }
  lastVideo: VideoResult | null = null;

  // One frame of a video: the world at `turn`, its counter and the caption.
  private drawFrame(turn: number, ctx: CanvasRenderingContext2D, w: number, h: number, caption: string): void {
    const x = this.core.x;
    x.cq_tl_seek(turn);
    const colours = this.core.u32(x.cq_tl_colours(), this.paths.length);
    const b = this.core.f32(x.cq_map_bounds(), 4);
    const k = Math.min(w / b[2], h / b[3]);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = SEA;
    ctx.fillRect(0, 0, w, h);
    ctx.setTransform(k, 0, 0, -k, w / 2 - b[0] * k, h / 2 + b[1] * k);
    if (this.neutral) {
      ctx.fillStyle = NEUTRAL;
      ctx.fill(this.neutral, "evenodd");
    }
    for (let r = 0; r < this.paths.length; r++) {
      ctx.fillStyle = hex(colours[r]);
      ctx.fill(this.paths[r], "evenodd");
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = "rgba(0,0,0,0.55)";
    ctx.fillRect(10, 10, 260, 62);
    ctx.fillRect(0, h - 34, w, 34);
    ctx.fillStyle = "#fff";
    ctx.font = "bold 26px system-ui, sans-serif";
    ctx.fillText(this.core.str(x.cq_tl_counter(turn)), 20, 40);
    ctx.font = "15px system-ui, sans-serif";
    ctx.fillText(this.core.str(x.cq_tl_date(turn)), 20, 62);
    ctx.fillText(caption, 14, h - 12);
  }
}

// "#rrggbb" of the scene's RGBA bytes (red first in memory: the low byte of the number).
function hex(rgba: number): string {
  const r = rgba & 255, g = (rgba >>> 8) & 255, b = (rgba >>> 16) & 255;
  return `#${((r << 16) | (g << 8) | b).toString(16).padStart(6, "0")}`;
}

// On a phone the share sheet (with the file), elsewhere a download.
async function offerFile(v: VideoResult): Promise<void> {
  const file = new File([v.blob], v.name, { type: v.mime });
  const nav = navigator as Navigator & { canShare?: (d: ShareData) => boolean };
  const phone = window.matchMedia("(pointer: coarse)").matches;
  if (phone && nav.canShare?.({ files: [file] })) {
    try {
      await nav.share({ files: [file], title: v.name });
      return;
    } catch {
      // dismissed or refused: download instead
    }
  }
  const a = document.createElement("a");
  a.href = URL.createObjectURL(v.blob);
  a.download = v.name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
