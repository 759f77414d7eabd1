// Playing by keyboard and for every eye: each key, the settings kept across a reload, the region
// details by hover and by long press, dialogs that hold the focus, and no accessibility finding.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import AxeBuilder from "@axe-core/playwright";
import type { Page } from "playwright-core";
import { artifacts, openGame, useSession } from "./harness";

interface Hooks {
  army(r: number): number;
  owner(r: number): number;
  player(): number;
  camera(): { x: number; y: number; size: number };
  regionPoint(r: number): [number, number];
  pause(p: boolean): void;
  step(n: number, dt?: number): void;
  core: { x: { cq_menu_open(): number; cq_region_count(): number } };
}
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> => page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;

const s = useSession();

const visible = (page: Page, path: string) => page.locator(`[data-path="${path}"]`).isVisible();

// Ends the tutorial, starts a game as Albania and lets the camera settle; the loop is paused so
// every key lands in a frame the test steps.
async function playAlbania(page: Page, seed = 5): Promise<number> {
  await openGame(page, `${s.url}?seed=${seed}`);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await hooks(page, (h) => h.pause(true));
  await hooks(page, (h) => h.step(240));
  return hooks(page, (h) => {
    const me = h.player();
    for (let r = 0; r < h.core.x.cq_region_count(); r++) if (h.owner(r) === me) return r;
    return -1;
  });
}

// A region the selection of `mine` paints as a target (a painted region belongs to no nation).
async function paintedTarget(page: Page, mine: number): Promise<number> {
  return page.evaluate((m) => {
    const c = (window as unknown as { conquest: Hooks }).conquest;
    for (let r = 0; r < c.core.x.cq_region_count(); r++) if (r !== m && c.owner(r) === -1) return r;
    return -1;
  }, mine);
}

