// Keeps the game's files, so that an installed game starts offline after its first visit. The
// build writes the version (a digest of the files) and the list below; a new build's worker
// replaces the old cache. The connectivity check's page (probe.html) always goes to the network.
"use strict";
const version = "parkhaven-@PARKHAVEN_SITE_VERSION@";
const kept = [
  "./",
@PARKHAVEN_SITE_FILES@];

// The files come from the server itself, never from the browser's own cache of pages, which may
// still hold the last build's (a server that lets files be kept an hour, say): the copy is one
// build's, whole.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => cache.addAll(kept.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("parkhaven-") && n !== version).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || url.pathname.endsWith("/probe.html")) {
    return; // the network's, as without a worker
  }
  event.respondWith(
    caches.open(version).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
