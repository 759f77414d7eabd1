// The page: loads the core and the map with a progress bar, starts the game, and runs one frame
// per animation frame: input in, core frame, change feed out to the canvas map and the HTML
// interface, then storage, sound, the advertisement overlay and quitting.
import { Access } from "./access";
import { Core } from "./core";
import { Dialogs } from "./dialogs";
import { useCore } from "./hit";
import type { ConquestHooks } from "./hooks";
import { MapInput } from "./input";
import { MapView, type View } from "./map";
import { GameLock, SavedGameStorage } from "./savedGame";
import { afterFirstPaint, afterPaint, runSliced, yieldToPage } from "./slices";
import { UiMirror } from "./ui";
import { ModuleWarmUp, warmUpSteps } from "./warmUp";
import { Wasi } from "./wasi";

declare const __HAS_THEME__: boolean;

const $ = <T extends HTMLElement>(id: string): T => {
  const e = document.getElementById(id);
  if (!e) throw new Error(`page lacks #${id}`);
  return e as T;
};

const logLines: string[] = [];
function logLine(line: string): void {
  logLines.push(line);
  if (logLines.length > 500) logLines.shift();
  console.log(`[core] ${line}`);
}

function setProgress(fraction: number, label: string): void {
  $("progress-fill").style.setProperty("--p", String(Math.max(0, Math.min(1, fraction))));
  $("progress-label").textContent = label;
}

// The module's response, counting its bytes as they arrive (it is compiled from the stream).
async function fetchModule(url: string, onBytes: (n: number, total: number) => void): Promise<Response> {
  const res = await fetch(url);
  if (!res.ok) throw new Error(`${url}: ${res.status} ${res.statusText}`);
  const total = Number(res.headers.get("Content-Length") ?? 0);
  if (!res.body) return res;
  let n = 0;
  const counted = res.body.pipeThrough(
    new TransformStream<Uint8Array, Uint8Array>({
      transform(chunk, out) {
        n += chunk.length;
        onBytes(n, total);
        out.enqueue(chunk);
      },
    }),
  );
  return new Response(counted, { headers: { "Content-Type": "application/wasm" } });
}

// Fetches with progress; `optional` turns a missing file (404) into null.
async function fetchBytes(url: string, onBytes: (n: number, total: number) => void, optional = false): Promise<Uint8Array<ArrayBuffer> | null> {
  const res = await fetch(url);
  if (!res.ok) {
    if (optional && res.status === 404) return null;
    throw new Error(`${url}: ${res.status} ${res.statusText}`);
  }
  const total = Number(res.headers.get("Content-Length") ?? 0);
  if (!res.body) return new Uint8Array(await res.arrayBuffer());
  const reader = res.body.getReader();
  const parts: Uint8Array<ArrayBuffer>[] = [];
  let n = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    n += value.length;
    onBytes(n, total);
  }
  const out = new Uint8Array(n);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// Start-up steps as marks in the browser's performance timeline (and its traces).
const mark = (step: string) => performance.mark(`conquest: ${step}`);

function seedFromUrl(): number {
  const s = new URLSearchParams(location.search).get("seed");
  if (s !== null && /^\d{1,9}$/.test(s)) return Number(s);
  return (Math.random() * 0xffffffff) >>> 0;
}

