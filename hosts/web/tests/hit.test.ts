// Region hits: the even-odd rule over rings, and a fingertip's reach among small regions.
import assert from "node:assert/strict";
import { test } from "node:test";
import { pick, type Shape } from "../src/hit";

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

// 0: a big square with a square hole; 1: a small square inside the hole (an enclave);
// 2, 3: two small neighbours to the right of the big one.
const shapes = [
  shape([square(0, 0, 100), square(40, 40, 20)], [20, 20]),
  shape([square(45, 45, 10)], [50, 50]),
  shape([square(100, 0, 10)], [105, 5]),
  shape([square(110, 0, 10)], [115, 5]),
];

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
