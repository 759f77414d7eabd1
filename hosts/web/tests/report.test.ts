// The turn report after Next Turn and the battle toast after a Send, through the real page:
// tapping an event takes the camera to its region; the toast says what the core reports.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, openGamePaused, step, useSession } from "./harness";

interface Hooks {
  army(r: number): number;
  owner(r: number): number;
  player(): number;
  camera(): { x: number; y: number; size: number };
  regionPoint(r: number): [number, number];
  pause(p: boolean): void;
  flashing(): number[];
  step(n: number, dt?: number): void;
  core: { find(p: string): number; text(id: number): string; rect(id: number): { wx: number; wy: number } };
}
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> => page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;
const coreText = (page: Page, p: string) =>
  page.evaluate((pp) => {
    const c = (window as unknown as { conquest: Hooks }).conquest.core;
    return c.text(c.find(pp));
  }, p);

const s = useSession();

// `paused`: the page's loop is stopped and the test runs every frame itself, so the seeded game is
// the same on any machine (see openGamePaused).
async function newGame(page: Page, seed: number, paused = false): Promise<void> {
  if (paused) assert.equal(await openGamePaused(page, `${s.url}?seed=${seed}`), 0, "no frame ran before the pause");
  else await openGame(page, `${s.url}?seed=${seed}`);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  if (paused) await step(page, 1);
  await page.locator('[data-path="TutorialCanvas"]').waitFor({ state: "hidden" });
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  if (paused) await step(page, 120);
  else await page.waitForTimeout(2000);
}

// Selects one of the player's regions after another until one offers a foreign neighbour, opens
// the dispatch panel on it and puts every troop on the slider. Returns [source, target].
async function openBattle(page: Page): Promise<[number, number]> {
  const world = () =>
    page.evaluate(() => {
      const h = (window as unknown as { conquest: Hooks & { core: { x: { cq_region_count(): number }; tint(id: number): number[] } } }).conquest;
      const n = h.core.x.cq_region_count();
      const owners: number[] = [], red: boolean[] = [];
      for (let r = 0; r < n; r++) {
        owners.push(h.owner(r));
        const t = h.core.tint(h.core.find(`Canvas/Map/${r}`));
        red.push(Math.round(t[0] * 255) === 198 && Math.round(t[1] * 255) === 11 && Math.round(t[2] * 255) === 11);
      }
      return { owners, red, me: h.player() };
    });
  const click = async (r: number) => {
    const [x, y] = await page.evaluate((rr) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(rr), r);
    await page.mouse.click(x, y);
    await page.waitForTimeout(150);
  };
  const start = await world();
  for (let own = 0; own < start.owners.length; own++) {
    if (start.owners[own] !== start.me) continue;
    await click(own);
    const now = await world();
    const target = now.red.findIndex((isRed, r) => isRed && start.owners[r] !== start.me && start.owners[r] >= 0);
    if (target >= 0) {
      await click(target);
      const slider = page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input');
      await slider.fill((await slider.getAttribute("max")) ?? "1");
      await page.waitForTimeout(100);
      return [own, target];
    }
    await page.getByRole("button", { name: "Cancel" }).click();
  }
  throw new Error("no region of the player's borders a foreign one");
}

const panel = '[data-path="InputCanvas/TurnReport"]';
const eventRows = `${panel} > button[data-name$="0"], ${panel} > button[data-name$="1"], ${panel} > button[data-name$="2"]`;

// Next Turn until the report lists an event with a region (at most `turns` turns); the report is
// left open. Whether one came.
async function turnsUntilAnEvent(page: Page, turns: number, paused = false): Promise<boolean> {
  for (let turn = 0; turn < turns; turn++) {
    await page.getByRole("button", { name: "Next Turn" }).click();
    if (paused) await step(page, 1);
    await page.locator(panel).waitFor({ state: "visible", timeout: 3000 });
    if ((await page.locator(eventRows).filter({ visible: true }).count()) > 0) return true;
    if (turn + 1 < turns) await page.locator(`${panel} [data-path="InputCanvas/TurnReport/CloseButton"]`).click();
    if (paused) await step(page, 1);
  }
  return false;
}

