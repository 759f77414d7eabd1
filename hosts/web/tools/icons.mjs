// Our own app icons, drawn pixel by pixel and written as PNG: a gold land mass on a blue globe
// with a red flag, on the game's navy.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
export function pngChunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
export function encodePng(w, h, rgba) {
  const raw = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; y++) {
    raw[y * (w * 4 + 1)] = 0;
    rgba.copy(raw, y * (w * 4 + 1) + 1, y * w * 4, (y + 1) * w * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", ihdr),
    pngChunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

function drawIcon(size) {
  const px = Buffer.alloc(size * size * 4);
  const set = (x, y, [r, g, b]) => {
    const i = (y * size + x) * 4;
    px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = 255;
  };
  const s = size / 96;
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const u = x / s, v = y / s;
      let c = [16, 38, 58];
      const d = Math.hypot(u - 48, v - 50);
      if (d < 32) c = [31, 93, 140];
      // A blobby continent: a wobbly disc inside the globe.
      const a = Math.atan2(v - 52, u - 46);
      const rr = 17 + 4 * Math.sin(3 * a) + 3 * Math.cos(5 * a);
      if (Math.hypot(u - 46, v - 52) < rr && d < 31) c = [212, 191, 55];
      if (Math.abs(u - 55) < 1.6 && v > 12 && v < 36) c = [244, 240, 230];
      if (u > 56 && u < 73 && v > 14 && v < 24 && u - 56 < 17 - Math.abs(v - 19) * 0.9 + 5) c = [195, 59, 49];
      set(x, y, c);
    }
  return encodePng(size, size, px);
}

export function writeIcons(dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (const size of [192, 512]) fs.writeFileSync(path.join(dir, `icon-${size}.png`), drawIcon(size));
}
