// A small static server for the built page, on 127.0.0.1 only. Port: PORT picks exactly one (0:
// any free one); without PORT the first free port from 8080 on. Serves only regular files inside
// dist/, compressed (brotli or gzip) where the request accepts it, tagged so that an unchanged file
// is answered 304, with the content security policy as a header too (frame-ancestors works only there). No request can stop it: a bad one
// gets a 4xx, a failure while answering a 500.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".map": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ogg": "audio/ogg",
};
// Already compressed formats are sent as they are.
const STORED = new Set([".png", ".ogg"]);

export const CSP =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; " +
  "media-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const HEADERS = {
  "Cache-Control": "no-cache",
  "Content-Security-Policy": CSP,
  "X-Content-Type-Options": "nosniff",
  "Service-Worker-Allowed": "/",
};

// NUL, the other control bytes and DEL, raw or after decoding, and backslashes (a second path
// separator on some systems) never name a file of the page.
const UNSAFE = /[\u0000-\u001f\u007f\\]/;

// Compressed bodies (promises of them), by encoding, size, modification time and file: each file
// is compressed once, off the event loop. Brotli at quality 9: nearly the size of 11 at a
// twentieth of the time.
const packed = new Map();

function compressed(file, st, encoding) {
  const key = `${encoding}:${st.size}:${st.mtimeMs}:${file}`;
  let body = packed.get(key);
  if (!body) {
    body = fs.promises.readFile(file).then(
      (raw) =>
        new Promise((resolve, reject) => {
          const done = (err, out) => (err ? reject(err) : resolve(out));
          if (encoding === "br")
            zlib.brotliCompress(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } }, done);
          else zlib.gzip(raw, { level: 9 }, done);
        }),
    );
    body.catch(() => packed.delete(key));
    packed.set(key, body);
  }
  return body;
}

// The encoding to answer with: brotli before gzip, each only when the client accepts it (q > 0).
export function pickEncoding(accept) {
  const offered = new Map();
  for (const part of String(accept ?? "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    let q = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) q = Number(m[1]);
    }
    offered.set(name, q);
  }
  const accepts = (name) => (offered.get(name) ?? offered.get("*") ?? 0) > 0;
  if (accepts("br")) return "br";
  if (accepts("gzip")) return "gzip";
  return null;
}

