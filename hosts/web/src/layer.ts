// Where the map's region layers come from: a worker drawing them off the page's thread (the
// page only copies the newest one), or, where Worker or OffscreenCanvas is missing (or the
// address asks for `layer=page`), the page itself, drawing each one when it is asked for.
import { LayerPainter, ringsPath, segmentsPath, type LayerPlace, type LayerShapes, type LayerTables } from "./layerDraw";

export interface Layer {
  image: CanvasImageSource;
  place: LayerPlace;
  version: number; // of the tables it was drawn with
}

export type ToWorker =
  | { t: "init"; regionCount: number; mapW: number; mapH: number; box: Float32Array; seaLinks: Float32Array }
  | { t: "outline"; region: number; detail: number; pts: Float32Array; starts: Uint32Array }
  | { t: "tables"; tables: LayerTables }
  | { t: "render"; id: number; place: LayerPlace; backdrop: boolean };

export type ToPage = { t: "layer"; id: number; bitmap: ImageBitmap; place: LayerPlace; version: number; backdrop: boolean; ms: number };

export interface LayerSource {
  readonly kind: "worker" | "page";
  outline(region: number, detail: number, pts: Float32Array, starts: Uint32Array): void;
  tables(t: LayerTables): void;
  request(place: LayerPlace, backdrop: boolean): void;
  busy(): boolean;
  readonly stats: { renders: number; ms: number[] };
}

type Arrived = (layer: Layer, backdrop: boolean) => void;

export interface Init {
  regionCount: number;
  mapW: number;
  mapH: number;
  box: Float32Array;
  seaLinks: Float32Array;
}

class WorkerLayers implements LayerSource {
  readonly kind = "worker";
  readonly stats = { renders: 0, ms: [] as number[] };
  private inFlight = 0;
  private next = 1;
  private current: ImageBitmap[] = [];

  constructor(private readonly worker: Worker, init: Init, arrived: Arrived, failed: () => void) {
    this.post({ t: "init", ...init });
    worker.onerror = () => {
      worker.terminate();
      failed();
    };
    worker.onmessage = (e: MessageEvent<ToPage>) => {
      const m = e.data;
      if (m.id === this.inFlight) this.inFlight = 0;
      this.stats.renders++;
      if (this.stats.ms.length < 100000) this.stats.ms.push(m.ms);
      const slot = m.backdrop ? 1 : 0;
      this.current[slot]?.close();
      this.current[slot] = m.bitmap;
      arrived({ image: m.bitmap, place: m.place, version: m.version }, m.backdrop);
    };
  }

  private post(m: ToWorker, transfer: Transferable[] = []): void {
    this.worker.postMessage(m, transfer);
  }
  // The arrays go to the worker: the caller keeps no use for them.
  outline(region: number, detail: number, pts: Float32Array, starts: Uint32Array): void {
    this.post({ t: "outline", region, detail, pts, starts }, [pts.buffer, starts.buffer]);
  }
  tables(t: LayerTables): void {
    this.post({ t: "tables", tables: t });
  }
  request(place: LayerPlace, backdrop: boolean): void {
    this.inFlight = this.next++;
    this.post({ t: "render", id: this.inFlight, place, backdrop });
  }
  busy(): boolean {
    return this.inFlight !== 0;
  }
}

export class PageLayers implements LayerSource {
  readonly kind = "page";
  readonly stats = { renders: 0, ms: [] as number[] };
  private readonly outlines = new Map<number, [Float32Array, Uint32Array]>();
  private readonly paths = new Map<number, Path2D>();
  private readonly painter: LayerPainter;
  private readonly canvases: HTMLCanvasElement[] = [];
  private t: LayerTables | null = null;

  constructor(init: Init, private readonly arrived: Arrived) {
    const seaLinks = segmentsPath(init.seaLinks);
    const shapes: LayerShapes = { ...init, seaLinks, path: (r, d) => this.path(r, d) };
    this.painter = new LayerPainter(shapes);
  }

  private path(region: number, detail: number): Path2D {
    let key = (region + 1) * 8 + detail;
    if (!this.outlines.has(key)) key = (region + 1) * 8;
    let p = this.paths.get(key);
    if (!p) {
      const o = this.outlines.get(key);
      this.paths.set(key, (p = o ? ringsPath(o[0], o[1]) : new Path2D()));
    }
    return p;
  }
  outline(region: number, detail: number, pts: Float32Array, starts: Uint32Array): void {
    const key = (region + 1) * 8 + detail;
    this.outlines.set(key, [pts, starts]);
    this.paths.delete(key);
  }
  tables(t: LayerTables): void {
    this.t = t;
  }
  request(place: LayerPlace, backdrop: boolean): void {
    if (!this.t) return;
    const t0 = performance.now();
    const slot = backdrop ? 1 : 0;
    const c = (this.canvases[slot] ??= document.createElement("canvas"));
    if (c.width !== place.w || c.height !== place.h) {
      c.width = place.w;
      c.height = place.h;
    }
    const ctx = c.getContext("2d");
    if (!ctx) return;
    this.painter.paint(ctx, place, this.t);
    this.stats.renders++;
    this.stats.ms.push(performance.now() - t0);
    this.arrived({ image: c, place, version: this.t.version }, backdrop);
  }
  busy(): boolean {
    return false;
  }
}

// `failed`: the worker could not start; the caller moves to a PageLayers and sends it all again.
export function layerSource(init: Init, arrived: Arrived, failed: () => void): LayerSource {
  const asked = new URLSearchParams(location.search).get("layer");
  if (asked !== "page" && typeof Worker !== "undefined" && typeof OffscreenCanvas !== "undefined") {
    try {
      return new WorkerLayers(new Worker("layerWorker.js"), init, arrived, failed);
    } catch {
      // no worker here after all: the page draws its layers itself
    }
  }
  return new PageLayers(init, arrived);
}
