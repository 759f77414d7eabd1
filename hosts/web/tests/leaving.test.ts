// Leaving the page (hidden, closed, reloaded) saves a game in play, and never writes the start-up
// world over the saved game.
import assert from "node:assert/strict";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { openGame, step, useSession } from "./harness";

const s = useSession();

const hash = (page: Page) => page.evaluate(() => window.conquest!.hash());
const stored = (page: Page) => page.evaluate(() => localStorage.getItem("conquest.prefs") ?? "");
const ready = (page: Page) =>
  page.waitForFunction(() => window.conquest?.ready === true);

// As a phone does when the player switches away: the page is hidden, then put away.
const hide = (page: Page) =>
  page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    window.dispatchEvent(new Event("pagehide"));
  });

test("the saved game survives a reload, the opening menu closed by its button and the page hidden", async () => {
  const page = await s.newPage();
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  await page.keyboard.press("Escape"); // opening the menu saves
  await page.getByRole("button", { name: "Resume" }).waitFor();
  const saved = await hash(page);
  const record = await stored(page);
  assert.match(record, /\ni MyColorIndex 23\n/);

  // Hidden at the opening menu: there is no game in memory yet, so nothing is written.
  await page.reload();
  await ready(page);
  await hide(page);
  assert.equal(await stored(page), record);

  // The opening menu closed by the menu button on the flag, then the page hidden and reloaded.
  await page.reload();
  await ready(page);
  await page.getByRole("button", { name: "Menu", exact: true }).click();
  await page.getByRole("button", { name: "Resume" }).waitFor({ state: "hidden" });
  await step(page, 1);
  await hide(page);
  assert.match(await stored(page), /\ni MyColorIndex 23\n/);
  await page.reload();
  await ready(page);
  await page.getByRole("button", { name: "Resume" }).click();
  await page.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  assert.equal(await hash(page), saved, "Resume gives the first game back");
  await page.close();
});