// A file's version, from its size and modification time. Weak: the brotli, gzip and plain bodies
// of one version are the same file. The service worker's install asks for every file the page
// has just loaded; with the tag those answers are a 304 each, not the whole page again.
const etagOf = (st) => `W/"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;

function unchanged(ifNoneMatch, tag) {
  if (!ifNoneMatch) return false;
  const bare = (t) => t.trim().replace(/^W\//, "");
  return String(ifNoneMatch).split(",").some((t) => t.trim() === "*" || bare(t) === bare(tag));
}

function plain(res, status, text, extra = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...HEADERS, ...extra }).end(text ? `${text}\n` : "");
}

// The file a request names under base, or an HTTP status refusing it.
function resolveRequest(base, url) {
  const raw = String(url ?? "/");
  if (!raw.startsWith("/") || UNSAFE.test(raw)) return 400;
  let rel;
  try {
    rel = decodeURIComponent(new URL(raw, "http://localhost").pathname);
  } catch {
    return 400; // a broken %-escape or an invalid UTF-8 sequence
  }
  if (UNSAFE.test(rel)) return 400;
  if (rel.endsWith("/")) rel += "index.html";
  const file = path.resolve(base, "." + rel);
  if (file !== base && !file.startsWith(base + path.sep)) return 403;
  return file;
}

function answer(base, req, res) {
  if (req.method !== "GET" && req.method !== "HEAD") {
    plain(res, 405, "method not allowed", { Allow: "GET, HEAD" });
    return;
  }
  const file = resolveRequest(base, req.url);
  if (typeof file === "number") {
    plain(res, file, file === 403 ? "forbidden" : "bad request");
    return;
  }
  // Only a regular file whose real path lies inside the served directory: a symbolic link out
  // of it (or to a directory above it) is not served.
  fs.realpath(file, (linkErr, real) => {
    if (linkErr || (real !== base && !real.startsWith(base + path.sep))) {
      plain(res, 404, "not found");
      return;
    }
    sendFile(real, req, res);
  });
}

function sendFile(file, req, res) {
  fs.stat(file, (err, st) => {
    try {
      if (err || !st.isFile()) {
        plain(res, 404, "not found");
        return;
      }
      const ext = path.extname(file);
      const encoding = STORED.has(ext) ? null : pickEncoding(req.headers["accept-encoding"]);
      const tag = etagOf(st);
      const headers = { "Content-Type": TYPES[ext] ?? "application/octet-stream", ...HEADERS, Vary: "Accept-Encoding", ETag: tag };
      if (unchanged(req.headers["if-none-match"], tag)) {
        res.writeHead(304, { ...HEADERS, Vary: "Accept-Encoding", ETag: tag }).end();
        return;
      }
      if (encoding) {
        compressed(file, st, encoding).then(
          (body) => {
            res.writeHead(200, { ...headers, "Content-Encoding": encoding, "Content-Length": body.length });
            res.end(req.method === "HEAD" ? undefined : body);
          },
          () => plain(res, 500, "internal error"),
        );
        return;
      }
      res.writeHead(200, { ...headers, "Content-Length": st.size });
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      const stream = fs.createReadStream(file);
      stream.on("error", () => res.destroy());
      stream.pipe(res);
    } catch {
      plain(res, 500, "internal error");
    }
  });
}

export function serve(root, port = 8080, host = "127.0.0.1") {
  const base = fs.realpathSync(path.resolve(root));
  const server = http.createServer((req, res) => {
    try {
      answer(base, req, res);
    } catch {
      plain(res, 500, "internal error");
    }
  });
  // Requests the parser cannot read (bad request lines, bad header bytes) get a 400 and the
  // connection closes; a vanished client is simply forgotten.
  server.on("clientError", (err, socket) => {
    if (err.code === "ECONNRESET" || !socket.writable) {
      socket.destroy();
      return;
    }
    socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      server.off("error", reject);
      server.on("error", (e) => console.error(`serve: ${e.message}`));
      resolve(server);
    });
  });
}

// The first free port from `from` on (tries `count` ports).
export async function serveFirstFree(root, from = 8080, host = "127.0.0.1", count = 100) {
  for (let port = from; port < from + count && port <= 65535; port++) {
    try {
      return await serve(root, port, host);
    } catch (e) {
      if (e.code !== "EADDRINUSE") throw e;
    }
  }
  throw new Error(`no free port from ${from} to ${Math.min(from + count, 65536) - 1}`);
}

// Run as a program (not when bundled into the tests).
if (process.argv[1] && path.basename(process.argv[1]) === "serve.mjs") {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dist = path.join(here, "../dist");
  const chosen = process.env.PORT;
  let started;
  if (chosen === undefined || chosen === "") {
    started = serveFirstFree(dist);
  } else {
    const port = /^[0-9]+$/.test(chosen) ? Number(chosen) : NaN;
    if (!Number.isInteger(port) || port > 65535) {
      console.error(`serve: bad PORT "${chosen}" (a port number 0 to 65535)`);
      process.exit(2);
    }
    started = serve(dist, port).catch((e) => {
      throw e.code === "EADDRINUSE" ? new Error(`port ${port} is taken (PORT=${port} asks for exactly that one)`) : e;
    });
  }
  started.then(
    (s) => console.log(`World Conquest is served at http://127.0.0.1:${s.address().port}/  (Ctrl+C stops)`),
    (e) => {
      console.error(`serve: ${e.message}`);
      process.exit(1);
    },
  );
}
