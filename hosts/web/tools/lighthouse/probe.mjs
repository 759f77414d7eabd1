// The start-up's main-thread tasks on an emulated phone, read from a Chromium trace: the CPU
// slowed 4x for real (as Lighthouse's mobile run assumes), Lighthouse's phone screen. Prints each
// task over 50 ms with what filled it, and when the menu showed and the game was ready.
// RUNS=N repeats it, DIST=dir measures another build, TRACE=prefix keeps each run's trace.
// Not part of the tests: its figures move with the machine's load.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../serve.mjs";
import { longTasks } from "./tasks.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const server = await serve(process.env.DIST ? path.resolve(process.env.DIST) : path.join(here, "../../dist"), 0);
const url = `http://127.0.0.1:${server.address().port}/?seed=1`;
const runs = Number(process.env.RUNS ?? 1);
const rate = Number(process.env.CPU ?? 4);
const LONG = Number(process.env.LONG ?? 50);

const categories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "blink.user_timing", "loading"].join(",");

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true, serviceWorkers: "block" });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const events = [];
    cdp.on("Tracing.dataCollected", (m) => events.push(...m.value));
    const done = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
    await cdp.send("Tracing.start", { categories, transferMode: "ReportEvents" });
    await page.goto(url);
    // Asked through the protocol, not page.evaluate: Playwright's helper script would be a task
    // of its own in the trace.
    const ask = async (expression) => (await cdp.send("Runtime.evaluate", { expression, returnByValue: true })).result.value;
    for (let t = 0; !(await ask("window.conquest?.ready === true")); t++) {
      if (t > 600) throw new Error("the game was not ready in a minute");
      await new Promise((r) => setTimeout(r, 100));
    }
    // The loop's first frames, in slices of their own, come after ready.
    await new Promise((r) => setTimeout(r, 1500));
    const marks = await ask(`Object.fromEntries(performance.getEntriesByType("mark").map((m) => [m.name.replace("conquest: ", ""), m.startTime]))`);
    const ready = await ask("window.conquestReadyAt");
    await cdp.send("Tracing.end");
    await done;
    if (process.env.TRACE) fs.writeFileSync(`${process.env.TRACE}.${i + 1}.json`, JSON.stringify({ traceEvents: events }));
    await context.close();

    const { long, longest, over } = longTasks(events, LONG);
    console.log(
      `probe run ${i + 1} (cpu ${rate}x): menu shown ${marks["interface shown"]?.toFixed(0)} ms, ready ${ready?.toFixed(0)} ms; ` +
        `${long.length} tasks over ${LONG} ms, longest ${longest.toFixed(0)} ms, over ${LONG} ms summed ${over.toFixed(0)} ms`,
    );
    for (const t of long) console.log(`  ${t.ms.toFixed(0)} ms at ${t.at.toFixed(0)}: ${t.what}`);
  }
} finally {
  await browser.close();
  server.close();
}
