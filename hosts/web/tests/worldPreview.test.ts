// The loading screen's picture of the world, read from the baked map at build time.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { test } from "node:test";
import { repoDir } from "./harness";
// @ts-expect-error: plain JavaScript module of ours
import { readWorldLand, worldPreviewPng } from "../tools/worldPreview.mjs";

const mapFile = path.join(repoDir, "content/world.map");

test("the world's land is read ring by ring inside the map's bounds, and pictured north up, filled, its edges smoothed", { skip: !fs.existsSync(mapFile) }, () => {
  const bytes = fs.readFileSync(mapFile);
  const { bounds, land } = readWorldLand(bytes) as { bounds: number[]; land: [number, number][][] };
  // A field read at the wrong place throws or sends the coordinates far outside the bounds.
  assert.ok(land.length >= 832, `${land.length} rings`);
  const [x0, y0, x1, y1] = bounds;
  const slack = (x1 - x0) / 100;
  for (const ring of land) {
    assert.ok(ring.length >= 3);
    for (const [x, y] of ring) assert.ok(x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack, `${x},${y}`);
  }
  const PIXELS = 960;
  const { width, height, png } = worldPreviewPng(bytes, "#3f7a5c", PIXELS) as { width: number; height: number; png: Buffer };
  assert.equal(width, 400);
  assert.equal(height, Math.round(((y1 - y0) * width) / (x1 - x0)));
  // Read back: a paletted PNG, one colour, a byte (its strength) a pixel, rows unfiltered.
  assert.equal(png.subarray(12, 16).toString(), "IHDR");
  const W = png.readUInt32BE(16), H = png.readUInt32BE(20);
  assert.deepEqual([W, H, png[24], png[25]], [PIXELS, Math.round(((y1 - y0) * PIXELS) / (x1 - x0)), 8, 3]);
  const chunks = new Map<string, Buffer[]>();
  for (let p = 8; p < png.length; ) {
    const n = png.readUInt32BE(p), type = png.subarray(p + 4, p + 8).toString();
    chunks.set(type, [...(chunks.get(type) ?? []), png.subarray(p + 8, p + 8 + n)]);
    p += 12 + n;
  }
  assert.deepEqual([...chunks.get("PLTE")![0].subarray(0, 3)], [0x3f, 0x7a, 0x5c]);
  const raw = zlib.inflateSync(Buffer.concat(chunks.get("IDAT")!));
  assert.equal(raw.length, (W + 1) * H);
  const at = (x: number, y: number) => raw[y * (W + 1) + 1 + x];
  // North up: the picture's first inked row is the world's northernmost land.
  let north = -Infinity;
  for (const ring of land) for (const [, y] of ring) north = Math.max(north, y);
  let top = 0;
  while (top < H && !raw.subarray(top * (W + 1) + 1, (top + 1) * (W + 1)).some((v) => v > 0)) top++;
  assert.ok(Math.abs(top - ((y1 - north) * W) / (x1 - x0)) <= 1, `first inked row ${top}`);
  // Land is filled solid, the sea left clear, and edges in between: a point well inside a large
  // region, one in open ocean, and some part-covered pixels.
  const big = land.reduce((a, b) => (b.length > a.length ? b : a));
  const inside = big.reduce((m, [x, y]) => [m[0] + x / big.length, m[1] + y / big.length], [0, 0]);
  const px = (x: number, y: number) => [Math.floor(((x - x0) * W) / (x1 - x0)), Math.floor(((y1 - y) * W) / (x1 - x0))];
  let solid = 0, clear = 0, edge = 0;
  for (const v of raw) v === 255 ? solid++ : v === 0 ? clear++ : edge++;
  assert.ok(solid > 0.15 * W * H && clear > 0.4 * W * H && edge > 1000, `${solid} ${clear} ${edge}`);
  const [ix, iy] = px(inside[0], inside[1]);
  assert.equal(at(ix, iy), 255, `inside ${ix},${iy}`);
});

test("a file that is not a map is refused", () => {
  assert.throws(() => readWorldLand(new Uint8Array(32)), /not a map/);
});
