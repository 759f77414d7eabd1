// The interface as HTML mirrored from the display tree: one element per display object of the
// interface roots, rebuilt piecewise from the change feed. Objects the stylesheet knows by path
// get the game's own layout; anything else is placed by its rect on the 1920 x 1080 reference
// canvas, so new content (the tutorial, say) shows up without host changes.
import { drawLine } from "./chart";
import { C_BUTTON, C_DROPDOWN, C_IMAGE, C_LINE, C_SLIDER, C_TEXT, C_TOGGLE, CH_ACTIVE, CH_CHILDREN, CH_CREATED, CH_DESTROYED,
  CH_FILL, CH_INTERACTABLE, CH_LINE, CH_OPTIONS, CH_PICTURE, CH_RECT, CH_TEXT, CH_TINT, CH_VALUE, Core, cssColor } from "./core";
import { afterPaint, runAll } from "./slices";
import { INFO_PATHS } from "./standings";
import { REFERENCE_HEIGHT, REFERENCE_WIDTH } from "./generated/constants";

// Laid out by the stylesheet rather than by rect.
const KNOWN = new Set([
  "InputCanvas/TroopsToSendPanel",
  "InputCanvas/NextTurnButton",
  "InputCanvas/ReqruitButton",
  "InputCanvas/GatherTroopsButton",
  "InputCanvas/StrongholdButton",
  "InputCanvas/CancelButton",
  "InputCanvas/Flag",
  "InputCanvas/PowerBar",
  "InputCanvas/Infopanel",
  "InputCanvas/EscapeMenu",
  "InputCanvas/SoundButton",
  "InputCanvas/ShowTutorialButton",
  "TutorialCanvas",
  "InputCanvas/KeysButton",
  "InputCanvas/SettingsButton",
  "InputCanvas/KeyHelp",
  "InputCanvas/SettingsPanel",
  "InputCanvas/RegionDetails",
  "InputCanvas/DragOdds",
  ...INFO_PATHS,
  "InputCanvas/TurnReport",
  "InputCanvas/BattleToast",
  "InputCanvas/ReportButton",
]);

const SVG_NS = "http://www.w3.org/2000/svg";

// Roots drawn on the canvas or never shown.
const NOT_MIRRORED = new Set(["Canvas", "Main Camera", "Templates"]);

const REF_W = REFERENCE_WIDTH, REF_H = REFERENCE_HEIGHT; // the interface canvas's reference screen
const PAINT_EVERY_MS = 4; // of building, between the paints that lay out the new part at start-up

export class UiMirror {
  private readonly el = new Map<number, HTMLElement>();
  private readonly control = new Map<number, HTMLInputElement | HTMLSelectElement>();
  private readonly known = new Set<number>();
  private later: [Comment, number, HTMLElement][] | null = null; // hidden objects built after the rest
  readonly layer: HTMLElement;
  clicked = (): void => {}; // after a button's click reached the core

  // The interface is built by mirrorSteps(), piecewise, so that start-up never blocks for long.
  constructor(private readonly core: Core, host: HTMLElement, private readonly pictureName: (sprite: number) => string) {
    this.layer = host;
  }

  // Builds the mirror of every root, one element a step. The pieces join the page as they are
  // made, with a paint now and then, so the browser lays them out a part at a time. What is
  // hidden waits (in a placeholder) for hiddenSteps().
  *mirrorSteps(): Generator<unknown> {
    this.fit();
    this.later = [];
    let since = performance.now();
    for (const root of this.core.roots()) {
      if (NOT_MIRRORED.has(this.core.name(root))) continue;
      const e = yield* this.buildSteps(root, null, false);
      // Laid out in its place while it grows but not shown: nothing seen moves as the rest joins
      // it. Opacity, not visibility: it is not inherited, so showing it restyles the root alone.
      e.classList.add("root");
      e.style.opacity = "0";
      this.layer.append(e);
      for (const c of this.core.children(root)) {
        e.append(yield* this.buildSteps(c, e));
        if (performance.now() - since >= PAINT_EVERY_MS) {
          yield afterPaint();
          since = performance.now();
        }
      }
      e.style.removeProperty("opacity");
    }
  }

