// The turn's frame is drawn at the Next Turn click from the core's scene, which holds the armies the
// next core frame prints: the frames after it must leave the canvas exactly as drawing the whole
// map afresh would, and show the core's numbers; a draw before that frame shows the same armies.
import assert from "node:assert/strict";
import { test } from "node:test";
import { russiaAtRest, useSession } from "./harness";

const s = useSession();

for (const sc of [
  { name: "1920x1080", viewport: { width: 1920, height: 1080 }, dpr: 1, touch: false },
  { name: "390x844 dpr 3", viewport: { width: 390, height: 844 }, dpr: 3, touch: true },
])
  test(`the frames after a turn's click match the whole map drawn afresh, ${sc.name}`, async () => {
    const context = await s.browser.newContext({ viewport: sc.viewport, deviceScaleFactor: sc.dpr, hasTouch: sc.touch, isMobile: sc.touch, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await russiaAtRest(page, s.url + "?seed=1");
    let stood = 0;
    for (let turn = 0; turn < 4; turn++) {
      // The clock stands still over each comparison (a flash glows by it) and moves on a tenth of
      // a second a frame.
      const got = await page.evaluate((frames) => {
        const c = window.conquest!, map = c.map, real = performance.now.bind(performance);
        const g = (document.getElementById("map") as HTMLCanvasElement).getContext("2d")!;
        const pixels = () => g.getImageData(0, 0, g.canvas.width, g.canvas.height).data;
        const differ = (a: Uint8ClampedArray, b: Uint8ClampedArray) => {
          let n = 0;
          for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
          return n;
        };
        const coreText = (r: number) => c.core.text(c.core.find(`Canvas/Map/${r}/ArmyText`));
        const out: { drawn: number; diff: number; wrong: number }[] = [];
        let t = real();
        performance.now = () => t;
        try {
          document.querySelector<HTMLButtonElement>('[data-path="InputCanvas/NextTurnButton"]')!.click();
          for (let f = 0; f < frames; f++) {
            t += 100;
            const before = map.frames;
            c.step(1);
            const shown = pixels(), drawn = map.frames - before;
            const wrong = c.drawnLabels().drawn.filter((l) => l.text !== coreText(l.region)).length;
            map.dirty = true;
            map.draw(c.camera());
            out.push({ drawn, diff: differ(shown, pixels()), wrong });
          }
        } finally {
          performance.now = real;
        }
        return out;
      }, 3);
      got.forEach((f, i) => {
        assert.equal(f.diff, 0, `turn ${turn}, frame ${i} after the click: ${f.diff} pixels differ from the whole map drawn afresh`);
        assert.equal(f.wrong, 0, `turn ${turn}, frame ${i}: ${f.wrong} labels show other than the core's text`);
      });
      if (got[0].drawn === 0) stood++;
    }
    // Without a flash or a new layer, the frame after the click leaves the click's drawing.
    assert.ok(stood > 0, "the click's drawing stood in some turn's first frame");
    await context.close();
  });

test("the labels show the turn's armies from the click on, before and after the frame that prints them", async () => {
  const page = await s.newPage({ width: 1280, height: 800 });
  await russiaAtRest(page, s.url + "?seed=1");
  const got = await page.evaluate(() => {
    const c = window.conquest!;
    const coreText = (r: number) => c.core.text(c.core.find(`Canvas/Map/${r}/ArmyText`));
    const shown = () => {
      const d = c.drawnLabels().drawn;
      return { labels: d.length, wrong: d.filter((l) => l.text !== coreText(l.region)).length, armies: d.filter((l) => l.text === String(c.army(l.region))).length };
    };
    document.querySelector<HTMLButtonElement>('[data-path="InputCanvas/NextTurnButton"]')!.click();
    const atClick = shown(); // the armies as the next frame will print them, the labels not yet
    c.map.draw(c.camera()); // a draw without a core frame: the scene is the state, nothing is taken back
    const unprinted = shown();
    c.step(1);
    return { atClick, unprinted, printed: shown() };
  });
  assert.ok(got.atClick.wrong > 20 && got.atClick.armies === got.atClick.labels, `the click's frame shows the new armies: ${JSON.stringify(got.atClick)}`);
  assert.ok(got.unprinted.armies === got.unprinted.labels, `still the state's armies: ${JSON.stringify(got.unprinted)}`);
  assert.ok(got.printed.wrong === 0 && got.printed.armies === got.printed.labels, `the printed armies: ${JSON.stringify(got.printed)}`);
});
