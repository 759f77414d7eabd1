// A first visit: the module and the map are asked for by the page's first bytes, the offline
// cache is filled without downloading again what the page already has, and the game then starts
// with the network gone.
import assert from "node:assert/strict";
import type { Server } from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { test } from "node:test";
// @ts-expect-error: plain JavaScript module of ours
import { serve } from "../tools/serve.mjs";
import { useSession, webDir } from "./harness";

const s = useSession();

test("the first visit downloads each file once, and the game then starts offline", async () => {
  // A server of its own, to see every answer: path and status.
  const server: Server = await serve(path.join(webDir, "dist"), 0);
  const answers: { path: string; status: number }[] = [];
  server.on("request", (req, res) => res.on("finish", () => answers.push({ path: new URL(req.url ?? "/", "http://x").pathname, status: res.statusCode })));
  const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/?seed=1`;
  const context = await s.browser.newContext({ serviceWorkers: "allow" });
  try {
    const page = await s.newPage({ context });
    await page.goto(url);
    await page.waitForFunction(() => window.conquest?.ready === true, null, { timeout: 20000 });
    // Asked for by the preload hints, before the page's script has run.
    const early = await page.evaluate(() => {
      const res = performance.getEntriesByType("resource") as PerformanceResourceTiming[];
      const app = res.find((e) => e.name.endsWith("/app.js"))!;
      const started = (end: string) => res.find((e) => e.name.endsWith(end))?.startTime ?? Infinity;
      return { app: app.responseEnd, wasm: started("/conquest.wasm"), map: started("/content/world.map"), kinds: res.filter((e) => /wasm|map$/.test(e.name)).map((e) => e.initiatorType) };
    });
    assert.ok(early.wasm < early.app && early.map < early.app, `module and map asked for at ${early.wasm.toFixed(0)} and ${early.map.toFixed(0)} ms, app.js done at ${early.app.toFixed(0)} ms`);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await page.waitForFunction(async () => (await caches.keys()).length === 1 && (await (await caches.open((await caches.keys())[0])).keys()).length > 10);
    const full = new Map<string, number>();
    for (const a of answers) if (a.status === 200) full.set(a.path, (full.get(a.path) ?? 0) + 1);
    const twice = [...full].filter(([, n]) => n > 1).map(([p]) => p);
    assert.deepEqual(twice, [], "files downloaded twice on the first visit");

    server.close();
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.conquest?.ready === true, null, { timeout: 20000 });
  } finally {
    await context.close();
    server.close();
  }
});
