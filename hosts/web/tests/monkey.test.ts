// Any input in any order breaks nothing: a seeded stream of presses on whatever buttons show,
// taps and drags anywhere, wheel turns, pinches, keys and screen turns, on a desktop and on a
// phone, with the page's errors and the game's invariants checked as it goes and the page's loop
// still running at the end. Quit is left out: it ends the page's game for good.
import assert from "node:assert/strict";
import { test } from "node:test";
import type { CDPSession, Page } from "playwright-core";
import { openGame, useSession } from "./harness";

const s = useSession();

// A small seeded generator (mulberry32): the same seed, the same stream of inputs.
function generator(seed: number): () => number {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const KEYS = ["Escape", "n", " ", "Enter", "a", "g", "s", "c", "h", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "+", "-", "0", "5", "?", "Tab"];
const STEPS = 260;

const invariants = (page: Page) =>
  page.evaluate(() => {
    const c = window.conquest!.core;
    return c.str(c.x.cq_check_invariants());
  });

// The centres of the buttons a player could press now.
const pressable = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll<HTMLButtonElement>("button")]
      .filter((b) => b.checkVisibility() && !b.disabled && !b.closest("[inert]") && b.dataset.name !== "QuitButton")
      .map((b) => {
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2] as [number, number];
      }),
  );

async function touches(cdp: CDPSession, type: "touchStart" | "touchMove" | "touchEnd", points: [number, number][]): Promise<void> {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

for (const screen of [
  { name: "desktop", width: 1280, height: 800, touch: false, seed: 7 },
  { name: "phone", width: 390, height: 844, touch: true, seed: 8 },
]) {
  test(`${screen.name}: a seeded stream of any input leaves no error, keeps the game's invariants and the page running`, async () => {
    const page = await s.newPage({ width: screen.width, height: screen.height, touch: screen.touch });
    const errors: string[] = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
    });
    const cdp = await page.context().newCDPSession(page);
    await openGame(page, s.url + `?seed=${screen.seed}`);
    const random = generator(screen.seed);
    const pick = <T>(a: T[]): T => a[Math.floor(random() * a.length)];
    let { width, height } = screen;
    const point = (): [number, number] => [Math.floor(random() * width), Math.floor(random() * height)];
    const done: string[] = [];
    for (let i = 0; i < STEPS; i++) {
      const roll = random();
      if (roll < 0.35) {
        const buttons = await pressable(page);
        if (buttons.length) {
          const [x, y] = pick(buttons);
          if (screen.touch) await page.touchscreen.tap(x, y);
          else await page.mouse.click(x, y);
          done.push("press");
        }
      } else if (roll < 0.6) {
        const [x, y] = point();
        if (screen.touch) await page.touchscreen.tap(x, y);
        else await page.mouse.click(x, y);
        done.push("tap");
      } else if (roll < 0.7) {
        const [a, b] = [point(), point()];
        if (screen.touch) {
          await touches(cdp, "touchStart", [a]);
          for (let k = 1; k <= 4; k++) await touches(cdp, "touchMove", [[a[0] + ((b[0] - a[0]) * k) / 4, a[1] + ((b[1] - a[1]) * k) / 4]]);
          await touches(cdp, "touchEnd", []);
        } else {
          await page.mouse.move(a[0], a[1]);
          await page.mouse.down();
          await page.mouse.move(b[0], b[1], { steps: 4 });
          await page.mouse.up();
        }
        done.push("drag");
      } else if (roll < 0.8) {
        const [x, y] = point();
        if (screen.touch) {
          const spread = 20 + random() * 120, grow = random() < 0.5 ? 0.5 : 2;
          await touches(cdp, "touchStart", [[x - spread, y], [x + spread, y]]);
          for (let k = 1; k <= 4; k++) {
            const d = spread * (1 + ((grow - 1) * k) / 4);
            await touches(cdp, "touchMove", [[x - d, y], [x + d, y]]);
          }
          await touches(cdp, "touchEnd", []);
          done.push("pinch");
        } else {
          await page.mouse.move(x, y);
          await page.mouse.wheel(0, (random() - 0.5) * 1200);
          done.push("wheel");
        }
      } else if (roll < 0.97) {
        await page.keyboard.press(pick(KEYS));
        done.push("key");
      } else {
        // A phone turned on its side and back; a desktop window made smaller and back.
        const other: [number, number] = screen.touch ? [screen.height, screen.width] : [1024, 640];
        [width, height] = width === screen.width ? other : [screen.width, screen.height];
        await page.setViewportSize({ width, height });
        done.push("turn");
      }
      if (random() < 0.3) await page.waitForTimeout(Math.floor(random() * 60));
      if (i % 40 === 39 || i === STEPS - 1) {
        assert.deepEqual(errors, [], `no page error by step ${i} (${done.slice(-8).join(", ")})`);
        assert.equal(await invariants(page), "", `the game's invariants hold at step ${i}`);
      }
    }
    const before = await page.evaluate(() => window.conquest!.frames());
    await page.waitForTimeout(400);
    const later = await page.evaluate(() => window.conquest!.frames());
    assert.ok(later > before, `the page's loop still runs (${before} then ${later} frames)`);
    for (const kind of ["press", "tap", "drag", "key"]) assert.ok(done.includes(kind), `the stream had a ${kind}`);
    await page.close();
  });
}
