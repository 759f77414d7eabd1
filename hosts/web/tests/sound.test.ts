// The sound switch through the page: the core's audio player, the page's audio element and the
// button's picture must tell the same story, and the browser only lets sound start on a gesture.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, step, useSession } from "./harness";

interface SoundState {
  core: { playing: boolean; volume: number; plays: number };
  element: { paused: boolean; time: number; volume: number; src: string } | null;
  picture: string | undefined;
}

// One reading of all three sides at once.
const soundState = (page: Page): Promise<SoundState> =>
  page.evaluate(() => {
    const c = window.conquest!;
    const a = c.core.f32(c.core.x.cq_audio(), 3);
    const button = document.querySelector<HTMLElement>('[data-path="InputCanvas/SoundButton"]');
    return {
      core: { playing: a[0] === 1, volume: a[1], plays: a[2] },
      element: c.audio(),
      picture: button?.dataset.picture,
    };
  });

// Waits until the element's playback position has passed `seconds`.
const playedPast = (page: Page, seconds: number) =>
  page.waitForFunction(
    (t) => {
      const a = window.conquest!.audio();
      return a !== null && !a.paused && a.time > t;
    },
    seconds,
    { timeout: 5000 },
  );

const s = useSession();

test("the sound waits for the first gesture, which may be a tap on an interface button", async () => {
  const page = await s.newPage();
  await openGame(page, s.url);
  await step(page, 1);
  const idle = await soundState(page);
  assert.ok(idle.element, "the page has its background sound");
  assert.match(idle.element.src, /content\/audio\/theme\.ogg$/);
  assert.equal(idle.core.playing, true, "the switch starts on");
  assert.equal(idle.picture, "SoundOn");
  assert.equal(idle.element.paused, true, "no sound before the player has done anything");
  // The first thing a new player presses is the tutorial's button, not the map.
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await playedPast(page, 0.2);
  const on = await soundState(page);
  assert.equal(on.element?.paused, false);
  assert.equal(on.element?.volume, 0.5, "at the core's volume");
  assert.equal(on.core.playing, true);
  await page.close();
});

test("the sound button switches the sound off and on again, from the beginning", async () => {
  const page = await s.newPage({ width: 1280, height: 800 });
  await openGame(page, s.url);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await playedPast(page, 0.6);
  const button = page.locator('[data-path="InputCanvas/SoundButton"]');
  const before = await soundState(page);

  await button.click();
  await step(page, 1);
  const off = await soundState(page);
  assert.equal(off.core.playing, false, "the core stopped its player");
  assert.equal(off.element?.paused, true, "the page's sound stopped");
  assert.equal(off.picture, "SoundOff");
  assert.equal(await button.evaluate((e) => getComputedStyle(e, "::before").backgroundImage.includes("sound-off.svg")), true, "the off picture is what is drawn");
  await page.screenshot({ path: path.join(artifacts, "sound-off.png"), clip: { x: 1280 - 300, y: 0, width: 300, height: 160 } });
  const stoppedAt = off.element?.time ?? 0;
  // The page's own loop runs on for a third of a second (its frames, not a fixed sleep).
  const ran = await page.evaluate(() => window.conquest!.frames());
  await page.waitForFunction((n) => window.conquest!.frames() >= n + 20, ran);
  assert.equal((await soundState(page)).element?.time, stoppedAt, "nothing plays while off");

  await button.click();
  await step(page, 1);
  const on = await soundState(page);
  assert.equal(on.core.playing, true);
  assert.equal(on.core.plays, before.core.plays + 1, "the core played the sound once more");
  assert.equal(on.element?.paused, false, "the page's sound plays again");
  assert.equal(on.picture, "SoundOn");
  assert.equal(await button.evaluate((e) => getComputedStyle(e, "::before").backgroundImage.includes("sound-on.svg")), true);
  assert.ok((on.element?.time ?? 1) < stoppedAt - 0.3, `restarted from the beginning (${on.element?.time} after stopping at ${stoppedAt})`);
  await playedPast(page, 0.2); // and it runs on
  await page.close();
});

test("a touch tap starts the sound too, and the switch works by touch", async () => {
  const page = await s.newPage({ width: 390, height: 844, touch: true });
  await openGame(page, s.url);
  await page.getByRole("button", { name: "End Tutorial" }).tap();
  await playedPast(page, 0.2);
  await page.locator('[data-path="InputCanvas/SoundButton"]').tap();
  await step(page, 1);
  const off = await soundState(page);
  assert.deepEqual([off.core.playing, off.element?.paused, off.picture], [false, true, "SoundOff"]);
  await page.close();
});
