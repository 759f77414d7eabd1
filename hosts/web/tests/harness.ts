// Shared by the browser tests and the benchmarks: builds nothing, serves dist/ on a free
// loopback port, starts Debian's Chromium headless through playwright-core.
import fs from "node:fs";
import type { Server } from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
// @ts-expect-error: plain JavaScript module of ours
import { serve } from "../tools/serve.mjs";

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const repoDir = path.resolve(webDir, "../..");
export const artifacts = path.join(webDir, "test-results");

function chromiumPath(): string {
  const fromEnv = process.env.CHROMIUM;
  if (fromEnv) return fromEnv;
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set CHROMIUM)");
}

export interface Session {
  url: string;
  browser: Browser;
  close(): Promise<void>;
  newPage(opts?: { width?: number; height?: number; touch?: boolean; context?: BrowserContext }): Promise<Page>;
}

// Serves dist/, or another build of the page.
export async function start(root?: string): Promise<Session> {
  fs.mkdirSync(artifacts, { recursive: true });
  const server: Server = await serve(root ? path.resolve(root) : path.join(webDir, "dist"), 0);
  const port = (server.address() as AddressInfo).port;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ], // launch() gives every run a fresh temporary profile of its own
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    browser,
    async newPage(opts = {}) {
      const context =
        opts.context ??
        (await browser.newContext({
          viewport: { width: opts.width ?? 1280, height: opts.height ?? 800 },
          hasTouch: opts.touch ?? false,
          isMobile: opts.touch ?? false,
          serviceWorkers: "block",
        }));
      const page = await context.newPage();
      page.on("pageerror", (e) => console.error(`page error: ${e.message}`));
      return page;
    },
    async close() {
      await browser.close();
      await new Promise<void>((r) => server.close(() => r()));
    },
  };
}

// The test file's session: started before its tests, closed after them.
export function useSession(root?: string): Session {
  let session: Session | undefined;
  before(async () => {
    session = await start(root);
  });
  after(async () => {
    await session?.close();
  });
  const get = (): Session => {
    if (!session) throw new Error("the browser session starts before the file's tests");
    return session;
  };
  return {
    get url() {
      return get().url;
    },
    get browser() {
      return get().browser;
    },
    newPage: (opts) => get().newPage(opts),
    close: () => get().close(),
  };
}

export async function openGame(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.waitForFunction(() => window.conquest?.ready === true, null, { timeout: 20000 });
}

// Opens the page with its loop stopped before its first frame, so a seeded game depends only on
// the frames the test steps: each frame draws from the game's generator, and the page's own loop
// runs as many frames as the machine's speed allows. The check runs in the browser's frame
// callback, ahead of the loop's first one. Returns the frames the loop ran all the same.
export async function openGamePaused(page: Page, url: string): Promise<number> {
  await page.goto(url);
  const ran = await page.waitForFunction(
    () => {
      const c = window.conquest;
      if (c?.ready !== true) return false;
      c.pause(true);
      return c.frames() + 1;
    },
    null,
    { timeout: 20000, polling: "raf" },
  );
  return Number(await ran.jsonValue()) - 1;
}

// Runs n frames of the page (core frame, mirror, map) of dt seconds each, without waiting on the
// clock; the page's own loop goes on beside them.
export async function step(page: Page, n: number, dt = 1 / 60): Promise<void> {
  await page.evaluate(([k, d]) => window.conquest!.step(k, d), [n, dt] as const);
}

// One animation frame of the browser: resize handlers and layout have run.
export async function nextFrame(page: Page): Promise<void> {
  await page.evaluate(() => new Promise<void>((r) => requestAnimationFrame(() => r())));
}

// A new game as Russia with the camera at rest on it and the page's loop stopped: the glide to the
// nation stepped to its end, then one frame once the camera counts as still (drawn sharp).
export async function russiaAtRest(page: Page, url: string): Promise<void> {
  await openGame(page, url);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: "Russia" });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.evaluate(() => {
    window.conquest!.pause(true);
    window.conquest!.step(30, 0.1);
  });
  await page.waitForTimeout(200);
  await page.evaluate(() => window.conquest!.step(1));
}
