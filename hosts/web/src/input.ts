// Pointer, wheel and keyboard input for the map. Touch goes to the core as touches (one finger
// pans, two pinch), mouse and pen as the primary button; the region under the pointer gets the
// toolkit's enter, exit and down events (press-and-hold dragging), and a press released on the
// region it began on is a click on that region's button.
import type { Core } from "./core";
import { pick } from "./hit";
import type { MapView, View } from "./map";

const TOUCH_REACH_PX = 14; // how far a fingertip reaches
const PEN_REACH_PX = 4;

export class MapInput {
  private over = -1; // region the primary pointer is over
  private pressRegion = -1; // region the press began on
  private primary = -1; // pointerId of the primary pointer
  private readonly touches = new Set<number>();
  private wheelCarry = 0;
  gestureSeen = false;
  onGesture: () => void = () => {};

  constructor(
    private readonly core: Core,
    private readonly map: MapView,
    private readonly canvas: HTMLCanvasElement,
    private readonly view: () => View,
  ) {
    const c = canvas;
    c.addEventListener("pointerdown", (e) => this.down(e));
    c.addEventListener("pointermove", (e) => this.move(e));
    c.addEventListener("pointerup", (e) => this.up(e, false));
    c.addEventListener("pointercancel", (e) => this.up(e, true));
    c.addEventListener("pointerleave", (e) => {
      if (e.pointerType === "mouse" && this.primary < 0) this.setOver(-1);
    });
    c.addEventListener("wheel", (e) => this.wheel(e), { passive: false });
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    // Any press counts, on the interface too; browsers grant sound on the release of a touch.
    for (const type of ["pointerdown", "pointerup"] as const) window.addEventListener(type, () => this.gesture(), { capture: true });
    window.addEventListener("keydown", (e) => {
      this.gesture();
      if (e.key === "Escape") {
        e.preventDefault();
        core.x.cq_key_escape();
      }
    });
  }

  // A press that will not be a tap when released (a long press showed the region's details).
  cancelTap(): void {
    this.pressRegion = -1;
  }

  private gesture(): void {
    if (!this.gestureSeen) {
      this.gestureSeen = true;
      this.onGesture();
    }
  }

  // Screen pixels with the origin at the bottom-left, as the core wants them.
  private screen(e: PointerEvent | WheelEvent): [number, number] {
    const r = this.canvas.getBoundingClientRect();
    return [e.clientX - r.left, r.height - (e.clientY - r.top)];
  }

  regionAt(clientX: number, clientY: number, pointerType: string): number {
    const v = this.view();
    const r = this.canvas.getBoundingClientRect();
    const perPx = (2 * v.size) / v.cssH;
    const wx = v.x + (clientX - r.left - v.cssW / 2) * perPx;
    const wy = v.y - (clientY - r.top - v.cssH / 2) * perPx;
    // A press on a troop label (or a target's badge) is its region's, by any device: labels
    // crowd and move, and often lie over a neighbour's outline.
    const label = this.map.labelAt(clientX - r.left, clientY - r.top);
    if (label >= 0) return label;
    const reach = pointerType === "touch" ? TOUCH_REACH_PX : pointerType === "pen" ? PEN_REACH_PX : 0;
    return pick(this.map.shapes, wx, wy, reach * perPx, 4 * reach * perPx);
  }

  private setOver(region: number): void {
    if (region === this.over) return;
    const x = this.core.x;
    if (this.over >= 0) x.cq_pointer_exit(this.map.buttonId[this.over]);
    this.over = region;
    if (region >= 0) x.cq_pointer_enter(this.map.buttonId[region]);
  }

  private down(e: PointerEvent): void {
    const x = this.core.x;
    const [sx, sy] = this.screen(e);
    if (e.pointerType === "mouse" && e.button !== 0) return;
    this.canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === "touch") {
      this.touches.add(e.pointerId);
      x.cq_touch_down(e.pointerId, sx, sy);
    } else {
      x.cq_mouse_move(sx, sy);
      x.cq_mouse_button(1);
    }
    if (this.primary < 0) {
      this.primary = e.pointerId;
      const r = this.regionAt(e.clientX, e.clientY, e.pointerType);
      this.setOver(r);
      this.pressRegion = r;
      if (r >= 0) x.cq_pointer_down(this.map.buttonId[r]);
    } else {
      this.pressRegion = -1; // a second finger: a pinch, not a tap
    }
  }

  private move(e: PointerEvent): void {
    const x = this.core.x;
    const [sx, sy] = this.screen(e);
    if (e.pointerType === "touch") {
      if (this.touches.has(e.pointerId)) x.cq_touch_move(e.pointerId, sx, sy);
    } else {
      x.cq_mouse_move(sx, sy);
    }
    if (this.primary < 0 ? e.pointerType !== "touch" : e.pointerId === this.primary)
      this.setOver(this.regionAt(e.clientX, e.clientY, e.pointerType));
  }

  private up(e: PointerEvent, canceled: boolean): void {
    const x = this.core.x;
    const [sx, sy] = this.screen(e);
    if (e.pointerId === this.primary) {
      const r = canceled ? -1 : this.regionAt(e.clientX, e.clientY, e.pointerType);
      // The click reaches the region while the press still counts as held, as in the toolkit.
      if (r >= 0 && r === this.pressRegion) x.cq_click(this.map.buttonId[r]);
      this.primary = -1;
      this.pressRegion = -1;
      if (e.pointerType === "touch") this.setOver(-1);
    }
    if (e.pointerType === "touch") {
      if (this.touches.delete(e.pointerId)) x.cq_touch_up(e.pointerId, canceled ? 1 : 0);
    } else if (e.button === 0 || canceled) {
      x.cq_mouse_move(sx, sy);
      x.cq_mouse_button(0);
    }
  }

  private wheel(e: WheelEvent): void {
    e.preventDefault();
    const [sx, sy] = this.screen(e);
    this.core.x.cq_mouse_move(sx, sy);
    // Notches: one per line step, or per 100 pixels of a smooth wheel or trackpad.
    const notches = e.deltaMode === 1 ? -e.deltaY / 3 : e.deltaMode === 2 ? -e.deltaY : -e.deltaY / 100;
    this.wheelCarry += notches;
    if (Math.abs(this.wheelCarry) >= 0.25) {
      this.core.x.cq_wheel(this.wheelCarry);
      this.wheelCarry = 0;
    }
  }
}
