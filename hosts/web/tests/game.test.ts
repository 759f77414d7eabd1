// The game through its real page in headless Chromium: loading, the map, determinism against the
// command-line host, and playing through the page as a player does.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import type { ConquestHooks } from "../src/hooks";
import { artifacts, nextFrame, openGame, openGamePaused, repoDir, step, useSession, webDir } from "./harness";

type Hooks = ConquestHooks;
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> =>
  page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;

const s = useSession();


// The tutorial opens over everything on a first start; most tests begin by ending it.
async function endTutorial(page: Page): Promise<void> {
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.locator('[data-path="TutorialCanvas"]').waitFor({ state: "hidden" });
}

// Visible interface controls under 44 CSS pixels tall, by path.
const smallControls = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>("#ui button, #ui select")]
      .filter((e) => e.offsetParent !== null && e.getBoundingClientRect().height < 44)
      .map((e) => e.dataset.path ?? e.textContent),
  );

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

  test("panels take the pointer, the map gets the rest; every control is touch sized", async () => {
    const page = await s.newPage({ width: 390, height: 844, touch: true });
    await openGame(page, s.url);
    assert.deepEqual(await smallControls(page), [], "with the tutorial open");
    await page.screenshot({ path: path.join(artifacts, "phone-portrait-tutorial.png") });
    await page.setViewportSize({ width: 844, height: 390 });
    await nextFrame(page);
    assert.deepEqual(await smallControls(page), [], "the tutorial on a phone on its side");
    await page.screenshot({ path: path.join(artifacts, "phone-landscape-tutorial.png") });
    await page.setViewportSize({ width: 390, height: 844 });
    await endTutorial(page);
    const box = await page.getByRole("button", { name: "New Game" }).boundingBox();
    assert.ok(box);
    const hit = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.closest("button")?.textContent ?? null,
      [box.x + box.width / 2, box.y + box.height / 2],
    );
    assert.equal(hit, "New Game");
    const edge = await page.evaluate(() => document.elementFromPoint(5, window.innerHeight / 2)?.id);
    assert.equal(edge, "map");
    assert.deepEqual(await smallControls(page), [], "the menu and the heads-up display");
    await page.screenshot({ path: path.join(artifacts, "phone-portrait-menu.png") });
    await page.setViewportSize({ width: 844, height: 390 });
    await nextFrame(page);
    assert.deepEqual(await smallControls(page), [], "the menu on a phone on its side");
    await page.screenshot({ path: path.join(artifacts, "phone-landscape-menu.png") });
    await page.close();
  });

  test("the game menu covers nothing of the heads-up display and fits the screen, on phones either way up and on desktops", async () => {
    // The controls around the menu: the flag with its menu button, the power bar, the nation's name, the corner pair, the bottom bar.
    const hud = ["Flag", "PowerBar", "Infopanel", "SoundButton", "ShowTutorialButton", "ReqruitButton", "NextTurnButton"];
    const boxes = (page: Page) =>
      page.evaluate((names) => {
        const box = (e: Element) => {
          const r = e.getBoundingClientRect();
          return { l: r.left, t: r.top, r: r.right, b: r.bottom };
        };
        const menu = document.querySelector<HTMLElement>('[data-path="InputCanvas/EscapeMenu"]')!;
        const shown = names
          .map((n) => document.querySelector<HTMLElement>(`[data-path="InputCanvas/${n}"]`))
          .filter((e): e is HTMLElement => e !== null && e.getClientRects().length > 0);
        return { menu: box(menu), scrolls: menu.scrollHeight > menu.clientHeight + 1, hud: shown.map((e) => ({ name: e.dataset.path, ...box(e) })) };
      }, hud);
    const page = await s.newPage({ width: 844, height: 390, touch: true });
    await openGame(page, s.url + "?seed=9");
    await endTutorial(page);
    for (const [w, h] of [[844, 390], [667, 375], [390, 844], [1920, 1080]]) {
      await page.setViewportSize({ width: w, height: h });
      for (const form of ["start", "end of game"]) {
        if (form === "end of game")
          await page.evaluate(() => {
            const info = document.querySelector<HTMLElement>('[data-path="InputCanvas/EscapeMenu/InfoText"]')!;
            info.textContent = "Congratulations!\nYou win!"; // the core's two lines after the last region falls
            info.hidden = false;
          });
        await nextFrame(page);
        const at = `${w}x${h}, ${form}`;
        const { menu, scrolls, hud: shown } = await boxes(page);
        assert.equal(shown.length, hud.length, `${at}: every heads-up control is on screen`);
        assert.ok(menu.l >= 0 && menu.t >= 0 && menu.r <= w && menu.b <= h, `${at}: the menu lies on screen (${JSON.stringify(menu)})`);
        assert.equal(scrolls, false, `${at}: every menu control shows without scrolling`);
        for (const c of shown) {
          const apart = menu.r <= c.l || c.r <= menu.l || menu.b <= c.t || c.b <= menu.t;
          assert.ok(apart, `${at}: the menu overlaps ${c.name} (${JSON.stringify(menu)} and ${JSON.stringify(c)})`);
        }
        assert.deepEqual(await smallControls(page), [], `${at}: touch sized`);
        await page.screenshot({ path: path.join(artifacts, `menu-${w}x${h}${form === "start" ? "" : "-end"}.png`) });
      }
      await page.evaluate(() => {
        document.querySelector<HTMLElement>('[data-path="InputCanvas/EscapeMenu/InfoText"]')!.hidden = true;
      });
    }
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
      const got = await page.evaluate(([cx, cy]) => window.conquest!.regionAt(cx, cy, "mouse"), [x, y]);
      assert.equal(got, r, `region ${r} at its label`);
    }
    await page.close();
  });

  test("redraws only when something changed", async () => {
    const page = await s.newPage();
    await openGamePaused(page, s.url);
    await step(page, 20);
    // A map just shown settles first, on the clock (the sharp frame once the camera has been still
    // a moment, the worker's layer at rest); after that thirty idle frames draw nothing. A menu that
    // redraws every frame never gets there.
    let b = -1;
    for (let tries = 0; tries < 20; tries++) {
      const a = await hooks(page, (h) => h.drawnFrames());
      await step(page, 30);
      b = await hooks(page, (h) => h.drawnFrames());
      if (b === a) break;
      b = -1;
      await page.waitForTimeout(150);
    }
    assert.ok(b >= 0, "an idle menu draws nothing");
    await hooks(page, (h) => h.core.x.cq_set_camera(h.camera().x + 100, h.camera().y, 0));
    await step(page, 1);
    assert.ok((await hooks(page, (h) => h.drawnFrames())) > b, "a camera move draws");
    await page.close();
  });

  test("crowded troop labels in Europe: none overlaps another, and where two crowd the bigger region's or the player's stays", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await openGame(page, s.url + "?seed=11");
    await endTutorial(page);
    await page.getByRole("button", { name: "Resume" }).click(); // the menu off the map
    await step(page, 20, 0.1); // the glide to the nation ends
    type Box = { region: number; box: [number, number, number, number]; always?: boolean };
    const overlap = (a: Box["box"], b: Box["box"]) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    for (const size of [1400, 2400, 4000]) {
      const got = await page.evaluate((sz) => {
        const c = window.conquest!, core = c.core;
        const g = core.rect(core.find("Canvas/CountriesConturs/10"));
        core.x.cq_set_camera(g.wx, g.wy, sz);
        c.step(20);
        const labels = c.drawnLabels();
        // The label size the map gives a region: from the shorter side of its box.
        const side = (r: number) => {
          const b = core.f32(core.x.cq_region_box(r), 4);
          return Math.min(160, Math.max(36, Math.min(b[2], b[3]) * 0.28));
        };
        const sides: Record<number, number> = {};
        for (const l of [...labels.drawn, ...labels.hidden]) sides[l.region] = side(l.region);
        return { ...labels, sides };
      }, size);
      const at = `camera size ${size}`;
      assert.ok(got.drawn.length >= 25, `${at}: Europe keeps its labels (${got.drawn.length} drawn)`);
      assert.ok(got.hidden.length > 0, `${at}: some labels crowd others here`);
      for (let i = 0; i < got.drawn.length; i++)
        for (let j = i + 1; j < got.drawn.length; j++)
          assert.ok(
            (got.drawn[i].always && got.drawn[j].always) || !overlap(got.drawn[i].box, got.drawn[j].box),
            `${at}: labels of ${got.drawn[i].region} and ${got.drawn[j].region} overlap`,
          );
      for (const h of got.hidden) {
        const over = got.drawn.filter((d) => overlap(d.box, h.box));
        assert.ok(over.length > 0, `${at}: the label of ${h.region} is hidden though nothing covers it`);
        assert.ok(over.some((d) => d.always || got.sides[d.region] >= got.sides[h.region]), `${at}: the label of ${h.region} gave way to a smaller one`);
      }
      for (const d of got.drawn) assert.ok(d.box[3] - d.box[1] >= 9, `${at}: the label of ${d.region} is too small to read`);
      await page.screenshot({ path: path.join(artifacts, `europe-labels-${size}.png`) });
    }
    await page.close();
  });

  test("screenshots of the whole world and of Europe", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await openGame(page, s.url + "?seed=11");
    await page.screenshot({ path: path.join(artifacts, "desktop-tutorial.png") });
    await endTutorial(page);
    await page.screenshot({ path: path.join(artifacts, "desktop-menu.png") });
    await page.getByRole("button", { name: "Resume" }).click(); // the menu off the world
    await step(page, 20, 0.1); // the glide to the nation ends
    await page.screenshot({ path: path.join(artifacts, "desktop-play.png") });
    await page.evaluate(() => {
      const core = window.conquest!.core;
      const b = core.f32(core.x.cq_map_bounds(), 4);
      core.x.cq_set_camera(b[0], b[1], Math.max(b[3] / 2, ((b[2] / 2) * innerHeight) / innerWidth));
    });
    await step(page, 20);
    await page.screenshot({ path: path.join(artifacts, "world.png") });
    // Europe: around Germany's contour, zoomed in.
    await page.evaluate(() => {
      const core = window.conquest!.core;
      const g = core.rect(core.find("Canvas/CountriesConturs/10"));
      core.x.cq_set_camera(g.wx, g.wy, 1400);
    });
    await step(page, 20);
    await page.screenshot({ path: path.join(artifacts, "europe.png") });
    await page.close();
  });
});