describe("the turn report", () => {
  test("opens after Next Turn; tapping an event moves the camera onto its region", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await newGame(page, 9, true);
    assert.ok(await turnsUntilAnEvent(page, 60, true), "sixty turns without an event");
    const headline = await page.locator('[data-path="InputCanvas/TurnReport/Headline"]').textContent();
    assert.match(headline ?? "", / - (no troops|[\d,]+ troops?) lost$/);
    const changed = (await coreText(page, "InputCanvas/TurnReport/ChangedHands")).replace(/^\d+:/, "").trim();
    if (changed) assert.deepEqual(await hooks(page, (h) => h.flashing()), changed.split(" ").map(Number), "the regions that changed hands flash");
    const row = page.locator(eventRows).filter({ visible: true }).first();
    const rowPath = (await row.getAttribute("data-path")) ?? "";
    const region = Number(await coreText(page, `${rowPath}/Region`));
    assert.ok(region >= 0, `the event names its region (${rowPath})`);
    await row.click();
    await step(page, 1);
    assert.ok(await page.locator(panel).isHidden(), "the tap closes the panel");
    await step(page, 150);
    const cam = await hooks(page, (h) => h.camera());
    const at = await page.evaluate((r) => {
      const c = (window as unknown as { conquest: Hooks }).conquest.core;
      return c.rect(c.find(`Canvas/Map/${r}`));
    }, region);
    assert.ok(Math.hypot(cam.x - at.wx, cam.y - at.wy) < 60, `camera at ${cam.x},${cam.y}, region ${region} at ${at.wx},${at.wy}`);
    await page.close();
  });

  test("the toast after a Send tells the survivors the core reports", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await newGame(page, 9);
    const [, target] = await openBattle(page);
    await page.getByRole("button", { name: "Send" }).click();
    const toast = page.locator('[data-path="InputCanvas/BattleToast"]');
    await toast.waitFor({ state: "visible", timeout: 2000 });
    const text = (await toast.textContent()) ?? "";
    const won = await page.evaluate((t) => {
      const h = (window as unknown as { conquest: Hooks }).conquest;
      return h.owner(t) === h.player();
    }, target);
    const army = await page.evaluate((t) => (window as unknown as { conquest: Hooks }).conquest.army(t), target);
    const n = (v: number) => v.toLocaleString("en-US");
    if (won) assert.match(text, new RegExp(`^Victory! Taken .+, ${n(army)} troops? left$`));
    else assert.match(text, new RegExp(`^Defeat: [\\d,]+ troops? lost, ${n(army)} defenders? left$`));
    await toast.waitFor({ state: "hidden", timeout: 4000 });
    await page.close();
  });

  for (const [w, h, touch] of [[1920, 1080, false], [390, 844, true], [844, 390, true]] as const) {
    test(`toast and report at ${w}x${h}: on screen, the toast clear of the dispatch panel`, async () => {
      const page = await s.newPage({ width: w, height: h, touch });
      await newGame(page, 9);
      await openBattle(page);
      const dispatch = await page.locator('[data-path="InputCanvas/TroopsToSendPanel"]').boundingBox();
      await page.getByRole("button", { name: "Send" }).click();
      const toast = page.locator('[data-path="InputCanvas/BattleToast"]');
      await toast.waitFor({ state: "visible", timeout: 2000 });
      const t = await toast.boundingBox();
      assert.ok(t && dispatch, "both laid out");
      const apart = t.y + t.height <= dispatch.y || dispatch.y + dispatch.height <= t.y || t.x + t.width <= dispatch.x || dispatch.x + dispatch.width <= t.x;
      assert.ok(apart, "the toast does not cover the dispatch panel's place");
      assert.ok(t.x >= 0 && t.x + t.width <= w, "the toast fits across");
      await page.screenshot({ path: path.join(artifacts, `toast-${w}x${h}.png`) });
      await turnsUntilAnEvent(page, 40);  // a quiet game still shows its report
      const box = await page.locator(panel).boundingBox();
      assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= w && box.y + box.height <= h, "the panel is on screen");
      const scroll = await page.locator(panel).evaluate((e) => e.scrollHeight - e.clientHeight);
      assert.ok(scroll <= 200, `no more than a short list to scroll (${scroll}px)`);
      await page.screenshot({ path: path.join(artifacts, `report-${w}x${h}.png`) });
      await page.close();
    });
  }
});
