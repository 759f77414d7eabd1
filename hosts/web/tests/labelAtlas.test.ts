// The troop label atlas: a picture copied from it is, pixel for pixel, the picture a canvas of its
// own gives (what the map drew before the atlas), whatever shelf or page it landed on, and still
// after its page was forgotten; scaled, within a few levels.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import * as esbuild from "esbuild";
import { useSession, webDir } from "./harness";

const s = useSession();

test("atlas pictures equal pictures on canvases of their own, across shelves, pages and forgotten pages", async () => {
  const built = await esbuild.build({
    entryPoints: [path.join(webDir, "src/labelAtlas.ts")],
    bundle: true,
    format: "iife",
    globalName: "LabelAtlasModule",
    write: false,
    logLevel: "warning",
  });
  const page = await s.newPage({ width: 400, height: 300 });
  await page.setContent("<!doctype html><title>atlas</title>"); // the page's own policy allows no inline script
  await page.addScriptTag({ content: built.outputFiles[0].text });
  const got = await page.evaluate(() => {
    type Cell = object;
    const { LabelAtlas, copyCell } = (window as unknown as {
      LabelAtlasModule: {
        LabelAtlas: new (side: number, pages: number) => {
          make(k: string, t: string, c: string, px: number, dpr: number): Cell | undefined;
          get(k: string): Cell | undefined;
          pageCount: number;
        };
        copyCell(ctx: CanvasRenderingContext2D, c: Cell, x: number, y: number, w: number, h: number): void;
      };
    }).LabelAtlasModule;
    // A picture as the map made one before: a canvas of its own, its inked part copied.
    const reference = (g: CanvasRenderingContext2D, text: string, color: string, cssPx: number, dpr: number, x: number, y: number, scale: number) => {
      const c = document.createElement("canvas");
      const px = Math.round(cssPx * dpr), pad = Math.ceil(px * 0.3), font = `700 ${px}px system-ui, sans-serif`;
      const q = c.getContext("2d")!;
      q.font = font;
      c.width = Math.ceil(q.measureText(text).width) + 2 * pad;
      c.height = px + 2 * pad;
      q.font = font;
      q.textAlign = "center";
      q.textBaseline = "middle";
      q.lineJoin = "round";
      q.lineWidth = Math.max(2, cssPx * 0.22) * dpr;
      q.strokeStyle = "rgba(0,0,0,0.7)";
      q.strokeText(text, c.width / 2, c.height / 2);
      q.fillStyle = color;
      q.fillText(text, c.width / 2, c.height / 2);
      const m = q.measureText(text), o = q.lineWidth / 2 + 1;
      const x0 = Math.max(0, Math.floor(c.width / 2 - m.actualBoundingBoxLeft - o));
      const y0 = Math.max(0, Math.floor(c.height / 2 - m.actualBoundingBoxAscent - o));
      const x1 = Math.min(c.width, Math.ceil(c.width / 2 + m.actualBoundingBoxRight + o));
      const y1 = Math.min(c.height, Math.ceil(c.height / 2 + m.actualBoundingBoxDescent + o));
      g.drawImage(c, x0, y0, x1 - x0, y1 - y0, x + x0 * scale, y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale);
      return [c.width, c.height];
    };
    const canvas = () => {
      const c = document.createElement("canvas");
      c.width = 200;
      c.height = 120;
      const g = c.getContext("2d")!;
      g.fillStyle = "#0d2235";
      g.fillRect(0, 0, 200, 120);
      return g;
    };
    const pixels = (g: CanvasRenderingContext2D) => g.getImageData(0, 0, 200, 120).data;
    // Small pages, so shelves fill and pages are forgotten within the cases.
    const atlas = new LabelAtlas(256, 2);
    const cases: [string, string, number, number][] = [];
    for (const dpr of [1, 2, 1.5])
      for (const cssPx of [15, 22])
        for (const text of ["7", "42", "318", "1047", "12843", "905"]) cases.push([text, text === "42" ? "rgba(255,220,120,1)" : "rgba(255,255,255,1)", cssPx, dpr]);
    const out: string[] = [];
    const check = (cell: Cell, [text, color, cssPx, dpr]: (typeof cases)[number], scale: number, at: string) => {
      const a = canvas(), b = canvas();
      const [w, h] = reference(b, text, color, cssPx, dpr, 10.25, 7.5, scale);
      copyCell(a, cell, 10.25, 7.5, w * scale, h * scale);
      const pa = pixels(a), pb = pixels(b);
      let diff = 0, inked = 0, most = 0;
      for (let i = 0; i < pa.length; i += 4) {
        if (pb[i] !== 0x0d || pb[i + 1] !== 0x22) inked++;
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > 0) diff++;
        most = Math.max(most, d);
      }
      // Unscaled, the same pixels; scaled, the filter may round a copy out of a big canvas
      // differently by a few levels (a neighbour's ink or a wrong size is far more).
      if ((scale === 1 ? diff > 0 : most > 24) || inked < 20) out.push(`${at} "${text}" ${cssPx}px dpr ${dpr} scale ${scale}: ${diff} pixels differ by up to ${most}, ${inked} inked`);
    };
    const first = atlas.make("first", ...cases[0]);
    if (!first) return { out: ["the first picture was not made"], pages: 0, forgotten: false };
    const made = cases.map((c, i) => {
      const cell = atlas.make(`${i}`, ...c);
      if (!cell) out.push(`case ${i} not made`);
      return cell;
    });
    // Checked once all are made: a picture drawn later must not have marked an earlier one.
    made.forEach((cell, i) => {
      if (cell) for (const scale of [1, 0.8]) check(cell, cases[i], scale, `case ${i}`);
    });
    check(first, cases[0], 1, "a picture whose page was forgotten");
    return { out, pages: atlas.pageCount, forgotten: atlas.get("first") === undefined };
  });
  assert.deepEqual(got.out, []);
  assert.equal(got.pages, 2, "the atlas keeps to its pages");
  assert.ok(got.forgotten, "the oldest page's pictures are forgotten");
});
