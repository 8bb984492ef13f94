// The game's service worker: the page and what the welcome menu needs are kept from the install
// on, and the rating's program beside them (the install starts once the welcome menu shows, so it
// costs the first start nothing); every file fetched later (level pictures, music) joins the cache
// as it arrives, so a second visit starts, plays and rates levels without the network. The cache is named after the build: a new build
// installs its own and the old one goes once the new one is active.
'use strict';
const CACHE = 'marble-chain-@BUILD@';
const SHELL = @SHELL@;
const RATING = @RATING@;

// The rating's files are no reason to go without an offline copy: one that fails now is kept the
// first time a rating fetches it.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(SHELL).then(() => cache.addAll(RATING).catch((e) => console.warn('web: the rating is not kept offline: ' + e))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('marble-chain-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

async function cached(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) cache.put(request, response.clone());
  return response;
}

// The page itself from the network first, so a new build shows at once; from the cache offline.
async function page(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) cache.put('./', response.clone());
    return response;
  } catch (e) {
    const hit = await cache.match('./');
    if (hit) return hit;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Hashed names never change their content: the cache answers them.
  event.respondWith(request.mode === 'navigate' ? page(request) : cached(request));
});
