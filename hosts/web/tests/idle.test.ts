// With nothing changing the page runs its frames but writes nothing to the document and draws
// nothing: at the menu and in play, at both sizes.
import assert from "node:assert/strict";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { openGame, useSession } from "./harness";

const s = useSession();

// Over `ms` of the page's own loop: its frames, the map's draws and every change to the document.
async function watch(page: Page, ms: number): Promise<{ frames: number; drawn: number; writes: string[] }> {
  return page.evaluate(
    (ms) =>
      new Promise<{ frames: number; drawn: number; writes: string[] }>((resolve) => {
        const c = window.conquest!;
        const writes: string[] = [];
        const describe = (n: Node) => (n instanceof Element ? `${n.tagName.toLowerCase()}#${n.id}${n.getAttribute("data-path") ?? ""}` : n.nodeName);
        const seen = new MutationObserver((records) => {
          for (const r of records) writes.push(`${r.type} ${r.attributeName ?? ""} on ${describe(r.target)}`);
        });
        seen.observe(document.documentElement, { attributes: true, childList: true, characterData: true, subtree: true });
        const f0 = c.frames(), d0 = c.drawnFrames();
        setTimeout(() => {
          seen.disconnect();
          resolve({ frames: c.frames() - f0, drawn: c.drawnFrames() - d0, writes });
        }, ms);
      }),
    ms,
  );
}

for (const sc of [
  { name: "1920x1080", viewport: { width: 1920, height: 1080 }, dpr: 1, touch: false },
  { name: "390x844 dpr 3", viewport: { width: 390, height: 844 }, dpr: 3, touch: true },
])
  test(`an idle page writes nothing and draws nothing, at the menu and in play, ${sc.name}`, async () => {
    const context = await s.browser.newContext({ viewport: sc.viewport, deviceScaleFactor: sc.dpr, hasTouch: sc.touch, isMobile: sc.touch, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await openGame(page, s.url + "?seed=1");
    await page.getByRole("button", { name: "End Tutorial" }).click();
    await page.waitForTimeout(1500); // the menu's own start settles
    const menu = await watch(page, 1500);
    assert.ok(menu.frames > 10, `the loop ran ${menu.frames} frames at the menu`);
    assert.deepEqual(menu.writes, [], "document writes at the menu");
    assert.equal(menu.drawn, 0, "map draws at the menu");

    // In play: the glide to the nation over, the camera at rest.
    await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Russia" });
    await page.getByRole("button", { name: "New Game" }).click();
    await page.waitForTimeout(3000);
    const play = await watch(page, 1500);
    assert.ok(play.frames > 10, `the loop ran ${play.frames} frames in play`);
    assert.deepEqual(play.writes, [], "document writes in play");
    assert.equal(play.drawn, 0, "map draws in play");
    await context.close();
  });
