// The browser's pointer and wheel events on the map, translated for the core's pointer router
// (src/input/PointerRouter.h): device kind, pointer id, position in CSS pixels of the canvas, and
// the region whose troop label the page drew there. What a press, a drag, a tap, a pinch or a
// wheel turn means is the router's.
import type { Core } from "./core";
import type { MapView } from "./map";

const KIND: Record<string, number> = { mouse: 0, pen: 1, touch: 2 };

export class MapInput {
  gestureSeen = false;
  onGesture: () => void = () => {};

  constructor(
    private readonly core: Core,
    private readonly map: MapView,
    private readonly canvas: HTMLCanvasElement,
  ) {
    const c = canvas, x = core.x;
    c.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      try {
        c.setPointerCapture(e.pointerId);
      } catch {
        // a pointer the browser no longer knows: the press still counts
      }
      const [px, py, label] = this.at(e);
      x.cq_ptr_down(kind(e), e.pointerId, px, py, label);
    });
    c.addEventListener("pointermove", (e) => {
      const [px, py, label] = this.at(e);
      x.cq_ptr_move(kind(e), e.pointerId, px, py, e.buttons !== 0 ? 1 : 0, label);
    });
    c.addEventListener("pointerup", (e) => {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      const [px, py, label] = this.at(e);
      x.cq_ptr_up(kind(e), e.pointerId, px, py, 0, label);
    });
    c.addEventListener("pointercancel", (e) => {
      const [px, py] = this.at(e);
      x.cq_ptr_up(kind(e), e.pointerId, px, py, 1, -1);
    });
    c.addEventListener("pointerleave", (e) => x.cq_ptr_leave(kind(e)));
    c.addEventListener(
      "wheel",
      (e) => {
        e.preventDefault();
        const [px, py] = this.at(e);
        x.cq_ptr_wheel(px, py, e.deltaY, e.deltaMode);
      },
      { passive: false },
    );
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    // Any press counts, on the interface too; browsers grant sound on the release of a touch.
    for (const type of ["pointerdown", "pointerup", "keydown"] as const) window.addEventListener(type, () => this.gesture(), { capture: true });
  }

  private gesture(): void {
    if (!this.gestureSeen) {
      this.gestureSeen = true;
      this.onGesture();
    }
  }

  // CSS pixels of the canvas, top-left origin, and the label drawn there (-1 for none).
  private at(e: PointerEvent | WheelEvent): [number, number, number] {
    const r = this.canvas.getBoundingClientRect();
    const px = e.clientX - r.left, py = e.clientY - r.top;
    return [px, py, this.map.labelAt(px, py)];
  }

  // The region a press at (clientX, clientY) by that kind of pointer lands on.
  regionAt(clientX: number, clientY: number, pointerType: string): number {
    const r = this.canvas.getBoundingClientRect();
    const px = clientX - r.left, py = clientY - r.top;
    return this.core.x.cq_region_under(KIND[pointerType] ?? 0, px, py, this.map.labelAt(px, py));
  }
}

function kind(e: PointerEvent): number {
  return KIND[e.pointerType] ?? 0;
}
