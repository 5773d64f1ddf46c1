// Keeps the page's files for play without a network. Each version of the site has a cache of its own,
// filled whole before the version is used (an install that misses any file fails and is tried again on a
// later visit), and pages are answered only from their own version's cache, so files of two versions are
// never mixed. A new version waits until no page of the old one is open, then its cache replaces the
// old one: the next visit runs it.
'use strict';

const kVersion = '@DICE_SITE_VERSION@';
const kCache = `dicegame-${kVersion}`;
// Each file with the SHA-256 of this version's copy.
const kFiles = {@DICE_SITE_FILES@};

async function hashOf(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// This version's copy of a file. The page that registers the worker has just fetched most of them, so the
// browser's HTTP cache is asked first: the first visit downloads each file once. A copy of another version
// (an old cache entry, or a server that has the next version already) is refused, and the server is asked
// once more past the cache.
async function copyOf(file) {
  for (const cache of ['default', 'reload']) {
    const response = await fetch(file, { cache });
    if (response.ok && (await hashOf(response.clone())) === kFiles[file]) return response;
  }
  throw new Error(`the site has no copy of ${file} of version ${kVersion}`);
}

async function install() {
  const files = Object.keys(kFiles);
  const copies = await Promise.all(files.map(copyOf));
  const cache = await caches.open(kCache);
  try {
    await Promise.all(files.map((file, i) => cache.put(file, copies[i])));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(install()));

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
  if (!Object.hasOwn(kFiles, file)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(file))
    .then((cached) => cached || fetch(request)));
});
