// After Next Turn the troop numbers change all over the map: the pictures of the new numbers are
// made between the click and the frame that shows them, so that frame only copies pictures.
import assert from "node:assert/strict";
import { test } from "node:test";
import { russiaAtRest, useSession } from "./harness";

const s = useSession();

for (const sc of [
  { name: "1920x1080", viewport: { width: 1920, height: 1080 }, dpr: 1 },
  { name: "390x844 dpr 3", viewport: { width: 390, height: 844 }, dpr: 3 },
])
  test(`the turn's frame copies pictures made after the click, ${sc.name}`, async () => {
    const context = await s.browser.newContext({ viewport: sc.viewport, deviceScaleFactor: sc.dpr, serviceWorkers: "block" });
    const page = await s.newPage({ context });
    await russiaAtRest(page, s.url + "?seed=4");
    for (let turn = 0; turn < 3; turn++) {
      const before = await page.evaluate(() => window.conquest!.drawnLabels().drawn.map((l) => [l.region, window.conquest!.army(l.region)]));
      // The click and the frame in one task: nothing the page does while idle (pictures made
      // ahead, which may fill the atlas and forget a page) comes between them.
      const got = await page.evaluate(() => {
        const c = window.conquest!;
        document.querySelector<HTMLButtonElement>('[data-path="InputCanvas/NextTurnButton"]')!.click();
        c.step(1);
        const drawn = c.drawnLabels().drawn.map((l) => l.region);
        return { made: c.map.framePictures, drawn, armies: drawn.map((r) => c.army(r)) };
      });
      const changed = before.filter(([r, a]) => got.drawn.includes(r) && got.armies[got.drawn.indexOf(r)] !== a).length;
      // Labels crowding hid before may show now: only theirs were not made ahead.
      const newcomers = got.drawn.filter((r) => !before.some(([b]) => b === r)).length;
      assert.ok(changed > 20, `turn ${turn}: ${changed} drawn labels show a new number`);
      // A few stragglers are allowed (a picture the full atlas forgot while the page was busy
      // making others, on a loaded machine): without the pictures made at the click, the frame
      // makes one for nearly every changed label.
      const stragglers = Math.floor(changed / 10);
      assert.ok(
        got.made <= newcomers + stragglers,
        `turn ${turn}: the frame made ${got.made} pictures itself, ${newcomers} labels newly shown, ${changed} changed`,
      );
    }
    await context.close();
  });
