// The phone benchmark (not a test): the same figures at Chromium's CPU throttling 1x, 4x and 6x,
// side by side, at 1920x1080 and on a phone (390x844, three device pixels a CSS pixel, touch).
// Per screen and rate: 20 s idle at the menu and in play (main-thread task time and all of the
// browser's processes' CPU, as a share of one core; document writes; map draws), pan and zoom
// over the whole world for 10 s (frames divided by elapsed time, the slowest frames), and Next
// Turn from the press to its frame. The load average is printed with each block: the machine is
// shared, so compare figures taken in one run. IDLE_S, PAN_S and TURNS shorten it, RATES=1,4
// picks the rates, BENCH_DIST serves another build (the "before" figures).
import type { CDPSession, Page } from "playwright-core";
import fs from "node:fs";
import { openGame, start } from "./harness";

const sorted = (a: number[]) => [...a].sort((x, y) => x - y);
const pct = (a: number[], p: number) => (a.length ? sorted(a)[Math.min(a.length - 1, Math.floor(a.length * p))] : NaN);
const f1 = (v: number) => v.toFixed(1);
const load = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

const IDLE_S = Number(process.env.IDLE_S ?? 20);
const PAN_S = Number(process.env.PAN_S ?? 10);
const TURNS = Number(process.env.TURNS ?? 10);
const RATES = (process.env.RATES ?? "1,4,6").split(",").map(Number);

type Hooks = {
  core: { x: Record<string, (...a: number[]) => number>; f32(p: number, n: number): Float32Array };
  frames(): number;
  drawnFrames(): number;
};

const SCREENS = [
  { name: "1920x1080", width: 1920, height: 1080, dpr: 1, touch: false },
  { name: "390x844 dpr 3", width: 390, height: 844, dpr: 3, touch: true },
];

interface Idle {
  mainPct: number;
  allPct: number;
  writes: number;
  frames: number;
  drawn: number;
}

// Over IDLE_S seconds with nothing happening: the page's own task time (the performance
// metrics' TaskDuration) and every browser process's CPU time, each over the elapsed time.
async function idle(page: Page, cdp: CDPSession, browserCdp: CDPSession): Promise<Idle> {
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration")!.value;
  const cpu = async () => {
    const info = (await browserCdp.send("SystemInfo.getProcessInfo")) as { processInfo: { cpuTime: number }[] };
    return info.processInfo.reduce((n, p) => n + p.cpuTime, 0);
  };
  await page.evaluate(() => {
    const w = window as unknown as { idleWrites: number; idleSeen: MutationObserver; idleStart: number[] };
    w.idleWrites = 0;
    w.idleSeen = new MutationObserver((r) => (w.idleWrites += r.length));
    w.idleSeen.observe(document.documentElement, { attributes: true, childList: true, characterData: true, subtree: true });
    const c = (window as unknown as { conquest: Hooks }).conquest;
    w.idleStart = [c.frames(), c.drawnFrames()];
  });
  const t0 = performance.now(), task0 = await task(), cpu0 = await cpu();
  await page.waitForTimeout(IDLE_S * 1000);
  const task1 = await task(), cpu1 = await cpu(), elapsed = (performance.now() - t0) / 1000;
  const seen = await page.evaluate(() => {
    const w = window as unknown as { idleWrites: number; idleSeen: MutationObserver; idleStart: number[] };
    w.idleSeen.disconnect();
    const c = (window as unknown as { conquest: Hooks }).conquest;
    return { writes: w.idleWrites, frames: c.frames() - w.idleStart[0], drawn: c.drawnFrames() - w.idleStart[1] };
  });
  return { mainPct: ((task1 - task0) / elapsed) * 100, allPct: ((cpu1 - cpu0) / elapsed) * 100, ...seen };
}

// The camera along the bench's path (the whole world left to right and back, zooming between
// the full map height and a sixth of it), moved once per animation frame of the page's loop.
const PATH = `(t, b) => [b[0] + (b[2] / 2) * Math.sin(t * 0.6), b[1] + (b[3] / 3) * Math.sin(t * 0.9), (b[3] / 2) * (0.58 + 0.42 * Math.cos(t * 1.3))]`;
async function pan(page: Page): Promise<{ dt: number[]; elapsed: number; stop: number[] }> {
  return page.evaluate(
    ({ path, seconds }) =>
      new Promise<{ dt: number[]; elapsed: number; stop: number[] }>((resolve) => {
        const c = (window as unknown as { conquest: Hooks }).conquest;
        const at = new Function(`return ${path}`)() as (t: number, b: Float32Array) => number[];
        const b = c.core.f32(c.core.x.cq_map_bounds(), 4).slice();
        const dt: number[] = [], stop: number[] = [];
        let t0 = -1, last = -1, stopAt = -1;
        const step = (now: number) => {
          if (t0 < 0) t0 = last = now;
          else dt.push(now - last);
          last = now;
          const t = (now - t0) / 1000;
          if (t < seconds) {
            const [x, y, size] = at(t, b);
            c.core.x.cq_set_camera(x, y, size);
            requestAnimationFrame(step);
            return;
          }
          // The camera stopped: the frames while the map turns sharp.
          if (stopAt < 0) stopAt = now;
          else stop.push(dt[dt.length - 1]);
          if (now - stopAt < 1500) requestAnimationFrame(step);
          else resolve({ dt: dt.slice(0, dt.length - stop.length), elapsed: stopAt - t0, stop });
        };
        requestAnimationFrame(step);
      }),
    { path: PATH, seconds: PAN_S },
  );
}

