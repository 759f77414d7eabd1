// The controls through the real page: Escape closing the panel on top first, an army dragged by
// mouse, pen or touch from wherever the press lands on the region, the region details after a
// pinch, target badges that belong to their own label, the keyboard cursor, and the odds shown
// while a drag marks a target.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, useSession } from "./harness";
import type { CDPSession } from "playwright-core";
import type { ConquestHooks } from "../src/hooks";

const s = useSession();

const on = <T, A>(page: Page, fn: (h: ConquestHooks, a: A) => T, arg: A): Promise<T> =>
  page.evaluate(([src, a]) => new Function("h", "a", `return (${src})(h, a)`)(window.conquest, a), [fn.toString(), arg] as const) as Promise<T>;
const step = (page: Page, n = 2, dt = 1 / 60) => on(page, (h, a) => h.step(a[0], a[1]), [n, dt]);
const shown = (page: Page, p: string) => page.locator(`[data-path="${p}"]`).isVisible();
const menuOpen = (page: Page) => on(page, (h) => h.core.x.cq_menu_open() === 1, 0);

// A new game as `nation` with the camera at rest on it and the loop paused.
async function play(page: Page, nation: string, seed = 3): Promise<void> {
  await openGame(page, `${s.url}?seed=${seed}`);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: nation });
  await page.getByRole("button", { name: "New Game" }).click();
  await on(page, (h) => h.pause(true), 0);
  await step(page, 240);
}

describe("Escape and the panel on top", () => {
  test("Escape closes the key list, the settings and the standings before it opens the menu, and a list opened over the menu closes first", async () => {
    const page = await s.newPage({ width: 1280, height: 800 });
    await play(page, "Albania");
    const escape = async () => {
      await page.keyboard.press("Escape");
      await step(page);
    };
    for (const [open, panel] of [
      [() => page.keyboard.press("?"), "InputCanvas/KeyHelp"],
      [() => page.getByRole("button", { name: "Settings" }).click(), "InputCanvas/SettingsPanel"],
      [() => page.getByRole("button", { name: "Standings" }).click(), "InputCanvas/StandingsPanel"],
    ] as const) {
      await open();
      await step(page);
      assert.ok(await shown(page, panel), `${panel} opens`);
      await escape();
      assert.ok(!(await shown(page, panel)), `Escape closes ${panel}`);
      assert.ok(!(await menuOpen(page)), `the menu stays shut under ${panel}`);
    }
    await escape();
    assert.ok(await menuOpen(page), "with nothing open Escape is the menu's");
    await page.keyboard.press("?");
    await step(page);
    assert.ok(await shown(page, "InputCanvas/KeyHelp"));
    // The list over the menu holds the focus, and its Close answers a press.
    await page.locator('[data-path="InputCanvas/KeyHelp/CloseButton"]').click({ timeout: 2000 });
    await step(page);
    assert.ok(!(await shown(page, "InputCanvas/KeyHelp")), "Close pressed over the menu");
    assert.ok(await menuOpen(page), "the menu under it stays");
    await escape();
    assert.ok(!(await menuOpen(page)), "then Escape closes the menu");
    await page.close();
  });
});

interface DragPlan {
  from: number;
  to: number;
  fromPoint: [number, number];
  toPoint: [number, number];
  missedBefore: boolean; // the outline under the label's text is another region's
}

// An own region and a foreign neighbour, both labelled on screen, the own one preferably where a
// press on its text lies over another region's outline (where a drag by mouse used to pan).
async function dragPlan(page: Page): Promise<DragPlan> {
  const plan = await on(page, (h) => {
    const x = h.core.x, me = h.player(), n = x.cq_region_count();
    const owner = Array.from({ length: n }, (_, r) => h.owner(r));
    const drawn = new Set(h.drawnLabels().drawn.map((l) => l.region));
    const cands: { from: number; to: number; missed: boolean }[] = [];
    for (let a = 0; a < n; a++) {
      if (owner[a] !== me || !drawn.has(a)) continue;
      const [px, py] = h.regionPoint(a);
      const v = h.camera(), perPx = (2 * v.size) / v.cssH;
      const shape = x.cq_region_at(v.x + (px - v.cssW / 2) * perPx, v.y - (py - v.cssH / 2) * perPx, 0, 0);
      for (let b = 0; b < n; b++) {
        if (owner[b] === me || owner[b] < 0 || !drawn.has(b)) continue;
        cands.push({ from: a, to: b, missed: shape !== a });
      }
    }
    return cands;
  }, 0);
  // Neighbours: the selection of each candidate source paints them.
  for (const wantMissed of [true, false])
    for (const c of plan.filter((p) => p.missed === wantMissed)) {
      const [fx, fy] = await on(page, (h, r) => h.regionPoint(r), c.from);
      const painted = await on(page, (h, a) => {
        h.core.x.cq_click(h.map.buttonId[a.from]);
        const p = h.owner(a.to) === -1;
        h.core.x.cq_click(h.map.buttonId[a.from]); // and withdrawn
        return p;
      }, c);
      await step(page, 2);
      if (!painted) continue;
      const toPoint = await on(page, (h, r) => h.regionPoint(r), c.to);
      return { from: c.from, to: c.to, fromPoint: [fx, fy], toPoint, missedBefore: c.missed };
    }
  throw new Error("no own region with a labelled foreign neighbour");
}

