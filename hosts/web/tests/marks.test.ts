// The map's marks on a seeded position: a selection's targets hatched with what a tap does there
// (move, gift, attack), the player's land ringed, allies striped; and with colour-blind patterns
// on, own, allied, enemy and target land stay apart on real screenshots under simulated
// protanopia, deuteranopia and tritanopia.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, useSession } from "./harness";

const OWN = 1, ALLY = 2, SOURCE = 8, MOVE = 16, GIFT = 32, ATTACK = 64;

interface Hooks {
  owner(r: number): number;
  army(r: number): number;
  player(): number;
  regionPoint(r: number): [number, number];
  regionAt(cx: number, cy: number, type: string): number;
  camera(): { x: number; y: number; size: number };
  drawnLabels(): { drawn: { region: number; box: [number, number, number, number] }[] };
  pause(p: boolean): void;
  step(n: number, dt?: number): void;
  core: {
    x: { cq_region_count(): number; cq_region_marks(): number; cq_region_box(r: number): number; cq_set_camera(x: number, y: number, s: number): void };
    u8(p: number, n: number): Uint8Array;
    f32(p: number, n: number): Float32Array;
  };
}
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> => page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;
const marks = (page: Page): Promise<number[]> =>
  hooks(page, (h) => Array.from(h.core.u8(h.core.x.cq_region_marks(), h.core.x.cq_region_count())));

const s = useSession();

async function tap(page: Page, r: number): Promise<void> {
  const [x, y] = await hooks(page, new Function("h", `return h.regionPoint(${r})`) as (h: Hooks) => [number, number]);
  await page.mouse.click(x, y);
  await hooks(page, (h) => h.step(2));
}

// France on seed 5, allied with the nation of one of its neighbours (paid for from a
// region that reaches one, its land's troops gathered there), and two of its regions: one whose selection reaches its own
// land and the ally's, one whose selection reaches its own land and an enemy's.
async function allied(page: Page): Promise<{ gift: number; attack: number; mine: number[] }> {
  await openGame(page, `${s.url}?seed=5`);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "France" });
  await page.getByRole("button", { name: "New Game" }).click();
  await hooks(page, (h) => h.pause(true));
  await hooks(page, (h) => h.step(240));
  const mine = await hooks(page, (h) => {
    const out: number[] = [];
    for (let r = 0; r < h.core.x.cq_region_count(); r++) if (h.owner(r) === h.player()) out.push(r);
    return out.sort((a, b) => h.army(b) - h.army(a));
  });
  const cancel = () => clear(page);
  for (const r of mine) {
    await tap(page, r);
    const attack = (await marks(page)).findIndex((b) => (b & ATTACK) !== 0);
    if (attack >= 0) {
      // The price is paid from one region: gather the land's troops there first.
      await page.keyboard.press("g");
      await hooks(page, (h) => h.step(2));
      await cancel();
      await tap(page, r);
      await tap(page, attack);
      await page.keyboard.press("a"); // buys the alliance
      await hooks(page, (h) => h.step(2));
    }
    await cancel();
    if ((await marks(page)).some((b) => b & ALLY)) break;
  }
  return sources(page, mine);
}

// Own regions whose selection reaches the ally's land and an enemy's, each from a fresh selection.
async function sources(page: Page, mine?: number[]): Promise<{ gift: number; attack: number; mine: number[] }> {
  mine ??= await hooks(page, (h) => {
    const out: number[] = [];
    for (let r = 0; r < h.core.x.cq_region_count(); r++) if (h.owner(r) === h.player()) out.push(r);
    return out;
  });
  const found = { gift: -1, attack: -1, mine };
  for (const r of mine) {
    const m = await select(page, r);
    if (!(m[r] & SOURCE)) continue;
    if (found.gift < 0 && m.some((b) => b & GIFT)) found.gift = r;
    if (found.attack < 0 && m.some((b) => b & ATTACK)) found.attack = r;
  }
  await clear(page);
  return found;
}

// C closes the dispatch panel first, then the selection.
async function clear(page: Page): Promise<void> {
  for (let i = 0; i < 3 && (await marks(page)).some((b) => b & (SOURCE | MOVE | GIFT | ATTACK)); i++) {
    await page.keyboard.press("c");
    await hooks(page, (h) => h.step(2));
  }
}

