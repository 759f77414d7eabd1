// The loading screen's picture of the world: every region's low-detail outline and the neutral
// land, as one filled SVG path made from the baked map asset at build time, so the player sees
// the world while the module and the map still download. The asset's layout is
// src/content/MapAssetFormat.h; the core checks the asset, this only draws what it can read.

// Width of the picture in its own units (and its natural size in pixels); coordinates are rounded
// to whole units: about 16 KB compressed for the baked world.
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
  // An outline's rings as arrays of [x, y] in asset quanta.
  outline() {
    const rings = [];
    for (let k = this.varint(); k > 0; k--) {
      const ring = [];
      let x = 0, y = 0;
      for (let n = this.varint(); n > 0; n--) {
        x += this.signed();
        y += this.signed();
        ring.push([x, y]);
      }
      rings.push(ring);
    }
    return rings;
  }
}

// The low-detail land of the world, and its bounds, in asset quanta.
export function readWorldLand(bytes) {
  if (String.fromCharCode(...bytes.subarray(0, 7)) !== "CQMAPv1") throw new Error("map asset: not a map");
  const r = new Reader(bytes);
  r.varint(); // quantum
  const bounds = [r.signed(), r.signed(), r.signed(), r.signed()];
  for (let n = r.varint(); n > 0; n--) r.signed(), r.signed(), r.varint();
  const land = [];
  for (let n = r.varint(); n > 0; n--) {
    r.skip(r.varint()); // name
    for (let i = 0; i < 6; i++) r.signed(); // box, label
    for (let k = r.varint(); k > 0; k--) r.varint();
    land.push(...r.outline());
    r.outline(); // high detail
  }
  land.push(...r.outline());
  return { bounds, land };
}

// The SVG text: rings scaled to WIDTH, with the points that round onto the one before, or onto
// the straight line through their neighbours, dropped.
export function worldPreviewSvg(bytes, fill) {
  const { bounds: [x0, y0, x1, y1], land } = readWorldLand(bytes);
  const s = WIDTH / (x1 - x0);
  const height = Math.max(1, Math.round((y1 - y0) * s));
  const num = (out, v) => out + (v < 0 || out.endsWith("l") ? "" : " ") + v;
  let d = "";
  for (const ring of land) {
    const pts = [];
    for (const [x, y] of ring) {
      const q = [Math.round((x - x0) * s), Math.round((y1 - y) * s)]; // north up
      const a = pts[pts.length - 1], b = pts[pts.length - 2];
      if (a && a[0] === q[0] && a[1] === q[1]) continue;
      // The same direction as the step before: that step just grows.
      if (a && b && (a[0] - b[0]) * (q[1] - a[1]) === (a[1] - b[1]) * (q[0] - a[0]) &&
          (a[0] - b[0]) * (q[0] - a[0]) + (a[1] - b[1]) * (q[1] - a[1]) > 0) pts.pop();
      pts.push(q);
    }
    if (pts.length < 3) continue;
    let part = `M${pts[0][0]} ${pts[0][1]}l`;
    for (let i = 1; i < pts.length; i++) part = num(num(part, pts[i][0] - pts[i - 1][0]), pts[i][1] - pts[i - 1][1]);
    d += part + "z";
  }
  return {
    width: WIDTH,
    height,
    svg: `<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${height}" viewBox="0 0 ${WIDTH} ${height}"><path fill="${fill}" d="${d}"/></svg>\n`,
  };
}
