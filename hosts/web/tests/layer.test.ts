// The region layer drawn off the page's thread against the page drawing it itself (the drawing as
// it always was): the same colour at points inside every region large enough to hold one, each
// the region's own tint, with the whole world in view and zoomed in on Europe; a recolour of
// every region shows the old layer until the new one arrives, never a bare sea, while the few
// regions a selection recolours show at once; a phone's moving map is drawn coarser and sharp
// again at rest.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import type { ConquestHooks } from "../src/hooks";
import { drawnColours, pickPoints, type Sample } from "./colours";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

type Hooks = ConquestHooks;
const hooks = <T, A>(page: Page, fn: (h: Hooks, a: A) => T, arg: A): Promise<T> =>
  page.evaluate(`(${fn.toString()})(window.conquest, ${JSON.stringify(arg)})`) as Promise<T>;

const SCENES: [string, (h: Hooks) => void][] = [
  // The widest view the camera keeps still (a wider one is pulled back and forth by its limits).
  ["world", (h) => {
    const b = h.core.f32(h.core.x.cq_map_bounds(), 4);
    h.core.x.cq_set_camera(b[0], b[1], b[3] / 2);
  }],
  ["europe", (h) => {
    const g = h.core.rect(h.core.find("Canvas/CountriesConturs/10"));
    h.core.x.cq_set_camera(g.wx, g.wy, 1400);
  }],
];

// Until the map has drawn nothing new for a while with its newest tables on screen.
async function settle(page: Page): Promise<void> {
  await page.waitForFunction(
    () =>
      new Promise<boolean>((resolve) => {
        const c = window.conquest!;
        const n = c.drawnFrames();
        setTimeout(() => resolve(c.drawnFrames() === n && c.map.layerCurrent()), 400);
      }),
    null,
    { timeout: 30000, polling: 100 },
  );
}

async function scene(page: Page, set: (h: Hooks) => void): Promise<void> {
  await page.evaluate(`(${set.toString()})(window.conquest)`);
  await page.waitForTimeout(800); // high detail loads and reaches the layer
  await settle(page);
}

// Each point's region tint as the page's 0-255 RGB.
const tints = (page: Page, points: Sample[]) =>
  hooks(page, (h, regions: number[]) => regions.map((r) => {
    const img = h.core.x.cq_child(h.core.find("Canvas/Map"), r);
    return h.core.tint(img).slice(0, 3).map((v) => Math.round(v * 255));
  }), points.map((p) => p.region));

const differ = (a: number[], b: number[], tol = 3) => a.some((v, ch) => Math.abs(v - b[ch]) > tol);