  // Builds the hidden parts mirrorSteps() left out, each into its place.
  *hiddenSteps(): Generator<void> {
    const later = this.later ?? [];
    this.later = null;
    for (const [place, id, parent] of later) {
      const e = yield* this.buildSteps(id, parent);
      place.replaceWith(e);
    }
  }

  // Reference-canvas units per CSS pixel for the free layout.
  fit(): void {
    const u = Math.min(window.innerWidth / REF_W, window.innerHeight / REF_H);
    this.layer.style.setProperty("--u", `${u}px`);
  }

  has(id: number): boolean {
    return this.el.has(id);
  }

  private build(id: number, parent: HTMLElement | null): HTMLElement {
    return runAll(this.buildSteps(id, parent));
  }

  private *buildSteps(id: number, parent: HTMLElement | null, withChildren = true): Generator<void, HTMLElement> {
    const core = this.core, x = core.x;
    const comps = x.cq_components(id);
    const path = core.path(id);
    const name = core.name(id);
    let e: HTMLElement;
    if (comps & C_DROPDOWN) {
      const wrap = document.createElement("label");
      const sel = document.createElement("select");
      sel.addEventListener("change", () => x.cq_set_dropdown(id, sel.selectedIndex));
      wrap.append(sel);
      this.control.set(id, sel);
      e = wrap;
    } else if (comps & C_SLIDER) {
      const wrap = document.createElement("div");
      const input = document.createElement("input");
      input.type = "range";
      input.step = "any";
      input.addEventListener("input", () => x.cq_set_slider(id, Number(input.value)));
      wrap.append(input);
      this.control.set(id, input);
      e = wrap;
    } else if (comps & C_TOGGLE) {
      const wrap = document.createElement("label");
      const input = document.createElement("input");
      input.type = "checkbox";
      input.addEventListener("change", () => x.cq_set_toggle(id, input.checked ? 1 : 0));
      wrap.append(input);
      this.control.set(id, input);
      e = wrap;
    } else if (comps & C_BUTTON) {
      const b = document.createElement("button");
      b.type = "button";
      b.addEventListener("click", (ev) => {
        ev.stopPropagation();
        x.cq_click(id);
        this.clicked();
      });
      e = b;
    } else {
      e = document.createElement(parent instanceof HTMLButtonElement ? "span" : "div");
    }
    e.classList.add("obj");
    if (comps & C_IMAGE) e.classList.add("image");
    if (comps & C_TEXT) e.classList.add("text");
    e.dataset.id = String(id);
    e.dataset.name = name;
    e.dataset.path = path;
    const isKnown = KNOWN.has(path);
    const island = comps & C_IMAGE ? this.tutorialRegion(x.cq_sprite(id)) : -1;
    const parentKnownOrInside = parent !== null && (parent.classList.contains("known") || parent.classList.contains("flow"));
    if (isKnown) {
      e.classList.add("known");
      this.known.add(id);
    } else if (island >= 0) {
      e.classList.add("tut-region");
      this.drawIslandRegion(e, id, island);
    } else if (parent?.classList.contains("tut-region")) {
      e.classList.add(comps & C_BUTTON ? "tut-tap" : "tut-label");
    } else if (parentKnownOrInside || parent instanceof HTMLButtonElement) {
      e.classList.add("flow");
    } else if (parent !== null) {
      e.classList.add("free");
    }
    if (parent && !parent.classList.contains("root") && parent.classList.contains("free")) e.classList.add("free");
    this.el.set(id, e);
    this.applyAll(id);
    if (!withChildren) return e;
    for (const c of core.children(id)) {
      yield;
      // A button's caption is read from all its children, so they are built with it.
      if (this.later && !x.cq_active_self(c) && !(e instanceof HTMLButtonElement)) {
        const place = document.createComment("");
        e.append(place);
        this.later.push([place, c, e]);
        continue;
      }
      e.append(yield* this.buildSteps(c, e));
    }
    if (e instanceof HTMLButtonElement) this.labelButton(e, id);
    return e;
  }

