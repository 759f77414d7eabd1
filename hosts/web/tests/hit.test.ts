// Region hits, answered by the module: the even-odd rule over rings, and a fingertip's reach
// among small regions. The fixture regions go into the module as a map asset of their own.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Core } from "../src/core";
import { pick, useCore, type Shape } from "../src/hit";
import { Wasi } from "../src/wasi";
import { webDir } from "./harness";

const QUANTUM = 4; // map asset quanta per world unit

function shape(rings: number[][], label: [number, number]): Shape {
  const pts = rings.flat();
  const starts = [0];
  for (const r of rings) starts.push(starts[starts.length - 1] + r.length / 2);
  const xs = pts.filter((_, i) => i % 2 === 0), ys = pts.filter((_, i) => i % 2 === 1);
  return {
    minX: Math.min(...xs), maxX: Math.max(...xs), minY: Math.min(...ys), maxY: Math.max(...ys),
    labelX: label[0], labelY: label[1], points: new Float32Array(pts), starts: new Uint32Array(starts),
  };
}
const square = (x: number, y: number, s: number) => [x, y, x + s, y, x + s, y + s, x, y + s];

// The map asset layout of src/content/MapAssetFormat.h, for shapes without neighbours.
function mapAsset(shapes: Shape[]): Uint8Array {
  const out: number[] = [];
  const varint = (v: number) => {
    for (; v >= 0x80; v = Math.floor(v / 128)) out.push((v % 128) | 0x80);
    out.push(v);
  };
  const signed = (v: number) => varint(v < 0 ? -2 * v - 1 : 2 * v);
  const coord = (v: number) => signed(Math.round(v * QUANTUM));
  const outline = (s: Shape) => {
    varint(s.starts.length - 1);
    for (let k = 0; k + 1 < s.starts.length; k++) {
      varint(s.starts[k + 1] - s.starts[k]);
      let px = 0, py = 0;
      for (let i = s.starts[k]; i < s.starts[k + 1]; i++) {
        const x = Math.round(s.points[2 * i] * QUANTUM), y = Math.round(s.points[2 * i + 1] * QUANTUM);
        signed(x - px), signed(y - py);
        (px = x), (py = y);
      }
    }
  };
  varint(QUANTUM);
  [0, 0, 200, 200].forEach(coord);
  varint(0); // nations
  varint(shapes.length);
  for (const s of shapes) {
    varint(0); // name
    [s.minX, s.minY, s.maxX, s.maxY, s.labelX, s.labelY].forEach(coord);
    varint(0); // neighbours
    outline(s), outline(s);
  }
  varint(0), varint(0); // neutral land
  const payload = Uint8Array.from(out);
  let crc = 0xffffffff;
  for (const b of payload) {
    crc ^= b;
    for (let bit = 0; bit < 8; bit++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  const asset = new Uint8Array(16 + payload.length);
  asset.set([..."CQMAPv1"].map((c) => c.charCodeAt(0)));
  const view = new DataView(asset.buffer);
  view.setUint32(8, payload.length, true);
  view.setUint32(12, (crc ^ 0xffffffff) >>> 0, true);
  asset.set(payload, 16);
  return asset;
}

// 0: a big square with a square hole; 1: a small square inside the hole (an enclave);
// 2, 3: two small neighbours to the right of the big one.
const shapes = [
  shape([square(0, 0, 100), square(40, 40, 20)], [20, 20]),
  shape([square(45, 45, 10)], [50, 50]),
  shape([square(100, 0, 10)], [105, 5]),
  shape([square(110, 0, 10)], [115, 5]),
];

test.before(async () => {
  const core = await Core.instantiate(fs.readFileSync(path.join(webDir, "dist/conquest.wasm")), new Wasi(() => {}), () => true);
  const asset = mapAsset(shapes);
  const p = core.x.cq_alloc(asset.length);
  new Uint8Array(core.x.memory.buffer, p, asset.length).set(asset);
  assert.equal(core.x.cq_load_map(p, asset.length), 0, core.str(core.x.cq_error()));
  core.x.cq_free(p);
  useCore(core.x);
});

test("exact hits follow the even-odd rule over all rings", () => {
  const cases: [number, number, number][] = [
    [10, 10, 0], // in the big region
    [42, 42, -1], // in its hole, outside the enclave
    [50, 50, 1], // in the enclave
    [105, 5, 2],
    [150, 50, -1], // the sea
    [-1, 50, -1],
  ];
  for (const [x, y, want] of cases) assert.equal(pick(shapes, x, y), want, `(${x}, ${y})`);
});

test("a fingertip over several small regions takes the one whose label is nearest", () => {
  // On the border of 2 and 3, nearer 3's label; both are small, so reach decides.
  assert.equal(pick(shapes, 111, 5, 6, 40), 3);
  assert.equal(pick(shapes, 109, 5, 6, 40), 2);
  // Just off the coast, the finger still reaches region 3.
  assert.equal(pick(shapes, 123, 5, 6, 40), 3);
  // Too far for the reach: nothing.
  assert.equal(pick(shapes, 140, 5, 6, 40), -1);
  // Inside a large region the region under the finger wins even near a small neighbour's label.
  assert.equal(pick(shapes, 97, 5, 6, 40), 0);
});
