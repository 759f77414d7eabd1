// Lighthouse on the built page in its default mobile emulation (performance only), with Debian's
// Chromium: prints the score, the paints, the largest paint's element, the blocking time and the
// page's long tasks. RUNS=N repeats it, DIST=dir measures another build, JSON=prefix keeps each
// run's report as prefix.N.json (and its trace as prefix.N.trace.json), OBSERVED=ms lists the
// tasks the trace saw over that. WARM=1 runs it a second time in the same browser on what the
// first visit left (the offline cache): the warm start. METHOD=devtools slows the network and the
// CPU for real instead of simulating them, so the page's own marks (its first frame: the first
// interaction) are timed as a phone would see them. Not part of the tests: its figures move
// with the machine's load.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import { serve } from "../serve.mjs";
import { longTasks } from "./tasks.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const server = await serve(process.env.DIST ? path.resolve(process.env.DIST) : path.join(here, "../../dist"), 0);
const url = `http://127.0.0.1:${server.address().port}/?seed=1`;
const runs = Number(process.env.RUNS ?? 1);
try {
  for (let i = 0; i < runs; i++) {
    const chrome = await chromeLauncher.launch({
      chromePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
      chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    try {
      for (const warm of process.env.WARM ? [false, true] : [false]) {
        const { lhr, artifacts } = await lighthouse(url, { port: chrome.port, onlyCategories: ["performance"], output: "json", logLevel: "error", disableStorageReset: warm, throttlingMethod: process.env.METHOD ?? "simulate" });
        const a = (id) => lhr.audits[id];
        const tasks = (a("long-tasks")?.details?.items ?? []).map((t) => `${t.url ? path.basename(t.url) : "?"} ${Math.round(t.duration)} ms at ${Math.round(t.startTime)} ms`);
        const m = a("metrics")?.details?.items?.[0] ?? {};
        const ready = (a("user-timings")?.details?.items ?? []).find((t) => t.name === "conquest: first frame");
        console.log(
          `lighthouse ${lhr.lighthouseVersion} run ${i + 1}${warm ? " warm" : " cold"}: performance ${Math.round(lhr.categories.performance.score * 100)}; ` +
            `interactive ${m.interactive !== undefined ? Math.round(m.interactive) + " ms" : "?"}` +
            `${ready ? `, the page's first frame at ${Math.round(ready.startTime)} ms as observed${process.env.METHOD === "devtools" ? "" : " (unthrottled)"}` : ""}; ` +
            `FCP ${a("first-contentful-paint").displayValue}, LCP ${a("largest-contentful-paint").displayValue}, ` +
            `TBT ${a("total-blocking-time").displayValue}, SI ${a("speed-index").displayValue}, CLS ${a("cumulative-layout-shift").displayValue}`,
        );
        const lcp = a("largest-contentful-paint-element")?.details?.items?.[0]?.items?.[0]?.node;
        if (lcp) console.log(`  largest paint: ${lcp.nodeLabel ?? "?"} (${lcp.selector ?? "?"})`);
        if (process.env.JSON) fs.writeFileSync(`${process.env.JSON}.${i + 1}${warm ? ".warm" : ""}.json`, JSON.stringify(lhr));
        console.log(`  long tasks (over 50 ms, as Lighthouse counts them, its CPU slowed 4x): ${tasks.length ? tasks.join("; ") : "none"}`);
        // Lighthouse slows nothing as it traces: it multiplies what it saw by 4. So a task seen
        // over 12.5 ms is one of the above; OBSERVED=ms lists those seen over that, with their contents.
        const trace = artifacts?.Trace ?? artifacts?.traces?.defaultPass;
        if (process.env.JSON && trace) fs.writeFileSync(`${process.env.JSON}.${i + 1}${warm ? ".warm" : ""}.trace.json`, JSON.stringify(trace));
        if (process.env.OBSERVED && trace)
          for (const t of longTasks(trace.traceEvents, Number(process.env.OBSERVED)).long) console.log(`    seen ${t.ms.toFixed(1)} ms at ${t.at.toFixed(0)}: ${t.what}`);
      }
    } finally {
      chrome.kill();
    }
  }
} finally {
  server.close();
}
