// The figures of a phone's first visit, the game's page beside the bare SDL2 page's, all from one run
// (page-figures.mjs measures them): printed against the page's targets, with the checks that hold the
// download to its budget and the other themes' art out of it.

import { check, ms, target } from './support/checks.mjs';
import { measurePages } from './page-figures.mjs';
import { kViewport } from './support/settings.mjs';

const kDownloadBudget = 1.5e6;
// What a phone's first visit may cost, and how far beyond the bare SDL2 page that may go.
export const kTargets = { download: 400000, localFrame: 200, slowFrame: 2500, heap: 32 * 2 ** 20, frameWork: 4, barePage: 2 };

function printFigures({ game, bare }) {
  for (const [name, bytes] of Object.entries(game.download.files)) console.log(`      ${name}: ${bytes} bytes gzip`);
  const rows = [
    ['download, gzip', game.download.total, bare.download.total, (v) => `${v} B`],
    ['first frame, localhost (median)', game.localFrame, bare.localFrame, ms],
    ['first frame, slow 4G', game.slowFrame, bare.slowFrame, ms],
    ['wasm heap', game.heap, bare.heap, (v) => `${(v / 2 ** 20).toFixed(1)} MiB`],
  ];
  console.log('      figure                           | this game    | bare SDL2 page | ratio');
  for (const [what, mine, theirs, format] of rows) {
    console.log(`      ${what.padEnd(32)} | ${format(mine).padEnd(12)} | ${format(theirs).padEnd(14)} | ` +
      `${(mine / theirs).toFixed(2)}x`);
  }
  const besideBare = (figure) => game[figure] <= kTargets.barePage * bare[figure];
  target(game.download.total <= kTargets.download && game.download.total <= kTargets.barePage * bare.download.total,
    `download at most ${kTargets.download} B gzip and ${kTargets.barePage}x the bare page`, `${game.download.total} B`);
  target(game.localFrame <= kTargets.localFrame && besideBare('localFrame'),
    `first frame on localhost within ${kTargets.localFrame} ms and ${kTargets.barePage}x the bare page`,
    ms(game.localFrame));
  target(game.slowFrame <= kTargets.slowFrame, `first frame on slow 4G within ${kTargets.slowFrame} ms`,
    ms(game.slowFrame));
  target(game.heap <= kTargets.heap, `wasm heap at most ${kTargets.heap / 2 ** 20} MiB`,
    `${(game.heap / 2 ** 20).toFixed(1)} MiB`);
  // page: its script runs; glue: the module's; run: wasm and data are in; storage: the saved progress is
  // loaded; main, window (canvas and WebGL), scene (built); first-frame: drawn whole; the art rasterised by then.
  const marks = Object.entries(game.marks).map(([name, value]) => `${name} ${value.toFixed(0)}`).join(', ');
  console.log(`      before the first frame (median ms from navigation): ${marks}`);
}

// urls: { game, bare }, the two pages' addresses.
export async function firstVisits(browser, urls) {
  const figures = await measurePages(browser, urls, { viewport: kViewport });
  printFigures(figures);
  console.log(`      download: ${figures.game.download.total} bytes gzip in all (budget ${kDownloadBudget})`);
  check(figures.game.download.total <= kDownloadBudget, 'download within 1.5 MB gzip',
    `${figures.game.download.total} bytes`);
  const firstFiles = Object.keys(figures.game.download.files);
  check(!firstFiles.some((name) => name.startsWith('art/')), "the other themes' art is not fetched before the first frame",
    firstFiles.join(' '));
}
