// Keeps the game's files on the device so that it starts without a network after the first
// visit: answers from the cache at once and refreshes the cache from the network behind it.
"use strict";
const CACHE = "rollgold-v1";
const FILES = ["./", "index.html", "game.js", "game.wasm", "game.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys().then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request).then((response) => {
      if (response.ok && FILES.some((f) => url.pathname.endsWith("/" + f.replace("./", "")))) cache.put(event.request, response.clone());
      return response;
    }).catch((e) => { if (cached) return cached; throw e; });
    return cached || fresh;
  }));
});
