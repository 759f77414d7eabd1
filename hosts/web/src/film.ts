// The page's side of the timelapse and the watched worlds: the core's buttons ask (cq_film_take),
// this opens the timelapse over a game that stands still meanwhile, starts Keep watching, Watch
// the world and Today's world, shows the day's result card, and keeps the world history in local
// storage beside the saved game ("conquest.history").
import type { Core } from "./core";
import { Timelapse } from "./timelapse";

const HISTORY_KEY = "conquest.history";
const DAILY_KEY = "conquest.daily"; // the date and nation of the day's world being played

// The core's FilmRequest values.
const REQ_TIMELAPSE = 1, REQ_KEEP_WATCHING = 2, REQ_WATCH_WORLD = 3, REQ_TODAYS_WORLD = 4;

function toBase64(b: Uint8Array): string {
  let s = "";
  for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
  return btoa(s);
}
function fromBase64(t: string): Uint8Array {
  const s = atob(t);
  const b = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
  return b;
}

export interface FilmPage {
  pause(p: boolean): void; // stops (and restarts) the page's frame loop
  log(line: string): void;
}

export class Film {
  readonly timelapse: Timelapse;
  private card: HTMLElement | null = null;

  constructor(private readonly core: Core, private readonly page: FilmPage) {
    this.timelapse = new Timelapse(core);
  }

  // After cq_create, before anything loads: the game keeps its history here.
  attach(): void {
    const x = this.core.x;
    x.cq_history_attach();
    let stored: string | null = null;
    try {
      stored = localStorage.getItem(HISTORY_KEY);
    } catch {
      stored = null;
    }
    if (!stored) return;
    try {
      this.core.withBytes(fromBase64(stored), (p, l) => x.cq_history_put(p, l));
    } catch {
      this.page.log("the stored world history cannot be read: the history starts afresh");
    }
  }

  // After every flush of the preferences: a save's history goes to local storage too.
  keep(): void {
    const x = this.core.x;
    const n = x.cq_history_take();
    if (n === 0) return;
    try {
      localStorage.setItem(HISTORY_KEY, toBase64(this.core.u8(x.cq_history_data(), n)));
    } catch (e) {
      this.page.log(`world history not stored: ${String(e)}`);
    }
  }

  // Every frame of the page: a press of one of the core's buttons.
  frame(): void {
    const r = this.core.x.cq_film_take();
    if (r === REQ_TIMELAPSE) this.openTimelapse(0, false);
    else if (r === REQ_KEEP_WATCHING) this.keepWatching();
    else if (r === REQ_WATCH_WORLD) this.askWorldSeed();
    else if (r === REQ_TODAYS_WORLD) this.todaysWorld();
    this.resultCard();
  }

  openTimelapse(source: 0 | 1, watch: boolean): boolean {
    this.page.pause(true);
    const shown = this.timelapse.show(source, watch, () => this.page.pause(false));
    if (!shown) this.page.pause(false);
    return shown;
  }

  keepWatching(): boolean {
    if (!this.core.x.cq_watch_begin(0, 0, 0, 0)) return false;
    return this.openTimelapse(1, true);
  }

  watchWorld(seed: number): boolean {
    if (!this.core.x.cq_watch_begin(1, seed >>> 0, Math.floor(seed / 2 ** 32) >>> 0, 0)) return false;
    return this.openTimelapse(1, true);
  }

