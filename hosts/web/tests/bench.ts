// Browser benchmarks (not tests): time to the menu and bytes transferred; the scripted pan and
// zoom over the whole world at 1920x1080 and on a phone (390x844, three device pixels a CSS pixel,
// touch) as frames divided by elapsed time with the slow frames, beside the drawing cost of a
// frame measured in the page (time to a flushed frame); a frame that recolours every region and
// the time until the recoloured map is on screen; Next Turn from the press to the first frame
// showing the new armies; the end-of-turn sequence. BENCH_DIST serves another build (the "before"
// figures), BENCH_QUERY adds to the page's address, TURNS sets the Next Turn count, BENCH_ONLY=pan
// runs only the pan, zoom and recolour parts.
import type { Page } from "playwright-core";
import { openGame, start, type Session } from "./harness";

const sorted = (a: number[]) => [...a].sort((x, y) => x - y);
const pct = (a: number[], p: number) => sorted(a)[Math.min(a.length - 1, Math.floor(a.length * p))];
const ms = (v: number) => v.toFixed(2);
const median = (a: number[]) => pct(a, 0.5);

// What the benchmark uses of the page's hooks; `map` is the map view, whose bench entries may be
// missing from an older build.
type Hooks = {
  core: { x: Record<string, (...a: number[]) => number>; f32(p: number, n: number): Float32Array };
  pause(p: boolean): void;
  step(n: number): void;
  map?: { benchRecolour(i: number): void; layerCurrent(): boolean; layerStats?(): { renders: number; ms: number[]; kind: string } };
};

interface Screen {
  name: string;
  width: number;
  height: number;
  dpr: number;
  touch: boolean;
}
const SCREENS: Screen[] = [
  { name: "1920x1080", width: 1920, height: 1080, dpr: 1, touch: false },
  { name: "390x844 dpr 3 touch", width: 390, height: 844, dpr: 3, touch: true },
];

async function screenPage(s: Session, sc: Screen): Promise<Page> {
  const context = await s.browser.newContext({
    viewport: { width: sc.width, height: sc.height },
    deviceScaleFactor: sc.dpr,
    hasTouch: sc.touch,
    isMobile: sc.touch,
    serviceWorkers: "block",
  });
  return s.newPage({ context });
}

// The camera path: the whole world left to right and back, zooming between the full map height
// and a sixth of it.
const PATH = `(t, b) => [b[0] + (b[2] / 2) * Math.sin(t * 0.6), b[1] + (b[3] / 3) * Math.sin(t * 0.9), (b[3] / 2) * (0.58 + 0.42 * Math.cos(t * 1.3))]`;

// 10 s along the path. `drive` false: the page's own loop draws, the camera moved once per
// animation frame, and only the intervals are taken. `drive` true: the page's loop is paused and
// each animation frame runs the page's frame itself and reads a pixel back, so the drawing is
// finished before the clock is read: the frame's cost in the page.
async function pan(page: Page, drive: boolean): Promise<{ dt: number[]; cost: number[]; elapsed: number }> {
  return page.evaluate(
    ({ path, drive }) =>
      new Promise<{ dt: number[]; cost: number[]; elapsed: number }>((resolve) => {
        const c = (window as unknown as { conquest: Hooks }).conquest;
        const at = new Function(`return ${path}`)() as (t: number, b: Float32Array) => number[];
        const b = c.core.f32(c.core.x.cq_map_bounds(), 4).slice();
        // Every canvas of the page: a moving map may be drawn on one of its own.
        const g = { getImageData: (..._: number[]) => document.querySelectorAll("canvas").forEach((c) => c.getContext("2d")?.getImageData(0, 0, 1, 1)) };
        const dt: number[] = [], cost: number[] = [];
        if (drive) c.pause(true);
        let t0 = -1, last = -1;
        const step = (now: number) => {
          if (t0 < 0) t0 = last = now;
          else dt.push(now - last);
          last = now;
          const t = (now - t0) / 1000;
          const [x, y, size] = at(t, b);
          c.core.x.cq_set_camera(x, y, size);
          if (drive) {
            const s = performance.now();
            c.step(1);
            g.getImageData(0, 0, 1, 1);
            cost.push(performance.now() - s);
          }
          if (t < 10) requestAnimationFrame(step);
          else {
            if (drive) c.pause(false);
            resolve({ dt, cost, elapsed: last - t0 });
          }
        };
        requestAnimationFrame(step);
      }),
    { path: PATH, drive },
  );
}

