// Phone landscape and the other screen shapes: the dispatch panel's close button lies inside the
// screen, and the heads-up display's text sits on a backing that the map does not show through.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

interface Hooks {
  regionPoint(r: number): [number, number];
  camera(): { x: number; y: number; size: number };
  pause(p: boolean): void;
  step(n: number): void;
  core: { x: { cq_set_camera(x: number, y: number, s: number): void } };
}

// Albania (regions 123 to 125 on seed 9) taken by New Game; the camera's glide is over.
async function playAlbania(width: number, height: number, touch: boolean): Promise<Page> {
  const page = await s.newPage({ width, height, touch });
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Albania" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.waitForTimeout(2500);
  return page;
}

async function tap(page: Page, r: number): Promise<void> {
  const [x, y] = await page.evaluate((rr) => (window as unknown as { conquest: Hooks }).conquest.regionPoint(rr), r);
  if (await page.evaluate(() => matchMedia("(pointer: coarse)").matches)) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForTimeout(150);
}

test("the dispatch panel's close button lies inside the screen, phones either way up and desktops", async () => {
  for (const [width, height, touch] of [[844, 390, true], [390, 844, true], [1920, 1080, false]] as const) {
    const page = await playAlbania(width, height, touch);
    await tap(page, 123);
    await tap(page, 122);
    const close = page.locator('[data-path="InputCanvas/TroopsToSendPanel/SendMenuCloseButton"]');
    await close.waitFor();
    const box = await close.boundingBox();
    assert.ok(box);
    const where = `${width}x${height}: ${JSON.stringify(box)}`;
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height, where);
    if (width === 844) await page.screenshot({ path: path.join(artifacts, "phone-landscape-dispatch.png") });
    await page.close();
  }
});

// RGBA bytes of a PNG, decoded by the page.
const pixels = (page: Page, png: Buffer): Promise<number[]> =>
  page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    if (!g) return [];
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, c.width, c.height).data);
  }, png.toString("base64"));

test("the map does not show through the heads-up display's text at 844x390", async () => {
  const page = await playAlbania(844, 390, true);
  const hud = page.locator('[data-path="InputCanvas/Infopanel"]');
  await page.getByText("Your Nation: Albania").waitFor();
  const clip = await hud.boundingBox();
  assert.ok(clip && clip.width > 50 && clip.height > 10);
  // The same text over two different stretches of the map: through a backing they look the same.
  const shots: number[][] = [];
  const cam = await page.evaluate(() => (window as unknown as { conquest: Hooks }).conquest.camera());
  for (const dx of [0, 3 * cam.size]) {
    await page.evaluate(
      ([x, y, size]) => {
        const h = (window as unknown as { conquest: Hooks }).conquest;
        h.pause(true);
        h.core.x.cq_set_camera(x, y, size);
        h.step(3);
      },
      [cam.x + dx, cam.y, cam.size],
    );
    shots.push(await pixels(page, await page.screenshot({ clip })));
  }
  await page.screenshot({ path: path.join(artifacts, "phone-landscape-hud.png") });
  const [a, b] = shots;
  assert.equal(a.length, b.length);
  let sum = 0;
  for (let i = 0; i < a.length; i++) if (i % 4 !== 3) sum += Math.abs(a[i] - b[i]);
  const mean = sum / ((a.length / 4) * 3);
  assert.ok(mean < 6, `the map shows through the text's backing (mean difference ${mean.toFixed(1)} per channel)`);
  await page.close();
});
