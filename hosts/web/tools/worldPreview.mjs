// The loading screen's picture of the world: every region's low-detail outline and the neutral
// land, filled into a PNG from the baked map asset at build time, so the player sees
// the world while the module and the map still download. The asset's layout is
// src/content/MapAssetFormat.h; the core checks the asset, this only draws what it can read.
import zlib from "node:zlib";
import { pngChunk } from "./icons.mjs";

// The picture's natural width in CSS pixels (the page sizes it from this and its height).
const WIDTH = 400;

class Reader {
  constructor(bytes) {
    this.b = bytes;
    this.p = 16; // after the header
  }
  varint() {
    let v = 0, mul = 1;
    for (;;) {
      if (this.p >= this.b.length) throw new Error("map asset: truncated number");
      const byte = this.b[this.p++];
      v += (byte & 0x7f) * mul;
      if (!(byte & 0x80)) return v;
      mul *= 128;
      if (mul > 2 ** 56) throw new Error("map asset: overlong number");
    }
  }
  signed() {
    const u = this.varint();
    return u % 2 ? -(u + 1) / 2 : u / 2;
  }
  skip(n) {
    this.p += n;
  }
  // An outline's rings as arrays of [x, y] in asset quanta: point by point in the first
  // layout; joined from arcs, or thinned from `fine` (the same region's high outline), in the
  // arc layout.
  outline(arcs, fine) {
    const rings = [];
    for (let k = this.varint(); k > 0; k--) {
      const ring = [];
      if (!arcs) {
        let x = 0, y = 0;
        for (let n = this.varint(); n > 0; n--) {
          x += this.signed();
          y += this.signed();
          ring.push([x, y]);
        }
        rings.push(ring);
        continue;
      }
      const pieces = this.varint();
      if (pieces === 0) {
        const f = fine?.[this.varint()];
        if (!f) throw new Error("map asset: bad thinned ring");
        const from = this.varint(), n = f.length;
        for (let i = 0; i < n; i++) if ((this.b[this.p + (i >> 3)] >> (i & 7)) & 1) ring.push(f[(from + i) % n]);
        this.p += (n + 7) >> 3;
        rings.push(ring);
        continue;
      }
      const rotation = this.varint();
      let x = 0, y = 0;
      for (let p = 0; p < pieces; p++) {
        const ref = this.varint();
        let arc;
        if (ref === 0) {
          arc = [];
          for (let n = this.varint(); n > 0; n--) {
            x += this.signed();
            y += this.signed();
            arc.push([x, y]);
          }
          arcs.push(arc);
        } else {
          arc = arcs[(ref - 1) >> 1];
          if (!arc) throw new Error("map asset: arc index out of range");
          if ((ref - 1) & 1) arc = [...arc].reverse();
        }
        ring.push(...arc.slice(0, -1));
        [x, y] = arc[arc.length - 1];
      }
      rings.push([...ring.slice(rotation), ...ring.slice(0, rotation)]);
    }
    return rings;
  }
}

// The low-detail land of the world, and its bounds, in asset quanta.
export function readWorldLand(bytes) {
  const magic = String.fromCharCode(...bytes.subarray(0, 7));
  if (magic !== "CQMAPv1" && magic !== "CQMAPv2") throw new Error("map asset: not a map");
  const arcs = magic === "CQMAPv2" ? [] : null;
  const r = new Reader(bytes);
  // Both detail levels: low then high, or high then low thinned from it in the arc layout.
  const low = () => {
    if (!arcs) {
      const rings = r.outline(null);
      r.outline(null);
      return rings;
    }
    return r.outline(arcs, r.outline(arcs));
  };
  r.varint(); // quantum
  const bounds = [r.signed(), r.signed(), r.signed(), r.signed()];
  for (let n = r.varint(); n > 0; n--) r.signed(), r.signed(), r.varint();
  const land = [];
  for (let n = r.varint(); n > 0; n--) {
    r.skip(r.varint()); // name
    for (let i = 0; i < 6; i++) r.signed(); // box, label
    for (let k = r.varint(); k > 0; k--) r.varint();
    land.push(...low());
  }
  land.push(...low());
  return { bounds, land };
}

// The picture as a PNG `pixels` wide (its natural size stays WIDTH): the land filled, its edges
// smoothed over four sub-rows and by exact coverage across. An image the browser decodes off the
// page's thread: an SVG of this detail is parsed on it, a long task on a slow phone.
export function worldPreviewPng(bytes, fill, pixels) {
  const { bounds: [x0, y0, x1, y1], land } = readWorldLand(bytes);
  const s = pixels / (x1 - x0);
  const W = pixels, H = Math.max(1, Math.round((y1 - y0) * s));
  const SUB = 4;
  // Edges as [top, bottom, x at top, dx per unit of y, winding], north up.
  const edges = [];
  for (const ring of land) {
    for (let i = 0; i < ring.length; i++) {
      const [ax, ay] = ring[i], [bx, by] = ring[(i + 1) % ring.length];
      const X0 = (ax - x0) * s, Y0 = (y1 - ay) * s, X1 = (bx - x0) * s, Y1 = (y1 - by) * s;
      if (Y0 === Y1) continue;
      const [top, bottom, xt, xb, dir] = Y0 < Y1 ? [Y0, Y1, X0, X1, 1] : [Y1, Y0, X1, X0, -1];
      edges.push([top, bottom, xt, (xb - xt) / (bottom - top), dir]);
    }
  }
  edges.sort((a, b) => a[0] - b[0]);
  const alpha = new Float32Array(W * H);
  let next = 0, active = [];
  for (let row = 0; row < H * SUB; row++) {
    const y = (row + 0.5) / SUB;
    while (next < edges.length && edges[next][0] <= y) active.push(edges[next++]);
    active = active.filter((e) => e[2] > y || e[1] > y);
    const hits = [];
    for (const e of active) if (e[0] <= y && y < e[1]) hits.push([e[2] + (y - e[0]) * e[3], e[4]]);
    hits.sort((a, b) => a[0] - b[0]);
    const line = Math.floor(row / SUB) * W;
    for (let i = 0, wind = 0; i < hits.length - 1; i++) {
      wind += hits[i][1];
      if (wind === 0) continue;
      const a = Math.max(0, hits[i][0]), b = Math.min(W, hits[i + 1][0]);
      for (let px = Math.floor(a); px < b; px++) alpha[line + px] += (Math.min(b, px + 1) - Math.max(a, px)) / SUB;
    }
  }
  // One colour at 256 strengths: a palette with a transparency per entry, a byte a pixel.
  const rgb = [1, 3, 5].map((k) => parseInt(fill.slice(k, k + 2), 16));
  const raw = Buffer.alloc((W + 1) * H);
  for (let y = 0; y < H; y++) {
    raw[y * (W + 1)] = 0;
    for (let x = 0; x < W; x++) raw[y * (W + 1) + 1 + x] = Math.round(Math.min(1, alpha[y * W + x]) * 255);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(W, 0);
  ihdr.writeUInt32BE(H, 4);
  ihdr[8] = 8;
  ihdr[9] = 3;
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", ihdr),
    pngChunk("PLTE", Buffer.from(Array.from({ length: 256 }, () => rgb).flat())),
    pngChunk("tRNS", Buffer.from(Array.from({ length: 256 }, (_, i) => i))),
    pngChunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
  return { width: WIDTH, height: Math.max(1, Math.round((y1 - y0) * (WIDTH / (x1 - x0)))), png };
}
