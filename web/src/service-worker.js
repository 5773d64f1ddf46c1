// Keeps the page's files for play without a network. Each version of the site has a cache of its own,
// filled whole before the version is used (an install that misses any file fails and is tried again on a
// later visit), and pages are answered only from their own version's cache, so files of two versions are
// never mixed. A new version waits until no page of the old one is open, then its cache replaces the
// old one: the next visit runs it.
'use strict';

const kVersion = '@DICE_SITE_VERSION@';
const kCache = `dicegame-${kVersion}`;
const kFiles = [@DICE_SITE_FILES@];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so every file is this version's.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('dicegame-') && name !== kCache).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!kFiles.includes(file)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(file))
    .then((cached) => cached || fetch(request)));
});