describe("the region layer", () => {
  test("drawn in the worker, every region shows its own tint, as the page's own drawing shows it", async () => {
    const worker = await s.newPage({ width: 1920, height: 1080 });
    const page = await s.newPage({ width: 1920, height: 1080 });
    await openGame(worker, s.url + "?seed=11");
    await openGame(page, s.url + "?seed=11&layer=page");
    assert.equal(await hooks(worker, (h) => h.map.layerStats().kind, 0), "worker");
    assert.equal(await hooks(page, (h) => h.map.layerStats().kind, 0), "page");
    for (const [name, set] of SCENES) {
      await scene(worker, set);
      await scene(page, set);
      const points = await pickPoints(worker);
      const regions = new Set(points.map((p) => p.region));
      assert.ok(regions.size > (name === "world" ? 200 : 150), `${name}: ${regions.size} regions sampled`);
      const [a, b, t] = [await drawnColours(worker, points), await drawnColours(page, points), await tints(worker, points)];
      await worker.screenshot({ path: path.join(artifacts, `layer-worker-${name}.png`) });
      await page.screenshot({ path: path.join(artifacts, `layer-page-${name}.png`) });
      const show = (i: number) => `${points[i].region}@${points[i].x},${points[i].y}: ${a[i]} vs ${b[i]} (tint ${t[i]})`;
      const off = points.map((_, i) => i).filter((i) => differ(a[i], b[i]) || differ(a[i], t[i]));
      assert.deepEqual(off.slice(0, 8).map(show), [], `${name}: ${off.length} of ${points.length} points differ`);
    }
    await worker.close();
    await page.close();
  });

  test("a recolour keeps the old layer on screen until the new one arrives, then shows the new colours", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await openGame(page, s.url + "?seed=11");
    await scene(page, SCENES[1][1]);
    const points = (await pickPoints(page)).filter((p, i, all) => all.findIndex((o) => o.region === p.region) === i).slice(0, 60);
    const old = await drawnColours(page, points);
    // The tint table written with the loop paused: the next frame copies the old layer.
    await hooks(page, (h) => {
      h.pause(true);
      h.map.benchRecolour(5);
      h.step(1);
    }, 0);
    assert.equal(await hooks(page, (h) => h.map.layerCurrent(), 0), false);
    const during = await drawnColours(page, points);
    assert.deepEqual(during, old, "the frame after the recolour still shows the old layer");
    await hooks(page, (h) => h.pause(false), 0);
    await settle(page);
    const now = await drawnColours(page, points);
    const want = points.map((p) => [(p.region * 37 + 5 * 11) % 255, (p.region * 91) % 255, (5 * 29) % 255]);
    const off = points.map((_, i) => i).filter((i) => differ(now[i], want[i]));
    assert.deepEqual(off.slice(0, 8).map((i) => `${points[i].region}: ${now[i]} vs ${want[i]}`), []);
    await page.close();
  });

  test("a selection redraws no layer: its targets keep their holder's colour, under marks drawn in the very next frame", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await openGame(page, s.url + "?seed=11");
    await page.getByRole("button", { name: "End Tutorial" }).click();
    await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
    await page.getByRole("button", { name: "New Game" }).click();
    await scene(page, SCENES[1][1]);
    await page.waitForFunction(() => (window.conquest as unknown as Hooks).map.layerCurrent(), null, { timeout: 20000 });
    // In one task, so the worker's answer cannot come between the selection and the reading.
    const got = await hooks(page, (h) => {
      const drawnTint = (r: number) => Array.from(h.core.f32(h.core.x.cq_region_display_tint(r), 3)).map((v) => Math.round(v * 255)).join();
      const n = h.core.x.cq_region_count();
      const before = Array.from({ length: n }, (_, r) => drawnTint(r));
      const ctx = (document.getElementById("map") as HTMLCanvasElement).getContext("2d")!;
      const frame = () => ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;
      const pixels0 = frame();
      h.pause(true);
      const me = h.player();
      for (let r = 0; r < n; r++)
        if (h.owner(r) === me) {
          h.core.x.cq_click(h.core.find(`Canvas/Buttons/${r}`));
          break;
        }
      h.step(1);
      const marks = h.core.u8(h.core.x.cq_region_marks(), n);
      const pixels1 = frame();
      let differ = 0;
      for (let i = 0; i < pixels0.length; i += 4) if (pixels0[i] !== pixels1[i] || pixels0[i + 1] !== pixels1[i + 1]) differ++;
      return {
        targets: Array.from(marks).filter((m) => m & (16 | 32 | 64)).length,
        recoloured: before.filter((t, r) => t !== drawnTint(r)).length,
        current: h.map.layerCurrent(),
        differ,
      };
    }, 0);
    await hooks(page, (h) => h.pause(false), 0);
    assert.ok(got.targets > 0, "the selection has targets");
    assert.equal(got.recoloured, 0, "no region is drawn in another colour");
    assert.equal(got.current, true, "the layer on screen still serves");
    assert.ok(got.differ > 0, "the selection's marks are on the very next frame");
    await page.close();
  });

  test("on a phone the moving map is drawn at half resolution and sharp again once the camera rests", async () => {
    const context = await s.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await openGame(page, s.url + "?seed=11");
    await scene(page, SCENES[1][1]);
    const widths = await page.evaluate(
      () =>
        new Promise<number[]>((resolve) => {
          const c = window.conquest!, v = c.camera(), canvas = document.getElementById("map") as HTMLCanvasElement;
          // The canvas on screen: the map's, or while it is hidden the moving map's under it.
          const shown = () => (getComputedStyle(canvas).opacity === "0" ? (canvas.previousElementSibling as HTMLCanvasElement) : canvas);
          const seen: number[] = [];
          let i = 0;
          const step = () => {
            c.core.x.cq_set_camera(v.x + 40 * i, v.y, v.size);
            seen.push(shown().width);
            if (++i < 20) requestAnimationFrame(step);
            else resolve(seen);
          };
          requestAnimationFrame(step);
        }),
    );
    assert.ok(widths.slice(3).every((w) => w === 585), `backing widths while moving: ${widths.join(" ")}`);
    // The map's canvas kept its full size all along, and is the one shown again.
    assert.ok(await page.evaluate(() => (document.getElementById("map") as HTMLCanvasElement).width === 1170));
    await settle(page);
    assert.deepEqual(
      await page.evaluate(() => {
        const m = document.getElementById("map") as HTMLCanvasElement;
        return [m.width, getComputedStyle(m).opacity];
      }),
      [1170, "1"],
    );
    await page.screenshot({ path: path.join(artifacts, "layer-phone-rest.png") });
    // At rest the labels are placed in the full resolution's pixels, in CSS pixels on the page.
    const box = await hooks(page, (h) => h.drawnLabels().drawn[0]?.box ?? null, 0);
    assert.ok(box && box[2] <= 390 + 60 && box[0] >= -60, `first label box ${box}`);
    await context.close();
  });
});
