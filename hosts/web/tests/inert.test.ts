// Controls whose press would do nothing are shown inert: Next Turn while the menu is open or a
// selection is under way, and the Alliance button's "Relocate troops between your regions", which
// only names a move between the player's own regions.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

const NEXT_TURN = '[data-path="InputCanvas/NextTurnButton"]';
const ALLIANCE = '[data-path="InputCanvas/TroopsToSendPanel/AllianceButton"]';

async function tap(page: Page, r: number): Promise<void> {
  const [x, y] = await page.evaluate(
    (rr) => (window as unknown as { conquest: { regionPoint(r: number): [number, number] } }).conquest.regionPoint(rr),
    r,
  );
  await page.mouse.click(x, y);
  await page.waitForTimeout(150);
}

// What makes a button look pressable: its fill, its frame and shadow, and whether it is greyed.
const look = (page: Page, selector: string) =>
  page.locator(selector).evaluate((e: HTMLButtonElement) => {
    const c = getComputedStyle(e);
    return { disabled: e.disabled, fill: c.backgroundImage, shadow: c.boxShadow, border: c.borderTopColor, filter: c.filter };
  });

const settles = (page: Page, selector: string, disabled: boolean) =>
  page.waitForFunction(
    ([sel, d]) => (document.querySelector(sel as string) as HTMLButtonElement | null)?.disabled === d,
    [selector, disabled] as const,
    { timeout: 2000 },
  );

test("Next Turn is inert while the menu is open or a selection is under way", async () => {
  const page = await s.newPage();
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  const atMenu = await look(page, NEXT_TURN);
  assert.equal(atMenu.disabled, true, "inert under the open menu");
  assert.notEqual(atMenu.filter, "none");
  await page.screenshot({ path: path.join(artifacts, "inert-next-turn.png") });

  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await settles(page, NEXT_TURN, false);
  const live = await look(page, NEXT_TURN);
  assert.equal(live.filter, "none");
  assert.notEqual(live.shadow, "none");
  await page.waitForTimeout(2500);

  await tap(page, 123); // a source selected: Next Turn waits for the selection to end
  await settles(page, NEXT_TURN, true);
  await tap(page, 123);
  await settles(page, NEXT_TURN, false);
  await page.close();
});

test("the Relocate caption is drawn as no button; an alliance offer is one", async () => {
  const page = await s.newPage();
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.waitForTimeout(2500);

  await tap(page, 123);
  await tap(page, 124); // Albania's own neighbour
  await page.getByText("Relocate troops between your regions").waitFor();
  await settles(page, ALLIANCE, true);
  const caption = await look(page, ALLIANCE);
  assert.equal(caption.fill, "none", "no button fill");
  assert.equal(caption.shadow, "none", "no button shadow");
  assert.equal(caption.border, "rgba(0, 0, 0, 0)", "no button frame");
  await page.screenshot({ path: path.join(artifacts, "inert-relocate-caption.png") });

  await page.getByRole("button", { name: "X", exact: true }).click();
  await tap(page, 123);
  await tap(page, 122); // a foreign neighbour: the alliance can be bought
  await page.getByText(/Click to dispatch \d+ troops to form alliance/).waitFor();
  await settles(page, ALLIANCE, false);
  const offer = await look(page, ALLIANCE);
  assert.match(offer.fill, /gradient/);
  assert.notEqual(offer.shadow, "none");
  await page.close();
});
