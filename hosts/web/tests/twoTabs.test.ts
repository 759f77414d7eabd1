// Only one page plays the saved game at a time: a second tab says the game is open elsewhere and
// offers to take it over; the page that lost it writes nothing, so no turn is lost whichever tab
// is closed first.
import assert from "node:assert/strict";
import { test } from "node:test";
import type { BrowserContext, Page } from "playwright-core";
import { openGame, useSession } from "./harness";

const s = useSession();

const turnStored = (page: Page) =>
  page.evaluate(() => Number(/\ni TurnNumber (\d+)\n/.exec(localStorage.getItem("conquest.prefs") ?? "")?.[1] ?? -1));
const turnShown = (page: Page) => page.evaluate(() => window.conquest!.core.x.cq_turn_number());
const otherTab = (page: Page) => page.locator("#other-tab");

async function playTurns(page: Page, n: number): Promise<void> {
  for (let i = 0; i < n; i++) {
    const before = await turnShown(page);
    await page.getByRole("button", { name: "Next Turn" }).click();
    await page.waitForFunction((t) => window.conquest!.core.x.cq_turn_number() > t, before);
  }
}

// Tab A plays a turn; tab B opens, is told the game is open in A, takes it over and plays on to
// turn 6. Returns both pages.
async function takenOver(context: BrowserContext): Promise<[Page, Page]> {
  const a = await s.newPage({ context });
  await openGame(a, s.url + "?seed=12");
  await a.getByRole("button", { name: "End Tutorial" }).click();
  await a.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await a.getByRole("button", { name: "New Game" }).click();
  await a.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  await playTurns(a, 1);
  assert.equal(await otherTab(a).isVisible(), false, "the first page plays");

  const b = await s.newPage({ context });
  await openGame(b, s.url + "?seed=12");
  await otherTab(b).waitFor({ state: "visible", timeout: 5000 });
  assert.match(await otherTab(b).innerText(), /This game is open in another tab/);
  const reloaded = b.waitForEvent("load"); // the second page reloads once it holds the game
  await b.getByRole("button", { name: "Play here" }).click();
  await otherTab(a).waitFor({ state: "visible", timeout: 5000 });
  assert.match(await otherTab(a).innerText(), /now being played in another tab/);
  assert.equal(await turnStored(a), 1, "the first page saved its turn as it let go");

  await reloaded;
  await b.waitForFunction(() => window.conquest?.ready === true, null, { timeout: 20000 });
  assert.equal(await otherTab(b).isVisible(), false, "the second page plays now");
  await b.getByRole("button", { name: "End Tutorial" }).click({ timeout: 2000 }).catch(() => {}); // ended in A already
  await b.getByRole("button", { name: "Resume" }).click();
  await b.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  assert.equal(await turnShown(b), 1, "resumed where the first page left it");
  await playTurns(b, 5);
  return [a, b];
}

test("the page that lost the game writes nothing, whichever tab closes first", async () => {
  for (const firstClosed of ["the page that lost it", "the page that plays"]) {
    const context = await s.browser.newContext({ serviceWorkers: "block", viewport: { width: 1280, height: 800 } });
    const [a, b] = await takenOver(context);
    // The page that lost the game cannot play it on: its keys and frames no longer save.
    await a.keyboard.press("n");
    if (firstClosed === "the page that lost it") {
      await b.getByRole("button", { name: "Menu", exact: true }).click(); // opening the menu saves turn 6
      await b.getByRole("button", { name: "Resume" }).waitFor();
      assert.equal(await turnStored(b), 6);
      await a.close({ runBeforeUnload: true });
      assert.equal(await turnStored(b), 6, `${firstClosed}: nothing written over the game as it left`);
      await b.close({ runBeforeUnload: true });
    } else {
      await b.close({ runBeforeUnload: true }); // leaving saves the game in play
      const probe = await s.newPage({ context });
      await probe.goto(s.url + "content/world.svg"); // same origin, no game: reads the store only
      assert.equal(await turnStored(probe), 6, `${firstClosed}: its turns were saved as it left`);
      await a.close({ runBeforeUnload: true });
      assert.equal(await turnStored(probe), 6, `${firstClosed}: the page that lost it wrote nothing as it left`);
      await probe.close();
    }
    await context.close();
  }
});