async function boot(): Promise<void> {
  // The two big downloads began with the page's first bytes (its preload hints): the fetches
  // below take them over. The loading screen is painted before the rest of the start-up.
  await afterFirstPaint();
  const touch = window.matchMedia("(pointer: coarse)").matches;
  document.documentElement.classList.toggle("touch", touch);
  const cssW = () => window.innerWidth, cssH = () => window.innerHeight;
  let wasmBytes = 0, mapBytes = 0, wasmTotal = 1, mapTotal = 1;
  const report = () => setProgress((wasmBytes + mapBytes) / Math.max(1, wasmTotal + mapTotal), "Loading the world…");
  const wasi = new Wasi((line) => logLine(line));
  const storage = new SavedGameStorage(logLine);
  // One page at a time plays the saved game; the others say so and offer to take it over.
  let saveBeforeLetGo = (): void => {};
  const showOtherTab = (message: string) => {
    $("other-tab-message").textContent = message;
    $("other-tab").hidden = false;
  };
  const gameLock = new GameLock(
    () => saveBeforeLetGo(),
    () => {
      storage.loseGame();
      showOtherTab("This game is now being played in another tab.");
    },
  );
  $("other-tab-take").addEventListener("click", () => void gameLock.takeOver());
  if (!(await gameLock.acquire())) {
    storage.loseGame();
    showOtherTab("This game is open in another tab.");
  }
  const warm = new ModuleWarmUp();
  const [core, mapAsset] = await Promise.all([
    fetchModule("conquest.wasm", (n, t) => ((wasmBytes = n), (wasmTotal = t || n), report())).then(async (res) => {
      const core = await Core.instantiate(res, wasi, (record) => storage.write(record));
      warm.run(core.module, cssW(), cssH(), touch);
      return core;
    }),
    fetchBytes("content/world.map", (n, t) => ((mapBytes = n), (mapTotal = t || n), report()), true),
  ]);
  setProgress(0.95, "Starting…");
  const x = core.x;
  mark("fetched");

  // Each step of the start-up is a task of its own, the long ones in slices (see slices.ts).
  await yieldToPage();
  const mapStatus = mapAsset ? await runSliced(core.loadMapSteps(mapAsset)) : x.cq_load_map(0, 0);
  if (mapStatus < 0) throw new MapError(core.str(x.cq_error()));
  if (core.str(x.cq_map_problem())) throw new MapError(core.str(x.cq_map_problem()));
  mark("map loaded");

  await yieldToPage();
  const stored = storage.read();
  if (stored !== null && !core.withString(stored, (p, l) => x.cq_prefs_parse(p, l))) storage.setAside(stored, core.str(x.cq_error()));

  const canvas = $<HTMLCanvasElement>("map");
  const seed = seedFromUrl();
  await yieldToPage();
  if (!x.cq_create(seed >>> 0, 0, cssW(), cssH(), touch ? 1 : 0, -new Date().getTimezoneOffset()))
    throw new Error("the core could not be created");
  mark("created");
  await yieldToPage();
  await runSliced(core.startSteps());
  mark("started");
  if (stored !== null && !storage.holding && x.cq_saved_game_damaged()) storage.setAside(stored, "its saved game is out of range");
  if (storage.holding) {
    if (storage.awaitingConfirmation) x.cq_report_uncopied_save();
    else x.cq_report_damaged_save();
  }

  // The mirror and the map are built from the display tree as it is now: the changes so far
  // would only tell them again what they read.
  x.cq_take_changes();
  x.cq_take_sprite_events();

  // The interface first, so the menu shows while the map is still being read; it takes no
  // input until the map is there too.
  const ui = new UiMirror(core, $("ui"), (s) => core.str(x.cq_sprite_path(s)));
  ui.layer.inert = true;
  await runSliced(ui.mirrorSteps());
  $("loading").hidden = true;
  mark("interface shown");
  await afterPaint();
  await runSliced(ui.hiddenSteps());
  mark("interface built");

  useCore(core.x);
  const map = new MapView(core, canvas);
  await runSliced(map.startSteps());
  mark("map read");
  await runSliced(warmUpSteps(canvas, cssW(), cssH(), window.devicePixelRatio || 1));
  const view = (): View => {
    const c = core.f32(x.cq_camera(), 4);
    return { x: c[0], y: c[1], size: c[2], cssW: cssW(), cssH: cssH(), dpr: window.devicePixelRatio || 1 };
  };
  // The troop label pictures the first frame shows, made ahead in slices.
  await runSliced(map.labelSteps(view()));
  const input = new MapInput(core, map, canvas);
  if (x.cq_stand_in()) $("stand-in").hidden = false;
  const access = new Access(core, map, canvas, view, () => input.gestureSeen, __HAS_THEME__);
  const dialogs = new Dialogs(core, canvas);

  // --- sound: starts with the first gesture, follows the core's player (the sound toggle)
  const audio = __HAS_THEME__ ? new Audio("content/audio/theme.ogg") : null;
  if (audio) audio.loop = true;
  let audioPlays = -1;
  const syncAudio = () => {
    if (!audio) return;
    const a = core.f32(x.cq_audio(), 3);
    const volume = Math.max(0, Math.min(1, a[1]));
    if (audio.volume !== volume) audio.volume = volume;
    if (a[0] && input.gestureSeen) {
      if (a[2] !== audioPlays || audio.paused) {
        if (a[2] !== audioPlays) audio.currentTime = 0;
        audioPlays = a[2];
        audio.play().catch(() => {});
      }
    } else if (!a[0] && !audio.paused) {
      audio.pause();
    }
  };
  input.onGesture = syncAudio;

  // --- the demonstration advertisement: the core runs it (ticked with each frame); the page
  // shows its countdown and its skip button while it lasts.
  const adLayer = $("ad");
  $("ad-skip").addEventListener("click", () => {
    x.cq_ad_skip();
    syncAd();
  });
  let adShown = -1;
  const syncAd = () => {
    const left = x.cq_ad_showing() ? x.cq_ad_seconds_left() : -1;
    if (left === adShown) return;
    adShown = left;
    adLayer.hidden = left < 0;
    if (left >= 0) $("ad-count").textContent = String(left);
  };

  // --- leaving: the page hidden or closed counts as quitting, so a game in play is saved first
  const saveNow = (): boolean => {
    x.cq_save_if_playing();
    return x.cq_prefs_flush() === 1;
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") saveNow();
  });
  window.addEventListener("pagehide", () => saveNow());
  saveBeforeLetGo = () => void saveNow();
  $("damaged-hold-replace").addEventListener("click", () => {
    storage.confirmReplace();
    x.cq_prefs_flush();
    $("damaged-hold").hidden = true;
  });

  let running = true;
  const quitIfAsked = () => {
    if (!x.cq_quit_requested()) return;
    running = false;
    const saved = x.cq_prefs_flush() === 1;
    $("quit-message").textContent = saved
      ? "Game saved, you can close this tab."
      : "The game could not be saved: this browser's storage is full or blocked.";
    $("quit").hidden = false;
  };

  window.addEventListener("resize", () => {
    x.cq_resize(cssW(), cssH());
    ui.fit();
    map.dirty = true;
  });

  // --- the frame loop
  let last = performance.now();
  let frameCount = 0;
  let paused = false;
  const applyUi = (id: number, bits: number) => ui.change(id, bits);
  // The interface's changes of a click whose map was drawn at once (see ui.clicked), mirrored
  // with the next frame's.
  let uiLater: Int32Array | null = null;
  // The change feed goes to the interface; the map reads the core's scene.
  const takeChanges = (click = false) => {
    const feed = core.pairs(x.cq_take_changes());
    if (uiLater) {
      for (let i = 0; i < uiLater.length; i += 2) applyUi(uiLater[i], uiLater[i + 1]);
      uiLater = null;
    }
    if (click) uiLater = feed;
    else for (let i = 0; i < feed.length; i += 2) applyUi(feed[i], feed[i + 1]);
    const ev = core.pairs(x.cq_take_sprite_events());
    for (let i = 0; i < ev.length; i += 2) map.spriteEvent(ev[i], ev[i + 1] === 1);
    map.sync();
  };
  const storageWarning = $("storage-warning"), damagedHold = $("damaged-hold");
  const pump = () => {
    takeChanges();
    access.frame();
    dialogs.frame();
    map.draw(view());
    if (storage.holding && x.cq_has_nation()) storage.release();
    // Shown while a damaged record that could not be copied waits for the player's word.
    const holdShown = storage.awaitingConfirmation && x.cq_has_nation() !== 0;
    if (damagedHold.hidden === holdShown) damagedHold.hidden = !holdShown;
    x.cq_prefs_flush();
    // Shown while saving fails, gone once a save succeeds; written only when that changes.
    if (storageWarning.hidden === storage.failing) storageWarning.hidden = !storage.failing;
    syncAudio();
    syncAd();
    quitIfAsked();
  };
  // The loop's first frame brings a change for nearly every region: they, the label pictures of
  // the numbers they change and the rest of the page's frame follow in steps, after the core's
  // frame has had its task (with the browser's frame after it) to itself.
  const firstFrameSteps = async () => {
    await yieldToPage();
    const first = core.pairs(x.cq_take_changes());
    await runSliced(
      (function* () {
        for (let i = 0; i < first.length; i += 2) {
          applyUi(first[i], first[i + 1]);
          yield;
        }
      })(),
    );
    await runSliced(map.labelSteps(view()));
    await yieldToPage();
    pump();
  };
  // A button's click (Next Turn changes nearly every troop count) is drawn on the map in its own
  // task from the scene the core refreshed after it: the pictures of the new numbers, then the
  // map, while the page waits for the frame. The interface mirrors its part of the changes in that
  // frame, as with any other.
  ui.clicked = () => {
    if (frameCount < 2) return; // the loop's first frame takes its changes in steps
    takeChanges(true);
    map.picturesNow();
    map.drawForClick(view());
  };
  const tick = (now: number) => {
    if (!running || storage.gameLost) return; // quit, or another page plays the game now
    const dt = Math.min(0.1, Math.max(0, (now - last) / 1000));
    last = now;
    if (!paused) {
      x.cq_frame(dt);
      frameCount++;
      if (frameCount === 1) return void firstFrameSteps().then(() => requestAnimationFrame(tick));
      pump();
    }
    requestAnimationFrame(tick);
  };
  await yieldToPage();
  ui.layer.inert = false;
  // The dialog showing (the tutorial) takes the focus, a layout of the page, in a task of its
  // own ahead of the first draw; the frame's own check then finds it open.
  dialogs.frame();
  await yieldToPage();
  pump();
  mark("first frame");
  warm.end();
  window.conquestReadyAt = performance.now();
  document.body.classList.add("ready");
  requestAnimationFrame((now) => {
    last = now;
    tick(now);
  });

  // Hooks for the browser tests and the benchmarks.
  window.conquest = {
    core,
    seed,
    log: logLines,
    hash: () => core.stateHash(),
    replay: (seed: number, script: string) => core.replay(seed, script),
    frames: () => frameCount,
    drawnFrames: () => map.frames,
    flashing: () => map.flashing(),
    loadedPaths: () => map.loadedPathCount(),
    drawnLabels: () => map.drawnLabels(view().dpr),
    regionPoint: (r: number) => map.labelDrawnPoint(r, view()),
    regionAt: (cx: number, cy: number, type: string) => input.regionAt(cx, cy, type),
    army: (r: number) => x.cq_region_army(r),
    owner: (r: number) => x.cq_region_owner(r),
    player: () => x.cq_player_nation(),
    camera: () => view(),
    prefsWrites: () => x.cq_prefs_writes(),
    audio: () => (audio ? { paused: audio.paused, time: audio.currentTime, volume: audio.volume, src: audio.currentSrc } : null),
    // Stops the loop so a test can step frames itself.
    pause: (p: boolean) => (paused = p),
    step: (n: number, dt = 1 / 60) => {
      for (let i = 0; i < n; i++) {
        x.cq_frame(dt);
        frameCount++;
        pump();
      }
    },
    map,
    ready: true,
  } satisfies ConquestHooks;
}

// The map asset was refused: damaged, or not a map the game can use.
class MapError extends Error {}

function registerServiceWorker(): void {
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((e: unknown) => logLine(`offline cache unavailable: ${String(e)}`));
}

boot()
  .then(registerServiceWorker)
  .catch((e: unknown) => {
    setProgress(1, "");
    $("load-error").textContent =
      e instanceof MapError ? `The map could not be loaded (${e.message}).` : `The game could not start: ${e instanceof Error ? e.message : String(e)}`;
    $("load-error").hidden = false;
    console.error(e);
  });
