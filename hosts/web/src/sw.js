// Offline play: every file of the page is cached at install; requests are answered from the
// cache first. A new build has a new cache name, and old caches are dropped on activation.
const CACHE = "conquest-__VERSION__";
const ASSETS = __ASSETS__;

// Filled from the browser's HTTP cache where the page already has a file (a revalidation, not a
// second download); the page itself under "./" from the address it was opened at, which is
// where the HTTP cache holds it.
async function fill() {
  const cache = await caches.open(CACHE);
  const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const page = pages.find((c) => new URL(c.url).pathname === new URL("./", self.location.href).pathname);
  await Promise.all(
    ASSETS.map(async (asset) => {
      const res = await fetch(asset === "./" && page ? page.url : asset, { cache: "no-cache" });
      if (!res.ok) throw new Error(`${asset}: ${res.status}`);
      await cache.put(asset, res);
    }),
  );
}

self.addEventListener("install", (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("conquest-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.match(req, { ignoreSearch: true }).then((hit) => hit ?? fetch(req)),
  );
});