describe("keys", () => {
  test("every key does what its button does, and none acts behind the menu or in a text field", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    const mine = await playAlbania(page);
    assert.ok(mine >= 0);
    const key = async (k: string) => {
      await page.keyboard.press(k);
      await hooks(page, (h) => h.step(2));
    };

    // ? shows and hides the list of keys.
    await key("?");
    assert.ok(await visible(page, "InputCanvas/KeyHelp"));
    await page.screenshot({ path: path.join(artifacts, "keys-help-1920.png") });
    await key("?");
    assert.ok(!(await visible(page, "InputCanvas/KeyHelp")));

    // Zoom and pan.
    const cam0 = await hooks(page, (h) => h.camera());
    await key("+");
    const cam1 = await hooks(page, (h) => h.camera());
    assert.ok(cam1.size < cam0.size, "+ zooms in");
    await key("-");
    await key("-");
    assert.ok((await hooks(page, (h) => h.camera())).size > cam1.size, "- zooms out");
    // With the map focused the arrows move its cursor (the next test); elsewhere they pan.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const before = await hooks(page, (h) => h.camera());
    await key("ArrowLeft");
    const left = await hooks(page, (h) => h.camera());
    await key("ArrowUp");
    const up = await hooks(page, (h) => h.camera());
    assert.ok(left.x < before.x && up.y > left.y, "arrows pan");
    await key("h");
    await hooks(page, (h) => h.step(200));
    const home = await hooks(page, (h) => h.camera());
    assert.ok(Math.hypot(home.x - up.x, home.y - up.y) > 1, "H glides back to the nation");

    // Select, then C cancels; select, open the panel on a target, 5 sets half, C closes, Enter sends.
    const tap = async (r: number) => {
      const [x, y] = await page.evaluate((rr) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(rr), r);
      await page.mouse.click(x, y);
      await hooks(page, (h) => h.step(2));
    };
    await tap(mine);
    const target = await paintedTarget(page, mine);
    assert.ok(target >= 0, "the selection paints a target");
    await tap(target);
    assert.ok(await visible(page, "InputCanvas/TroopsToSendPanel"));
    await key("5");
    assert.equal(await page.getByRole("slider", { name: "Troops to send" }).inputValue(), "0.5");
    await key("0");
    assert.equal(await page.getByRole("slider", { name: "Troops to send" }).inputValue(), "1");
    await key("3");
    await key("c");
    assert.ok(!(await visible(page, "InputCanvas/TroopsToSendPanel")), "C closes the panel");
    await tap(mine);
    await tap(target);
    await key("3");
    const src = await page.evaluate((m) => (window as unknown as { conquest: Hooks }).conquest.army(m), mine);
    await key("Enter");
    assert.ok(!(await visible(page, "InputCanvas/TroopsToSendPanel")), "Enter sends");
    assert.ok((await page.evaluate((m) => (window as unknown as { conquest: Hooks }).conquest.army(m), mine)) < src);
    await tap(mine);
    assert.ok(await visible(page, "InputCanvas/CancelButton"), "a selection shows Cancel");
    await key("c");
    assert.ok(!(await visible(page, "InputCanvas/CancelButton")), "C cancels");

    // N and Space end the turn: the armies grow.
    const total = () => page.evaluate(() => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      let t = 0;
      for (let r = 0; r < c.core.x.cq_region_count(); r++) t += c.army(r);
      return t;
    });
    for (const k of ["n", " "]) {
      const t0 = await total();
      await key(k);
      assert.notEqual(await total(), t0, `${k} ends the turn`);
    }

    // Behind the menu nothing answers; in the nation list the letters are the list's. Escape
    // first closes the turn report the last turn opened.
    if (await visible(page, "InputCanvas/TurnReport")) await key("Escape");
    await key("Escape");
    assert.equal(await hooks(page, (h) => h.core.x.cq_menu_open()), 1);
    const t1 = await total();
    await key("n");
    assert.equal(await total(), t1, "no turn behind the menu");
    await key("Escape");
    await page.getByRole("button", { name: "Settings" }).click();
    await hooks(page, (h) => h.step(2));
    await page.getByRole("combobox", { name: "Label size" }).focus();
    const t2 = await total();
    await key("n");
    assert.equal(await total(), t2, "a key in the focused list is the list's");
    await page.close();
  });

  test("a whole turn by keyboard alone: the map cursor selects, the panel sends, N ends the turn", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await openGame(page, `${s.url}?seed=7`);
    await hooks(page, (h) => h.pause(true));
    // The tutorial takes the focus; Tab reaches End Tutorial and Enter presses it.
    await hooks(page, (h) => h.step(2));
    const focusedPath = () => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset?.path ?? document.activeElement?.id ?? "");
    for (let i = 0; i < 8 && (await focusedPath()) !== "TutorialCanvas/EndTutorialButton"; i++) await page.keyboard.press("Tab");
    assert.equal(await focusedPath(), "TutorialCanvas/EndTutorialButton", "End Tutorial is in the tutorial's own tab order");
    await page.keyboard.press("Enter");
    await hooks(page, (h) => h.step(2));
    // The opening menu took the focus: its first control.
    assert.match(await focusedPath(), /^InputCanvas\/EscapeMenu\//);
    await page.keyboard.press("Enter"); // Resume
    await hooks(page, (h) => h.step(240));
    assert.equal(await focusedPath(), "map", "the focus goes to the map after the menu");
    // The cursor starts on the player's region; Enter selects it.
    await page.keyboard.press("Enter");
    await hooks(page, (h) => h.step(2));
    assert.ok(await visible(page, "InputCanvas/CancelButton"), "Enter on the cursor selects");
    const announced = await page.locator("#map-announce").textContent();
    assert.ok(announced && /troops/.test(announced), `the cursor is announced: ${announced}`);
    // Step the cursor to a painted target and press it.
    let opened = false;
    for (const dir of ["ArrowRight", "ArrowLeft", "ArrowUp", "ArrowDown"]) {
      await page.keyboard.press(dir);
      await hooks(page, (h) => h.step(2));
      await page.keyboard.press("Enter");
      await hooks(page, (h) => h.step(2));
      if (await visible(page, "InputCanvas/TroopsToSendPanel")) {
        opened = true;
        break;
      }
    }
    assert.ok(opened, "a neighbour of the selection opens the dispatch panel");
    await page.screenshot({ path: path.join(artifacts, "keys-cursor-dispatch-1920.png") });
    await page.keyboard.press("5");
    await hooks(page, (h) => h.step(2));
    await page.keyboard.press("Enter");
    await hooks(page, (h) => h.step(2));
    assert.ok(!(await visible(page, "InputCanvas/TroopsToSendPanel")), "sent");
    const sum = () => page.evaluate(() => {
      const c = (window as unknown as { conquest: Hooks }).conquest;
      let t = 0;
      for (let r = 0; r < c.core.x.cq_region_count(); r++) t += c.army(r);
      return t;
    });
    const t0 = await sum();
    await page.keyboard.press("n");
    await hooks(page, (h) => h.step(2));
    assert.notEqual(await sum(), t0, "N ended the turn");
    await page.close();
  });
});

