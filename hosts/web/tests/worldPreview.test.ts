// The loading screen's picture of the world, read from the baked map at build time.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { repoDir } from "./harness";
// @ts-expect-error: plain JavaScript module of ours
import { readWorldLand, worldPreviewSvg } from "../tools/worldPreview.mjs";

const mapFile = path.join(repoDir, "content/world.map");

test("the world's land is read ring by ring inside the map's bounds, and pictured north up", { skip: !fs.existsSync(mapFile) }, () => {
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
  const { width, height, svg } = worldPreviewSvg(bytes, "#3f7a5c") as { width: number; height: number; svg: string };
  assert.equal(height, Math.round(((y1 - y0) * width) / (x1 - x0)));
  // North up: the picture's highest point is the world's northernmost land.
  let north = -Infinity;
  for (const ring of land) for (const [, y] of ring) north = Math.max(north, y);
  let highest = Infinity;
  for (const [, m, l] of svg.matchAll(/M(-?\d+ -?\d+)l([-0-9 ]+)z/g)) {
    const n = [...`${m} ${l}`.matchAll(/-?\d+/g)].map(Number);
    for (let i = 0, x = 0, y = 0; i < n.length; i += 2) {
      x = i ? x + n[i] : n[i];
      y = i ? y + n[i + 1] : n[i + 1];
      highest = Math.min(highest, y);
    }
  }
  assert.ok(Math.abs(highest - ((y1 - north) * width) / (x1 - x0)) <= 1, `${highest}`);
  assert.match(svg, new RegExp(`^<svg [^>]*width="${width}" height="${height}" viewBox="0 0 ${width} ${height}"><path fill="#3f7a5c" d="M[-0-9 lMz]+"/></svg>\\n$`));
});

test("a file that is not a map is refused", () => {
  assert.throws(() => readWorldLand(new Uint8Array(32)), /not a map/);
});