describe("determinism", () => {
  // One script text for both: `conquest script` natively, and the same driver inside the page's module.
  const script = [
    "frames 30",
    "print hash",
    "dropdown InputCanvas/EscapeMenu/Dropdown Albania",
    "click InputCanvas/EscapeMenu/NewGameButton",
    "frames 120",
    "print hash",
    "tap 123",
    "frame",
    "tap 122",
    "frame",
    "slider InputCanvas/TroopsToSendPanel/TroopsSlider 0.5",
    "frame",
    "click InputCanvas/TroopsToSendPanel/SendButton",
    "frames 10",
    "print hash",
    "click InputCanvas/NextTurnButton",
    "frames 240",
    "print hash",
    "print RegArmy 123",
  ].join("\n");

  test("the same seed and commands give the same state hash in the browser as `conquest script` natively", async () => {
    const bin = path.join(repoDir, "build/debug/conquest");
    assert.ok(fs.existsSync(bin), "the native host is built by the top-level make first");
    const scriptFile = path.join(webDir, "build/determinism.script");
    fs.writeFileSync(scriptFile, script + "\n");
    const native = execFileSync(bin, ["script", scriptFile, "--seed", "42"], { encoding: "utf8" });
    assert.match(native, /^(hash = [0-9a-f]{16}\n){4}RegArmy\[123\] = \d+\n$/);
    assert.ok(new Set(native.match(/hash = \w+/g)).size >= 2, "the new game changed the board");
    const page = await s.newPage();
    await openGame(page, s.url);
    const browser = await page.evaluate((sc) => window.conquest!.replay(42, sc), script);
    assert.equal(browser, native);
    // And the page's own game, same seed, starts from the same world as a script's.
    const first = await page.evaluate(() => window.conquest!.replay(5, "print hash\n"));
    await page.goto(s.url + "?seed=5");
    await page.waitForFunction(() => window.conquest?.ready === true);
    assert.equal(await hooks(page, (h) => `hash = ${h.hash()}\n`), first);
    await page.close();
  });
});

