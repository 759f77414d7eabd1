// The game through its real page in headless Chromium. Tests marked `todo` exercise rules that
// other topics are still building (they are placeholders in this branch); node's runner runs
// and reports them without failing the suite, and they turn into plain tests once the rules land.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, repoDir, start, webDir, type Session } from "./harness";

interface Hooks {
  seed: number;
  log: string[];
  hash(): string;
  replay(script: string): string;
  army(r: number): number;
  owner(r: number): number;
  player(): number;
  camera(): { x: number; y: number; size: number };
  regionPoint(r: number): [number, number];
  regionAt(cx: number, cy: number, type: string): number;
  prefsWrites(): number;
  drawnFrames(): number;
  loadedPaths(): number;
  pause(p: boolean): void;
  step(n: number, dt?: number): void;
  core: { x: { cq_set_camera(x: number, y: number, s: number): void; cq_region_count(): number } };
}
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> =>
  page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;

let s: Session;
before(async () => {
  s = await start();
});
after(async () => {
  await s.close();
});

const PENDING = "waits for rules still being built on other branches";

describe("loading and the menu", () => {
  test("the page reaches the open game menu with every nation in the dropdown, all from its own origin", async () => {
    const page = await s.newPage();
    const foreign: string[] = [];
    page.on("request", (r) => {
      if (!r.url().startsWith(s.url) && !r.url().startsWith("data:")) foreign.push(r.url());
    });
    await openGame(page, s.url + "?seed=3");
    for (const name of ["Resume", "New Game", "Quit"])
      assert.ok(await page.getByRole("button", { name, exact: true }).isVisible(), name);
    const select = page.getByRole("combobox", { name: "Nation" });
    const options = await select.locator("option").allTextContents();
    assert.equal(options.length, 161);
    assert.equal(options[0], "Random Nation");
    assert.ok(options.includes("Albania"));
    assert.ok(await page.locator("#loading").isHidden());
    const standIn = !fs.existsSync(path.join(repoDir, "content/world.map"));
    assert.equal(await page.locator("#stand-in").isVisible(), standIn, "the stand-in note shows exactly when no baked map exists");
    // Dispatch panel and command buttons start hidden.
    assert.ok(await page.locator('[data-path="InputCanvas/TroopsToSendPanel"]').isHidden());
    assert.ok(await page.locator('[data-path="InputCanvas/CancelButton"]').isHidden());
    assert.deepEqual(foreign, []);
    await page.close();
  });

  test("panels take the pointer, the map gets the rest", async () => {
    const page = await s.newPage({ width: 390, height: 844, touch: true });
    await openGame(page, s.url);
    const box = await page.getByRole("button", { name: "New Game" }).boundingBox();
    assert.ok(box);
    const hit = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.closest("button")?.textContent ?? null,
      [box.x + box.width / 2, box.y + box.height / 2],
    );
    assert.equal(hit, "New Game");
    const edge = await page.evaluate(() => document.elementFromPoint(5, window.innerHeight / 2)?.id);
    assert.equal(edge, "map");
    // Touch sized: every visible control is at least 44 CSS pixels tall.
    const small = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>("#ui button, #ui select")]
        .filter((e) => e.offsetParent !== null && e.getBoundingClientRect().height < 44)
        .map((e) => e.dataset.path ?? e.textContent),
    );
    assert.deepEqual(small, []);
    await page.screenshot({ path: path.join(artifacts, "phone-portrait-menu.png") });
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(100);
    await page.screenshot({ path: path.join(artifacts, "phone-landscape-menu.png") });
    await page.close();
  });

  test("a damaged stored record is set aside and the game still starts", async () => {
    const context = await s.browser.newContext({ serviceWorkers: "block" });
    await context.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("conquest.prefs", "conquest-prefs 1 3 00000000\ni MyColorIndex 2");
        sessionStorage.setItem("seeded", "1");
      }
    });
    const page = await s.newPage({ context });
    await openGame(page, s.url);
    const log = await hooks(page, (h) => h.log.join("\n"));
    assert.match(log, /damaged/);
    assert.ok(await page.getByRole("button", { name: "Resume" }).isVisible());
    await context.close();
  });
});