const routePoints = (page: Page) =>
  on(page, (h) => h.core.x.cq_line_count(h.core.find("Canvas/RouteLine")), 0);

describe("dragging an army", () => {
  for (const [kind, width, height] of [["mouse", 1920, 1080], ["mouse", 1280, 800], ["pen", 1280, 800], ["touch", 390, 844]] as const) {
    test(`by ${kind} at ${width}x${height}: a press held on the region's label and a quick move onto a neighbour attacks`, async () => {
      const touch = kind === "touch";
      const page = await s.newPage({ width, height, touch });
      await play(page, "Germany");
      const plan = await dragPlan(page);
      const cam0 = await on(page, (h) => h.camera(), 0);
      const before = await on(page, (h, a) => [h.army(a.from), h.army(a.to), h.owner(a.to)], plan);
      const cdp: CDPSession = await page.context().newCDPSession(page);
      const ptr = async (type: "down" | "move" | "up", [x, y]: [number, number]) => {
        if (kind === "mouse") {
          if (type === "move") await page.mouse.move(x, y);
          else if (type === "down") await page.mouse.move(x, y).then(() => page.mouse.down());
          else await page.mouse.up();
        } else if (kind === "pen") {
          const t = type === "down" ? "mousePressed" : type === "up" ? "mouseReleased" : "mouseMoved";
          await cdp.send("Input.dispatchMouseEvent", { type: t, x, y, button: type === "move" ? "none" : "left", buttons: type === "up" ? 0 : 1, clickCount: 1, pointerType: "pen" });
        } else {
          const t = type === "down" ? "touchStart" : type === "up" ? "touchEnd" : "touchMove";
          await cdp.send("Input.dispatchTouchEvent", { type: t, touchPoints: type === "up" ? [] : [{ x, y, id: 1 }] });
        }
      };
      await ptr("down", plan.fromPoint);
      await step(page, 45); // 0.75 s held
      assert.ok((await routePoints(page)) >= 2, "the hold picked up the army: a route line");
      await ptr("move", plan.toPoint); // one quick move, well past the pan threshold
      await step(page, 20);
      const cam1 = await on(page, (h) => h.camera(), 0);
      assert.deepEqual([cam1.x, cam1.y], [cam0.x, cam0.y], "the camera did not pan");
      await page.screenshot({ path: path.join(artifacts, `drag-${kind}-${width}.png`) });
      await ptr("up", plan.toPoint);
      await step(page, 3);
      const after = await on(page, (h, a) => [h.army(a.from), h.army(a.to), h.owner(a.to)], plan);
      assert.notDeepEqual(after, before, `the drag from ${plan.from} attacked ${plan.to} (label over another outline: ${plan.missedBefore})`);
      assert.ok((await routePoints(page)) <= 1, "the line is gone after the release");
      await page.close();
    });
  }
});

describe("region details", () => {
  test("a pinch shows no details and leaves no box behind, short or long", async () => {
    const page = await s.newPage({ width: 390, height: 844, touch: true });
    await play(page, "Germany");
    const mine = await on(page, (h) => h.drawnLabels().drawn.find((l) => h.owner(l.region) === h.player())!.region, 0);
    const [x, y] = await on(page, (h, r) => h.regionPoint(r), mine);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type: "touchStart" | "touchMove" | "touchEnd", pts: [number, number][]) =>
      cdp.send("Input.dispatchTouchEvent", { type, touchPoints: pts.map(([px, py], id) => ({ x: px, y: py, id })) });
    // A quick pinch ends before a long press would show; a slow one outlasts it.
    for (const [first, moves] of [[80, 3], [250, 8]]) {
      await touch("touchStart", [[x, y]]);
      await page.waitForTimeout(first);
      await touch("touchStart", [[x, y], [x + 40, y + 40]]);
      for (let i = 1; i <= moves; i++) {
        await touch("touchMove", [[x - 3 * i, y - 3 * i], [x + 40 + 3 * i, y + 40 + 3 * i]]);
        await page.waitForTimeout(90);
        await step(page, 1);
        assert.ok(!(await shown(page, "InputCanvas/RegionDetails")), `no details during a pinch (${first} ms, move ${i})`);
      }
      await touch("touchEnd", []);
      await page.waitForTimeout(700); // past any long press left running
      await step(page, 2);
      assert.ok(!(await shown(page, "InputCanvas/RegionDetails")), `no details after the pinch (${first} ms)`);
    }
    await page.close();
  });
});

