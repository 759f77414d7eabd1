// Stronghold towers sized to their regions: on a small region the keep stays inside the region's
// box (it covers no neighbouring nation) and its troop label is drawn over it; on a big region it
// is drawn bigger, not lost.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

// The saved record's end line: key count and FNV-1a of everything before it.
function reseal(record: string): string {
  const end = record.lastIndexOf("end ");
  const body = record.slice(0, end);
  let h = 2166136261;
  for (const b of Buffer.from(body, "utf8")) h = Math.imul(h ^ b, 16777619) >>> 0;
  return `${body}end ${record.slice(end).split(" ")[1]} ${h.toString(16).padStart(8, "0")}\n`;
}

type Rect = { wx: number; wy: number; w: number; h: number };
type Box = [number, number, number, number]; // centre x, y, width, height

test("a stronghold's tower fits its region, stays under the troop label, and grows with a big region", async () => {
  const context = await s.browser.newContext({ viewport: { width: 1920, height: 1080 }, serviceWorkers: "block" });
  let page = await context.newPage();
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Montenegro" });
  await page.getByRole("button", { name: "New Game" }).click();
  // The click is played in the page's next frame: until then the game behind the menu is the one
  // saved, and it may have strongholds of its own.
  await page.getByText("Your Nation: Montenegro").waitFor();
  // Montenegro's region (small, and its label alone among the player's: none moves it off the
  // keep) and the map's biggest get strongholds through the saved game.
  const [small, big] = await page.evaluate(() => {
    const c = window.conquest!, x = c.core.x;
    let small = -1, big = -1, smallSide = Infinity, bigSide = 0;
    for (let r = 0; r < x.cq_region_count(); r++) {
      const b = c.core.f32(x.cq_region_box(r), 4), side = Math.min(b[2], b[3]);
      if (c.owner(r) === c.player() && side < smallSide) [small, smallSide] = [r, side];
      if (side > bigSide) [big, bigSide] = [r, side];
    }
    return [small, big];
  });
  await page.keyboard.press("Escape"); // the menu saves
  await page.getByRole("button", { name: "Resume" }).waitFor();
  let record = await page.evaluate(() => localStorage.getItem("conquest.prefs") ?? "");
  for (const r of [small, big]) {
    const key = `\ni RegStronghold${r} 0\n`;
    const found = new RegExp(`\ni RegStronghold${r} [^\n]*`).exec(record)?.[0].trim() ?? "nothing";
    assert.ok(record.includes(key), `the saved game lists region ${r}'s stronghold as none: ${found} in ${record.length} bytes`);
    record = record.replace(key, `\ni RegStronghold${r} 1\n`);
  }
  await page.close(); // leaving saves the unedited game once more
  await context.addInitScript((rec) => {
    if (!localStorage.getItem("tower-test")) {
      localStorage.setItem("conquest.prefs", rec);
      localStorage.setItem("tower-test", "1");
    }
  }, reseal(record));
  page = await context.newPage();
  await openGame(page, s.url + "?seed=9");
  await page.getByRole("button", { name: "Resume" }).click();
  await page.evaluate(() => {
    window.conquest!.pause(true);
    window.conquest!.step(100, 0.1); // the glide to the nation is over
  });

  const towers = await page.evaluate((regions) => {
    const c = window.conquest!;
    return regions.map((r) => {
      const id = c.core.find(`Canvas/Map/${r}/Tower(Clone)`);
      return { rect: id >= 0 ? (c.core.rect(id) as Rect) : null, box: Array.from(c.core.f32(c.core.x.cq_region_box(r), 4)) as Box };
    });
  }, [small, big]);
  for (const [i, { rect, box }] of towers.entries()) {
    assert.ok(rect, `region ${[small, big][i]} has its tower`);
    assert.ok(rect.h > 0 && Math.abs(rect.w - 0.6 * rect.h) < 1e-3 * rect.h, `the keep's proportions: ${JSON.stringify(rect)}`);
    assert.ok(
      Math.abs(rect.wx - box[0]) + rect.w / 2 <= box[2] / 2 && Math.abs(rect.wy - box[1]) + rect.h / 2 <= box[3] / 2,
      `the tower ${JSON.stringify(rect)} lies within its region's box ${JSON.stringify(box)}`,
    );
  }
  const [t, b] = [towers[0].rect!, towers[1].rect!];
  assert.ok(b.h > 2.5 * t.h, `the big region's tower (${b.h}) is drawn bigger than the small one's (${t.h})`);
  assert.ok(b.h >= 0.2 * Math.min(towers[1].box[2], towers[1].box[3]), `the big region's tower is not lost in it (${b.h})`);

  // Over each: nothing of the keep beyond its rect, and where the label crosses it the label's
  // white is on top. On the small region the label covers most of the keep; the big one shows it.
  for (const [region, tower, size] of [[small, t, 1000], [big, b, 3000]] as const) {
    const got = await page.evaluate(
      ([tw, sz]) => {
        const c = window.conquest!;
        c.core.x.cq_set_camera(tw.wx, tw.wy, sz);
        c.step(3);
        const v = c.camera(), k = v.cssH / (2 * v.size);
        const scr = (wx: number, wy: number) => [(wx - v.x) * k + v.cssW / 2, v.cssH / 2 - (wy - v.y) * k];
        const [l, tp] = scr(tw.wx - tw.w / 2, tw.wy + tw.h / 2), [rt, bt] = scr(tw.wx + tw.w / 2, tw.wy - tw.h / 2);
        return { screen: [l, tp, rt, bt], labels: c.drawnLabels().drawn, size: v.size };
      },
      [tower, size] as const,
    );
    assert.equal(got.size, size, "the camera stays where the test put it");
    const label = got.labels.find((d) => d.region === region)?.box;
    assert.ok(label, `region ${region}: its troop label is drawn`);
    const png = await page.screenshot({ path: path.join(artifacts, `tower-${region}.png`) });
    const [l, tp, rt, bt] = got.screen;
    const count = await page.evaluate(
      async ({ b64, l, tp, rt, bt, lb }) => {
        const img = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0))], { type: "image/png" }));
        const ctx = new OffscreenCanvas(img.width, img.height).getContext("2d")!;
        ctx.drawImage(img, 0, 0);
        const d = ctx.getImageData(0, 0, img.width, img.height).data;
        const beige = (i: number) => Math.abs(d[i] - 0xd9) < 6 && Math.abs(d[i + 1] - 0xd2) < 6 && Math.abs(d[i + 2] - 0xc0) < 6;
        const white = (i: number) => d[i] > 245 && d[i + 1] > 245 && d[i + 2] > 245;
        const inside = (x: number, y: number, b: number[]) => x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
        // Around the keep: a band of its own width and height on every side.
        const w = rt - l, h = bt - tp, near = [l - w, tp - h, rt + w, bt + h];
        let keep = 0, around = 0, over = 0;
        for (let y = Math.max(0, Math.floor(near[1])); y < Math.min(img.height, Math.ceil(near[3])); y++)
          for (let x = Math.max(0, Math.floor(near[0])); x < Math.min(img.width, Math.ceil(near[2])); x++) {
            const i = 4 * (y * img.width + x);
            const onKeep = inside(x, y, [l - 1, tp - 1, rt + 1, bt + 1]);
            if (beige(i)) onKeep ? keep++ : around++;
            if (onKeep && inside(x, y, lb) && white(i)) over++;
          }
        return { keep, around, over };
      },
      { b64: png.toString("base64"), l, tp, rt, bt, lb: label },
    );
    if (region === big) assert.ok(count.keep > 100, `region ${region}: the keep is drawn (${count.keep} pixels)`);
    assert.ok(count.around < 5, `region ${region}: nothing of it beyond its rect (${count.around} pixels)`);
    assert.ok(count.over > 5, `region ${region}: the label is drawn over the keep (${count.over} white pixels)`);
  }
  await context.close();
});
