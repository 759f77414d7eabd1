// The information panels through the real page: odds that follow the dispatch slider, the
// standings with the empire meter and the territory chart, and the summary at the end of a game.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, nextFrame, openGame, useSession } from "./harness";

interface Hooks {
  owner(r: number): number;
  player(): number;
  regionPoint(r: number): [number, number];
  core: { x: { cq_region_count(): number } };
}
const hooks = <T>(page: Page, fn: (h: Hooks) => T): Promise<T> =>
  page.evaluate(`(${fn.toString()})(window.conquest)`) as Promise<T>;

const s = useSession();

const sizes = [
  { name: "desktop", width: 1920, height: 1080 },
  { name: "phone", width: 390, height: 844 },
];

async function newGame(page: Page, nation: string): Promise<void> {
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: nation });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.waitForTimeout(2500); // the camera's glide to the nation
}

const owners = (page: Page) =>
  hooks(page, (h) => Array.from({ length: h.core.x.cq_region_count() }, (_, r) => h.owner(r)));

// Taps an own region and then a highlighted neighbour held by another nation: the dispatch panel
// opens on a battle. Tries the player's regions in turn until one borders an enemy on screen.
async function openBattle(page: Page): Promise<void> {
  const me = await hooks(page, (h) => h.player());
  const before = await owners(page);
  const tapRegion = async (r: number) => {
    const [x, y] = await hooks(page, new Function("h", `return h.regionPoint(${r})`) as (h: Hooks) => [number, number]);
    await page.mouse.click(x, y);
    await page.waitForTimeout(80);
  };
  for (let src = 0; src < before.length; src++) {
    if (before[src] !== me) continue;
    await tapRegion(src);
    const now = await owners(page);
    const enemy = now.findIndex((o, r) => o === -1 && before[r] !== me && before[r] >= 0);
    if (enemy >= 0) {
      await tapRegion(enemy);
      if (await page.getByRole("button", { name: "Send" }).isVisible()) return;
    }
    const cancel = page.getByRole("button", { name: "Cancel" });
    if (await cancel.isVisible()) await cancel.click();
  }
  throw new Error("no own region next to an enemy");
}