describe("target badges", () => {
  test("on a phone each badge sits on its own label's row, and a tap on it is a tap on its region", async () => {
    const page = await s.newPage({ width: 390, height: 844, touch: true });
    await play(page, "Poland");
    const mine = await on(page, (h) => h.drawnLabels().drawn.find((l) => h.owner(l.region) === h.player())!.region, 0);
    await on(page, (h, r) => h.core.x.cq_click(h.map.buttonId[r]), mine);
    await step(page, 2);
    const badges = await on(page, (h) => {
      const c = document.querySelector("canvas")!.getBoundingClientRect();
      return h.drawnLabels().drawn
        .filter((l) => h.owner(l.region) === -1) // painted: a target
        .map((l) => {
          const bx = l.box[0] + 10, by = (l.box[1] + l.box[3]) / 2; // the badge's middle
          return { region: l.region, hit: h.regionAt(bx + c.left, by + c.top, "touch"), box: l.box };
        });
    }, 0);
    assert.ok(badges.length > 0, "the selection shows targets");
    await page.screenshot({ path: path.join(artifacts, "badges-390.png") });
    for (const b of badges) assert.equal(b.hit, b.region, `the badge of ${b.region} taps ${b.region}`);
    await page.close();
  });
});

describe("the keyboard cursor", () => {
  test("follows a mouse selection and H, says what a tap does there, and says why an Enter did nothing", async () => {
    const page = await s.newPage({ width: 1920, height: 1080 });
    await play(page, "Germany");
    const said = () => page.locator("#map-announce").textContent();
    const cursor = () => on(page, (h) => h.core.x.cq_cursor(), 0);
    // A mouse selection moves the cursor there; the focused map then starts from it.
    const mine = await on(page, (h) => h.drawnLabels().drawn.find((l) => h.owner(l.region) === h.player())!.region, 0);
    const [x, y] = await on(page, (h, r) => h.regionPoint(r), mine);
    await page.mouse.click(x, y);
    await step(page);
    assert.equal(await cursor(), mine, "the cursor is on the region the mouse selected");
    await page.focus("canvas");
    await step(page);
    assert.match((await said()) ?? "", /selected/, "and it is announced as the selection");
    // An arrow onto a target says what kind of target it is.
    const arrow = await on(page, (h, r) => {
      const d: [string, number, number][] = [["ArrowRight", 1, 0], ["ArrowLeft", -1, 0], ["ArrowUp", 0, 1], ["ArrowDown", 0, -1]];
      return d.find(([, dx, dy]) => { const n = h.core.x.cq_region_step(r, dx, dy); return n >= 0 && h.owner(n) === -1; })?.[0] ?? "";
    }, mine);
    assert.ok(arrow, "an arrow leads from the selection to a target");
    await page.keyboard.press(arrow);
    await step(page, 1);
    const kind = (await said()) ?? "";
    assert.match(kind, /target: (attack|move troops here|gift to an ally)/, kind);
    // H: the cursor goes home with the camera; a press of Enter on a region no tap can use says so.
    await page.keyboard.press("c");
    await step(page);
    const far = await on(page, (h) => {
      const me = h.player();
      const v = h.camera(), onScreen = (b: number[]) => b[0] > 20 && b[1] > 100 && b[2] < v.cssW - 20 && b[3] < v.cssH - 100;
      return h.drawnLabels().drawn.find((l) => h.owner(l.region) !== me && h.owner(l.region) >= 0 && onScreen(l.box))!.region;
    }, 0);
    const [fx, fy] = await on(page, (h, r) => h.regionPoint(r), far);
    await page.mouse.click(fx, fy);
    await page.focus("canvas");
    await step(page);
    assert.equal(await cursor(), far);
    await page.keyboard.press("Enter");
    await step(page);
    assert.match((await said()) ?? "", /not yours: select one of your regions first/);
    await page.keyboard.press("h");
    await step(page, 120);
    assert.equal(await on(page, (h, r) => h.owner(r) === h.player(), await cursor()), true, "after H the cursor is on the player's land");
    await page.close();
  });
});
