// The page's static server: malformed and hostile requests get a 4xx and never stop it, bodies
// are compressed where the request accepts it, an unchanged file asked for with its tag is a 304,
// and the port is the first free one unless PORT names exactly one.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import type { Server } from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { webDir } from "./harness";
// @ts-expect-error: plain JavaScript module of ours
import { serve, serveFirstFree, CSP } from "../tools/serve.mjs";

const portOf = (s: Server) => (s.address() as net.AddressInfo).port;
const close = (s: Server) => new Promise<void>((r) => s.close(() => r()));

// One raw request on its own connection; the status line's code and the whole reply.
function raw(port: number, request: string | Buffer): Promise<{ status: number; reply: Buffer }> {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    const chunks: Buffer[] = [];
    socket.on("data", (c: Buffer) => chunks.push(c));
    socket.on("error", reject);
    socket.on("close", () => {
      const reply = Buffer.concat(chunks);
      const m = /^HTTP\/1\.1 (\d{3})/.exec(reply.toString("latin1"));
      resolve({ status: m ? Number(m[1]) : 0, reply });
    });
    socket.write(request); // every request says Connection: close, or is one the server ends
  });
}

const get = (port: number, target: string, headers = "") =>
  raw(port, Buffer.from(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${headers}\r\n`, "latin1"));

function body(reply: Buffer): Buffer {
  const at = reply.indexOf("\r\n\r\n");
  return reply.subarray(at + 4);
}

function root(): string {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "serve-test-"));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html><title>page</title>\n");
  fs.writeFileSync(path.join(dir, "app.js"), "console.log('the page');\n".repeat(400));
  fs.mkdirSync(path.join(dir, "content"));
  fs.writeFileSync(path.join(dir, "content", "world.map"), Buffer.alloc(5000, 7));
  fs.writeFileSync(path.join(dir, "..", `${path.basename(dir)}-secret.txt`), "outside\n");
  fs.symlinkSync(path.join(dir, "..", `${path.basename(dir)}-secret.txt`), path.join(dir, "secret-link"));
  fs.symlinkSync("..", path.join(dir, "up-link"));
  fs.symlinkSync("app.js", path.join(dir, "app-link.js"));
  return dir;
}

test("malformed and hostile requests are refused and the server keeps answering", async () => {
  const dir = root();
  const server: Server = await serve(dir, 0);
  const port = portOf(server);
  const secret = `${path.basename(dir)}-secret.txt`;
  const cases: [string, string | Buffer, number[]][] = [
    ["NUL escaped", "/%00", [400]],
    ["NUL escaped inside a name", "/app.js%00.html", [400]],
    ["control byte escaped", "/%0d%0aSet-Cookie:x", [400]],
    ["DEL escaped", "/%7f", [400]],
    ["backslash", "/..%5c..%5cetc", [400]],
    ["broken escape", "/%E0%A4%A", [400]],
    ["lone percent", "/%", [400]],
    ["invalid UTF-8", "/%C0%AE%C0%AE/", [400]],
    ["surrogate half", "/%ED%A0%80", [400]],
    ["dot segments", "/../" + secret, [403, 404]],
    ["escaped dot segments", "/%2e%2e/" + secret, [403, 404]],
    ["escaped slashes", "/..%2f" + secret, [403]],
    ["absolute form elsewhere", "http://example.com/../" + secret, [400]],
    ["asterisk", "*", [400]],
    ["a directory", "/content", [404]],
    ["missing file", "/nothing-here.js", [404]],
    ["a link to a file outside", "/secret-link", [404]],
    ["a link to the parent directory", "/up-link/" + secret, [404]],
    ["a link to a file inside", "/app-link.js", [200]],
  ];
  for (const [what, target, allowed] of cases) {
    const { status, reply } = await get(port, target as string);
    assert.ok(allowed.includes(status), `${what}: status ${status}`);
    assert.ok(!reply.includes("outside"), `${what}: nothing outside the root is served`);
  }
  // Bytes the HTTP parser itself refuses: raw NUL and control bytes in the target or a header.
  const broken: [string, Buffer][] = [
    ["raw NUL in the target", Buffer.from("GET /\x00 HTTP/1.1\r\nHost: x\r\n\r\n", "latin1")],
    ["raw control byte in the target", Buffer.from("GET /\x01a HTTP/1.1\r\nHost: x\r\n\r\n", "latin1")],
    ["NUL in a header", Buffer.from("GET / HTTP/1.1\r\nHost: x\r\nX-A: \x00\r\n\r\n", "latin1")],
    ["garbage request line", Buffer.from("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", "latin1")],
    ["no method", Buffer.from(" / HTTP/1.1\r\n\r\n", "latin1")],
  ];
  for (const [what, request] of broken) assert.equal((await raw(port, request)).status, 400, what);
  assert.equal((await raw(port, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")).status, 405);

  const page = await get(port, "/");
  assert.equal(page.status, 200, "still serving after all of that");
  assert.match(page.reply.toString("latin1"), new RegExp(`content-security-policy: ${CSP.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}`, "i"));
  await close(server);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(path.join(dir, "..", secret), { force: true });
});

test("bodies are compressed as the request accepts, and decompress to the file", async () => {
  const dir = root();
  const server: Server = await serve(dir, 0);
  const port = portOf(server);
  const file = fs.readFileSync(path.join(dir, "app.js"));
  const cases: [string, string | null, (b: Buffer) => Buffer][] = [
    ["Accept-Encoding: gzip, deflate, br", "br", zlib.brotliDecompressSync],
    ["Accept-Encoding: gzip", "gzip", zlib.gunzipSync],
    ["Accept-Encoding: br;q=0, gzip;q=0.5", "gzip", zlib.gunzipSync],
    ["Accept-Encoding: identity", null, (b) => b],
    ["Accept-Encoding: *;q=0", null, (b) => b],
    ["", null, (b) => b],
  ];
  for (const [header, encoding, decode] of cases) {
    const { status, reply } = await get(port, "/app.js", header ? `${header}\r\n` : "");
    assert.equal(status, 200, header);
    const head = reply.subarray(0, reply.indexOf("\r\n\r\n")).toString("latin1").toLowerCase();
    if (encoding) assert.match(head, new RegExp(`content-encoding: ${encoding}`), header);
    else assert.doesNotMatch(head, /content-encoding/, header);
    assert.match(head, /vary: accept-encoding/);
    assert.match(head, /content-security-policy/);
    const sent = body(reply);
    if (encoding) assert.ok(sent.length < file.length / 4, `${header}: ${sent.length} bytes sent for ${file.length}`);
    assert.deepEqual(decode(sent), file, header);
  }
  await close(server);
  fs.rmSync(dir, { recursive: true, force: true });
});

test("a file asked for again with its tag is answered 304 until it changes", async (t) => {
  const dir = root();
  const server: Server = await serve(dir, 0);
  t.after(async () => {
    await close(server);
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const port = portOf(server);
  const tagOf = (reply: Buffer) => /\r\netag: (\S+)\r\n/i.exec(reply.toString("latin1"))?.[1];
  const first = await get(port, "/app.js", "Accept-Encoding: br\r\n");
  const tag = tagOf(first.reply);
  assert.ok(tag, "a tag is sent");
  const cases: [string, string, number][] = [
    ["its own tag", `If-None-Match: ${tag}`, 304],
    ["its tag among others, and with another encoding", `If-None-Match: W/"0-0", ${tag}\r\nAccept-Encoding: gzip`, 304],
    ["any", "If-None-Match: *", 304],
    ["another tag", 'If-None-Match: W/"1-2"', 200],
  ];
  for (const [what, header, status] of cases) {
    const { status: got, reply } = await get(port, "/app.js", `${header}\r\n`);
    assert.equal(got, status, what);
    if (status === 304) assert.equal(body(reply).length, 0, `${what}: no body`);
  }
  fs.writeFileSync(path.join(dir, "app.js"), "console.log('a new page');\n");
  const changed = await get(port, "/app.js", `If-None-Match: ${tag}\r\n`);
  assert.equal(changed.status, 200, "a changed file is sent again");
  assert.equal(body(changed.reply).toString(), "console.log('a new page');\n");
  assert.notEqual(tagOf(changed.reply), tag);
});

test("the first free port is taken, and PORT asks for exactly one", async () => {
  const blocker = net.createServer();
  await new Promise<void>((r) => blocker.listen(0, "127.0.0.1", () => r()));
  const taken = (blocker.address() as net.AddressInfo).port;

  const next: Server = await serveFirstFree(webDir, taken);
  assert.ok(portOf(next) > taken, `served on ${portOf(next)} next to the taken ${taken}`);
  await close(next);

  const run = (env: Record<string, string>) =>
    new Promise<{ code: number | null; out: string }>((resolve) => {
      const child = spawn(process.execPath, [path.join(webDir, "tools/serve.mjs")], { env: { ...process.env, ...env } });
      let out = "";
      child.stdout.on("data", (c) => {
        out += c;
        if (out.includes("served at")) child.kill();
      });
      child.stderr.on("data", (c) => (out += c));
      child.on("exit", (code) => resolve({ code, out }));
    });
  const refused = await run({ PORT: String(taken) });
  assert.equal(refused.code, 1);
  assert.match(refused.out, new RegExp(`port ${taken} is taken`));
  assert.equal((await run({ PORT: "80x" })).code, 2);
  const served = await run({ PORT: "0" });
  assert.match(served.out, /served at http:\/\/127\.0\.0\.1:\d+\//);
  await new Promise<void>((r) => blocker.close(() => r()));
});
