// A newcomer's first session, once by mouse alone, once by touch alone and once by keyboard
// alone: select a region, open the dispatch panel on a battle and read its odds, send, cancel a
// selection and select again, drag an army (a pointer's gesture), open and close every panel with
// Escape, end the turn and read its report. Every step is one press: a step that needed a second
// tap fails here.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import type { CDPSession, Page } from "playwright-core";
import type { ConquestHooks } from "../src/hooks";
import { artifacts, openGame, useSession } from "./harness";

const s = useSession();

const on = <T, A>(page: Page, fn: (h: ConquestHooks, a: A) => T, arg: A): Promise<T> =>
  page.evaluate(([src, a]) => new Function("h", "a", `return (${src})(h, a)`)(window.conquest, a), [fn.toString(), arg] as const) as Promise<T>;
const step = (page: Page, n = 2) => on(page, (h, k) => h.step(k), n);
const shown = (page: Page, p: string) => page.locator(`[data-path="${p}"]`).isVisible();
const focused = (page: Page) => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset?.path ?? document.activeElement?.id ?? "");

type Mode = "mouse" | "touch" | "keyboard";

// One press by the mode's own means.
class Player {
  private cdp: CDPSession | null = null;
  constructor(
    readonly page: Page,
    readonly mode: Mode,
  ) {}

  async init(): Promise<void> {
    if (this.mode === "touch") this.cdp = await this.page.context().newCDPSession(this.page);
  }