  // Which of the tutorial island's regions an image shows (its sprite "Tutorial/RegionNN"), or -1.
  private tutorialRegion(sprite: number): number {
    if (sprite < 0) return -1;
    const m = /^Tutorial\/Region0([1-3])$/.exec(this.pictureName(sprite));
    return m ? Number(m[1]) - 1 : -1;
  }

  // The island region's outline as a filled polygon; the region's tap button is clipped to it so
  // a tap in the sea or on a neighbour does not count.
  private drawIslandRegion(e: HTMLElement, id: number, region: number): void {
    const x = this.core.x;
    const n = x.cq_tutorial_outline_count(region);
    const pts = this.core.f32(x.cq_tutorial_outline(), n * 2).slice();
    const r = this.core.rect(id);
    const svg = document.createElementNS(SVG_NS, "svg");
    svg.setAttribute("viewBox", `${-r.w / 2} ${-r.h / 2} ${r.w} ${r.h}`);
    svg.setAttribute("preserveAspectRatio", "none");
    svg.setAttribute("aria-hidden", "true");
    svg.classList.add("tut-shape");
    const poly = document.createElementNS(SVG_NS, "polygon");
    const list: string[] = [], clip: string[] = [];
    for (let i = 0; i < n; i++) {
      const px = pts[2 * i], py = pts[2 * i + 1];
      list.push(`${px},${-py}`);
      clip.push(`${((px + r.w / 2) / r.w) * 100}% ${((r.h / 2 - py) / r.h) * 100}%`);
    }
    poly.setAttribute("points", list.join(" "));
    svg.append(poly);
    e.append(svg);
    e.style.setProperty("--shape", `polygon(${clip.join(", ")})`);
  }

  private labelButton(b: HTMLButtonElement, id: number): void {
    // Caption-less buttons (the stronghold, the menu) still need an accessible name.
    const caption = b.textContent?.trim() ?? "";
    if (b.classList.contains("tut-tap")) b.setAttribute("aria-label", `Island region ${this.core.name(this.core.x.cq_parent(id)).slice(-1)}`);
    else if (caption) b.removeAttribute("aria-label");
    else b.setAttribute("aria-label", this.core.name(id).replace(/Button$/, "").replace(/([a-z])([A-Z])/g, "$1 $2"));
  }

  private applyAll(id: number): void {
    this.apply(id, CH_ACTIVE | CH_RECT | CH_TINT | CH_FILL | CH_TEXT | CH_VALUE | CH_OPTIONS | CH_PICTURE | CH_LINE | CH_INTERACTABLE);
  }

