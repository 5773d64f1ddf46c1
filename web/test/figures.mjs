// The figures of a phone's first visit, the game's page beside the bare SDL2 page's, all from one run
// (page-figures.mjs measures them): the checks that hold the download to its budget, the other themes' art
// out of the first frame's wait and every file of a first visit to one download; then, with the longest
// frame of play, the figures printed against the page's targets.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { check, ms, target } from './support/checks.mjs';
import { measurePages } from './page-figures.mjs';
import { kLaterArtFile, kViewport, site } from './support/settings.mjs';

const kDownloadBudget = 1.5e6;
// What a phone's first visit may cost, and how far beyond the bare SDL2 page or a static page that may go.
export const kTargets = {
  download: 260000, wholeVisit: 1.1, localFrame: 200, slowFrame: 2500, barePage: 2, memory: 1.5,
  idleCoresAboveStatic: 0.2, frameWork: 4,
};

const bytes = (value) => `${Math.round(value)} B`;
const megabytes = (value) => `${(value / 1e6).toFixed(0)} MB`;
const cores = (value) => (value === undefined ? 'n/a' : `${value.toFixed(2)} cores`);

// The files that sent their body more than once in a whole visit, with their counts.
function fetchedAgain(sent) {
  const counts = {};
  for (const { name, status } of sent) if (status === 200) counts[name] = (counts[name] ?? 0) + 1;
  return Object.entries(counts).filter(([, count]) => count > 1).map(([name, count]) => `${name} x${count}`);
}

const sentBytes = (sent) => sent.reduce((sum, { bytes: body }) => sum + body, 0);

// pages: { game, bare }, each { url, server }. Returns the figures for printFigures.
export async function firstVisits(browser, pages) {
  const figures = await measurePages(browser, pages, { viewport: kViewport });
  const { game } = figures;
  for (const [name, size] of Object.entries(game.download.files)) console.log(`      ${name}: ${size} bytes gzip`);
  check(game.download.total <= kDownloadBudget, `download within ${kDownloadBudget / 1e6} MB gzip`,
    `${game.download.total} bytes`);
  const firstFiles = Object.keys(game.download.files);
  check(!firstFiles.some((name) => name.startsWith('art/') || name === kLaterArtFile),
    "the other themes' art is not fetched before the first frame", firstFiles.join(' '));
  const laterArt = game.sent.filter(({ name, status }) => status === 200 &&
    (name === kLaterArtFile || name.startsWith('art/')));
  check(laterArt.length === 1 && laterArt[0].name === kLaterArtFile, "the other themes' art arrives in one download",
    laterArt.map(({ name }) => name).join(' '));
  const again = fetchedAgain(game.sent);
  check(again.length === 0, 'a first visit downloads each file once, the service worker included', again.join(', '));
  console.log(`      whole first visit: ${game.sent.length} responses, ` +
    `${game.sent.filter(({ status }) => status === 304).length} of them confirming a kept copy without its body`);
  return figures;
}

// The figures beside the bare page's, each against its target, with the longest frame of measured play
// (play: { longest, detail }, or null when the play did not run).
export function printFigures({ game, bare, staticIdle }, play) {
  const laterArt = gzipSync(readFileSync(path.join(site, kLaterArtFile)), { level: 9 }).length;
  const wholeBudget = kTargets.wholeVisit * game.download.total + laterArt;
  const rows = [
    ['bytes before the first frame, gzip', game.download.total, bare.download.total, bytes],
    ['bytes of the whole first visit, gzip', sentBytes(game.sent), sentBytes(bare.sent), bytes],
    ['first frame on screen, localhost', game.localFrame, bare.localFrame, ms],
    ['first frame on screen, slow 4G', game.slowFrame, bare.slowFrame, ms],
    ['browser memory above a blank page', game.memory, bare.memory, megabytes],
    ['idle CPU, piece waiting', game.idle.waiting, bare.idle.waiting, cores],
    ['idle CPU, settings panel open', game.idle.panel, bare.idle.panel, cores],
    ['longest frame of play (work)', play?.longest, bare.idle.longestFrame, (v) => (v === undefined ? 'n/a' : ms(v))],
  ];
  console.log('      figure                               | this game    | bare SDL2 page | ratio');
  for (const [what, mine, theirs, format] of rows) {
    const ratio = mine === undefined || theirs === undefined ? 'n/a' : `${(mine / theirs).toFixed(2)}x`;
    console.log(`      ${what.padEnd(36)} | ${format(mine).padEnd(12)} | ${format(theirs).padEnd(14)} | ${ratio}`);
  }
  console.log(`      static page idle: ${cores(staticIdle)}`);

  const besideBare = (figure, share) => game[figure] <= share * bare[figure];
  target(game.download.total <= kTargets.download, `bytes before the first frame at most ${kTargets.download} B gzip`,
    bytes(game.download.total));
  target(sentBytes(game.sent) <= wholeBudget, `the whole first visit at most ${kTargets.wholeVisit}x the bytes ` +
    `before the first frame plus the later art's ${laterArt} B gzip`, `${bytes(sentBytes(game.sent))} of ${bytes(wholeBudget)}`);
  target(game.localFrame <= kTargets.localFrame && besideBare('localFrame', kTargets.barePage),
    `first frame on screen on localhost within ${kTargets.localFrame} ms and ${kTargets.barePage}x the bare page`,
    ms(game.localFrame));
  target(game.slowFrame <= kTargets.slowFrame && besideBare('slowFrame', kTargets.barePage),
    `first frame on screen on slow 4G within ${kTargets.slowFrame} ms and ${kTargets.barePage}x the bare page`,
    ms(game.slowFrame));
  target(besideBare('memory', kTargets.memory), `browser memory at most ${kTargets.memory}x the bare page's`,
    `${megabytes(game.memory)} vs ${megabytes(bare.memory)}`);
  for (const [state, what] of [['waiting', 'with the piece waiting'], ['panel', 'with the settings panel open']]) {
    const idle = game.idle[state];
    target(idle !== undefined && idle <= staticIdle + kTargets.idleCoresAboveStatic,
      `idle ${what}, at most ${kTargets.idleCoresAboveStatic} cores above a static page`,
      `${cores(idle)} vs ${cores(staticIdle)}`);
  }
  if (play) {
    target(play.longest <= kTargets.frameWork, `no frame of play over ${kTargets.frameWork} ms of game work`,
      `longest ${ms(play.longest)}, ${play.detail}`);
  }
  // page: its script runs; glue: the module's; run: wasm and data are in; storage: the saved progress is
  // loaded; main, window (canvas and WebGL), scene (built); first-frame: its work done, drawn whole;
  // first-frame-shown: on the screen; the art rasterised by then.
  const marks = Object.entries(game.marks).map(([name, value]) => `${name} ${value.toFixed(0)}`).join(', ');
  console.log(`      before the first frame (median ms from navigation): ${marks}`);
}