async function select(page: Page, r: number): Promise<number[]> {
  await clear(page);
  await hooks(page, (h) => h.step(10));
  await tap(page, r);
  let m = await marks(page);
  if (!(m[r] & SOURCE)) {
    // A tap too soon after the last one on the same spot can be taken for part of it.
    await hooks(page, (h) => h.step(30));
    await tap(page, r);
    m = await marks(page);
  }
  return m;
}

describe("region marks", () => {
  test("targets show what a tap does; the source and the player's land are outlined; allies are marked", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    const sel = await allied(page);
    assert.ok(sel.gift >= 0 && sel.attack >= 0, `France reaches its own land with its ally's and with an enemy's: ${JSON.stringify(sel)}`);
    const rgb = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    for (const [source, kinds] of [[sel.gift, [[MOVE, "#35d0ff"], [GIFT, "#ffd23f"]]], [sel.attack, [[ATTACK, "#ff4530"]]]] as const) {
      const m = await select(page, source);
      assert.ok(m[source] & SOURCE && m[source] & OWN, `the selected region ${source} is the source: ${m.map((b, i) => (b ? `${i}:${b}` : "")).filter(Boolean).join(" ")}`);
      assert.ok(m.some((b) => b & ALLY && !(b & GIFT)), "the ally's land is marked beyond the targets");
      await page.screenshot({ path: path.join(artifacts, `marks-targets-${source}-1920.png`) });
      // Each kind of target is outlined in its own colour (cyan, gold, red).
      for (const [bit, colour] of kinds) {
        const r = m.findIndex((b) => (b & bit) !== 0);
        const near = await outlineColourNear(page, r, rgb(colour));
        assert.ok(near < 40, `target kind ${bit} (region ${r}) is outlined in ${colour}: nearest pixel ${near.toFixed(1)} away`);
      }
    }
    // The player's land is ringed: just outside its frontier and coast the map is white (where no
    // target's outline is drawn over it; without the ring hardly a pixel there is), while the
    // borders between its own regions stay as they were.
    const ring = await page.evaluate(() => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      const canvas = document.querySelector("canvas#map") as HTMLCanvasElement;
      const dpr = canvas.width / canvas.clientWidth;
      const d = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height).data;
      const own = (x: number, y: number) => {
        const r = c.regionAt(x, y, "mouse");
        return r >= 0 && c.owner(r) === c.player();
      };
      let outside = 0, white = 0, inside = 0, insideWhite = 0;
      for (let y = 80; y < canvas.clientHeight - 120; y += 2)
        for (let x = 20; x < canvas.clientWidth - 20; x += 2) {
          const i = 4 * (Math.round(y * dpr) * canvas.width + Math.round(x * dpr));
          const isWhite = d[i] > 225 && d[i + 1] > 225 && d[i + 2] > 225;
          const near = [[1.5, 0], [-1.5, 0], [0, 1.5], [0, -1.5]].filter(([dx, dy]) => own(x + dx, y + dy)).length;
          if (!own(x, y) && near > 0) {
            outside++;
            if (isWhite) white++;
          } else if (own(x, y) && near === 4 && c.regionAt(x, y, "mouse") !== c.regionAt(x + 3, y, "mouse") && own(x + 3, y)) {
            inside++;
            if (isWhite) insideWhite++;
          }
        }
      return { outside, white, inside, insideWhite };
    });
    assert.ok(ring.outside > 50 && ring.white / ring.outside > 0.3, `the frontier is ringed in white: ${JSON.stringify(ring)}`);
    assert.ok(ring.inside > 0 && ring.insideWhite / ring.inside < 0.2, `borders inside the player's land are not: ${JSON.stringify(ring)}`);

    // The outlines move: two frames apart the map differs.
    const sum = () => page.evaluate(() => {
      const c = document.querySelector("canvas#map") as HTMLCanvasElement;
      const d = c.getContext("2d")!.getImageData(0, 0, c.width, c.height).data;
      let t = 0;
      for (let i = 0; i < d.length; i += 97) t = (t * 31 + d[i]) >>> 0;
      return t;
    });
    const a = await sum();
    await page.waitForTimeout(120);
    await hooks(page, (h) => h.step(1));
    assert.notEqual(await sum(), a, "the target outlines are animated");
    // And on a phone's screen.
    await page.setViewportSize({ width: 390, height: 844 });
    await hooks(page, (h) => h.step(4));
    await page.screenshot({ path: path.join(artifacts, "marks-targets-390.png") });
    await page.close();
  });

  test("colour-blind patterns keep own, ally, enemy and target apart under three simulations", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    const { mine } = await allied(page);
    const sel = await sources(page, mine);
    assert.ok(sel.gift >= 0 && sel.attack >= 0, JSON.stringify(sel));
    const cam = await hooks(page, (h) => h.camera());
    const home = [cam.x, cam.y, cam.size] as const; // the view the game opened on
    const shots: Record<string, Buffer> = {};
    const patches: Record<string, Record<string, [string, Patch]>> = { off: {}, on: {} };
    // Each kind shown by its own screenshot, the camera on the biggest region of the kind.
    const kinds: [string, number, (b: number) => boolean][] = [
      ["own", -1, (b) => (b & OWN) !== 0],
      ["ally", -1, (b) => (b & ALLY) !== 0],
      ["move", sel.gift, (b) => (b & MOVE) !== 0],
      ["gift", sel.gift, (b) => (b & GIFT) !== 0],
      ["attack", sel.attack, (b) => (b & ATTACK) !== 0],
    ];
    for (const mode of ["off", "on"] as const) {
      if (mode === "on") {
        await page.getByRole("button", { name: "Settings" }).click();
        await hooks(page, (h) => h.step(2));
        await page.getByRole("checkbox", { name: "Colour-blind patterns" }).check();
        await hooks(page, (h) => h.step(2));
        await page.locator('[data-path="InputCanvas/SettingsPanel/CloseButton"]').click();
        await hooks(page, (h) => h.step(4));
      }
      // Every enemy region in the opening view with land clear of labels: the test takes the one
      // closest to each drawing under each simulation, as a player meets it.
      {
        await page.evaluate(([x, y, size]) => {
          const c = (window as unknown as { conquest: Hooks }).conquest;
          c.core.x.cq_set_camera(x, y, size);
          c.step(2);
        }, home);
        await clear(page);
        const m = await marks(page);
        const shot = `${mode}-enemies`;
        shots[shot] = await page.screenshot();
        fs.writeFileSync(path.join(artifacts, `marks-colourblind-${shot}-1920.png`), shots[shot]);
        const enemies = m.map((b, r) => (b === 0 ? r : -1)).filter((r) => r >= 0);
        for (const [r, p] of await patchesOf(page, enemies)) patches[mode][`enemy ${r}`] = [shot, p];
      }
      for (const [name, source, is] of kinds) {
        await page.evaluate(([x, y, size]) => {
          const c = (window as unknown as { conquest: Hooks }).conquest;
          c.core.x.cq_set_camera(x, y, size);
          c.step(2);
        }, home);
        const m = source >= 0 ? await select(page, source) : (await clear(page), await marks(page));
        assert.ok(m.some(is), `${name} land to show (${mode}, from ${source}): ${m.map((b, i) => (b ? `${i}:${b}` : "")).filter(Boolean).join(" ")}`);
        await page.evaluate((regions) => {
          const c = (window as unknown as { conquest: Hooks }).conquest;
          const box = (r: number) => c.core.f32(c.core.x.cq_region_box(r), 6);
          const r = regions.reduce((a, b) => (box(b)[2] * box(b)[3] > box(a)[2] * box(a)[3] ? b : a));
          const bx = box(r);
          c.core.x.cq_set_camera(bx[0], bx[1], Math.max(bx[3], (bx[2] * innerHeight) / innerWidth) * 0.6);
          c.step(2);
        }, m.map((b, r) => (is(b) ? r : -1)).filter((r) => r >= 0));
        const shot = `${mode}-${name}`;
        shots[shot] = await page.screenshot();
        fs.writeFileSync(path.join(artifacts, `marks-colourblind-${shot}-1920.png`), shots[shot]);
        const p = await patchOf(page, m, is);
        if (p) patches[mode][name] = [shot, p];
      }
    }
    for (const mode of ["off", "on"] as const) {
      for (const [name] of kinds) assert.ok(patches[mode][name], `a patch of ${name} land in view (${mode})`);
      assert.ok(Object.keys(patches[mode]).filter((k) => k.startsWith("enemy")).length >= 10, "enough enemies in view");
    }
    // Each patch's pixels from its own screenshot.
    const pixels: Record<string, Record<string, number[]>> = { off: {}, on: {} };
    for (const mode of ["off", "on"] as const)
      for (const shot of Object.keys(shots)) {
        const here = Object.entries(patches[mode]).filter(([, [s]]) => s === shot);
        if (!here.length) continue;
        const data = await patchPixels(page, shots[shot], here.map(([, [, p]]) => p));
        here.forEach(([name], i) => (pixels[mode][name] = data[i]));
      }
    const report: string[] = [];
    const worst: Record<string, number> = {};
    for (const [sim, matrix] of Object.entries(SIMULATIONS)) {
      for (const mode of ["off", "on"] as const) {
        const stats = Object.fromEntries(
          Object.entries(pixels[mode]).map(([k, data]) => [k, statsOf(data, matrix)]),
        );
        let least = Infinity, pair = "";
        const names = Object.keys(stats);
        for (let i = 0; i < names.length; i++)
          for (let j = i + 1; j < names.length; j++) {
            if (names[i].startsWith("enemy") && names[j].startsWith("enemy")) continue; // enemies may look alike
            const d = distance(stats[names[i]], stats[names[j]]);
            if (d < least) [least, pair] = [d, `${names[i]}/${names[j]}`];
          }
        worst[`${sim}-${mode}`] = least;
        report.push(`${sim} ${mode}: closest ${pair} ${least.toFixed(1)}`);
      }
      fs.writeFileSync(path.join(artifacts, `marks-colourblind-${sim}.png`), await simulatedPng(page, shots["on-gift"], matrix));
    }
    console.log(report.join("\n"));
    for (const sim of Object.keys(SIMULATIONS)) assert.ok(worst[`${sim}-on`] >= MIN_DISTANCE, `${sim}: ${report.join("; ")}`);
    // Colours alone leave some enemy closer to the player's, an ally's or a target's land (on this
    // position just about 10 under protanopia and tritanopia): what the setting is for.
    for (const sim of Object.keys(SIMULATIONS)) assert.ok(worst[`${sim}-on`] > worst[`${sim}-off`], `${sim}: ${report.join("; ")}`);
    await page.close();
  });
});

