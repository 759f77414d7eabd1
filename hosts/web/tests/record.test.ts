// The preference store's one record, through the real module: the page gets one whole record per
// write, reads it back to the same store, and a damaged record leaves the store empty instead of
// half a saved game.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Core } from "../src/core";
import { Wasi } from "../src/wasi";
import { webDir } from "./harness";

async function load(): Promise<{ core: Core; stored: string[] }> {
  const stored: string[] = [];
  const bytes = fs.readFileSync(path.join(webDir, "dist/conquest.wasm"));
  const core = await Core.instantiate(bytes, new Wasi(() => {}), (r) => (stored.push(r), true));
  return { core, stored };
}

const has = (core: Core, key: string) => core.withString(key, (p, l) => core.x.cq_prefs_has(p, l));

test("the module hands over whole records that read back the same; any damage is refused", async () => {
  const writer = await load();
  const x = writer.core.x;
  assert.equal(x.cq_load_map(0, 0), 1);
  assert.equal(x.cq_create(7, 0, 1280, 800, 0, 0), 1);
  x.cq_start();
  for (let i = 0; i < 5; i++) x.cq_frame(1 / 60);
  // Escape closes the panel on top, the tutorial over the opening menu, which writes its flag; the
  // menu under it stays, with no game yet.
  x.cq_key_escape();
  x.cq_frame(1 / 60);
  assert.equal(x.cq_active(writer.core.find("TutorialCanvas")), 0, "Escape ended the tutorial");
  assert.equal(x.cq_menu_open(), 1);
  assert.equal(x.cq_prefs_flush(), 1);
  assert.ok(writer.stored.length >= 1, "a write reached the page");
  const record = writer.stored[writer.stored.length - 1];
  assert.match(record, /\ni showTutorial 0\n/);
  assert.equal(x.cq_prefs_writes(), writer.stored.length, "one record per write");

  const { core } = await load();
  assert.equal(core.withString(record, (p, l) => core.x.cq_prefs_parse(p, l)), 1);
  assert.equal(core.str(core.x.cq_prefs_record()), record, "read back, it writes the same record");

  const damaged: [string, string][] = [
    ["truncated", record.slice(0, record.length - 5)],
    ["a value changed", record.replace("showTutorial 0", "showTutorial 1")],
    ["no header", record.slice(record.indexOf("\n") + 1)],
    ["other format", record.replace("conquest-prefs 1", "conquest-prefs 2")],
    ["empty", ""],
  ];
  for (const [what, text] of damaged) {
    const fresh = (await load()).core;
    assert.equal(fresh.withString(text, (p, l) => fresh.x.cq_prefs_parse(p, l)), 0, what);
    assert.equal(has(fresh, "showTutorial"), 0, `${what}: store left empty`);
    assert.notEqual(fresh.str(fresh.x.cq_error()), "", `${what}: says why`);
  }
});