// Next Turn pressed as a player presses it, from the press to the end of the first frame in
// which the armies differ, that frame's drawing flushed.
async function nextTurns(page: Page, touch: boolean, turns: number): Promise<number[]> {
  const button = page.getByRole("button", { name: "Next Turn" });
  const out: number[] = [];
  for (let i = 0; i < turns; i++) {
    await page.evaluate(() => {
      const w = window as unknown as { conquest: Hooks; turnTime: Promise<number> };
      const x = w.conquest.core.x;
      const n = x.cq_region_count();
      const armies = Array.from({ length: n }, (_, r) => x.cq_region_army(r));
      const g = (document.getElementById("map") as HTMLCanvasElement).getContext("2d")!;
      w.turnTime = new Promise<number>((resolve) => {
        window.addEventListener(
          "pointerdown",
          () => {
            const t0 = performance.now();
            const poll = () => {
              for (let r = 0; r < n; r++)
                if (x.cq_region_army(r) !== armies[r]) {
                  g.getImageData(0, 0, 1, 1);
                  resolve(performance.now() - t0);
                  return;
                }
              requestAnimationFrame(poll);
            };
            requestAnimationFrame(poll);
          },
          { capture: true, once: true },
        );
      });
    });
    const box = await button.boundingBox();
    if (!box) throw new Error("Next Turn is not on screen");
    if (touch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    out.push(await page.evaluate(() => (window as unknown as { turnTime: Promise<number> }).turnTime));
    await page.waitForTimeout(400);
  }
  return out;
}

type Row = Map<string, string>;
const table = new Map<string, Row>(); // figure -> rate -> value
const put = (figure: string, rate: number, value: string) => {
  if (!table.has(figure)) table.set(figure, new Map());
  table.get(figure)!.set(`${rate}x`, value);
};

const s = await start(process.env.BENCH_DIST);
const Q = process.env.BENCH_QUERY ?? "";
try {
  const browserCdp = await s.browser.newBrowserCDPSession();
  for (const sc of SCREENS) {
    for (const rate of RATES) {
      const before = load();
      const context = await s.browser.newContext({
        viewport: { width: sc.width, height: sc.height },
        deviceScaleFactor: sc.dpr,
        hasTouch: sc.touch,
        isMobile: sc.touch,
        serviceWorkers: "block",
      });
      const page = await s.newPage({ context });
      const cdp = await context.newCDPSession(page);
      await cdp.send("Performance.enable");
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await openGame(page, s.url + "?seed=1" + Q);
      await page.getByRole("button", { name: "End Tutorial" }).click();
      await page.waitForTimeout(2000);
      const menu = await idle(page, cdp, browserCdp);
      await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Russia" });
      await page.getByRole("button", { name: "New Game" }).click();
      await page.waitForTimeout(4000);
      const play = await idle(page, cdp, browserCdp);
      const p = await pan(page);
      const turns = await nextTurns(page, sc.touch, TURNS);
      await context.close();
      const k = sc.name;
      for (const [where, d] of [["menu", menu], ["play", play]] as const) {
        put(`${k} idle ${where}: main thread % of a core`, rate, f1(d.mainPct));
        put(`${k} idle ${where}: all processes % of a core`, rate, f1(d.allPct));
        put(`${k} idle ${where}: document writes / frames / map draws`, rate, `${d.writes} / ${d.frames} / ${d.drawn}`);
      }
      put(`${k} pan: fps (frames / elapsed)`, rate, f1(p.dt.length / (p.elapsed / 1000)));
      put(`${k} pan: frame p99 / max ms`, rate, `${f1(pct(p.dt, 0.99))} / ${f1(pct(p.dt, 1))}`);
      put(`${k} camera stop: slowest frame ms`, rate, f1(pct(p.stop, 1)));
      put(`${k} Next Turn to frame: median / max ms`, rate, `${f1(pct(turns, 0.5))} / ${f1(pct(turns, 1))}`);
      put(`${k} load average before / after`, rate, `${before} / ${load()}`);
      console.error(`done: ${k} at ${rate}x`);
    }
  }
  const cols = RATES.map((r) => `${r}x`);
  const w0 = Math.max(...[...table.keys()].map((k) => k.length));
  const w = Math.max(24, ...[...table.values()].flatMap((r) => [...r.values()].map((v) => v.length)));
  console.log(`${"".padEnd(w0)}  ${cols.map((c) => c.padEnd(w)).join("  ")}`);
  for (const [figure, row] of table) console.log(`${figure.padEnd(w0)}  ${cols.map((c) => (row.get(c) ?? "").padEnd(w)).join("  ")}`);
} finally {
  await s.close();
}