// --- colour vision simulation (Machado, Oliveira and Fernandes 2009, severity 1, linear RGB)
type Matrix = number[];
const SIMULATIONS: Record<string, Matrix> = {
  protanopia: [0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998],
  deuteranopia: [0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.01182, 0.04294, 0.968881],
  tritanopia: [1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.3039],
};
// Two drawings this far apart (CIE76 units over mean colour and lightness spread) read as
// different at a glance.
const MIN_DISTANCE = 10;

interface Patch {
  x: number;
  y: number;
  size: number;
}
interface Stats {
  lab: [number, number, number];
  spread: number; // standard deviation of lightness: what a pattern adds
}

const lin = (v: number) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);

function simulate(rgb: number[], m: Matrix): number[] {
  const [r, g, b] = rgb.map((v) => lin(v / 255));
  return [0, 1, 2].map((i) => Math.min(1, Math.max(0, m[3 * i] * r + m[3 * i + 1] * g + m[3 * i + 2] * b)));
}

function lab(linear: number[]): [number, number, number] {
  const [r, g, b] = linear;
  const f = (t: number) => (t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116);
  const X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const fx = f(X), fy = f(Y), fz = f(Z);
  return [116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)];
}

function statsOf(data: number[], m: Matrix): Stats {
  const ls: number[] = [];
  const sum = [0, 0, 0];
  for (let i = 0; i < data.length; i += 4) {
    const c = lab(simulate([data[i], data[i + 1], data[i + 2]], m));
    ls.push(c[0]);
    for (let k = 0; k < 3; k++) sum[k] += c[k];
  }
  const n = ls.length;
  const mean = ls.reduce((a, b) => a + b, 0) / n;
  return {
    lab: [sum[0] / n, sum[1] / n, sum[2] / n],
    spread: Math.sqrt(ls.reduce((a, b) => a + (b - mean) ** 2, 0) / n),
  };
}