describe("information panels", () => {
  for (const size of sizes) {
    test(`${size.name}: the odds follow the slider and the standings open from the heads-up display`, async () => {
      const page = await s.newPage({ width: size.width, height: size.height, touch: size.name === "phone" });
      await openGame(page, s.url + "?seed=5");
      await newGame(page, "Albania");
      await openBattle(page);
      const odds = page.locator('[data-path="InputCanvas/TroopsToSendPanel/Odds"]');
      const targets = page.locator('[data-path="InputCanvas/TroopsToSendPanel/OddsTargets"]');
      const slider = page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input');
      const max = Number(await slider.getAttribute("max"));
      await slider.fill(String(max * 0.05));
      await page.waitForTimeout(100);
      const low = (await odds.textContent()) ?? "";
      await slider.fill(String(max));
      await page.waitForTimeout(100);
      const high = (await odds.textContent()) ?? "";
      const chance = (t: string) => Number(/Win chance [<>]?(\d+)%/.exec(t)?.[1] ?? NaN);
      assert.ok(await odds.isVisible());
      assert.ok(chance(low) <= chance(high), `more troops, no worse odds: "${low}" then "${high}"`);
      assert.notEqual(low, high, "the odds follow the slider");
      assert.match((await targets.textContent()) ?? "", /^Even odds: (\d+ troops|out of reach) · 90%: (\d+ troops|out of reach)$/);
      await page.screenshot({ path: path.join(artifacts, `odds-${size.width}x${size.height}.png`) });
      await page.locator('[data-path="InputCanvas/TroopsToSendPanel/SendMenuCloseButton"]').click();

      await page.getByRole("button", { name: "Next Turn" }).click();
      await page.getByRole("button", { name: "Next Turn" }).click();
      await page.waitForTimeout(200);
      assert.equal(await page.locator('[data-path="InputCanvas/TurnText"]').textContent(), "Turn 2");
      // Nothing on top of the turn counter (the turn report is open), and no two buttons on top
      // of each other; on a phone also at the narrowest common width, on a desktop at a laptop's.
      for (const width of size.name === "phone" ? [size.width, 360] : [size.width, 1280]) {
        await page.setViewportSize({ width, height: size.height });
        await nextFrame(page);
        const { covering, overlapping } = await page.evaluate(() => {
          const box = (e: Element) => e.getBoundingClientRect();
          const meet = (a: DOMRect, b: DOMRect) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
          const counter = box(document.querySelector('[data-path="InputCanvas/TurnText"]')!);
          const shown = [...document.querySelectorAll<HTMLElement>('#ui button, #ui [data-path="InputCanvas/TurnReport"]')].filter((e) => e.checkVisibility());
          const buttons = shown.filter((e) => e.tagName === "BUTTON" && !e.closest('[data-path="InputCanvas/TurnReport"]'));
          return {
            covering: shown.filter((e) => meet(box(e), counter)).map((e) => e.dataset.path),
            overlapping: buttons.flatMap((a, i) => buttons.slice(i + 1).filter((b) => meet(box(a), box(b))).map((b) => `${a.dataset.path} / ${b.dataset.path}`)),
          };
        });
        assert.deepEqual(covering, [], `${width} px: nothing covers the turn counter`);
        assert.deepEqual(overlapping, [], `${width} px: no button covers another`);
        // The empire line's warning, as the core shows it near the line (the page's loop held, so
        // that no frame hides it again): clear of the counter, the buttons and the open report.
        const warned = await page.evaluate(() => {
          window.conquest!.pause(true);
          const w = document.querySelector<HTMLElement>('[data-path="InputCanvas/EmpireWarning"]')!;
          w.textContent =
            "Empire line near: with 418 regions (you hold 380) you become the emerging empire: every nation turns against you and your allies leave (1 in 10 a turn).";
          w.hidden = false;
          const box = (e: Element) => e.getBoundingClientRect();
          const meet = (a: DOMRect, b: DOMRect) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
          const at = box(w);
          const hit = [...document.querySelectorAll<HTMLElement>('#ui button, #ui [data-path="InputCanvas/TurnText"], #ui [data-path="InputCanvas/TurnReport"]')]
            .filter((e) => e.checkVisibility() && !e.closest('[data-path="InputCanvas/TurnReport"] > *') && meet(box(e), at))
            .map((e) => e.dataset.path);
          w.hidden = true;
          window.conquest!.pause(false);
          return hit;
        });
        assert.deepEqual(warned, [], `${width} px: the empire warning covers nothing`);
      }
      await page.setViewportSize({ width: size.width, height: size.height });
      await page.getByRole("button", { name: "Standings" }).click();
      const panel = page.locator('[data-path="InputCanvas/StandingsPanel"]');
      await panel.waitFor({ state: "visible" });
      assert.match((await panel.locator('[data-name="Rank"]').textContent()) ?? "", /^You: \d+(st|nd|rd|th) by regions/);
      assert.match((await panel.locator('[data-name="ByRegions"]').textContent()) ?? "", /^By regions\n1\. /);
      assert.match((await panel.locator('[data-name="EmpireText"]').textContent()) ?? "", /the empire line is \d+/);
      const points = await panel.locator('[data-name="Line0"]').getAttribute("data-points");
      assert.equal(points, "3", "the player's line has the first board and two turns");
      const box = await panel.boundingBox();
      assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width && box.y + box.height <= size.height, "the panel fits the screen");
      await page.screenshot({ path: path.join(artifacts, `standings-${size.width}x${size.height}.png`) });
      await panel.getByRole("button", { name: "X" }).click();
      await panel.waitFor({ state: "hidden" });
      await page.close();
    });
  }

  test("a small nation left idle loses; the end-of-game menu shows the summary and the chart", async () => {
    for (const size of sizes) {
      const page = await s.newPage({ width: size.width, height: size.height, touch: size.name === "phone" });
      await openGame(page, s.url + "?seed=3");
      await newGame(page, "Belize");
      const summary = page.locator('[data-path="InputCanvas/GameSummary"]');
      const next = page.getByRole("button", { name: "Next Turn" });
      let turns = 0;
      while (!(await summary.isVisible()) && turns < 400) {
        await next.click();
        await page.waitForTimeout(20);
        turns++;
      }
      assert.ok(await summary.isVisible(), `lost within ${turns} turns`);
      assert.match((await page.locator('[data-path="InputCanvas/EscapeMenu/InfoText"]').textContent()) ?? "", /You have lost/);
      const text = (await summary.locator(':scope > [data-name="Text"]').textContent()) ?? "";
      assert.match(text, new RegExp(`^Turns played: ${turns}\\nMost regions held: \\d+ \\(turn \\d+\\)\\nBattles won: \\d+ · lost: \\d+\\nTroops lost: \\d+\\nNations defeated: \\d+$`));
      const drawn = Number(await summary.locator('[data-name="Line0"]').getAttribute("data-points"));
      assert.ok(drawn >= 2, `the chart has the player's line (${drawn} points)`);
      assert.ok(await page.getByRole("button", { name: "New Game" }).isVisible(), "the menu is still usable beside it");
      await page.screenshot({ path: path.join(artifacts, `summary-${size.width}x${size.height}.png`) });
      await page.close();
    }
  });
});
