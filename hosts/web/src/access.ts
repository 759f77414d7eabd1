// Playing without a pointer, and what the player set: keys go to the core's router as the browser
// names them (it keeps the key table, the keyboard cursor and what is said about it), the cursor's
// ring and the screen reader's line, the region details box placed by the pointer, the short
// sound effects the core asks for, and the settings the page applies itself (label size, reduced
// motion).
import type { Core } from "./core";
import type { MapView, View } from "./map";
import { EFFECT_NAMES } from "./generated/constants";

const EFFECTS = EFFECT_NAMES; // in the core's SoundEffect order, which its queue's bits follow

// Where a key belongs to the focused control rather than to the game.
function ownedByControl(target: EventTarget | null, key: string): boolean {
  if (key === "Escape" || !(target instanceof HTMLElement)) return false;
  const arrow = key.startsWith("Arrow"), space = key === " " || key === "Spacebar";
  if (target.isContentEditable || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (target instanceof HTMLInputElement) {
    if (target.type === "range") return arrow;
    if (target.type === "checkbox") return space;
    return true; // text fields
  }
  if (target instanceof HTMLButtonElement || target instanceof HTMLAnchorElement) return key === "Enter" || space;
  return false;
}

export class Access {
  labelScale = 1;
  reducedMotion = false;
  colourBlind = false;
  private readonly effects = new Map<string, HTMLAudioElement>();
  private readonly ring: HTMLElement;
  private readonly live: HTMLElement;
  private said = "";

  constructor(
    private readonly core: Core,
    private readonly map: MapView,
    private readonly canvas: HTMLCanvasElement,
    private readonly view: () => View,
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

    canvas.addEventListener("focus", () => {
      core.x.cq_map_focus(1, canvas.matches(":focus-visible") ? 1 : 0);
      this.frame();
    });
    canvas.addEventListener("blur", () => {
      core.x.cq_map_focus(0, 0);
      this.ring.hidden = true;
    });
    window.addEventListener("keydown", (e) => this.key(e));
  }

  private key(e: KeyboardEvent): void {
    if (ownedByControl(e.target, e.key)) return;
    const onMap = document.activeElement === this.canvas;
    const modifier = e.ctrlKey || e.metaKey || e.altKey ? 1 : 0;
    const took = this.core.withString(e.key, (p, l) => this.core.x.cq_key_event(p, l, modifier, onMap ? 1 : 0));
    if (!took) return;
    e.preventDefault();
    if (onMap) this.frame();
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
    // Written only when they change: a write of the same value still costs a style pass a frame.
    const details = document.querySelector<HTMLElement>('[data-path="InputCanvas/RegionDetails"]');
    if (details && !details.hidden) {
      const [px, py] = this.core.f32(x.cq_details_point(), 2);
      const c = this.canvas.getBoundingClientRect();
      const w = details.offsetWidth || 220, h = details.offsetHeight || 120;
      const left = `${Math.min(window.innerWidth - w - 8, Math.max(8, c.left + px + 16))}px`;
      const top = `${Math.min(window.innerHeight - h - 8, Math.max(8, c.top + py - h - 16))}px`;
      if (details.style.getPropertyValue("--px") !== left) details.style.setProperty("--px", left);
      if (details.style.getPropertyValue("--py") !== top) details.style.setProperty("--py", top);
    }
    const onMap = document.activeElement === this.canvas;
    const cursor = x.cq_cursor();
    if (onMap) {
      const said = this.core.str(x.cq_cursor_announcement());
      if (said !== this.said) this.live.textContent = this.said = said;
    }
    const shown = cursor >= 0 && onMap && this.canvas.matches(":focus-visible");
    if (this.ring.hidden === shown) this.ring.hidden = !shown;
    if (shown) {
      const [sx, sy] = this.map.labelDrawnPoint(cursor, this.view());
      const transform = `translate(${sx}px, ${sy}px)`;
      if (this.ring.style.transform !== transform) this.ring.style.transform = transform;
    }
  }
}
