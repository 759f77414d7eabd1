// Start-up in steps: the module and the map are asked for by the page's first bytes, each
// fetched once, while the loading screen paints; the menu is on screen before the map is read and
// takes no input until the game is ready.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, useSession } from "./harness";

const s = useSession();

test("the downloads start with the page, each start-up file is fetched once, and the menu shows before the map is read, inert until ready", async () => {
  const page = await s.newPage({ width: 390, height: 844, touch: true });
  const fetched = new Map<string, number>();
  page.on("request", (r) => {
    const p = new URL(r.url()).pathname;
    fetched.set(p, (fetched.get(p) ?? 0) + 1);
  });
  // Seen at the first paint of the menu: whether the map had been read yet, and whether the menu took input.
  await page.addInitScript(() => {
    const largest: string[] = ((window as unknown as { largest: string[] }).largest = []);
    new PerformanceObserver((l) => {
      for (const e of l.getEntries() as (PerformanceEntry & { element?: Element | null })[]) largest.push(e.element?.className ?? "");
    }).observe({ type: "largest-contentful-paint", buffered: true });
    const w = window as unknown as { menuSeen?: { mapRead: boolean; inert: boolean } };
    new MutationObserver((_, obs) => {
      const loading = document.getElementById("loading");
      if (!loading?.hidden) return;
      obs.disconnect();
      w.menuSeen = {
        mapRead: performance.getEntriesByName("conquest: map read").length > 0,
        inert: document.getElementById("ui")?.inert === true,
      };
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["hidden"] });
  });
  await openGame(page, s.url + "?seed=2");
  for (const f of ["/conquest.wasm", "/content/world.map"]) assert.equal(fetched.get(f), 1, f);
  const seen = await page.evaluate(() => ({
    menu: (window as unknown as { menuSeen?: unknown }).menuSeen,
    inert: document.getElementById("ui")?.inert,
    steps: performance.getEntriesByType("mark").map((m) => m.name).filter((n) => n.startsWith("conquest: ")),
    firstPaint: performance.getEntriesByName("first-contentful-paint")[0]?.startTime,
    asked: ["conquest.wasm", "content/world.map"].map((f) => performance.getEntriesByName(new URL(f, location.href).href)[0]?.startTime),
    largest: (window as unknown as { largest: string[] }).largest,
  }));
  // The big downloads are under way before anything is painted (the preload hints), and the
  // loading screen, the world pictured on it, is the largest paint.
  for (const t of seen.asked) assert.ok(t !== undefined && seen.firstPaint !== undefined && t <= seen.firstPaint, `${t} <= ${seen.firstPaint}`);
  assert.equal(seen.largest.at(-1), "world-preview");
  assert.deepEqual(seen.menu, { mapRead: false, inert: true });
  assert.equal(seen.inert, false);
  assert.deepEqual(seen.steps.map((n) => n.slice(10)), ["fetched", "map loaded", "created", "started", "interface shown", "interface built", "map read", "first frame"]);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.locator('[data-path="TutorialCanvas"]').waitFor({ state: "hidden" });
});