function distance(a: Stats, b: Stats): number {
  return Math.hypot(a.lab[0] - b.lab[0], a.lab[1] - b.lab[1], a.lab[2] - b.lab[2], a.spread - b.spread);
}

// A square of screen wholly inside one region of the kind, clear of every troop label and badge.
async function patchOf(page: Page, m: number[], is: (b: number) => boolean): Promise<Patch | null> {
  const wanted = m.map((b, r) => (is(b) ? r : -1)).filter((r) => r >= 0);
  return (await patchesOf(page, wanted, 4, 1))[0]?.[1] ?? null;
}

// Such a square for each of the regions that has one in view, by region, the screen searched
// every `step` pixels; at most `most` of them.
async function patchesOf(page: Page, regions: number[], step = 8, most = Infinity): Promise<[number, Patch][]> {
  return page.evaluate(
    ([list, step, most]) => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      const size = 12, W = innerWidth, H = innerHeight;
      const want = new Set(list);
      const out: [number, { x: number; y: number; size: number }][] = [];
      const labels = c.drawnLabels().drawn.map((l) => l.box);
      const clear = (x: number, y: number) =>
        labels.every(([l, t, r, b]) => x + size < l - 3 || x > r + 3 || y + size < t - 24 || y > b + 3);
      for (let y = 60; y + size < H - 160; y += step)
        for (let x = 20; x + size < W - 20; x += step) {
          const r = c.regionAt(x + size / 2, y + size / 2, "mouse");
          if (!want.has(r) || !clear(x, y)) continue;
          let whole = true;
          for (let k = 0; k <= 4 && whole; k++)
            for (let l = 0; l <= 4 && whole; l++) whole = c.regionAt(x - 4 + (k * (size + 8)) / 4, y - 4 + (l * (size + 8)) / 4, "mouse") === r;
          if (!whole) continue;
          want.delete(r);
          out.push([r, { x, y, size }]);
          if (out.length >= most) return out;
        }
      return out;
    },
    [regions, step, most] as const,
  );
}

