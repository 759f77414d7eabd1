// A map the game cannot use is refused before start-up with a message, never run into a trap: a
// well-formed asset of three regions reads, but is no map of the game's nation table.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useSession } from "./harness";

const s = useSession();

// LEB128 varints, zigzag for signed values, behind the asset's header and CRC-32.
function threeRegionMap(): Buffer {
  const bytes: number[] = [];
  const u = (v: number) => {
    do {
      const b = v & 0x7f;
      v = Math.floor(v / 128);
      bytes.push(b | (v ? 0x80 : 0));
    } while (v);
  };
  const z = (v: number) => u(v < 0 ? -2 * v - 1 : 2 * v);
  u(1), z(0), z(0), z(30), z(10), u(0); // quantum, bounds, no nations
  u(3);
  for (let r = 0; r < 3; r++) {
    u(1), u("a".charCodeAt(0) + r); // name
    z(10 * r), z(0), z(10 * r + 10), z(10), z(10 * r + 3), z(3); // box, label
    if (r === 1) u(2), u(0), u(4);
    else u(1), u(2);
    for (let level = 0; level < 2; level++) u(1), u(3), z(10 * r), z(0), z(10), z(0), z(-10), z(10);
  }
  u(0), u(0); // no neutral land
  const payload = Buffer.from(bytes);
  let crc = 0xffffffff;
  for (const b of payload) {
    crc ^= b;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  const header = Buffer.alloc(16);
  header.write("CQMAPv1\0", 0, "latin1");
  header.writeUInt32LE(payload.length, 8);
  header.writeUInt32LE((crc ^ 0xffffffff) >>> 0, 12);
  return Buffer.concat([header, payload]);
}

test("a well-formed map the game cannot use is refused with a message, not a trap", async () => {
  const page = await s.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.route("**/content/world.map", (route) =>
    route.fulfill({ status: 200, contentType: "application/octet-stream", body: threeRegionMap() }),
  );
  await page.goto(s.url);
  const message = page.locator("#load-error");
  await message.waitFor({ state: "visible", timeout: 20000 });
  assert.match(await message.innerText(), /^The map could not be loaded \(the map cannot be used: 3 regions, the nation table needs 832\)\.$/);
  assert.deepEqual(errors, [], "no trap, no uncaught error");
  await page.close();
});
