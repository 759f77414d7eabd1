// Troop labels a player must see: their own, the selected source's and its targets' are drawn over
// Europe at every zoom and on a phone on its side, readable, while the other labels give way.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import type { Page } from "playwright-core";
import type { LabelBox } from "../src/hooks";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

const overlap = (a: LabelBox["box"], b: LabelBox["box"]) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

async function newGame(page: Page, nation: string): Promise<void> {
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: nation });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.evaluate(() => {
    window.conquest!.pause(true);
    window.conquest!.step(30, 0.1); // the glide to the nation ends
  });
}

// The camera at `size` over the player's land (or where it is, without a size); then the regions
// marked own, source or target whose label point is on screen, and the drawn and hidden labels.
function look(page: Page, size: number | null) {
  return page.evaluate((sz) => {
    const c = window.conquest!, x = c.core.x as typeof c.core.x & { cq_region_marks(): number };
    const n = x.cq_region_count();
    const marks = () => new Uint8Array(x.memory.buffer, x.cq_region_marks(), n).slice();
    if (sz !== null) {
      let sx = 0, sy = 0, k = 0;
      const m = marks();
      for (let r = 0; r < n; r++)
        if (m[r] & 1) {
          const b = c.core.f32(x.cq_region_box(r), 6);
          [sx, sy, k] = [sx + b[4], sy + b[5], k + 1];
        }
      x.cq_set_camera(sx / k, sy / k, sz);
    }
    c.step(3);
    const m = marks(), v = c.camera(), must: number[] = [];
    for (let r = 0; r < n; r++) {
      if (!(m[r] & (1 | 8 | 16 | 32 | 64))) continue;
      const [px, py] = c.regionPoint(r);
      if (px >= 0 && py >= 0 && px <= v.cssW && py <= v.cssH) must.push(r);
    }
    return { must, own: Array.from(m).filter((b) => b & 1).length, ...c.drawnLabels() };
  }, size);
}

function check(got: Awaited<ReturnType<typeof look>>, at: string, atLeast: number): void {
  assert.ok(got.must.length >= atLeast, `${at}: ${got.must.length} marked regions on screen`);
  const drawn = new Map(got.drawn.map((d) => [d.region, d]));
  assert.deepEqual(got.must.filter((r) => !drawn.has(r)), [], `${at}: labels of the player's, the source's or a target's regions not drawn`);
  for (const r of got.must) {
    const d = drawn.get(r)!;
    assert.ok(d.always, `${at}: ${r} drawn as one that must show`);
    assert.ok(d.box[3] - d.box[1] >= 9, `${at}: the label of ${r} is ${d.box[3] - d.box[1]} px tall`);
  }
  // Others give way: a label that is not one of these never covers another.
  for (const d of got.drawn)
    if (!d.always) for (const e of got.drawn) assert.ok(e === d || !overlap(d.box, e.box), `${at}: ${d.region} drawn over ${e.region}`);
  assert.ok(got.hidden.length > 0, `${at}: labels crowd here`);
}

test("the player's labels, the source's and its targets' are always drawn over Europe at three zooms and at 844x390", async () => {
  for (const nation of ["Albania", "Kosovo"]) {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await newGame(page, nation);
    for (const size of [1400, 2400, 4000]) {
      const got = await look(page, size);
      check(got, `${nation} at camera size ${size}`, got.own);
      await page.screenshot({ path: path.join(artifacts, `own-labels-${nation}-${size}.png`) });
    }
    if (nation === "Albania") {
      // A selected source: its targets' labels show too, at the closest and the widest zoom.
      await look(page, 1400);
      const [px, py] = await page.evaluate(() => window.conquest!.regionPoint(124));
      await page.mouse.click(px, py);
      for (const size of [1400, 4000]) {
        const got = await look(page, size);
        check(got, `a selection at camera size ${size}`, got.own + 1);
        await page.screenshot({ path: path.join(artifacts, `own-labels-selected-${size}.png`) });
      }
      await page.setViewportSize({ width: 844, height: 390 });
      await look(page, 1400);
      const got = await look(page, null);
      check(got, "a selection at 844x390", got.own + 1);
      await page.screenshot({ path: path.join(artifacts, "own-labels-844x390.png") });
    }
    await page.close();
  }
});
