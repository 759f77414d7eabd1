// The preference store's one record, through the real module: written records read back the
// same; a damaged record is refused and leaves an empty store instead of half a saved game.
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

test("a record round-trips exactly and any damage is refused", async () => {
  const { core } = await load();
  const x = core.x;
  const good =
    "i MyColorIndex 23\ni RegArmy0 -17\nf difficulty 0.100000001\ni showTutorial 0\nf timeBeforeReqruit 12.5\n";
  // The header as the writer makes it: key count and FNV-1a of the body.
  const withHeader = (body: string) => {
    let h = 2166136261;
    for (const b of new TextEncoder().encode(body)) h = Math.imul(h ^ b, 16777619) >>> 0;
    return `conquest-prefs 1 ${body.split("\n").length - 1} ${h.toString(16).padStart(8, "0")}\n${body}`;
  };
  const record = withHeader(good);
  assert.equal(core.withString(record, (p, l) => x.cq_prefs_parse(p, l)), 1);
  assert.equal(core.str(x.cq_prefs_record()), record, "the writer gives back the same record");
  assert.equal(core.withString("MyColorIndex", (p, l) => x.cq_prefs_has(p, l)), 1);

  const damaged: [string, string][] = [
    ["truncated", record.slice(0, record.length - 9)],
    ["one digit changed", record.replace("-17", "-18")],
    ["count off", record.replace("conquest-prefs 1 5", "conquest-prefs 1 6")],
    ["no header", good],
    ["other format", record.replace("conquest-prefs 1", "conquest-prefs 2")],
    ["not a number", withHeader("i RegArmy0 12x\n")],
    ["int out of range", withHeader("i RegArmy0 4294967296\n")],
    ["bad key", withHeader("i Reg Army0 1\n")],
    ["unknown kind", withHeader("s RegArmy0 1\n")],
    ["duplicate key", withHeader("i a 1\ni a 2\n")],
    ["empty", ""],
  ];
  for (const [what, text] of damaged) {
    assert.equal(core.withString(text, (p, l) => x.cq_prefs_parse(p, l)), 0, what);
    assert.equal(core.withString("MyColorIndex", (p, l) => x.cq_prefs_has(p, l)), 0, `${what}: store left empty`);
  }
});