  // One entry of the change feed for a mirrored object.
  apply(id: number, bits: number): void {
    const e = this.el.get(id);
    if (!e) return;
    const core = this.core, x = core.x;
    if (bits & CH_DESTROYED) {
      e.remove();
      this.el.delete(id);
      this.control.delete(id);
      return;
    }
    if (bits & CH_ACTIVE && e.hidden !== !x.cq_active_self(id)) e.hidden = !e.hidden;
    const comps = x.cq_components(id);
    if (bits & CH_RECT) {
      const r = core.rect(id);
      e.style.setProperty("--w", String(r.w));
      e.style.setProperty("--h", String(r.h));
      e.style.setProperty("--x", String(r.lx));
      e.style.setProperty("--y", String(r.ly));
      if (e.dataset.path === "InputCanvas/PowerBar/PowerFiller") e.style.setProperty("--fill", String(Math.min(1, r.w / 511.2603)));
    }
    if (comps & C_IMAGE && bits & (CH_TINT | CH_FILL)) {
      e.style.setProperty("--tint", cssColor(core.tint(id)));
      e.style.setProperty("--image-fill", String(x.cq_fill(id)));
    }
    if (comps & C_TEXT && bits & CH_TEXT) {
      const text = core.text(id);
      if (e.textContent !== text) e.textContent = text;
      e.style.setProperty("--text-color", cssColor(core.textColor(id)));
      const b = e.closest("button");
      if (b) this.labelButton(b, Number(b.dataset.id ?? -1));
    }
    if (comps & C_LINE && bits & (CH_LINE | CH_RECT)) drawLine(core, e, id);
    if (comps & C_BUTTON && bits & CH_PICTURE) {
      const pic = x.cq_picture(id);
      if (pic >= 0) e.dataset.picture = this.pictureName(pic);
      else delete e.dataset.picture;
    }
    // A press that would do nothing now: shown inert, and the browser sends no click.
    if (comps & C_BUTTON && bits & CH_INTERACTABLE && e instanceof HTMLButtonElement) e.disabled = x.cq_interactable(id) === 0;
    const ctl = this.control.get(id);
    if (ctl instanceof HTMLSelectElement) {
      if (bits & CH_OPTIONS) {
        const n = x.cq_dropdown_count(id);
        const opts: HTMLOptionElement[] = [];
        for (let i = 0; i < n; i++) opts.push(new Option(core.str(x.cq_dropdown_option(id, i)), String(i)));
        ctl.replaceChildren(...opts);
      }
      if (bits & (CH_VALUE | CH_OPTIONS)) ctl.selectedIndex = x.cq_dropdown_value(id);
      ctl.setAttribute("aria-label", this.controlName(id, "Nation"));
    } else if (ctl instanceof HTMLInputElement && ctl.type === "range") {
      if (bits & CH_VALUE) {
        const s = core.f32(x.cq_slider(id), 3);
        ctl.min = String(s[1]);
        ctl.max = String(s[2]);
        if (Number(ctl.value) !== s[0]) ctl.value = String(s[0]);
      }
      ctl.setAttribute("aria-label", this.controlName(id, core.name(id)));
    } else if (ctl instanceof HTMLInputElement && bits & CH_VALUE) {
      ctl.checked = x.cq_toggle(id) === 1;
      ctl.setAttribute("aria-label", this.controlName(id, core.name(id)));
    }
  }

  // What a control is called: the text of a "Label" beside it, else the given name.
  private controlName(id: number, fallback: string): string {
    const core = this.core;
    if (core.name(id) === "TroopsSlider") return "Troops to send";
    const parent = core.x.cq_parent(id);
    if (parent >= 0)
      for (const c of core.children(parent))
        if (core.name(c) === "Label" && core.x.cq_components(c) & C_TEXT) return core.text(c);
    return fallback;
  }

  // Children added, removed or reordered: rebuild the element's children.
  children(id: number): void {
    const e = this.el.get(id);
    if (!e) return;
    const want = this.core.children(id);
    const nodes: HTMLElement[] = [];
    for (const c of want) nodes.push(this.el.get(c) ?? this.build(c, e));
    const keep = [...e.children].filter((n) => !n.classList.contains("obj"));
    e.replaceChildren(...keep, ...nodes);
  }

  change(id: number, bits: number): boolean {
    if (!this.el.has(id)) {
      if (bits & CH_CREATED) {
        const parent = this.core.x.cq_parent(id);
        if (this.el.has(parent)) {
          this.children(parent);
          return true;
        }
      }
      return false;
    }
    if (bits & CH_CHILDREN) this.children(id);
    this.apply(id, bits);
    return true;
  }

  element(path: string): HTMLElement | null {
    const id = this.core.find(path);
    return this.el.get(id) ?? null;
  }
}