  // Watch the world: a seed the player may type (a random one offered).
  private askWorldSeed(): void {
    const box = document.createElement("div");
    box.className = "overlay";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-label", "Watch the world");
    const card = document.createElement("div");
    card.className = "card";
    const label = document.createElement("label");
    label.textContent = "World seed ";
    const input = document.createElement("input");
    input.inputMode = "numeric";
    input.value = String(Math.floor(Math.random() * 1e6));
    input.setAttribute("aria-label", "World seed");
    label.append(input);
    const go = document.createElement("button");
    go.type = "button";
    go.textContent = "Watch";
    const cancel = document.createElement("button");
    cancel.type = "button";
    cancel.textContent = "Cancel";
    const row = document.createElement("div");
    row.className = "row";
    row.append(go, cancel);
    card.append(label, row);
    box.append(card);
    box.addEventListener("keydown", (e) => e.stopPropagation()); // not the game's keys
    document.body.append(box);
    input.focus();
    const done = (watch: boolean) => {
      box.remove();
      const seed = Number(input.value.trim());
      if (watch) this.watchWorld(Number.isSafeInteger(seed) && seed >= 0 ? seed : 0);
    };
    go.addEventListener("click", () => done(true));
    cancel.addEventListener("click", () => done(false));
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter") done(true);
      if (e.key === "Escape") done(false);
      e.stopPropagation();
    });
  }

  // Today's world: the seed and nation of the local date, the same for everybody on it.
  todaysWorld(date = new Date()): boolean {
    const x = this.core.x;
    if (!x.cq_daily_set(date.getFullYear(), date.getMonth() + 1, date.getDate()) || !x.cq_daily_start()) return false;
    const day = this.core.str(x.cq_daily_date());
    try {
      localStorage.setItem(DAILY_KEY, JSON.stringify({ day, nation: x.cq_daily_nation() }));
    } catch {
      // not kept: the card still shows if the game ends before a reload
    }
    this.daily = { day, nation: x.cq_daily_nation() };
    return true;
  }
  private daily: { day: string; nation: number } | null = null;

  // At the end of the day's world: the card with the result, to copy or share.
  private resultCard(): void {
    const x = this.core.x;
    if (this.card || this.timelapse.open || !x.cq_game_over()) return;
    if (!this.daily) {
      try {
        this.daily = JSON.parse(localStorage.getItem(DAILY_KEY) ?? "null") as { day: string; nation: number } | null;
      } catch {
        this.daily = null;
      }
      if (!this.daily) return;
      const [y, m, d] = this.daily.day.split("-").map(Number);
      if (!x.cq_daily_set(y, m, d)) return;
    }
    if (this.daily.nation !== x.cq_player_nation()) return;
    this.showCard(this.core.str(x.cq_daily_card()));
  }

  showCard(text: string): void {
    try {
      localStorage.removeItem(DAILY_KEY);
    } catch {
      // nothing kept
    }
    const box = document.createElement("div");
    box.id = "daily-card";
    box.className = "overlay";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-label", "Today's world");
    const card = document.createElement("div");
    card.className = "card";
    const pre = document.createElement("p");
    pre.style.whiteSpace = "pre-line";
    pre.textContent = text;
    const picture = cardPicture(text);
    picture.style.maxWidth = "100%";
    const copy = document.createElement("button");
    copy.type = "button";
    copy.textContent = "Copy";
    copy.addEventListener("click", () => void navigator.clipboard?.writeText(text).catch(() => {}));
    const share = document.createElement("button");
    share.type = "button";
    share.textContent = "Share";
    share.addEventListener("click", () => {
      picture.toBlob((png) => {
        const files = png ? [new File([png], "todays-world.png", { type: "image/png" })] : [];
        const nav = navigator as Navigator & { canShare?: (d: ShareData) => boolean };
        if (files.length && nav.canShare?.({ files })) void nav.share({ text, files }).catch(() => {});
        else if (navigator.share) void navigator.share({ text }).catch(() => {});
        else if (png) {
          const a = document.createElement("a");
          a.href = URL.createObjectURL(png);
          a.download = "todays-world.png";
          a.click();
        }
      }, "image/png");
    });
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = "Close";
    close.addEventListener("click", () => box.remove());
    const row = document.createElement("div");
    row.className = "row";
    row.append(copy, share, close);
    card.append(picture, pre, row);
    box.append(card);
    box.addEventListener("keydown", (e) => e.stopPropagation()); // not the game's keys
    document.body.append(box);
    this.card = box;
  }
}

// The card as a picture: the result's lines on the game's colours.
export function cardPicture(text: string): HTMLCanvasElement {
  const c = document.createElement("canvas");
  c.width = 600;
  c.height = 300;
  const ctx = c.getContext("2d")!;
  const g = ctx.createLinearGradient(0, 0, 0, 300);
  g.addColorStop(0, "#1b4466");
  g.addColorStop(1, "#0a1826");
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, 600, 300);
  ctx.fillStyle = "#e8b84a";
  ctx.font = "bold 30px system-ui, sans-serif";
  const lines = text.split("\n");
  ctx.fillText(lines[0] ?? "", 30, 70);
  ctx.fillStyle = "#fff";
  ctx.font = "20px system-ui, sans-serif";
  let y = 130;
  for (const line of lines.slice(1)) {
    // wrap at about 50 characters
    let rest = line;
    while (rest.length > 0) {
      let cut = rest.length <= 50 ? rest.length : rest.lastIndexOf(" ", 50);
      if (cut <= 0) cut = Math.min(50, rest.length);
      ctx.fillText(rest.slice(0, cut), 30, y);
      rest = rest.slice(cut).trimStart();
      y += 32;
    }
  }
  return c;
}
