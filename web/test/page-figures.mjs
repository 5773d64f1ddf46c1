// The figures of a phone's first visit, for the game's page and the bare SDL2 page beside it: download
// size (gzip), time to the first drawn frame on localhost and on a slow 4G link, and the wasm heap then.
// Each load is a fresh phone context, so nothing is cached.

import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

// Chromium's "Slow 4G" preset as the DevTools use it: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
export const kSlow4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// Every file of the folder and its subfolders, gzip-compressed as a server would send it.
export function downloadBytes(folder) {
  const files = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const file = path.join(dir, name);
      if (statSync(file).isDirectory()) walk(file);
      else files[path.relative(folder, file)] = gzipSync(readFileSync(file), { level: 9 }).length;
    }
  };
  walk(folder);
  return { files, total: Object.values(files).reduce((sum, bytes) => sum + bytes, 0) };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// One first visit: milliseconds from navigation to the end of the first frame, and the heap then.
async function firstVisit(browser, url, { viewport, network = null, timeout }) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    if (network) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', network);
    }
    await page.goto(url);
    await page.waitForFunction(() => window.dicegame && window.dicegame.firstFrameTime() !== null, null,
      { timeout, polling: 'raf' });
    return page.evaluate(() => ({ firstFrame: window.dicegame.firstFrameTime(), heap: Module.HEAP8.length }));
  } finally {
    await context.close();
  }
}

async function visits(browser, url, count, options) {
  const runs = [];
  for (let i = 0; i < count; i++) runs.push(await firstVisit(browser, url, options));
  return { firstFrame: median(runs.map((run) => run.firstFrame)), heap: Math.max(...runs.map((run) => run.heap)) };
}

// Both pages measured in one run; returns { game, bare }, each with download, localFrame, slowFrame, heap.
export async function measurePages(browser, pages, { viewport, localRuns = 5, slowRuns = 1, timeout = 60000 }) {
  const figures = {};
  for (const [name, { site, url }] of Object.entries(pages)) {
    const local = await visits(browser, url, localRuns, { viewport, timeout });
    const slow = await visits(browser, url, slowRuns, { viewport, network: kSlow4G, timeout });
    figures[name] = { download: downloadBytes(site), localFrame: local.firstFrame, slowFrame: slow.firstFrame,
      heap: Math.max(local.heap, slow.heap) };
  }
  return figures;
}