// Every region a new colour: the frame that follows, flushed (loop paused); then, with the loop
// running, the time from the recolour until the recoloured map is on screen. The map is left to
// settle first (the camera just stopped: its sharp frame and exact layer are still to come), so
// the frames timed recolour and do nothing else; `drew` counts those that drew the map all the
// same.
async function recolour(page: Page, n: number): Promise<{ frame: number[]; shown: number[]; drew: number } | null> {
  return page.evaluate(async (n) => {
    const c = (window as unknown as { conquest: Hooks & { drawnFrames(): number } }).conquest;
    const map = c.map;
    if (!map) return null;
    for (let quiet = 0, t = 0; quiet < 5 && t < 100; t++) {
      const f = c.drawnFrames();
      await new Promise((r) => setTimeout(r, 100));
      quiet = f === c.drawnFrames() && map.layerCurrent() ? quiet + 1 : 0;
    }
    const g = (document.getElementById("map") as HTMLCanvasElement).getContext("2d")!;
    const frame: number[] = [], shown: number[] = [];
    let drew = 0;
    for (let i = 0; i < n; i++) {
      c.pause(true);
      map.benchRecolour(2 * i);
      const f0 = c.drawnFrames();
      const t0 = performance.now();
      c.step(1);
      g.getImageData(0, 0, 1, 1);
      frame.push(performance.now() - t0);
      if (c.drawnFrames() !== f0) drew++;
      c.pause(false);
      await new Promise((r) => setTimeout(r, 200));
      const t1 = performance.now();
      map.benchRecolour(2 * i + 1);
      await new Promise<void>((resolve) => {
        const poll = () => (map.layerCurrent() ? resolve() : requestAnimationFrame(poll));
        requestAnimationFrame(poll);
      });
      g.getImageData(0, 0, 1, 1);
      shown.push(performance.now() - t1);
      await new Promise((r) => setTimeout(r, 100));
    }
    return { frame, shown, drew };
  }, n);
}

// Next Turn pressed as a player presses it (mouse or finger), timed from the press to the end of
// the first frame in which the armies differ, that frame's drawing flushed.
async function nextTurns(page: Page, sc: Screen, turns: number): Promise<number[]> {
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Russia" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.waitForTimeout(2500);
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
            // Animation frame callbacks run in the order they were asked for: the game's frame
            // (asked for in the frame before) has run and drawn when this one runs.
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
    if (sc.touch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    out.push(await page.evaluate(() => (window as unknown as { turnTime: Promise<number> }).turnTime));
    await page.waitForTimeout(250);
  }
  return out;
}

const fpsLine = (p: { dt: number[]; elapsed: number }) =>
  `${p.dt.length} frames in ${ms(p.elapsed / 1000)} s = ${(p.dt.length / (p.elapsed / 1000)).toFixed(1)} fps (target >= 59); ` +
  `frame interval 99th percentile ${ms(pct(p.dt, 0.99))} ms (target < 20), max ${ms(pct(p.dt, 1))} ms`;

