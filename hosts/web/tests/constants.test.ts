// The constants the page shares with the core are generated from the core's headers; here they
// are held against the module's own table (cq_constants), built from the real enumerators.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Core } from "../src/core";
import * as generated from "../src/generated/constants";
import { Wasi } from "../src/wasi";
import { webDir } from "./harness";

test("every generated constant equals the module's, and the module has none the page lacks", async () => {
  const bytes = fs.readFileSync(path.join(webDir, "dist/conquest.wasm"));
  const core = await Core.instantiate(bytes, new Wasi(() => {}), () => true);
  const lines = core.str(core.x.cq_constants()).split("\n").filter(Boolean);
  const numbers = new Map<string, number>(), names: string[] = [];
  for (const line of lines) {
    const [name, value] = line.split("=");
    if (name === "EFFECT_NAMES") names.push(value);
    else numbers.set(name, Number(value));
  }
  assert.ok(numbers.size > 40, `the module lists ${numbers.size} constants`);
  // Reals are the core's floats: compared as floats.
  for (const [name, v] of numbers) assert.equal(Math.fround(generated.ALL[name] ?? NaN), Math.fround(v), name);
  assert.deepEqual(Object.keys(generated.ALL).sort(), [...numbers.keys()].sort(), "the same names on both sides");
  assert.deepEqual([...generated.EFFECT_NAMES], names, "the sound effects, in the core's order");
});
