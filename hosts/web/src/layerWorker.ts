// The layer worker: keeps the region outlines it was sent and draws region layers into an
// OffscreenCanvas, handing each back as an ImageBitmap. Only the newest asked-for layer is drawn:
// the page asks for one at a time.
import { LayerPainter, ringsPath, segmentsPath, type LayerPlace, type LayerShapes, type LayerTables } from "./layerDraw";
import type { ToPage, ToWorker } from "./layer";

const outlines = new Map<number, [Float32Array, Uint32Array]>(); // (region + 1) * 8 + detail
const paths = new Map<number, Path2D>();
let shapes: LayerShapes | null = null;
let painter: LayerPainter | null = null;
let tables: LayerTables | null = null;
let pending: { id: number; place: LayerPlace; backdrop: boolean } | null = null;

function path(region: number, detail: number): Path2D {
  let key = (region + 1) * 8 + detail;
  let p = paths.get(key);
  if (p) return p;
  if (!outlines.has(key)) key = (region + 1) * 8; // not sent: the low detail stands in
  p = paths.get(key);
  if (p) return p;
  const o = outlines.get(key);
  p = o ? ringsPath(o[0], o[1]) : new Path2D();
  paths.set(key, p);
  return p;
}

function drawPending(): void {
  const job = pending;
  pending = null;
  if (!job || !painter || !tables) return;
  const t0 = performance.now();
  const canvas = new OffscreenCanvas(job.place.w, job.place.h);
  const ctx = canvas.getContext("2d", { alpha: false });
  if (!ctx) return;
  painter.paint(ctx, job.place, tables);
  const bitmap = canvas.transferToImageBitmap();
  const msg: ToPage = { t: "layer", id: job.id, bitmap, place: job.place, version: tables.version, backdrop: job.backdrop, ms: performance.now() - t0 };
  (self as unknown as Worker).postMessage(msg, [bitmap]);
}

self.onmessage = (e: MessageEvent<ToWorker>) => {
  const m = e.data;
  switch (m.t) {
    case "init":
      shapes = { regionCount: m.regionCount, mapW: m.mapW, mapH: m.mapH, box: m.box, path, seaLinks: segmentsPath(m.seaLinks) };
      painter = new LayerPainter(shapes);
      break;
    case "outline": {
      const key = (m.region + 1) * 8 + m.detail;
      outlines.set(key, [m.pts, m.starts]);
      paths.delete(key);
      break;
    }
    case "tables":
      tables = m.tables;
      break;
    case "render":
      pending = m;
      setTimeout(drawPending, 0); // later asks that are already queued replace this one
      break;
  }
};