describe("the map", () => {
  test("hits follow the outlines drawn on screen", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await openGame(page, s.url);
    const n = await hooks(page, (h) => h.core.x.cq_region_count());
    for (const r of [0, 123, n - 1]) {
      const [x, y] = await hooks(page, new Function("h", `return h.regionPoint(${r})`) as (h: Hooks) => [number, number]);
      const got = await page.evaluate(([cx, cy]) => (window as unknown as { conquest: Hooks }).conquest.regionAt(cx, cy, "mouse"), [x, y]);
      assert.equal(got, r, `region ${r} at its label`);
    }
    await page.close();
  });

  test("redraws only when something changed", async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    await page.waitForTimeout(300);
    const a = await hooks(page, (h) => h.drawnFrames());
    await page.waitForTimeout(500);
    const b = await hooks(page, (h) => h.drawnFrames());
    assert.equal(b, a, "an idle menu draws nothing");
    await hooks(page, (h) => h.core.x.cq_set_camera(h.camera().x + 100, h.camera().y, 0));
    await page.waitForTimeout(100);
    assert.ok((await hooks(page, (h) => h.drawnFrames())) > b, "a camera move draws");
    await page.close();
  });

  test("screenshots of the whole world and of Europe", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await openGame(page, s.url + "?seed=11");
    await page.waitForTimeout(300);
    await page.getByRole("button", { name: "Resume" }).click(); // the menu off the world
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(artifacts, "world.png") });
    // Europe: around Germany's contour, zoomed in.
    await page.evaluate(() => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      const core = c.core as unknown as { find(p: string): number; rect(id: number): { wx: number; wy: number } };
      const g = core.rect(core.find("Canvas/CountriesConturs/10"));
      c.core.x.cq_set_camera(g.wx, g.wy, 1400);
    });
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(artifacts, "europe.png") });
    await page.close();
  });
});

describe("determinism", () => {
  const script = [
    "seed 42",
    "frames 30",
    "hash",
    "dropdown InputCanvas/EscapeMenu/Dropdown Albania",
    "click InputCanvas/EscapeMenu/NewGameButton",
    "frames 60",
    "hash",
    "click InputCanvas/NextTurnButton",
    "frames 10",
    "hash",
  ].join("\n");

  test("the same seed and commands give the same state hash in the browser as natively", async () => {
    const tool = path.join(webDir, "build/replay-native");
    const lib = path.join(repoDir, "build/debug/libconquest_core.a");
    assert.ok(fs.existsSync(lib), "the native core is built by the top-level make first");
    execFileSync("g++", [
      "-std=c++20", "-O1", "-fno-exceptions", "-ffp-contract=off", `-I${path.join(repoDir, "src")}`,
      path.join(webDir, "tools/replay-native.cpp"), path.join(webDir, "wasm/Replay.cpp"), lib, "-o", tool,
    ]);
    const scriptFile = path.join(webDir, "build/replay.txt");
    fs.writeFileSync(scriptFile, script);
    const map = path.join(repoDir, "content/world.map");
    const native = execFileSync(tool, fs.existsSync(map) ? [scriptFile, map] : [scriptFile], { encoding: "utf8" });
    const page = await s.newPage();
    await openGame(page, s.url);
    const browser = await page.evaluate((sc) => (window as unknown as { conquest: Hooks }).conquest.replay(sc), script);
    assert.match(native, /^([0-9a-f]{16}\n){3}$/);
    assert.equal(browser, native);
    // And the page's own game, same seed, starts from the same world as a replay's.
    const first = await page.evaluate(() => (window as unknown as { conquest: Hooks }).conquest.replay("seed 5\nhash\n"));
    await page.goto(s.url + "?seed=5");
    await page.waitForFunction(() => (window as unknown as { conquest?: { ready: boolean } }).conquest?.ready === true);
    assert.equal(await hooks(page, (h) => h.hash() + "\n"), first);
    await page.close();
  });

  test("`conquest script` natively gives the browser's hash", { todo: `${PENDING}: the headless host's script verb` }, () => {
    const bin = path.join(repoDir, "build/debug/conquest");
    const out = execFileSync(bin, ["script", "--help"], { encoding: "utf8" });
    assert.match(out, /hash/);
  });
});

