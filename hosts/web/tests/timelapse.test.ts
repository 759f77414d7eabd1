// The timelapse, the watched worlds and today's world through the real page: 30 turns played,
// the timeline dragged to the start (the colours of a fresh New Game with the seed) and to the
// end (today's), played at 60 turns a second, a video made and checked with ffprobe, and the
// game found as it was; the history kept across a reload; the day's world the same in two
// browsers on one date and another the next day; its result card.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import type { Page } from "playwright-core";
import { artifacts, openGame, step, useSession } from "./harness";

const session = useSession();
const SEED = 5;

async function newGameAs(page: Page, nation: string): Promise<void> {
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.getByRole("combobox", { name: "Nation" }).selectOption({ label: nation });
  await page.getByRole("button", { name: "New Game" }).click();
  await page.evaluate(() => window.conquest!.pause(true));
  await step(page, 2);
}

// Every region's holder's colour in the live game, as the timelapse draws a holder.
async function liveColours(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const x = window.conquest!.core.x;
    const out: string[] = [];
    for (let r = 0; r < x.cq_region_count(); r++) {
      const n = x.cq_region_owner(r);
      out.push(n < 0 ? "#5a5a5a" : `#${x.cq_nation_rgb(n).toString(16).padStart(6, "0")}`);
    }
    return out;
  });
}

// The share of regions whose drawn pixel at the label anchor is the colour the table says.
async function pixelsAgree(page: Page): Promise<number> {
  return page.evaluate(() => {
    const t = window.conquest!.film.timelapse;
    const canvas = t.mapCanvas;
    const ctx = canvas.getContext("2d")!;
    const img = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = t.drawnColours();
    const shapes = window.conquest!.map.shapes;
    let agree = 0, seen = 0;
    for (let r = 0; r < shapes.length; r++) {
      const [px, py] = t.pixelOf(shapes[r].labelX, shapes[r].labelY);
      const i = (Math.round(py) * canvas.width + Math.round(px)) * 4;
      if (i < 0 || i >= img.length) continue;
      seen++;
      const hex = `#${((img[i] << 16) | (img[i + 1] << 8) | img[i + 2]).toString(16).padStart(6, "0")}`;
      if (hex === colours[r]) agree++;
    }
    return agree / Math.max(1, seen);
  });
}

async function dragTimeline(page: Page, to: "start" | "end"): Promise<void> {
  const box = (await page.locator("#timelapse input[type=range]").boundingBox())!;
  const y = box.y + box.height / 2;
  const [from, dest] = to === "start" ? [box.x + box.width - 4, box.x + 1] : [box.x + 4, box.x + box.width - 1];
  await page.mouse.move(from, y);
  await page.mouse.down();
  await page.mouse.move(dest, y, { steps: 12 });
  await page.mouse.up();
}