describe("settings and details", () => {
  test("the settings survive a reload and apply: music volume, effects, reduced motion, label size", async () => {
    const context = await s.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await openGame(page, `${s.url}?seed=2`);
    await page.getByRole("button", { name: "End Tutorial" }).click();
    await page.getByRole("button", { name: "Resume" }).click();
    await page.getByRole("button", { name: "Settings" }).click();
    const music = page.getByRole("slider", { name: "Music volume" });
    await music.fill("0.2");
    await page.getByRole("checkbox", { name: "Reduced motion" }).check();
    await page.getByRole("checkbox", { name: "Sound effects" }).uncheck();
    await page.getByRole("combobox", { name: "Label size" }).selectOption({ label: "Large" });
    await page.waitForTimeout(100);
    await page.screenshot({ path: path.join(artifacts, "settings-390.png") });
    await page.getByRole("button", { name: "Close" }).click();
    await page.reload();
    await page.waitForFunction(() => (window as unknown as { conquest?: { ready: boolean } }).conquest?.ready === true);
    await page.getByRole("button", { name: "Resume" }).click();
    await page.getByRole("button", { name: "Settings" }).click();
    assert.ok(Math.abs(Number(await page.getByRole("slider", { name: "Music volume" }).inputValue()) - 0.2) < 1e-6);
    assert.ok(await page.getByRole("checkbox", { name: "Reduced motion" }).isChecked());
    assert.ok(!(await page.getByRole("checkbox", { name: "Sound effects" }).isChecked()));
    assert.equal(await page.getByRole("combobox", { name: "Label size" }).inputValue(), "2");
    assert.ok(await page.evaluate(() => document.documentElement.classList.contains("reduced-motion")));
    await context.close();
  });

  test("details by hover and by long press, without selecting", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    const mine = await playAlbania(page, 9);
    await hooks(page, (h) => h.pause(false));
    const [x, y] = await page.evaluate((m) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(m), mine);
    await page.mouse.move(x - 3, y);
    await page.mouse.move(x, y);
    const details = page.locator('[data-path="InputCanvas/RegionDetails"]');
    await details.waitFor({ state: "visible" });
    const text = (await details.textContent()) ?? "";
    assert.match(text, /Albania \(you\)/);
    assert.match(text, /troops/);
    assert.ok(!(await visible(page, "InputCanvas/CancelButton")), "hovering selects nothing");
    await page.screenshot({ path: path.join(artifacts, "details-hover-1920.png") });
    await page.close();

    const context = await s.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const phone = await s.newPage({ context });
    const r = await playAlbania(phone, 9);
    await hooks(phone, (h) => h.pause(false));
    const [px, py] = await phone.evaluate((m) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(m), r);
    const cdp = await context.newCDPSession(phone);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: px, y: py }] });
    await phone.waitForTimeout(800);
    assert.ok(await phone.locator('[data-path="InputCanvas/RegionDetails"]').isVisible(), "a long press shows the details");
    await phone.screenshot({ path: path.join(artifacts, "details-longpress-390.png") });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await phone.waitForTimeout(200);
    assert.ok(!(await visible(phone, "InputCanvas/CancelButton")), "the long press did not select");
    await context.close();
  });
});

describe("accessibility", () => {
  for (const [w, h, touch] of [[1920, 1080, false], [390, 844, true]] as const) {
    test(`no finding of any impact in the tutorial, menu, play and dispatch states at ${w}x${h}`, async () => {
      const context = await s.browser.newContext({ viewport: { width: w, height: h }, hasTouch: touch, isMobile: touch, serviceWorkers: "block" });
      const page = await s.newPage({ context });
      await openGame(page, `${s.url}?seed=4`);
      const findings: string[] = [];
      const audit = async (state: string) => {
        await page.waitForTimeout(150);
        const res = await new AxeBuilder({ page }).analyze();
        for (const v of res.violations) findings.push(`${state}: ${v.id} (${v.impact}) ${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")}`);
      };
      await audit("tutorial");
      await page.getByRole("button", { name: "End Tutorial" }).click();
      await audit("menu");
      await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
      await page.getByRole("button", { name: "New Game" }).click();
      await page.waitForTimeout(1500);
      await audit("play");
      const mine = await hooks(page, (hh) => {
        const me = hh.player();
        for (let r = 0; r < hh.core.x.cq_region_count(); r++) if (hh.owner(r) === me) return r;
        return -1;
      });
      const [x, y] = await page.evaluate((m) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(m), mine);
      await page.mouse.click(x, y);
      await page.waitForTimeout(100);
      const target = await paintedTarget(page, mine);
      const [tx, ty] = await page.evaluate((t) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(t), target);
      await page.mouse.click(tx, ty);
      await page.locator('[data-path="InputCanvas/TroopsToSendPanel"]').waitFor({ state: "visible" });
      await audit("dispatch");
      assert.deepEqual(findings, []);
      await context.close();
    });
  }
});
