// The tutorial, the game menu, the list of keys and the settings as dialogs: while one shows it
// takes the keyboard focus, what lies behind it leaves the tab order (inert), and when it closes
// the focus goes back where it was, or to the map. Which one is on top is the core's (the last
// opened); checked once a frame.
import type { Core } from "./core";

interface Modal {
  path: string;
  label: string;
  // Controls that keep working while this dialog shows (the flag's menu button closes the menu).
  live: string[];
}

const MODALS: Modal[] = [
  { path: "TutorialCanvas", label: "Tutorial", live: [] },
  { path: "InputCanvas/EscapeMenu", label: "Game menu", live: ["InputCanvas/Flag", "InputCanvas/SoundButton", "InputCanvas/ShowTutorialButton"] },
  { path: "InputCanvas/SettingsPanel", label: "Settings", live: ["InputCanvas/SettingsButton"] },
  { path: "InputCanvas/KeyHelp", label: "Keys", live: ["InputCanvas/KeysButton"] },
];

const FOCUSABLE = "button:not([disabled]), select, input, [tabindex]:not([tabindex='-1'])";

export class Dialogs {
  private open: Modal | null = null;
  private returnTo: HTMLElement | null = null;
  private readonly inerted: HTMLElement[] = [];
  private readonly untabbed: HTMLElement[] = [];

  constructor(
    private readonly core: Core,
    private readonly fallback: HTMLElement,
  ) {}

  private el(path: string): HTMLElement | null {
    return document.querySelector<HTMLElement>(`[data-path="${path}"]`);
  }

  private shown(e: HTMLElement | null): e is HTMLElement {
    return !!e && !e.hidden && e.closest("[hidden]") === null;
  }

  frame(): void {
    for (const m of MODALS) {
      const e = this.el(m.path);
      if (e && !e.hasAttribute("role")) {
        e.setAttribute("role", "dialog");
        e.setAttribute("aria-modal", "true");
        e.setAttribute("aria-label", m.label);
      }
    }
    const id = this.core.x.cq_panel_top_modal();
    const path = id >= 0 ? this.core.str(this.core.x.cq_path(id)) : "";
    const found = MODALS.find((m) => m.path === path) ?? null;
    const top = found && this.shown(this.el(found.path)) ? found : null;
    if (top === this.open) return;
    this.release();
    const wasOpen = this.open !== null;
    this.open = top;
    if (!top) {
      const back = this.returnTo;
      this.returnTo = null;
      if (back && back.isConnected && back.offsetParent !== null && !back.closest("[inert]")) back.focus();
      else if (wasOpen) this.fallback.focus();
      return;
    }
    if (!wasOpen) this.returnTo = document.activeElement instanceof HTMLElement && document.activeElement !== document.body ? document.activeElement : null;
    const dialog = this.el(top.path)!;
    const keep = [dialog, ...top.live.map((p) => this.el(p)).filter((e): e is HTMLElement => !!e)];
    // Everything off the path from the dialog (and the live controls) to the body goes inert.
    const onPath = new Set<Element>();
    for (const k of keep) for (let a: Element | null = k; a; a = a.parentElement) onPath.add(a);
    for (const a of onPath) {
      for (const sib of a.parentElement ? [...a.parentElement.children] : []) {
        if (onPath.has(sib) || !(sib instanceof HTMLElement) || sib.inert) continue;
        if (sib.tagName === "SCRIPT" || sib.id === "ad" || sib.id === "quit" || sib.id === "loading" || sib.id === "other-tab" || sib.id === "damaged-hold") continue;
        if (sib === this.fallback) {
          // The map keeps the pointer (the rules already ignore it behind a dialog): only the tab order loses it.
          sib.tabIndex = -1;
          this.untabbed.push(sib);
          continue;
        }
        sib.inert = true;
        this.inerted.push(sib);
      }
    }
    const first = [...dialog.querySelectorAll<HTMLElement>(FOCUSABLE)].find((e) => e.offsetParent !== null);
    (first ?? dialog).focus();
  }

  private release(): void {
    for (const e of this.inerted) e.inert = false;
    this.inerted.length = 0;
    for (const e of this.untabbed) e.tabIndex = 0;
    this.untabbed.length = 0;
  }
}
