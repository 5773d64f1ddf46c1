// The figures of a phone's first visit, for the game's page and the bare SDL2 page beside it: the bytes it
// downloads before its first frame (as sent, gzip), time to the first drawn frame on localhost and on a
// slow 4G link, and the wasm heap then; for the game also where the time before its first frame went (the
// page's "dicegame:" marks and the art it rasterised by then). Each load is a fresh phone context, so
// nothing is cached.

// Chromium's "Slow 4G" preset as the DevTools use it: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
export const kSlow4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Waits for the first frame with a plain evaluation, which brings only the harness's small helper into the
// page: its waitForFunction would inject the large selector engine, whose parse (6 to 14 ms on the page's
// thread) lands in the middle of the start being measured.
async function untilFirstFrame(page, timeout) {
  let timer;
  const drawn = page.evaluate(() => new Promise((done) => {
    const check = () => (window.dicegame && window.dicegame.firstFrameTime() !== null ? done()
      : requestAnimationFrame(check));
    check();
  }));
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`no first frame within ${timeout} ms`)), timeout);
  });
  try {
    await Promise.race([drawn, late]);
  } finally {
    clearTimeout(timer);
  }
}

// One first visit: milliseconds from navigation to the end of the first frame, the heap then, and the
// compressed bytes of every file asked for by then.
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
    await untilFirstFrame(page, timeout);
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
      return { firstFrame, heap: Module.HEAP8.length, files, marks };
    });
  } finally {
    await context.close();
  }
}

async function visits(browser, url, count, options) {
  const runs = [];
  for (let i = 0; i < count; i++) runs.push(await firstVisit(browser, url, options));
  const marks = {};
  for (const name of Object.keys(runs[0].marks)) {
    const values = runs.map((run) => run.marks[name]).filter((value) => value !== undefined);
    if (values.length === runs.length) marks[name] = median(values);
  }
  return { firstFrame: median(runs.map((run) => run.firstFrame)), heap: Math.max(...runs.map((run) => run.heap)),
    files: runs[0].files, marks };
}

// Both pages (name: url) measured in one run; returns { game, bare }, each with download, localFrame, slowFrame,
// heap and the median marks of the local visits (milliseconds from navigation; the art's count and span).
export async function measurePages(browser, pages, { viewport, localRuns = 5, slowRuns = 1, timeout = 60000 }) {
  const figures = {};
  for (const [name, url] of Object.entries(pages)) {
    const local = await visits(browser, url, localRuns, { viewport, timeout });
    const slow = await visits(browser, url, slowRuns, { viewport, network: kSlow4G, timeout });
    const total = Object.values(local.files).reduce((sum, bytes) => sum + bytes, 0);
    figures[name] = { download: { files: local.files, total }, localFrame: local.firstFrame,
      slowFrame: slow.firstFrame, heap: Math.max(local.heap, slow.heap), marks: local.marks };
  }
  return figures;
}