// --- play through the page
async function newGameAsAlbania(page: Page): Promise<void> {
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
}

describe("playing", () => {
  test("first start shows the tutorial over the menu; finishing it stores the flag", async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    const next = page.getByRole("button", { name: "Next ->" });
    assert.ok(await next.isVisible());
    // Over the menu: the tutorial gets the tap where the menu's button lies.
    const box = await page.getByRole("button", { name: "New Game" }).boundingBox();
    assert.ok(box);
    const over = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.closest("[data-path]")?.getAttribute("data-path")?.split("/")[0],
      [box.x + box.width / 2, box.y + box.height / 2],
    );
    assert.equal(over, "TutorialCanvas");
    // The island is drawn: three filled regions with their troop numbers.
    assert.equal(await page.locator(".tut-region polygon").count(), 3);
    await next.click();
    await page.getByRole("button", { name: "Island region 1" }).click(); // the lesson: tap your blue region
    await endTutorial(page);
    const stored = await page.evaluate(() => localStorage.getItem("conquest.prefs") ?? "");
    assert.match(stored, /\ni showTutorial 0\n/);
    await page.reload();
    await page.waitForFunction(() => window.conquest?.ready === true);
    assert.ok(await page.locator('[data-path="TutorialCanvas"]').isHidden(), "not again once finished");
    await page.getByRole("button", { name: "Tutorial", exact: true }).click();
    await next.waitFor({ state: "visible", timeout: 2000 }); // the heads-up display's button brings it back
    await page.close();
  });

  test("New Game as Albania closes the menu, glides the camera and names the nation", async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    await endTutorial(page);
    const before = await hooks(page, (h) => h.camera());
    await newGameAsAlbania(page);
    await step(page, 4, 0.1);
    const mid = await hooks(page, (h) => h.camera());
    await step(page, 20, 0.1);
    assert.ok(await page.getByRole("button", { name: "New Game" }).isHidden());
    await page.getByText("Your Nation: Albania").waitFor({ timeout: 2000 });
    const end = await hooks(page, (h) => h.camera());
    const d = (a: { x: number; y: number }, b: { x: number; y: number }) => Math.hypot(a.x - b.x, a.y - b.y);
    assert.ok(d(end, before) > 100, "the camera moved to the nation");
    assert.ok(d(mid, before) > 1 && d(mid, end) > 1, "in a glide, not a jump");
    await page.close();
  });

  const tap = async (page: Page, r: number) => {
    const [x, y] = await page.evaluate((rr) => window.conquest!.regionPoint(rr), r);
    await page.mouse.click(x, y);
    await step(page, 1);
  };

  test("tapping an own region offers its neighbours; tapping one opens the dispatch panel", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await openGame(page, s.url + "?seed=9");
    await endTutorial(page);
    await newGameAsAlbania(page);
    await step(page, 25, 0.1);
    const tint = (r: number) => hooks(page, new Function("h", `return h.core.tint(h.core.find("Canvas/Map/${r}")).join()`) as (h: Hooks) => string);
    const [own, neighbour] = [123, 122];
    const before = await tint(neighbour);
    await tap(page, own);
    assert.ok(await page.getByRole("button", { name: "Cancel" }).isVisible());
    assert.notEqual(await tint(neighbour), before, "the neighbour is highlighted");
    await tap(page, neighbour);
    assert.ok(await page.getByRole("button", { name: "Send" }).isVisible(), "the dispatch panel opens");
    await page.screenshot({ path: path.join(artifacts, "desktop-dispatch.png") });
    await page.close();
  });

  test("Send changes both armies as the core reports; Next Turn grows armies", async () => {
    const page = await s.newPage();
    // The same game on any machine: only the test's own frames run.
    assert.equal(await openGamePaused(page, s.url + "?seed=9"), 0, "no frame ran before the pause");
    await page.getByRole("button", { name: "End Tutorial" }).click();
    await step(page, 1);
    await newGameAsAlbania(page);
    await step(page, 25, 0.1);
    await tap(page, 123);
    await tap(page, 122);
    const [srcBefore, dstBefore] = [await hooks(page, (h) => h.army(123)), await hooks(page, (h) => h.army(122))];
    const slider = page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input');
    await slider.fill(String(Number(await slider.getAttribute("max")) / 2));
    await step(page, 1);
    const shown = Number(await page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsToSendText"]').textContent());
    assert.ok(shown > 0 && shown < srcBefore, `the panel counts the troops to send (${shown})`);
    await page.getByRole("button", { name: "Send" }).click();
    await step(page, 1);
    const [srcAfter, dstAfter] = [await hooks(page, (h) => h.army(123)), await hooks(page, (h) => h.army(122))];
    assert.equal(srcAfter, srcBefore - shown, "the source gives what the panel said");
    assert.ok(dstAfter !== dstBefore, "the target's army changes");
    // The map's label shows what the core holds.
    assert.equal(await hooks(page, (h) => h.core.text(h.core.find("Canvas/Map/123/ArmyText"))), String(srcAfter));
    // Every region grows at the turn's start; in this game no computer nation strikes the
    // player's regions on this turn, so each of them has grown.
    const armies = () =>
      hooks(page, (h) => {
        const me = h.owner(123);
        return [...Array(832).keys()].map((r) => (h.owner(r) === me ? h.army(r) : -1));
      });
    const before = await armies();
    await page.getByRole("button", { name: "Next Turn" }).click();
    await step(page, 1);
    const after = await armies();
    const held = before.flatMap((b, r) => (b >= 0 ? [r] : []));
    assert.ok(held.length > 0);
    for (const r of held) assert.ok(after[r] > before[r], `region ${r} grows: ${before[r]} -> ${after[r]}`);
    await page.close();
  });

  test("Recruit plays the demonstration ad with its countdown; Skip ends it", async () => {
    const page = await s.newPage();
    await openGame(page, s.url + "?seed=9");
    await endTutorial(page);
    await newGameAsAlbania(page);
    await step(page, 20, 0.1);
    await page.getByRole("button", { name: "Reqruit More Troops" }).click();
    const ad = page.getByRole("dialog", { name: "Reinforcements are coming!" });
    await ad.waitFor({ timeout: 2000 });
    const first = Number(await page.locator("#ad-count").textContent());
    await step(page, 12, 0.1);
    const later = Number(await page.locator("#ad-count").textContent());
    assert.ok(first >= 1 && later < first, `the countdown runs (${first} then ${later})`);
    await page.getByRole("button", { name: "Skip" }).click();
    await ad.waitFor({ state: "hidden", timeout: 1000 });
    await page.close();
  });

  test("opening the menu saves; reloading and Resume restore the same state", async () => {
    const page = await s.newPage();
    await openGame(page, s.url + "?seed=9");
    await endTutorial(page);
    await newGameAsAlbania(page);
    await step(page, 20, 0.1);
    const writes = await hooks(page, (h) => h.prefsWrites());
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Resume" }).waitFor();
    assert.ok((await hooks(page, (h) => h.prefsWrites())) > writes, "opening the menu saves");
    const saved = await hooks(page, (h) => h.hash());
    await page.reload();
    await page.waitForFunction(() => window.conquest?.ready === true);
    await page.getByRole("button", { name: "Resume" }).click();
    await step(page, 1);
    assert.equal(await hooks(page, (h) => h.hash()), saved);
    await page.getByText("Your Nation: Albania").waitFor({ timeout: 2000 });
    await page.close();
  });

  test("Quit saves and says so", async () => {
    const page = await s.newPage();
    await openGame(page, s.url);
    await endTutorial(page);
    await newGameAsAlbania(page);
    await step(page, 5, 0.1);
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Quit" }).click();
    await page.getByText("Game saved, you can close this tab.").waitFor({ timeout: 2000 });
    assert.match(await page.evaluate(() => localStorage.getItem("conquest.prefs") ?? ""), /\ni MyColorIndex 23\n/);
    await page.close();
  });
});