test("30 turns played back: turn 0 is a fresh New Game, 30 is now, 60 turns a second, a video, the game untouched", async () => {
  const page = await session.newPage({ width: 1280, height: 800 });
  await openGame(page, `${session.url}?seed=${SEED}`);
  await newGameAs(page, "Russia");
  const fresh = await session.newPage({ width: 1280, height: 800 });
  await openGame(fresh, `${session.url}?seed=${SEED}`);
  await newGameAs(fresh, "Russia");
  const startColours = await liveColours(fresh);
  await fresh.close();

  await page.evaluate(() => {
    const c = window.conquest!;
    const next = c.core.find("InputCanvas/NextTurnButton");
    for (let t = 0; t < 30; t++) {
      c.core.x.cq_click(next);
      c.step(1);
    }
  });
  const nowColours = await liveColours(page);
  const hash = await page.evaluate(() => window.conquest!.hash());
  assert.notDeepEqual(nowColours, startColours, "30 turns changed the map");

  await page.evaluate(() => window.conquest!.pause(false));
  await page.getByRole("button", { name: "Standings" }).click();
  await page.locator('[data-path="InputCanvas/StandingsPanel/TimelapseButton"]').click();
  await page.locator("#timelapse").waitFor();
  const opened = await page.evaluate(() => window.conquest!.film.timelapse.state());
  assert.equal(opened.first, 0);
  assert.equal(opened.last, 30);

  await dragTimeline(page, "start");
  assert.equal((await page.evaluate(() => window.conquest!.film.timelapse.state())).turn, 0);
  assert.deepEqual(await page.evaluate(() => window.conquest!.film.timelapse.drawnColours()), startColours);
  assert.ok((await pixelsAgree(page)) > 0.95, "the canvas shows the table's colours");
  assert.match(await page.locator("#timelapse .tl-counter").innerText(), /Turn 0\s+January, Year 1/);
  await page.screenshot({ path: path.join(artifacts, "timelapse-turn0.png") });

  await dragTimeline(page, "end");
  assert.equal((await page.evaluate(() => window.conquest!.film.timelapse.state())).turn, 30);
  assert.deepEqual(await page.evaluate(() => window.conquest!.film.timelapse.drawnColours()), nowColours);
  assert.ok((await pixelsAgree(page)) > 0.95);
  await page.screenshot({ path: path.join(artifacts, "timelapse-turn30.png") });

  // Stepping, and a marker jumps to its turn.
  await page.getByRole("button", { name: "Step back a turn" }).click();
  assert.equal((await page.evaluate(() => window.conquest!.film.timelapse.state())).turn, 29);
  const marker = page.locator("#timelapse .tl-marks button").first();
  if ((await marker.count()) > 0) {
    const turn = Number(await marker.getAttribute("data-turn"));
    await marker.click();
    assert.equal((await page.evaluate(() => window.conquest!.film.timelapse.state())).turn, turn);
  }

  // 60 turns a second from turn 0: the 30 turns take half a second, a turn a frame.
  const played = await page.evaluate(async () => {
    const t = window.conquest!.film.timelapse;
    t.setSpeed(60);
    t.jump(0);
    const t0 = performance.now();
    t.play(true);
    while (t.state().playing) await new Promise((r) => requestAnimationFrame(r));
    const elapsed = performance.now() - t0;
    const gaps = t.frameIntervals();
    return { turn: t.state().turn, elapsed, frames: gaps.length + 1, slowest: Math.max(...gaps) };
  });
  const fps = (played.frames * 1000) / played.elapsed;
  console.log(`timelapse at 60 turns/s: ${played.frames} frames in ${played.elapsed.toFixed(0)} ms = ${fps.toFixed(1)} fps, slowest frame ${played.slowest.toFixed(1)} ms`);
  assert.equal(played.turn, 30);
  assert.ok(played.elapsed > 400 && played.elapsed < 1500, `30 turns at 60 a second took ${played.elapsed} ms`);
  assert.ok(fps > 45, `${fps} fps`);

  // The video: its container, frame count and duration as ffprobe reads them.
  const video = await page.evaluate(async () => {
    const v = await window.conquest!.film.timelapse.render(0, 30);
    const bytes = new Uint8Array(await v.blob.arrayBuffer());
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { container: v.container, name: v.name, data: btoa(s), fps: v.fps };
  });
  const file = path.join(artifacts, video.name);
  fs.writeFileSync(file, Buffer.from(video.data, "base64"));
  const probe = execFileSync("ffprobe", ["-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
    "stream=nb_read_frames,codec_name:format=format_name,duration", "-of", "default=nw=1", file], { encoding: "utf8" });
  console.log(`video (${video.container}): ${probe.replace(/\n/g, " ")}`);
  assert.match(probe, /nb_read_frames=31\b/);
  if (video.container === "mp4") {
    assert.match(probe, /format_name=mov,mp4/);
    assert.match(probe, /codec_name=h264/);
    const duration = Number(/duration=([\d.]+)/.exec(probe)![1]);
    assert.ok(Math.abs(duration - 31 / video.fps) < 0.05, `duration ${duration}`);
  } else {
    assert.match(probe, /format_name=gif/);
  }

  // Without an encoder: the GIF, with as many frames (turns 10 to 20 here, chosen in the panel's way).
  const gif = await page.evaluate(async () => {
    const v = await window.conquest!.film.timelapse.render(10, 20, () => {}, true);
    const bytes = new Uint8Array(await v.blob.arrayBuffer());
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { container: v.container, name: v.name, data: btoa(s) };
  });
  assert.equal(gif.container, "gif");
  const gifFile = path.join(artifacts, gif.name);
  fs.writeFileSync(gifFile, Buffer.from(gif.data, "base64"));
  const gifProbe = execFileSync("ffprobe", ["-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
    "stream=nb_read_frames:format=format_name", "-of", "default=nw=1", gifFile], { encoding: "utf8" });
  assert.match(gifProbe, /nb_read_frames=11\n/);
  assert.match(gifProbe, /format_name=gif/);

  // The panel of Save video asks for the turns first.
  await page.getByRole("button", { name: "Save video" }).click();
  await page.getByRole("spinbutton", { name: "From turn" }).fill("5");
  await page.getByRole("button", { name: "Cancel" }).click();

  // The game's keys do not reach the game behind it (N would end a turn).
  await page.keyboard.press("n");
  await page.getByRole("button", { name: "Close the timelapse" }).click();
  assert.equal(await page.locator("#timelapse").count(), 0);
  await page.evaluate(() => window.conquest!.pause(true));
  assert.equal(await page.evaluate(() => window.conquest!.hash()), hash, "the game is as it was");
  assert.deepEqual(await liveColours(page), nowColours);
  await page.close();
});

