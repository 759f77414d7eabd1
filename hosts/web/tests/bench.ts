// Browser benchmarks (not tests): time to the menu, bytes transferred, and frame times while the
// camera pans and zooms across the whole world at 1920 x 1080. Prints medians.
import { openGame, start } from "./harness";

const median = (a: number[]) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const pct = (a: number[], p: number) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * p))];

const s = await start();
try {
  const toMenu: number[] = [];
  let bytes = 0;
  for (let i = 0; i < 7; i++) {
    const context = await s.browser.newContext({ viewport: { width: 1920, height: 1080 }, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await openGame(page, s.url + "?seed=1");
    const r = await page.evaluate(() => {
      const nav = performance.getEntriesByType("navigation")[0] as PerformanceNavigationTiming;
      const res = performance.getEntriesByType("resource") as PerformanceResourceTiming[];
      const ready = (window as unknown as { conquestReadyAt?: number }).conquestReadyAt ?? performance.now();
      return { ms: ready - nav.startTime, bytes: nav.transferSize + res.reduce((n, e) => n + e.transferSize, 0) };
    });
    if (i > 0) toMenu.push(r.ms); // the first load warms the server's file cache
    bytes = r.bytes;
    await context.close();
  }
  console.log(`navigation to menu: median ${median(toMenu).toFixed(0)} ms over ${toMenu.length} loads (target < 1500 ms)`);
  console.log(`bytes transferred: ${(bytes / 1024).toFixed(0)} KiB (target < 3 MB)`);

  const page = await s.newPage({ width: 1920, height: 1080 });
  await openGame(page, s.url + "?seed=1");
  const frames = await page.evaluate(
    () =>
      new Promise<{ dt: number[]; drawn: number }>((resolve) => {
        const c = (window as unknown as { conquest: { core: { x: { cq_set_camera(x: number, y: number, s: number): void; cq_map_bounds(): number }; f32(p: number, n: number): Float32Array }; drawnFrames(): number } }).conquest;
        const b = c.core.f32(c.core.x.cq_map_bounds(), 4);
        const [cx, cy, w, h] = [b[0], b[1], b[2], b[3]];
        const dt: number[] = [];
        const drawn0 = c.drawnFrames();
        let t0 = -1, last = -1;
        const step = (now: number) => {
          if (t0 < 0) t0 = last = now;
          else dt.push(now - last);
          last = now;
          const t = (now - t0) / 1000;
          // Sweep the whole world left to right and back, zooming between the full map height
          // and a sixth of it.
          const size = (h / 2) * (0.58 + 0.42 * Math.cos(t * 1.3));
          c.core.x.cq_set_camera(cx + (w / 2) * Math.sin(t * 0.6), cy + (h / 3) * Math.sin(t * 0.9), size);
          if (t < 10) requestAnimationFrame(step);
          else resolve({ dt, drawn: c.drawnFrames() - drawn0 });
        };
        requestAnimationFrame(step);
      }),
  );
  const med = median(frames.dt), p95 = pct(frames.dt, 0.95);
  console.log(
    `pan and zoom, 10 s at 1920x1080: ${frames.dt.length} frames, ${frames.drawn} drawn; frame time median ${med.toFixed(2)} ms ` +
      `(${(1000 / med).toFixed(1)} fps), 95th percentile ${p95.toFixed(2)} ms (5th percentile fps ${(1000 / p95).toFixed(1)})`,
  );

  // The end-of-turn sequence, as `conquest sim --seed 1 --turns 300` times it natively: median
  // and 95th percentile over turns 100 to 300.
  const TURNS = Number(process.env.TURNS ?? 300);
  const turn = await page.evaluate((turns) => {
    const c = (window as unknown as { conquest: { core: { x: { cq_bench_turns(s: number, t: number, n: number): number }; f32(p: number, n: number): Float32Array } } }).conquest;
    return [...c.core.f32(c.core.x.cq_bench_turns(1, turns, 0), 3)];
  }, TURNS);
  console.log(`end of turn in the browser: turns=${TURNS} measured=${TURNS >= 100 ? 100 : 1}-${Math.min(TURNS, 300)} median_ms=${turn[0].toFixed(3)} p95_ms=${turn[1].toFixed(3)} max_ms=${turn[2].toFixed(3)}`);
} finally {
  await s.close();
}