// The pixels of each patch of a screenshot, decoded by the browser itself (the page's policy
// allows no fetch of it), row by row, RGBA.
async function patchPixels(page: Page, png: Buffer, patches: Patch[]): Promise<number[][]> {
  return page.evaluate(
    async ([b64, list]) => {
      const bmp = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0))], { type: "image/png" }));
      const c = document.createElement("canvas");
      c.width = bmp.width;
      c.height = bmp.height;
      const g = c.getContext("2d")!;
      g.drawImage(bmp, 0, 0);
      const k = bmp.width / innerWidth;
      return list.map((p) => Array.from(g.getImageData(Math.round(p.x * k), Math.round(p.y * k), Math.round(p.size * k), Math.round(p.size * k)).data));
    },
    [png.toString("base64"), patches] as const,
  );
}

// The screenshot as the simulated eye sees it, to look at.
async function simulatedPng(page: Page, png: Buffer, m: Matrix): Promise<Buffer> {
  const b64 = await page.evaluate(
    async ([src, mat]) => {
      const bmp = await createImageBitmap(new Blob([Uint8Array.from(atob(src), (ch) => ch.charCodeAt(0))], { type: "image/png" }));
      const c = document.createElement("canvas");
      c.width = bmp.width;
      c.height = bmp.height;
      const g = c.getContext("2d")!;
      g.drawImage(bmp, 0, 0);
      const img = g.getImageData(0, 0, c.width, c.height);
      const d = img.data;
      const L = (v: number) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
      const E = (v: number) => Math.round(255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * v ** (1 / 2.4) - 0.055));
      for (let i = 0; i < d.length; i += 4) {
        const r = L(d[i] / 255), gg = L(d[i + 1] / 255), b = L(d[i + 2] / 255);
        for (let k = 0; k < 3; k++) d[i + k] = E(Math.min(1, Math.max(0, mat[3 * k] * r + mat[3 * k + 1] * gg + mat[3 * k + 2] * b)));
      }
      g.putImageData(img, 0, 0);
      return c.toDataURL("image/png").split(",")[1];
    },
    [png.toString("base64"), m] as const,
  );
  return Buffer.from(b64, "base64");
}

// How close (RGB distance) the map's pixels around region r's outline come to a colour.
async function outlineColourNear(page: Page, r: number, colour: number[]): Promise<number> {
  return page.evaluate(
    ([rr, col]) => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      const canvas = document.querySelector("canvas#map") as HTMLCanvasElement;
      const dpr = canvas.width / canvas.clientWidth;
      const d = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height).data;
      let best = Infinity;
      for (let y = 0; y < canvas.clientHeight; y += 2)
        for (let x = 0; x < canvas.clientWidth; x += 2) {
          if (c.regionAt(x, y, "mouse") !== rr) continue;
          const i = 4 * (Math.round(y * dpr) * canvas.width + Math.round(x * dpr));
          best = Math.min(best, Math.hypot(d[i] - col[0], d[i + 1] - col[1], d[i + 2] - col[2]));
        }
      return best;
    },
    [r, colour] as const,
  );
}
