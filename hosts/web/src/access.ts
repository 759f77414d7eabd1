// Playing without a pointer, and what the player set: keyboard commands (the core's own key
// names), a keyboard cursor on the map, the region details by hover or long press, the short sound
// effects the core asks for, and the settings the page applies itself (label size, reduced motion).
import type { Core } from "./core";
import type { MapView, View } from "./map";

const EFFECTS = ["send", "victory", "defeat", "turn", "alliance"];
const HOVER_MS = 350; // the mouse rests this long before the details show
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP_PX = 10;

// The core's key name for a keyboard event, or null for a key the game does not use.
function keyName(e: KeyboardEvent): string | null {
  if (e.ctrlKey || e.metaKey || e.altKey) return null;
  const k = e.key;
  if (k === " " || k === "Spacebar") return "Space";
  if (k === "Enter") return "Enter";
  if (k === "ArrowLeft") return "Left";
  if (k === "ArrowRight") return "Right";
  if (k === "ArrowUp") return "Up";
  if (k === "ArrowDown") return "Down";
  if (k === "+" || k === "=") return "+";
  if (k === "-" || k === "_") return "-";
  if (k === "?") return "?";
  if (/^[0-9]$/.test(k)) return k;
  const u = k.toUpperCase();
  if (["N", "A", "G", "S", "C", "H"].includes(u)) return u;
  return null;
}

// Where a key belongs to the focused control rather than to the game.
function ownedByControl(target: EventTarget | null, name: string): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (target instanceof HTMLInputElement) {
    if (target.type === "range") return ["Left", "Right", "Up", "Down"].includes(name);
    if (target.type === "checkbox") return name === "Space";
    return true; // text fields
  }
  if (target instanceof HTMLButtonElement || target instanceof HTMLAnchorElement) return name === "Enter" || name === "Space";
  return false;
}

export class Access {
  labelScale = 1;
  reducedMotion = false;
  colourBlind = false;
  cursor = -1; // the keyboard cursor's region, -1 while the map has no keyboard focus
  private readonly effects = new Map<string, HTMLAudioElement>();
  private hoverTimer = 0;
  private hoverRegion = -1;
  private pressTimer = 0;
  private pressAt: [number, number] = [0, 0];
  private readonly fingers = new Set<number>(); // touches down on the map
  private readonly ring: HTMLElement;
  private readonly live: HTMLElement;
  private detailsAt: [number, number] | null = null;

  constructor(
    private readonly core: Core,
    private readonly map: MapView,
    private readonly canvas: HTMLCanvasElement,
    private readonly view: () => View,
    private readonly regionAt: (cx: number, cy: number, type: string) => number,
    private readonly cancelTap: () => void,
    private readonly gestureSeen: () => boolean,
    withEffects: boolean,
  ) {
    if (withEffects) for (const name of EFFECTS) this.effects.set(name, new Audio(`content/audio/effect-${name}.ogg`));

    canvas.tabIndex = 0;
    canvas.setAttribute("role", "application");
    canvas.setAttribute("aria-roledescription", "map");
    canvas.setAttribute("aria-label", "World map. Arrow keys move the cursor from region to region, Enter taps it.");
    this.ring = document.createElement("div");
    this.ring.id = "map-cursor";
    this.ring.hidden = true;
    this.ring.setAttribute("aria-hidden", "true");
    this.live = document.createElement("div");
    this.live.id = "map-announce";
    this.live.className = "visually-hidden";
    this.live.setAttribute("aria-live", "polite");
    canvas.after(this.ring, this.live);

    canvas.addEventListener("focus", () => this.placeCursor(this.cursor >= 0 ? this.cursor : this.startRegion()));
    canvas.addEventListener("blur", () => {
      this.ring.hidden = true;
    });
    window.addEventListener("keydown", (e) => this.key(e));

    // Details: a mouse resting on a region, a finger held still on one.
    canvas.addEventListener("pointermove", (e) => this.pointerMove(e));
    canvas.addEventListener("pointerleave", () => this.hideDetails());
    canvas.addEventListener("pointerdown", (e) => this.pointerDown(e));
    for (const type of ["pointerup", "pointercancel"] as const) canvas.addEventListener(type, (e) => this.pointerUp(e));
  }

  private key(e: KeyboardEvent): void {
    const name = keyName(e);
    if (!name || ownedByControl(e.target, name)) return;
    const onMap = document.activeElement === this.canvas;
    if (onMap && this.cursor >= 0) {
      const step: Record<string, [number, number]> = { Left: [-1, 0], Right: [1, 0], Up: [0, 1], Down: [0, -1] };
      if (step[name]) {
        e.preventDefault();
        const n = this.core.x.cq_region_step(this.cursor, step[name][0], step[name][1]);
        if (n >= 0) this.placeCursor(n);
        return;
      }
      const panel = document.querySelector<HTMLElement>('[data-path="InputCanvas/TroopsToSendPanel"]');
      if (name === "Enter" && (!panel || panel.hidden)) {
        e.preventDefault();
        this.core.x.cq_click(this.map.buttonId[this.cursor]);
        this.announce(this.cursor);
        return;
      }
    }
    e.preventDefault();
    this.core.withString(name, (p, l) => this.core.x.cq_key(p, l));
  }