const s = await start(process.env.BENCH_DIST);
const Q = process.env.BENCH_QUERY ?? "";
const panOnly = process.env.BENCH_ONLY === "pan";
try {
  if (!panOnly) {
    const toMenu: number[] = [];
    let bytes = 0;
    for (let i = 0; i < 7; i++) {
      const context = await s.browser.newContext({ viewport: { width: 1920, height: 1080 }, serviceWorkers: "block" });
      const page = await s.newPage({ context });
      await openGame(page, s.url + "?seed=1" + Q);
      await page.waitForTimeout(300); // the map's layer worker, where there is one, has loaded too
      const r = await page.evaluate(() => {
        const nav = performance.getEntriesByType("navigation")[0] as PerformanceNavigationTiming;
        const res = performance.getEntriesByType("resource") as PerformanceResourceTiming[];
        const ready = window.conquestReadyAt ?? performance.now();
        return { ms: ready - nav.startTime, bytes: nav.transferSize + res.reduce((n, e) => n + e.transferSize, 0) };
      });
      if (i > 0) toMenu.push(r.ms); // the first load warms the server's file cache
      bytes = r.bytes;
      await context.close();
    }
    console.log(`navigation to menu: median ${ms(pct(toMenu, 0.5))} ms over ${toMenu.length} loads`);
    console.log(`bytes transferred: ${(bytes / 1024).toFixed(0)} KiB (target < 1024 KiB)`);
  }

  const TURNS = Number(process.env.TURNS ?? 50);
  for (const sc of SCREENS) {
    const page = await screenPage(s, sc);
    await openGame(page, s.url + "?seed=1" + Q);
    await page.waitForTimeout(1000);
    console.log(`pan and zoom 10 s, ${sc.name}, the page's loop: ${fpsLine(await pan(page, false))}`);
    const stats0 = await page.evaluate(() => (window as unknown as { conquest: Hooks }).conquest.map?.layerStats?.() ?? null);
    const d = await pan(page, true);
    console.log(
      `  the same path, each frame run and flushed in the page: cost median ${ms(pct(d.cost, 0.5))} ms, ` +
        `99th percentile ${ms(pct(d.cost, 0.99))} ms, max ${ms(pct(d.cost, 1))} ms; ${fpsLine(d)}`,
    );
    const stats = await page.evaluate(() => (window as unknown as { conquest: Hooks }).conquest.map?.layerStats?.() ?? null);
    if (stats && stats0) {
      const layerMs = stats.ms.slice(stats0.ms.length);
      if (layerMs.length)
        console.log(
          `  region layers drawn (${stats.kind}) in both passes: ${stats.renders - stats0.renders + stats0.renders} in all; ` +
            `driven pass ${layerMs.length}, each median ${ms(pct(layerMs, 0.5))} ms, max ${ms(pct(layerMs, 1))} ms`,
        );
    }
    const rc = await recolour(page, 30);
    if (rc)
      console.log(
        `  recolour all regions, ${sc.name}: the frame after it, flushed, median ${ms(pct(rc.frame, 0.5))} ms, 99th percentile ` +
          `${ms(pct(rc.frame, 0.99))} ms (target < 4), ${rc.drew} of ${rc.frame.length} drew the map; recoloured map on screen after median ${ms(pct(rc.shown, 0.5))} ms, max ${ms(pct(rc.shown, 1))} ms`,
      );
    await page.close();
    if (panOnly) continue;

    const turnPage = await screenPage(s, sc);
    await openGame(turnPage, s.url + "?seed=1" + Q);
    const t = await nextTurns(turnPage, sc, TURNS);
    console.log(
      `Next Turn press to the first frame with the new armies, ${sc.name}, ${t.length} turns: median ${ms(pct(t, 0.5))} ms, ` +
        `90th percentile ${ms(pct(t, 0.9))} ms, max ${ms(pct(t, 1))} ms (target < ${sc.touch ? 33 : 20} median)`,
    );
    await turnPage.close();
  }

  if (!panOnly) {
    // The end-of-turn sequence, as `conquest sim --seed 1 --turns 300` times it natively: median
    // and 95th percentile over turns 100 to 300.
    const page = await s.newPage({ width: 1280, height: 800 });
    await openGame(page, s.url + "?seed=1" + Q);
    const SIM = Number(process.env.SIM_TURNS ?? 300);
    const turn = await page.evaluate((turns) => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      return [...c.core.f32(c.core.x.cq_bench_turns(1, turns, 0), 4)];
    }, SIM);
    // mean_ms: the measured turns timed in one reading of the page's coarse clock, divided by their number.
    console.log(`end of turn in the browser: turns=${SIM} measured=${SIM >= 100 ? 100 : 1}-${Math.min(SIM, 300)} median_ms=${turn[0].toFixed(3)} mean_ms=${turn[3].toFixed(3)} p95_ms=${turn[1].toFixed(3)} max_ms=${turn[2].toFixed(3)}`);

    // Keep watching: a copy of the page's new game (seed 1, at its start) plays 300 turns with the
    // player idle, in one reading of the page's clock; `conquest_bench --benchmark_filter=WorldWatch`
    // gives the native rate.
    await page.getByRole("button", { name: "End Tutorial" }).click();
    await page.getByRole("button", { name: "New Game" }).click();
    const watched = await page.evaluate(() => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      if (typeof c.core.x.cq_watch_begin !== "function" || !c.core.x.cq_watch_begin(0, 0, 0, 0)) return null;
      const rates: number[] = [];
      for (let run = 0; run < 5; run++) {
        c.core.x.cq_watch_begin(0, 0, 0, 0);
        const t0 = performance.now();
        c.core.x.cq_watch_play(300);
        rates.push(300 / ((performance.now() - t0) / 1000));
        c.core.x.cq_watch_end();
      }
      return rates;
    });
    if (watched) console.log(`keep watching in the browser: 300 turns x5, median ${median(watched).toFixed(0)} turns/s (runs ${watched.map((r) => r.toFixed(0)).join(", ")})`);

    // The odds as the dispatch slider moves: a frame that sets a new slider value (so the odds are
    // worked out again) against a frame with nothing changed, on a battle next to Albania.
    const oddsPage = await s.newPage({ width: 1920, height: 1080 });
    await openGame(oddsPage, s.url + "?seed=5");
    await oddsPage.getByRole("button", { name: "End Tutorial" }).click();
    await oddsPage.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
    await oddsPage.getByRole("button", { name: "New Game" }).click();
    await oddsPage.waitForTimeout(2500);
    const odds = await oddsPage.evaluate(() => {
      type X = { cq_click(id: number): void; cq_set_slider(id: number, v: number): void; cq_frame(dt: number): void;
        cq_active_self(id: number): number; cq_region_count(): number; cq_region_owner(r: number): number; cq_player_nation(): number };
      const c = (window as unknown as { conquest: { pause(p: boolean): void; core: { x: X; find(p: string): number; text(id: number): string } } }).conquest;
      const x = c.core.x;
      c.pause(true);
      const me = x.cq_player_nation(), n = x.cq_region_count();
      const owners = () => Array.from({ length: n }, (_, r) => x.cq_region_owner(r));
      const before = owners();
      const panel = c.core.find("InputCanvas/TroopsToSendPanel"), slider = c.core.find("InputCanvas/TroopsToSendPanel/TroopsSlider");
      const oddsText = c.core.find("InputCanvas/TroopsToSendPanel/Odds");
      let opened = "";
      for (let r = 0; r < n && !opened; r++) {
        if (before[r] !== me) continue;
        x.cq_click(c.core.find(`Canvas/Buttons/${r}`));
        x.cq_frame(1 / 60);
        const now = owners();
        const t = now.findIndex((o, i) => o === -1 && before[i] !== me && before[i] >= 0);
        if (t >= 0) {
          x.cq_click(c.core.find(`Canvas/Buttons/${t}`));
          x.cq_frame(1 / 60);
          if (x.cq_active_self(panel)) opened = `${r} -> ${t}`;
        } else {
          x.cq_click(c.core.find("InputCanvas/CancelButton"));
        }
      }
      // The page's clock ticks in 0.1 ms: time batches of 20 frames and take each batch's mean.
      const changed: number[] = [], idle: number[] = [];
      for (let b = 0; b < 30; b++) {
        const t0 = performance.now();
        for (let i = 0; i < 20; i++) {
          x.cq_set_slider(slider, ((b * 20 + i) % 200) / 200 + 0.0025);
          x.cq_frame(1 / 60);
        }
        changed.push((performance.now() - t0) / 20);
        const t1 = performance.now();
        for (let i = 0; i < 20; i++) x.cq_frame(1 / 60);
        idle.push((performance.now() - t1) / 20);
      }
      c.pause(false);
      return { opened, changed, idle, text: c.core.text(oddsText) };
    });
    const slide = median(odds.changed), still = median(odds.idle);
    console.log(
      `odds as the slider moves (${odds.opened}, "${odds.text}"): frame with a new slider value median ${slide.toFixed(3)} ms ` +
        `(95th percentile ${pct(odds.changed, 0.95).toFixed(3)} ms), frame without a change ${still.toFixed(3)} ms; ` +
        `per slider change ${(slide - still).toFixed(3)} ms (target < 1 ms)`,
    );
  }
} finally {
  await s.close();
}
