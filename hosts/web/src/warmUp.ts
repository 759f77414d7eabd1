// What the first frames would otherwise do cold, done ahead in start-up tasks of their own: the
// map canvas's backing store at the view's size, and the troop labels' font (a face to look up
// and glyphs to rasterise, far dearer the first time than ever after).
const LABEL_TEXT = "0123456789";

export function* warmUpSteps(canvas: HTMLCanvasElement, cssW: number, cssH: number, dpr: number): Generator<void> {
  const W = Math.round(cssW * dpr), H = Math.round(cssH * dpr);
  if (canvas.width !== W || canvas.height !== H) {
    canvas.width = W;
    canvas.height = H;
  }
  yield;
  canvas.getContext("2d");
  yield;
  const g = document.createElement("canvas").getContext("2d");
  if (!g) return;
  g.canvas.width = g.canvas.height = 64;
  g.textAlign = "center";
  g.textBaseline = "middle";
  g.lineJoin = "round";
  g.strokeStyle = "rgba(0,0,0,0.7)";
  g.fillStyle = "#fff";
  for (const px of [10, 15, 22, 26, 38]) {
    const size = Math.round(px * dpr);
    g.font = `700 ${size}px system-ui, sans-serif`;
    g.lineWidth = Math.max(2, size * 0.22);
    g.measureText(LABEL_TEXT);
    g.strokeText(LABEL_TEXT, 32, 32);
    g.fillText(LABEL_TEXT, 32, 32);
    yield;
  }
}

// The module's functions compiled ahead by a throwaway game in a worker (warmWorker.ts), while
// the page reads the map: made at once so its script loads beside the downloads, sent the
// module when it is compiled, and ended when it is done or the page is ready.
export class ModuleWarmUp {
  private worker: Worker | null = null;

  constructor() {
    try {
      this.worker = new Worker("warmWorker.js");
      this.worker.onmessage = this.worker.onerror = () => this.end();
    } catch {
      this.worker = null; // no workers here: the page compiles as it goes
    }
  }

  run(module: WebAssembly.Module, width: number, height: number, touch: boolean): void {
    this.worker?.postMessage({ module, width, height, touch });
  }

  end(): void {
    this.worker?.terminate();
    this.worker = null;
  }
}