  // The player's first region, or the map's first.
  private startRegion(): number {
    const x = this.core.x, me = x.cq_player_nation();
    for (let r = 0; r < this.map.regionCount; r++) if (x.cq_region_owner(r) === me) return r;
    return 0;
  }

  private placeCursor(r: number): void {
    this.cursor = r;
    const v = this.view();
    const [sx, sy] = this.map.labelScreenPoint(r, v);
    // Keep the cursor in the middle part of the screen.
    if (sx < v.cssW * 0.15 || sx > v.cssW * 0.85 || sy < v.cssH * 0.15 || sy > v.cssH * 0.85) {
      const perPx = (2 * v.size) / v.cssH;
      this.core.x.cq_camera_to(v.x + (sx - v.cssW / 2) * perPx, v.y - (sy - v.cssH / 2) * perPx);
      this.map.dirty = true;
    }
    this.announce(r);
    this.frame();
  }

  private announce(r: number): void {
    this.live.textContent = this.core.str(this.core.x.cq_region_summary(r));
  }

  // --- details by hover and long press
  private pointerMove(e: PointerEvent): void {
    if (e.pointerType === "touch") {
      if (this.pressTimer && Math.hypot(e.clientX - this.pressAt[0], e.clientY - this.pressAt[1]) > LONG_PRESS_SLOP_PX) {
        clearTimeout(this.pressTimer);
        this.pressTimer = 0;
      }
      return;
    }
    if (e.buttons !== 0) return this.hideDetails();
    const r = this.regionAt(e.clientX, e.clientY, e.pointerType);
    this.detailsAt = [e.clientX, e.clientY];
    if (r === this.hoverRegion) return;
    this.hoverRegion = r;
    clearTimeout(this.hoverTimer);
    this.core.x.cq_region_details(-1);
    if (r >= 0) this.hoverTimer = window.setTimeout(() => this.core.x.cq_region_details(r), HOVER_MS);
  }

  private pointerDown(e: PointerEvent): void {
    this.hideDetails();
    if (e.pointerType !== "touch") return;
    this.fingers.add(e.pointerId);
    clearTimeout(this.pressTimer);
    this.pressTimer = 0;
    if (this.fingers.size > 1) return; // a pinch: the first finger's long press is off too
    this.pressAt = [e.clientX, e.clientY];
    const r = this.regionAt(e.clientX, e.clientY, "touch");
    if (r < 0) return;
    this.pressTimer = window.setTimeout(() => {
      this.pressTimer = 0;
      this.detailsAt = [this.pressAt[0], this.pressAt[1]];
      this.core.x.cq_region_details(r);
      this.cancelTap(); // a long press shows, it does not select
    }, LONG_PRESS_MS);
  }

  private pointerUp(e: PointerEvent): void {
    this.fingers.delete(e.pointerId);
    clearTimeout(this.pressTimer);
    this.pressTimer = 0;
  }

  private hideDetails(): void {
    clearTimeout(this.hoverTimer);
    this.hoverRegion = -1;
    this.core.x.cq_region_details(-1);
  }

  // --- once a frame, after the core's frame and the mirror
  frame(): void {
    const x = this.core.x;
    const s = this.core.f32(x.cq_settings(), 5);
    this.labelScale = s[0];
    this.reducedMotion = s[1] === 1;
    this.colourBlind = s[4] === 1;
    document.documentElement.classList.toggle("reduced-motion", this.reducedMotion);
    const bits = x.cq_effects_take();
    if (bits && this.gestureSeen())
      for (let i = 0; i < EFFECTS.length; i++) {
        const a = bits & (1 << i) ? this.effects.get(EFFECTS[i]) : undefined;
        if (!a) continue;
        a.volume = Math.max(0, Math.min(1, s[3]));
        a.currentTime = 0;
        a.play().catch(() => {});
      }
    const details = document.querySelector<HTMLElement>('[data-path="InputCanvas/RegionDetails"]');
    if (details && this.detailsAt) {
      const [px, py] = this.detailsAt;
      const w = details.offsetWidth || 220, h = details.offsetHeight || 120;
      const left = `${Math.min(window.innerWidth - w - 8, Math.max(8, px + 16))}px`;
      const top = `${Math.min(window.innerHeight - h - 8, Math.max(8, py - h - 16))}px`;
      if (details.style.getPropertyValue("--px") !== left) details.style.setProperty("--px", left);
      if (details.style.getPropertyValue("--py") !== top) details.style.setProperty("--py", top);
    }
    // Written only when they change: a write of the same value still costs a style pass a frame.
    const shown = this.cursor >= 0 && document.activeElement === this.canvas && this.canvas.matches(":focus-visible");
    if (this.ring.hidden === shown) this.ring.hidden = !shown;
    if (shown) {
      const [sx, sy] = this.map.labelDrawnPoint(this.cursor, this.view());
      const transform = `translate(${sx}px, ${sy}px)`;
      if (this.ring.style.transform !== transform) this.ring.style.transform = transform;
    }
  }
}