test("the history survives a reload; Watch the world plays a seeded world and leaves the game as it was", async () => {
  const page = await session.newPage();
  await openGame(page, `${session.url}?seed=9`);
  await newGameAs(page, "Chile");
  await page.evaluate(() => {
    const c = window.conquest!;
    const next = c.core.find("InputCanvas/NextTurnButton");
    for (let t = 0; t < 4; t++) {
      c.core.x.cq_click(next);
      c.step(1);
    }
    c.core.x.cq_key_escape(); // the menu opens and saves
    c.step(2);
  });
  await page.reload();
  await page.waitForFunction(() => window.conquest?.ready === true);
  await page.getByRole("button", { name: "Resume" }).click();
  await page.evaluate(() => window.conquest!.pause(false));
  await page.evaluate(() => window.conquest!.core.x.cq_click(window.conquest!.core.find("InputCanvas/Flag/MenuButton")));
  await page.locator('[data-path="InputCanvas/EscapeMenu/TimelapseButton"]').click();
  await page.locator("#timelapse").waitFor();
  const s = await page.evaluate(() => window.conquest!.film.timelapse.state());
  assert.deepEqual([s.first, s.last], [0, 4], "the whole history came back");
  await page.getByRole("button", { name: "Close the timelapse" }).click();

  const hash = await page.evaluate(() => window.conquest!.hash());
  await page.locator('[data-path="InputCanvas/EscapeMenu/WatchWorldButton"]').click();
  await page.getByRole("textbox", { name: "World seed" }).fill("7");
  await page.getByRole("button", { name: "Watch", exact: true }).click();
  await page.locator("#timelapse").waitFor();
  await page.waitForFunction(() => window.conquest!.film.timelapse.state().last >= 20, null, { timeout: 20000 });
  await page.screenshot({ path: path.join(artifacts, "watch-the-world.png") });
  await page.getByRole("button", { name: "Close the timelapse" }).click();
  assert.equal(await page.evaluate(() => window.conquest!.hash()), hash);
  await page.close();
});

async function todaysWorld(day: string): Promise<{ hash: string; nation: number; card: string }> {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: "block" });
  await context.clock.setFixedTime(new Date(`${day}T12:00:00`));
  const page = await session.newPage({ context });
  await openGame(page, `${session.url}?seed=${Math.floor(Math.random() * 1e6)}`);
  await page.getByRole("button", { name: "End Tutorial" }).click();
  await page.locator('[data-path="InputCanvas/EscapeMenu/TodaysWorldButton"]').click();
  await page.waitForFunction(() => window.conquest!.core.x.cq_menu_open() === 0);
  await page.evaluate(() => window.conquest!.pause(true));
  const out = await page.evaluate(() => {
    const c = window.conquest!;
    return { hash: c.hash(), nation: c.player(), card: c.core.str(c.core.x.cq_daily_card()), menu: c.core.x.cq_menu_open() };
  });
  assert.equal(out.menu, 0, "the day's world is in play");
  if (day === "2027-01-04") {
    // The card at the end: its text from the core, a picture, copy and share.
    await page.evaluate((text) => window.conquest!.film.showCard(text), out.card);
    const card = page.getByRole("dialog", { name: "Today's world" });
    await card.waitFor();
    assert.match(await card.innerText(), /Today's world 2027-01-04/);
    for (const name of ["Copy", "Share", "Close"]) assert.equal(await card.getByRole("button", { name }).count(), 1);
    const inked = await page.evaluate(() => {
      const c = document.querySelector("#daily-card canvas") as HTMLCanvasElement;
      const d = c.getContext("2d")!.getImageData(0, 0, c.width, c.height).data;
      let light = 0;
      for (let i = 0; i < d.length; i += 4) light += d[i] > 200 && d[i + 1] > 200 ? 1 : 0;
      return light;
    });
    assert.ok(inked > 200, "the picture carries the text");
    await page.screenshot({ path: path.join(artifacts, "todays-world-card.png") });
  }
  await context.close();
  return out;
}

test("today's world: the same world and nation in two browsers on one date, another the next day", async () => {
  const a = await todaysWorld("2027-01-04");
  const b = await todaysWorld("2027-01-04");
  const next = await todaysWorld("2027-01-05");
  assert.equal(a.hash, b.hash);
  assert.equal(a.nation, b.nation);
  assert.notEqual(next.hash, a.hash);
  assert.match(a.card, /^Today's world 2027-01-04\n.+, 0 turns, at most \d+ regions \(turn 0\): still playing$/);
});
