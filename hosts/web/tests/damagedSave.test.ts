// A damaged saved game in the browser: kept under a key of its own, reported in the menu, never
// written over before the player starts a game; and the storage warning, gone once a save works.
import assert from "node:assert/strict";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { openGame, useSession } from "./harness";

const s = useSession();

const DAMAGED = "conquest-prefs 1 3 00000000\ni MyColorIndex 2";
const item = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const info = (page: Page) => page.locator('[data-path="InputCanvas/EscapeMenu/InfoText"]');
const ready = (page: Page) =>
  page.waitForFunction(() => (window as unknown as { conquest?: { ready: boolean } }).conquest?.ready === true);

test("a damaged record is kept, reported in the menu and left alone until a game starts", async () => {
  const context = await s.browser.newContext({ serviceWorkers: "block" });
  await context.addInitScript((record) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem("conquest.prefs", record);
      sessionStorage.setItem("seeded", "1");
    }
  }, DAMAGED);
  const page = await s.newPage({ context });
  await openGame(page, s.url + "?seed=4");
  assert.equal(await item(page, "conquest.prefs.damaged"), DAMAGED, "copied aside");

  await page.getByRole("button", { name: "End Tutorial" }).click(); // the tutorial's flag would be a write
  assert.ok(await info(page).isVisible(), "reported in the menu");
  assert.equal((await info(page).innerText()).replace(/\s+/g, " ").trim(), "Saved game damaged! It could not be loaded.");
  await page.evaluate(() => (window as unknown as { conquest: { step(n: number): void } }).conquest.step(30));
  assert.equal(await item(page, "conquest.prefs"), DAMAGED, "nothing written over it yet");

  // Reloaded before playing: reported again, still one copy, still untouched.
  await page.reload();
  await ready(page);
  await page.getByRole("button", { name: "End Tutorial" }).click(); // its flag was held back too
  assert.ok(await info(page).isVisible());
  assert.equal(await item(page, "conquest.prefs"), DAMAGED);
  assert.equal(await item(page, "conquest.prefs.damaged-1"), null, "the same record is not copied twice");

  // A game started: saving works again, and the copy stays.
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  await page.keyboard.press("Escape"); // opening the menu saves
  await page.getByRole("button", { name: "Resume" }).waitFor();
  await page.waitForFunction(() => /\ni MyColorIndex 23\n/.test(localStorage.getItem("conquest.prefs") ?? ""), null, { timeout: 3000 });
  assert.equal(await item(page, "conquest.prefs.damaged"), DAMAGED);
  await context.close();
});

test("the storage warning shows while saving fails and clears once a save succeeds", async () => {
  const page = await s.newPage();
  await openGame(page, s.url + "?seed=5");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  const warning = page.locator("#storage-warning");
  await page.evaluate(() => {
    const w = window as unknown as { realSetItem: typeof Storage.prototype.setItem };
    w.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  await page.keyboard.press("Escape"); // a save that storage refuses
  await warning.waitFor({ state: "visible", timeout: 3000 });
  await page.evaluate(() => {
    Storage.prototype.setItem = (window as unknown as { realSetItem: typeof Storage.prototype.setItem }).realSetItem;
  });
  await warning.waitFor({ state: "hidden", timeout: 3000 });
  assert.match((await page.evaluate(() => localStorage.getItem("conquest.prefs"))) ?? "", /\ni MyColorIndex 23\n/);
  await page.close();
});

test("a damaged record too large to copy aside stays where it is until the player agrees to replace it", async () => {
  const big = DAMAGED + "\n" + "x".repeat(3 * 1024 * 1024);
  const context = await s.browser.newContext({ serviceWorkers: "block" });
  await context.addInitScript((record) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem("conquest.prefs", record);
      sessionStorage.setItem("seeded", "1");
    }
  }, big);
  const page = await s.newPage({ context });
  await openGame(page, s.url + "?seed=4");
  assert.equal(await item(page, "conquest.prefs.damaged"), null, "the copy did not fit");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  assert.match((await info(page).innerText()).replace(/\s+/g, " "), /nor copied aside/);

  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.getByText("Your Nation: Albania").waitFor({ timeout: 3000 });
  await page.keyboard.press("Escape"); // opening the menu would save
  await page.getByRole("button", { name: "Resume" }).waitFor();
  await page.evaluate(() => window.conquest!.step(10));
  assert.equal(await item(page, "conquest.prefs"), big, "not written over without the player's word");
  const hold = page.locator("#damaged-hold");
  assert.ok(await hold.isVisible(), "the page says the game is not being saved, and why");
  await page.getByRole("button", { name: "Save over it" }).click();
  await page.waitForFunction(() => /\ni MyColorIndex 23\n/.test(localStorage.getItem("conquest.prefs") ?? ""), null, { timeout: 3000 });
  assert.equal(await hold.isVisible(), false);
  await context.close();
});
