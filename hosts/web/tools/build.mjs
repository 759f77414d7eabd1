// Builds the page into dist/: the bundled host, the core module (shrunk by wasm-opt where it is
// installed), the content files, our generated icons and a service worker that caches them all;
// and the browser tests into build/tests/.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as esbuild from "esbuild";
import { writeHostConstants } from "./constants.mjs";
import { writeIcons } from "./icons.mjs";
import { worldPreviewPng } from "./worldPreview.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, "..");
const repo = path.resolve(web, "../..");
const dist = path.join(web, "dist");
const wasmIn = process.env.CONQUEST_WASM ?? path.join(repo, "build/wasm/conquest.wasm");

if (!fs.existsSync(wasmIn)) {
  console.error(`build: ${wasmIn} is missing; run "make wasm" first`);
  process.exit(1);
}
writeHostConstants(); // first: the page and the tests import them
fs.rmSync(dist, { recursive: true, force: true });
fs.mkdirSync(path.join(dist, "content/audio"), { recursive: true });

const theme = path.join(repo, "content/audio/theme.ogg");
const worldMap = path.join(repo, "content/world.map");
const hasTheme = fs.existsSync(theme);

// The page's script, and each worker as a script of its own beside it: the region layers'
// (layer.ts) and the module's warm-up (warmUp.ts).
const bundle = (entry, out, format, define = {}) =>
  esbuild.build({
    entryPoints: [path.join(web, "src", entry)],
    bundle: true,
    format,
    target: "es2022",
    minify: true,
    define,
    outfile: path.join(dist, out),
    logLevel: "warning",
  });
await bundle("main.ts", "app.js", "esm", { __HAS_THEME__: JSON.stringify(hasTheme) });
await bundle("layerWorker.ts", "layerWorker.js", "iife");
await bundle("warmWorker.ts", "warmWorker.js", "iife");

fs.cpSync(path.join(web, "static"), dist, { recursive: true });
// Without a map the page starts on the stand-in: no world to picture.
const page = path.join(dist, "index.html");
if (fs.existsSync(worldMap)) {
  // In the page itself: it paints with the first paint, with nothing more to download. A PNG at
  // a phone's pixel density: the browser decodes it off the page's thread.
  const preview = worldPreviewPng(fs.readFileSync(worldMap), "#3f7a5c", 960);
  const src = "data:image/png;base64," + preview.png.toString("base64");
  const html = fs.readFileSync(page, "utf8");
  const slot = 'src="content/world.svg" alt="" width="400" height="204"';
  if (!html.includes(slot)) throw new Error("build: index.html lacks the world picture's place");
  fs.writeFileSync(page, html.replace(slot, `src="${src}" alt="" width="${preview.width}" height="${preview.height}"`));
} else {
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace(/<img class="world-preview"[^>]*>\n/, "").replace(/<link rel="preload" href="content\/world.map"[^>]*>\n/, ""));
}
writeIcons(path.join(dist, "icons"));

const wasmOut = path.join(dist, "conquest.wasm");
try {
  execFileSync("wasm-opt", ["-O2", "--enable-bulk-memory", "--enable-sign-ext", "--enable-mutable-globals", "--enable-nontrapping-float-to-int", wasmIn, "-o", wasmOut], { stdio: "pipe" });
} catch {
  fs.copyFileSync(wasmIn, wasmOut); // no binaryen here: the unshrunk module works the same
}
if (fs.existsSync(worldMap)) fs.copyFileSync(worldMap, path.join(dist, "content/world.map"));
if (hasTheme) fs.copyFileSync(theme, path.join(dist, "content/audio/theme.ogg"));
// The short sound effects beside it.
for (const name of fs.readdirSync(path.join(repo, "content/audio")))
  if (/^effect-[a-z]+\.ogg$/.test(name)) fs.copyFileSync(path.join(repo, "content/audio", name), path.join(dist, "content/audio", name));

// The service worker caches every file of the page; its name changes with their contents.
const files = [];
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else files.push(path.relative(dist, p).split(path.sep).join("/"));
  }
};
walk(dist);
files.sort();
const hash = createHash("sha256");
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(dist, f)));
const version = hash.digest("hex").slice(0, 12);
const assets = ["./", ...files.filter((f) => f !== "index.html")];
const sw = fs.readFileSync(path.join(web, "src/sw.js"), "utf8")
  .replace("__VERSION__", version)
  .replace("__ASSETS__", JSON.stringify(assets));
fs.writeFileSync(path.join(dist, "sw.js"), sw);

// Browser tests: bundled for node, packages left to node_modules.
const testsDir = path.join(web, "tests");
const testOut = path.join(web, "build/tests");
fs.rmSync(testOut, { recursive: true, force: true });
const tests = fs.readdirSync(testsDir).filter((f) => f.endsWith(".test.ts") || f === "bench.ts" || f === "slowBench.ts").map((f) => path.join(testsDir, f));
await esbuild.build({
  entryPoints: tests,
  bundle: true,
  platform: "node",
  format: "esm",
  target: "node18",
  packages: "external",
  outdir: testOut,
  outExtension: { ".js": ".mjs" },
  logLevel: "warning",
});
const size = files.reduce((n, f) => n + fs.statSync(path.join(dist, f)).size, 0);
console.log(`built dist/ (${files.length} files, ${(size / 1024).toFixed(0)} KiB, cache ${version})${fs.existsSync(worldMap) ? "" : " with the stand-in map"}`);