  async touchAt(x: number, y: number): Promise<void> {
    await this.cdp!.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await this.cdp!.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // A button of the interface, by its name.
  async button(name: string, path?: string): Promise<void> {
    const b = this.page.getByRole("button", { name, exact: true }).first();
    if (this.mode === "mouse") await b.click();
    else if (this.mode === "touch") {
      const box = (await b.boundingBox())!;
      await this.touchAt(box.x + box.width / 2, box.y + box.height / 2);
    } else {
      // Tab to it, then Enter.
      for (let i = 0; i < 60 && !(await b.evaluate((e) => e === document.activeElement)); i++) await this.page.keyboard.press("Tab");
      assert.ok(await b.evaluate((e) => e === document.activeElement), `Tab reaches ${path ?? name}`);
      await this.page.keyboard.press("Enter");
    }
    await step(this.page);
  }

  // A region of the map: a click, a tap, or the map cursor moved there by arrows and Enter.
  async region(r: number): Promise<void> {
    if (this.mode === "keyboard") {
      await this.cursorTo(r);
      await this.page.keyboard.press("Enter");
    } else {
      const [x, y] = await on(this.page, (h, k) => h.regionPoint(k), r);
      if (this.mode === "mouse") await this.page.mouse.click(x, y);
      else await this.touchAt(x, y);
    }
    await step(this.page);
  }

  // Walks the map cursor to r by arrows (the shortest way the arrows allow).
  async cursorTo(r: number): Promise<void> {
    if ((await focused(this.page)) !== "map") {
      for (let i = 0; i < 60 && (await focused(this.page)) !== "map"; i++) await this.page.keyboard.press("Tab");
      assert.equal(await focused(this.page), "map", "Tab reaches the map");
    }
    const from = await on(this.page, (h) => h.core.x.cq_cursor(), 0);
    const keys = await on(this.page, (h, a) => {
      const x = h.core.x;
      const names = ["ArrowRight", "ArrowLeft", "ArrowUp", "ArrowDown"], d: [number, number][] = [[1, 0], [-1, 0], [0, 1], [0, -1]];
      const back = new Map<number, [number, string]>([[a[0], [-1, ""]]]);
      const queue = [a[0]];
      while (queue.length > 0 && !back.has(a[1])) {
        const c = queue.shift()!;
        for (let k = 0; k < 4; k++) {
          const n = x.cq_region_step(c, d[k][0], d[k][1]);
          if (n >= 0 && !back.has(n)) {
            back.set(n, [c, names[k]]);
            queue.push(n);
          }
        }
      }
      const path: string[] = [];
      for (let c = a[1]; back.has(c) && c !== a[0]; c = back.get(c)![0]) path.unshift(back.get(c)![1]);
      return back.has(a[1]) ? path : null;
    }, [from, r] as [number, number]);
    assert.ok(keys, `the arrows lead from ${from} to ${r}`);
    for (const k of keys!) await this.page.keyboard.press(k);
    await step(this.page, 1);
    assert.equal(await on(this.page, (h) => h.core.x.cq_cursor(), 0), r);
  }

  async key(k: string): Promise<void> {
    await this.page.keyboard.press(k);
    await step(this.page);
  }

  // Escape, by every mode: the one key a pointer player has too (and the panels' own close is the
  // pointer's way, checked by the other tests).
  async escape(): Promise<void> {
    await this.key("Escape");
  }
}

// A source next to an enemy: the region and the painted enemy its selection offers.
async function battlePair(page: Page): Promise<[number, number]> {
  const pair = await on(page, (h) => {
    const x = h.core.x, me = h.player(), n = x.cq_region_count();
    const owners = Array.from({ length: n }, (_, r) => h.owner(r));
    for (let a = 0; a < n; a++) {
      if (owners[a] !== me) continue;
      x.cq_click(h.map.buttonId[a]);
      const b = owners.findIndex((o, r) => o !== me && o >= 0 && h.owner(r) === -1);
      x.cq_click(h.map.buttonId[a]);
      if (b >= 0) return [a, b];
    }
    return [-1, -1];
  }, 0);
  await step(page);
  assert.ok(pair[0] >= 0, "the player borders an enemy");
  return pair as [number, number];
}

for (const [mode, width, height] of [["mouse", 1280, 800], ["touch", 390, 844], ["keyboard", 1920, 1080]] as const) {
  describe(`a first session by ${mode} alone`, () => {
    test(`at ${width}x${height}: select, odds, send, cancel and reselect, drag, every panel closed by Escape, Next Turn and its report`, async () => {
      const page = await s.newPage({ width, height, touch: mode === "touch" });
      const p = new Player(page, mode);
      await p.init();
      await openGame(page, `${s.url}?seed=11`);
      await on(page, (h) => h.pause(true), 0);
      await step(page);
      // The tutorial, then the menu: Resume starts a game on a first run.
      await p.button("End Tutorial");
      assert.ok(!(await shown(page, "TutorialCanvas")), "End Tutorial closes the tutorial in one press");
      await p.button("Resume");
      await step(page, 240);
      assert.equal(await on(page, (h) => h.core.x.cq_menu_open(), 0), 0, "Resume closed the menu");

      // Select and dispatch on a battle: one press each, the odds shown.
      const [src, enemy] = await battlePair(page);
      await p.region(src);
      assert.ok(await shown(page, "InputCanvas/CancelButton"), "one press selects");
      await p.region(enemy);
      assert.ok(await shown(page, "InputCanvas/TroopsToSendPanel"), "one press on a target opens the panel");
      const odds = (await page.locator('[data-path="InputCanvas/TroopsToSendPanel/Odds"]').textContent()) ?? "";
      assert.match(odds, /Win chance \d+%/, "the panel shows the odds");
      const army0 = await on(page, (h, r) => h.army(r), src);
      if (mode === "keyboard") await p.key("5");
      else {
        // A press on the middle of the slider sets half.
        const box = (await page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input').boundingBox())!;
        if (mode === "mouse") await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        else await p.touchAt(box.x + box.width / 2, box.y + box.height / 2);
      }
      await step(page);
      const value = Number(await page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input').inputValue());
      const max = Number(await page.locator('[data-path="InputCanvas/TroopsToSendPanel/TroopsSlider"] input').getAttribute("max") ?? 1);
      assert.ok(value > 0.3 * max && value < 0.7 * max, `about half set (${value} of ${max})`);
      await page.screenshot({ path: path.join(artifacts, `first-session-${mode}-odds.png`) });
      if (mode === "keyboard") await p.key("Enter");
      else await p.button("Send");
      assert.ok(!(await shown(page, "InputCanvas/TroopsToSendPanel")), "Send closes the panel");
      assert.ok((await on(page, (h, r) => h.army(r), src)) < army0, "troops left the source");
      await step(page, 150); // the battle's toast goes

      // Cancel, then one press selects the same region again.
      const own = await on(page, (h) => h.drawnLabels().drawn.find((l) => h.owner(l.region) === h.player() && h.army(l.region) > 1)!.region, 0);
      await p.region(own);
      assert.ok(await shown(page, "InputCanvas/CancelButton"));
      if (mode === "keyboard") await p.key("c");
      else await p.button("Cancel");
      assert.ok(!(await shown(page, "InputCanvas/CancelButton")), "Cancel withdraws");
      await p.region(own);
      assert.ok(await shown(page, "InputCanvas/CancelButton"), "one press selects again after Cancel");
      if (mode === "keyboard") await p.key("c");
      else await p.button("Cancel");

      // Drag an army onto a neighbour (a pointer's gesture; the keyboard gathers instead).
      if (mode !== "keyboard") {
        const [from, to] = await battlePair(page);
        const [fx, fy] = await on(page, (h, r) => h.regionPoint(r), from);
        const [tx, ty] = await on(page, (h, r) => h.regionPoint(r), to);
        const before = await on(page, (h, a) => [h.army(a[0]), h.army(a[1]), h.owner(a[1])], [from, to]);
        const cdp = mode === "touch" ? await page.context().newCDPSession(page) : null;
        if (cdp) await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: fx, y: fy, id: 1 }] });
        else await page.mouse.move(fx, fy).then(() => page.mouse.down());
        await step(page, 40);
        if (cdp) await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: tx, y: ty, id: 1 }] });
        else await page.mouse.move(tx, ty, { steps: 4 });
        await step(page, 20);
        const odds = page.locator('[data-path="InputCanvas/DragOdds"]');
        assert.match((await odds.textContent()) ?? "", /Win chance|gift/, "the drag shows its odds before it attacks");
        await page.screenshot({ path: path.join(artifacts, `first-session-${mode}-drag.png`) });
        if (cdp) await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        else await page.mouse.up();
        await step(page, 3);
        assert.notDeepEqual(await on(page, (h, a) => [h.army(a[0]), h.army(a[1]), h.owner(a[1])], [from, to]), before, "the drag attacked");
        assert.ok(!(await odds.isVisible()), "its odds go with it");
      } else {
        await p.region(own);
        await p.key("g");
        assert.ok(!(await shown(page, "InputCanvas/CancelButton")), "G gathers");
      }

      // Every panel opens with one press and closes with Escape, the menu last.
      for (const [name, panel] of [["Standings", "InputCanvas/StandingsPanel"], ["Settings", "InputCanvas/SettingsPanel"], ["?", "InputCanvas/KeyHelp"]] as const) {
        // The key list is a keyboard's: a phone shows no button for it.
        if (name === "?" && !(await page.getByRole("button", { name, exact: true }).first().isVisible())) continue;
        await p.button(name);
        assert.ok(await shown(page, panel), `${name} opens ${panel}`);
        await p.escape();
        assert.ok(!(await shown(page, panel)), `Escape closes ${panel}`);
        assert.equal(await on(page, (h) => h.core.x.cq_menu_open(), 0), 0, `and opens no menu under ${panel}`);
      }
      await p.escape();
      assert.equal(await on(page, (h) => h.core.x.cq_menu_open(), 0), 1, "with nothing open Escape opens the menu");
      await p.escape();
      assert.equal(await on(page, (h) => h.core.x.cq_menu_open(), 0), 0, "and closes it");

      // Next Turn, then the report (it opens by itself, or the Report button shows it).
      const turn0 = (await page.locator('[data-path="InputCanvas/TurnText"]').textContent()) ?? "";
      if (mode === "keyboard") await p.key("n");
      else await p.button("Next Turn");
      assert.notEqual((await page.locator('[data-path="InputCanvas/TurnText"]').textContent()) ?? "", turn0, "one press ends the turn");
      if (!(await shown(page, "InputCanvas/TurnReport"))) await p.button("Report");
      assert.ok(await shown(page, "InputCanvas/TurnReport"), "the turn's report shows");
      assert.ok(((await page.locator('[data-path="InputCanvas/TurnReport/Headline"]').textContent()) ?? "").length > 0, "with its headline");
      await page.screenshot({ path: path.join(artifacts, `first-session-${mode}-report.png`) });
      await p.escape();
      assert.ok(!(await shown(page, "InputCanvas/TurnReport")), "Escape closes the report");
      assert.equal(await on(page, (h) => h.core.x.cq_menu_open(), 0), 0);
      await page.close();
    });
  });
}