// --- play through the page; these need the menu, selection, dispatch, turn and save rules.
async function newGameAsAlbania(page: Page): Promise<void> {
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
}

describe("playing", () => {
  test("first start shows the tutorial over the menu; finishing it stores the flag", { todo: `${PENDING}: the tutorial` }, async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    const next = page.getByRole("button", { name: "Next ->" });
    assert.ok(await next.isVisible());
    await page.getByRole("button", { name: /End|Skip|Close/ }).first().click();
    await page.waitForTimeout(100);
    const stored = await page.evaluate(() => localStorage.getItem("conquest.prefs") ?? "");
    assert.match(stored, /\ni showTutorial 0\n/);
    await page.close();
  });

  test("New Game as Albania closes the menu, glides the camera and names the nation", { todo: `${PENDING}: the game menu and the camera` }, async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    const before = await hooks(page, (h) => h.camera());
    await newGameAsAlbania(page);
    await page.waitForTimeout(1500);
    assert.ok(await page.getByRole("button", { name: "New Game" }).isHidden());
    await page.getByText("Your Nation: Albania").waitFor({ timeout: 2000 });
    const afterMove = await hooks(page, (h) => h.camera());
    assert.ok(Math.hypot(afterMove.x - before.x, afterMove.y - before.y) > 100);
    await page.close();
  });

  test("select, dispatch, next turn, save on menu, reload and resume", { todo: `${PENDING}: selection, dispatch, turn cycle, saved game` }, async () => {
    const page = await s.newPage();
    await openGame(page, s.url + "?seed=9");
    await newGameAsAlbania(page);
    await page.waitForTimeout(2500);
    const tap = async (r: number) => {
      const [x, y] = await page.evaluate((rr) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(rr), r);
      await page.mouse.click(x, y);
      await page.waitForTimeout(100);
    };
    // Albania holds 123..125; tapping one offers its neighbours.
    await tap(123);
    assert.ok(await page.getByRole("button", { name: "Cancel" }).isVisible());
    const target = 122;
    await tap(target);
    assert.ok(await page.getByRole("button", { name: "Send" }).isVisible(), "the dispatch panel opens");
    const [srcBefore, dstBefore] = [await hooks(page, (h) => h.army(123)), await hooks(page, (h) => h.army(122))];
    await page.getByRole("button", { name: "Send" }).click();
    await page.waitForTimeout(200);
    const [srcAfter, dstAfter] = [await hooks(page, (h) => h.army(123)), await hooks(page, (h) => h.army(122))];
    assert.ok(srcAfter < srcBefore && dstAfter !== dstBefore, "both armies change");
    const label = await page.evaluate(() => document.body.innerText);
    assert.ok(label.length > 0);
    const grow = await hooks(page, (h) => h.army(124));
    await page.getByRole("button", { name: "Next Turn" }).click();
    await page.waitForTimeout(300);
    assert.ok((await hooks(page, (h) => h.army(124))) > grow, "armies grow");
    const writes = await hooks(page, (h) => h.prefsWrites());
    await page.keyboard.press("Escape");
    await page.waitForTimeout(200);
    assert.ok((await hooks(page, (h) => h.prefsWrites())) > writes, "opening the menu saves");
    const saved = await hooks(page, (h) => h.hash());
    await page.reload();
    await page.waitForFunction(() => (window as unknown as { conquest?: { ready: boolean } }).conquest?.ready === true);
    await page.getByRole("button", { name: "Resume" }).click();
    await page.waitForTimeout(200);
    assert.equal(await hooks(page, (h) => h.hash()), saved);
    await page.close();
  });

  test("Quit saves and says so", { todo: `${PENDING}: the game menu` }, async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    await newGameAsAlbania(page);
    await page.waitForTimeout(500);
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Quit" }).click();
    await page.getByText("Game saved, you can close this tab.").waitFor({ timeout: 2000 });
    assert.match(await page.evaluate(() => localStorage.getItem("conquest.prefs") ?? ""), /\ni MyColorIndex 23\n/);
    await page.close();
  });
});
