// The figures of a phone's first visit, for the game's page and the bare SDL2 page beside it, the two
// pages' visits taken in turns so a change in the machine's load meets both: the bytes downloaded before
// the first frame (as sent, gzip); the first frame on the screen, on localhost and on a slow 4G link; and
// from one whole visit of each, the bytes of everything fetched until 10 s after the first frame (the
// service worker's fetches too), the memory the browser's processes use then above a blank page, and the
// CPU they use idle. For the game also where the time before its first frame went (the page's "dicegame:"
// marks and the art it rasterised by then). Each visit is a fresh phone context, so nothing is cached.

import { openPage } from './support/browser.mjs';
import { closeHowToPlay, readyForMove, tap, waitFor } from './support/page.mjs';
import { browserCpuSeconds, browserMemory } from './support/processes.mjs';

// Chromium's "Slow 4G" preset as the DevTools use it: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
export const kSlow4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const kWholeVisitSeconds = 10;
const kIdleSeconds = 10;
// Long enough for what a change of screen set off (a panel's slide, a button's press) to end.
const kSettleMs = 1500;

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for the first frame on the screen with a plain evaluation, which brings only the harness's small
// helper into the page: its waitForFunction would inject the large selector engine, whose parse (6 to
// 14 ms on the page's thread) lands in the middle of the start being measured.
async function untilFirstFrameShown(page, timeout) {
  let timer;
  const shown = page.evaluate(() => new Promise((done) => {
    const check = () => (window.dicegame && window.dicegame.firstFrameShownTime() !== null ? done()
      : requestAnimationFrame(check));
    check();
  }));
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`no first frame within ${timeout} ms`)), timeout);
  });
  try {
    await Promise.race([shown, late]);
  } finally {
    clearTimeout(timer);
  }
}

// One first visit: milliseconds from navigation to the first frame on the screen, and the compressed bytes
// of every file asked for before its work ended.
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
    await untilFirstFrameShown(page, timeout);
    return page.evaluate(() => {
      const firstFrame = window.dicegame.firstFrameTime();
      const files = {};
      for (const entry of performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))) {
        // What the page asks for once the game shows (its tab icon, say) is not part of the wait.
        if (entry.startTime > firstFrame) continue;
        files[new URL(entry.name).pathname.replace(/^\//, '') || 'index.html'] = entry.encodedBodySize;
      }
      const marks = {};
      for (const mark of performance.getEntriesByType('mark')) {
        const name = mark.name.replace(/^dicegame:/, '');
        if (name !== mark.name && !(name in marks)) marks[name] = mark.startTime;
      }
      const art = performance.getEntriesByType('measure')
        .filter((entry) => entry.name.startsWith('dicegame:art ') && entry.startTime + entry.duration <= firstFrame);
      // Rasters are made several at a time, so their span says more than the sum of their times.
      if (art.length > 0) {
        marks['art rasters'] = art.length;
        marks['art from'] = Math.min(...art.map((entry) => entry.startTime));
        marks['art until'] = Math.max(...art.map((entry) => entry.startTime + entry.duration));
      }
      return { shown: window.dicegame.firstFrameShownTime(), files, marks };
    });
  } finally {
    await context.close();
  }
}

// Cores the browser's processes use over the idle seconds.
async function idleCores() {
  const before = browserCpuSeconds();
  await sleep(kIdleSeconds * 1000);
  return (browserCpuSeconds() - before) / kIdleSeconds;
}

// The game's page waits for its piece once the how-to-play card of a new player's first screen is closed.
async function gameAtRest(phone) {
  const { page } = phone;
  const idle = {};
  if (!(await closeHowToPlay(phone)) || !(await readyForMove(page))) return idle;
  await sleep(kSettleMs);
  idle.waiting = await idleCores();
  const open = await tap(phone, 'SettingBtn') &&
    await waitFor(page, 'the settings panel opens', () => window.dicegame.state().presentation.settingsOpen);
  if (!open) return idle;
  await sleep(kSettleMs);
  idle.panel = await idleCores();
  return idle;
}

async function bareAtRest(phone) {
  await phone.page.evaluate(() => window.dicegame.resetFrameTimes());
  const cores = await idleCores();
  const { work } = await phone.page.evaluate(() => window.dicegame.frameTimes());
  return { waiting: cores, panel: cores, longestFrame: Math.max(...work) };
}

// A whole first visit of one page: the files its server sent until kWholeVisitSeconds after the first frame
// (name, status, body bytes), the browser's memory then above a blank page, and the cores idle.
async function wholeVisit(browser, url, server, atRest) {
  const phone = await openPage(browser);
  try {
    await phone.page.goto('about:blank');
    await sleep(kSettleMs);
    const blank = browserMemory();
    server.sent.length = 0;
    await phone.page.goto(url);
    await untilFirstFrameShown(phone.page, 60000);
    await sleep(kWholeVisitSeconds * 1000);
    const sent = [...server.sent];
    const memory = browserMemory() - blank;
    return { sent, memory, idle: await atRest(phone) };
  } finally {
    await phone.context.close();
  }
}

// CPU of the browser's processes with a page that runs nothing.
async function staticPageIdle(browser) {
  const phone = await openPage(browser);
  try {
    await phone.page.setContent('<!doctype html><title>Static</title><h1>A page that runs nothing</h1>');
    await sleep(kSettleMs);
    return await idleCores();
  } finally {
    await phone.context.close();
  }
}

function summary(local, slow) {
  const marks = {};
  for (const name of Object.keys(local[0].marks)) {
    const values = local.map((run) => run.marks[name]).filter((value) => value !== undefined);
    if (values.length === local.length) marks[name] = median(values);
  }
  const files = local[0].files;
  return { download: { files, total: Object.values(files).reduce((sum, bytes) => sum + bytes, 0) },
    localFrame: median(local.map((run) => run.shown)), slowFrame: median(slow.map((run) => run.shown)), marks };
}

// Both pages measured in one run, their visits in turns. pages: { game, bare }, each { url, server }.
// Returns { game, bare, staticIdle }: each page's download, localFrame, slowFrame (medians of the visits
// on the screen), marks (median milliseconds from navigation; the art's count and span), and from its
// whole visit sent, memory and idle ({ waiting, panel } cores; the bare page's longest frame too).
export async function measurePages(browser, pages, { viewport, localRuns = 5, slowRuns = 5, timeout = 60000 }) {
  const runs = { game: { local: [], slow: [] }, bare: { local: [], slow: [] } };
  for (let i = 0; i < Math.max(localRuns, slowRuns); i++) {
    for (const name of ['game', 'bare']) {
      const { url } = pages[name];
      if (i < localRuns) runs[name].local.push(await firstVisit(browser, url, { viewport, timeout }));
      if (i < slowRuns) runs[name].slow.push(await firstVisit(browser, url, { viewport, network: kSlow4G, timeout }));
    }
  }
  const figures = { staticIdle: await staticPageIdle(browser) };
  for (const [name, atRest] of [['game', gameAtRest], ['bare', bareAtRest]]) {
    figures[name] = { ...summary(runs[name].local, runs[name].slow),
      ...(await wholeVisit(browser, pages[name].url, pages[name].server, atRest)) };
  }
  return figures;
}
