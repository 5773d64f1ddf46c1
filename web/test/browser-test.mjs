// Browser test of the web build, as a new player on a phone would meet it: Debian's chromium, headless, with
// a touch screen of 390 x 844 CSS pixels at 3 device pixels each. Serves the built site from 127.0.0.1,
// starts a game, drags pieces onto free tiles with real touch events (one lift canceled), lifts two fingers
// in one touchend outside the canvas, follows a resize, reloads and resumes, reloads in the middle of a save,
// keeps the mutes and the theme choices over a reload, runs without browser storage, keeps its progress when
// the storage is cleared or broken under a running game, plays by mouse in a desktop window, plays in two
// tabs, one at a time, checks the art's rasters at DPR 1, 2 and 3, checks the manifest, plays a second visit
// with the server gone, and takes a new version of the site on the visit after one that found it.
// Prints the download size, the time to the first frame (on localhost and on a slow 4G link), the wasm
// heap and the frame times, each beside the bare SDL2 page's and against its target, and writes
// screenshots beside the site. One file on purpose: the scenarios share one server, one browser and the
// finger, drop and state helpers, and later ones build on what the first game left in storage.
//
//   node test/browser-test.mjs [SITE_DIR [BARE_SITE_DIR]]  (default: ../build/web/site, its bare-site sibling)
// Settings: CHROMIUM_PATH (default: chromium on PATH); FIGURES_ONLY=1 measures the first visits and stops,
// for quick turns while working on the page's size and speed.
// Past 400 lines: one command runs every scenario against one served site and one browser, and the
// scenarios share its server, page set-up, drop planner and checks; each scenario is one function below.

import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { measurePages } from './page-figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '..', '..', 'build', 'web', 'site'));
const outputDir = path.dirname(site);
const bareSite = path.resolve(process.argv[3] ?? path.join(outputDir, 'bare-site'));

const kDownloadBudget = 1.5e6;
const kFirstFrameTarget = 1000;
const kPlaySeconds = 5;
// How long play may go on for a praise text to show: merges in a row are needed for one.
const kPraiseSeconds = 60;
const kViewport = { width: 390, height: 844 };
const kDesktopViewport = { width: 500, height: 800 };
const kTimeout = 20000;
// Moves a fresh game gets to reach its first goal; a player needs a dozen or two.
const kGoalMoves = 60;
// What a phone's first visit may cost, and how far beyond the bare SDL2 page that may go.
const kTargets = { download: 400000, localFrame: 200, slowFrame: 2500, heap: 32 * 2 ** 20, frameWork: 4, barePage: 2 };

// --- Checks and figures ---------------------------------------------------------------------------------

const results = { passed: 0, failed: 0 };

function check(condition, what, detail = '') {
  if (condition) {
    results.passed++;
    console.log(`ok    ${what}`);
  } else {
    results.failed++;
    console.log(`FAIL  ${what}${detail ? `: ${detail}` : ''}`);
  }
  return condition;
}

function percentile(values, share) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
}

const ms = (value) => `${value.toFixed(1)} ms`;

// A target of the page: printed as met or missed beside the figure, not counted as a check.
const missedTargets = [];
function target(met, what, figure) {
  if (!met) missedTargets.push(what);
  console.log(`${met ? 'met   ' : 'MISSED'} target: ${what} (${figure})`);
}

// --- Server and browser ---------------------------------------------------------------------------------

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

function serve(folder, port = 0) {
  const compressed = new Map();
  const gzipped = (file, body) => {
    if (!compressed.has(file)) compressed.set(file, gzipSync(body, { level: 9 }));
    return compressed.get(file);
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    const file = path.join(folder, name || 'index.html');
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    // Compressed as any web server would send it, so a throttled link carries the real bytes.
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    response.end(gzip ? gzipped(file, body) : body);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found: install Debian\'s chromium or set CHROMIUM_PATH');
  }
}

async function launch() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox refuses to run as root; anyone else keeps it.
    chromiumSandbox: !asRoot,
    // Chromium's own policy, as on phones: sound only after a gesture, which the game must unlock.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: [
      '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run',
    ],
  });
}

// Chromium's own notices on the error console that are no fault: SDL asks to cancel every touch event,
// and a touchcancel cannot be canceled.
const kBrowserNotices = [/^Ignored attempt to cancel a touchcancel event with cancelable=false/];

// A page of a fresh context, a phone unless asked for a desktop browser, that records the error lines and
// counts dialogs.
async function openPage(browser, { withoutStorage = false, desktop = false, adBreak = false, pixelRatio = 3 } = {}) {
  const context = await browser.newContext(desktop
    ? { viewport: kDesktopViewport, deviceScaleFactor: 1 }
    : { viewport: kViewport, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: true });
  if (withoutStorage) {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
    });
  }
  if (adBreak) await context.addInitScript(fakeAdPlacementApi);
  const page = await context.newPage();
  // The game's own log lines carry their level ("[error] No Bomb Count Key Found" on a first run is one);
  // anything else on the error console is a fault of the page.
  const phone = { context, page, logErrors: [], faults: [], dialogs: 0 };
  page.on('console', (message) => {
    if (message.type() !== 'error' || kBrowserNotices.some((notice) => notice.test(message.text()))) return;
    (message.text().startsWith('[error] ') ? phone.logErrors : phone.faults).push(message.text());
  });
  page.on('pageerror', (error) => phone.faults.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => {
    phone.dialogs++;
    dialog.dismiss().catch(() => {});
  });
  phone.finger = desktop ? mouseFinger(page) : touchFinger(await context.newCDPSession(page));
  return phone;
}

// --- The game through the hook ----------------------------------------------------------------------------

// On a timeout, `explain` (if given) says what the page was doing instead.
async function waitFor(page, what, predicate, argument, explain = null) {
  try {
    await page.waitForFunction(predicate, argument, { timeout: kTimeout, polling: 'raf' });
    return true;
  } catch {
    return check(false, what, explain ? `timed out: ${await explain().catch((error) => error.message)}` : 'timed out');
  }
}

const state = (page) => page.evaluate(() => window.dicegame.state());
const screenPoint = (page, name) => page.evaluate((n) => window.dicegame.screenPoint(n), name);
const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

async function loadGame(phone, url) {
  await phone.page.goto(url);
  await waitFor(phone.page, 'first frame drawn', () => window.dicegame && window.dicegame.firstFrameTime() !== null);
  return phone.page.evaluate(() => window.dicegame.firstFrameTime());
}

// The menu is usable once the opening board has settled; a first run skips it and starts a game with the
// how-to-play card over it.
const menuReady = (page) => waitFor(page, 'menu or first game ready', () => {
  const game = window.dicegame.state()?.game;
  return game && game.buttons && (game.buttons.newGameBtn === true || game.flags.isGameStarted);
});

const isShown = async (page, name) => (await state(page)).objects[name]?.activeInHierarchy === true;

async function closeHowToPlay(phone) {
  const { page } = phone;
  if (!(await isShown(page, 'howToPlayTut'))) return false;
  await waitFor(page, 'how-to-play button usable', () => window.dicegame.state().game.buttons.howToPlayTutOkBtn);
  await tap(phone, 'howToPlayTutOkBtn');
  return waitFor(page, 'how-to-play card closed', () => !window.dicegame.state().objects.howToPlayTut?.activeInHierarchy);
}

// One finger, as real input events: touches through the DevTools protocol, or the mouse. A touch may end by
// being canceled (as when the system takes over a gesture), which the game takes as a lift.
function touchFinger(cdp) {
  const send = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchStart' || type === 'touchMove' ? [{ x: point.x, y: point.y, id: 1 }] : [],
  });
  return {
    down: (point) => send('touchStart', point),
    move: (point) => send('touchMove', point),
    up: (point, { canceled = false } = {}) => send(canceled ? 'touchCancel' : 'touchEnd', point),
  };
}

// One finger down on the canvas, a second down outside it, and both lifted in one touchend delivered to the
// outside finger's element. Made in the page: the DevTools protocol sends each lift to its own element.
async function liftTwoFingersOutsideTheCanvas(page) {
  const point = await screenPoint(page, '(2.0, 4.0)');
  await page.evaluate(async ({ x, y }) => {
    const canvas = Module.canvas;
    const outside = document.body;
    const onCanvas = new Touch({ identifier: 101, target: canvas, clientX: x, clientY: y });
    const beside = new Touch({ identifier: 102, target: outside, clientX: 1, clientY: 1 });
    const send = (target, type, touches, changed) => target.dispatchEvent(new TouchEvent(type, {
      touches, changedTouches: changed, targetTouches: touches.filter((t) => t.target === target),
      bubbles: true, cancelable: true,
    }));
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    send(canvas, 'touchstart', [onCanvas], [onCanvas]);
    await frame();
    send(outside, 'touchstart', [onCanvas, beside], [beside]);
    await frame();
    send(outside, 'touchend', [], [onCanvas, beside]);
    await frame();
    await frame();
  }, point);
}

function mouseFinger(page) {
  return {
    down: async (point) => { await page.mouse.move(point.x, point.y); await page.mouse.down(); },
    move: (point) => page.mouse.move(point.x, point.y),
    up: async (point) => { await page.mouse.move(point.x, point.y); await page.mouse.up(); },
  };
}

async function tap(phone, name) {
  const point = await screenPoint(phone.page, name);
  if (!check(point !== null, `${name} is on the screen`)) return false;
  await phone.finger.down(point);
  await nextFrame(phone.page);
  await phone.finger.up(point);
  await nextFrame(phone.page);
  return true;
}

function tileXY(name) {
  const match = /^\((-?\d+\.\d), (-?\d+\.\d)\)$/.exec(name);
  return match ? [Number(match[1]), Number(match[2])] : null;
}

const tileName = ([x, y]) => `(${x.toFixed(1)}, ${y.toFixed(1)})`;

// Waits until the game is ready for the next move: a piece in the holder, nothing moving, for a few frames
// on end; or, when asked, until a score goal's panel takes the screen instead. (A count-up reaches its
// total a frame before the goal it passed is announced: a finger put down in that frame lands on the goal
// panel, and lifted once the panel can be closed, closes it.)
const kReadyFrames = 3;
const readyForMove = async (page, { orGoal = false } = {}) => {
  await page.evaluate(() => { window.dicegameTestReadyFrames = 0; });
  return waitFor(page, 'a piece to play', ([goal, frames]) => {
    const dump = window.dicegame.state();
    const game = dump?.game;
    if (goal && dump?.rewards.goalPanel.shown) return true;
    const ready = game && game.flags.isGameStarted && game.IsInputEnabled && !game.flags.isSpawningPlayDice &&
      !game.boardMerging && game.holder.length > 0 && game.score === game.lerpScore;
    window.dicegameTestReadyFrames = ready ? (window.dicegameTestReadyFrames || 0) + 1 : 0;
    return window.dicegameTestReadyFrames >= frames;
  }, [orGoal, kReadyFrames], async () => {
    const { game, objects } = await state(page);
    // Whatever holds the input shows itself: a panel, a notice, a tutorial.
    const overlays = Object.keys(objects).filter((name) => /(UI|Notice|Tut)$/.test(name) &&
      objects[name].activeInHierarchy);
    return JSON.stringify({ flags: game.flags, input: game.IsInputEnabled, merging: game.boardMerging,
      holder: game.holder.length, score: game.score, lerpScore: game.lerpScore, free: freeTiles(game),
      goal: [game.scoreMark, game.scoreMarkCount, game.lastMarkGoal], powerUps: game.powerUps, overlays });
  });
};

const kSides = [[1, 0], [-1, 0], [0, 1], [0, -1]];
// Long enough for a pair to turn and a piece let go to glide back to the holder.
const kTurnWait = 600;

const freeTiles = (game) => Object.values(game.tiles).filter((tile) => !tile.occupied).length;

// The board as a map from tile name to the level of its die, 0 for a free tile.
const boardOf = (tiles) => new Map(Object.entries(tiles).map(([name, tile]) => [name, tile.occupied ? tile.level : 0]));

// Lands the dice on the board and plays the merges that follow one after another, roughly as the game
// plays them (three or more equal dice together merge into one of the next level where the last one
// landed); returns how many there were.
function settle(board, names, levels) {
  names.forEach((name, i) => board.set(name, levels[i]));
  let merges = 0;
  let landed = [...names];
  while (landed.length > 0) {
    const next = [];
    for (const start of landed) {
      const level = board.get(start);
      if (!level) continue;
      const group = new Set([start]);
      for (const name of group) {
        const [x, y] = tileXY(name);
        for (const [dx, dy] of kSides) {
          const side = tileName([x + dx, y + dy]);
          if (board.get(side) === level) group.add(side);
        }
      }
      if (group.size < 3) continue;
      merges++;
      for (const name of group) board.set(name, 0);
      board.set(start, level + 1);
      next.push(start);
    }
    landed = next;
  }
  return merges;
}

// How many single dice (a free tile and a level) would start two or more merges in a row on the board.
function chainsInReach(board) {
  let chains = 0;
  for (const [name, level] of board) {
    if (level) continue;
    for (let die = 1; die <= 5; die++) chains += settle(new Map(board), [name], [die]) >= 2 ? 1 : 0;
  }
  return chains;
}

// The free spot that starts two or more merges in a row (they bring a praise text), or else the one that
// leaves the most such chains in reach of the next piece, then the most dice beside their own levels.
function eagerPlacementFor(game, offsets, levels) {
  let best = null;
  let bestScore = -1;
  for (const name of Object.keys(game.tiles)) {
    const origin = tileXY(name);
    const names = offsets.map(([dx, dy]) => tileName([origin[0] + dx - offsets[0][0], origin[1] + dy - offsets[0][1]]));
    if (!names.every((n) => game.tiles[n] && !game.tiles[n].occupied) || new Set(names).size !== names.length) continue;
    const equal = names.reduce((sum, n, i) => {
      const [x, y] = tileXY(n);
      return sum + kSides.filter(([dx, dy]) => game.tiles[tileName([x + dx, y + dy])]?.level === levels[i]).length;
    }, 0);
    const board = boardOf(game.tiles);
    const merges = settle(board, names, levels);
    const score = merges >= 2 ? 1e6 * merges : 1000 * chainsInReach(board) + 50 * merges + equal;
    if (score > bestScore) [best, bestScore] = [names, score];
  }
  return best;
}

// Free tiles for every die of the piece, given where the dice sit around the holder's centre. A quiet
// placement also keeps every die away from tiles of its own level, so no merge takes the dice away again.
function placementFor(game, offsets, levels, { quiet }) {
  const tiles = game.tiles;
  const free = (name) => tiles[name] && !tiles[name].occupied;
  const calm = (names) => names.every((name, i) => {
    const [x, y] = tileXY(name);
    return kSides.every(([dx, dy]) => {
      const next = tileName([x + dx, y + dy]);
      return names.includes(next) || !tiles[next] || tiles[next].level !== levels[i];
    });
  });
  for (const name of Object.keys(tiles)) {
    const origin = tileXY(name);
    if (!origin || !free(name)) continue;
    const names = offsets.map(([dx, dy]) => tileName([origin[0] + dx - offsets[0][0], origin[1] + dy - offsets[0][1]]));
    if (names.every(free) && new Set(names).size === names.length && (!quiet || calm(names))) return names;
  }
  return null;
}

// Why a piece found no tiles: how many are free, and the dice waiting to be played.
async function roomForThePiece(page) {
  const game = (await state(page)).game;
  return `${freeTiles(game)} free tiles, piece of ${game.holder.length} dice at ` +
    JSON.stringify(game.holder.map((die) => die.localPosition.slice(0, 2)));
}

// Drags the piece with one finger so that its dice land on free tiles; returns the tiles' names and the
// dice's levels, or null.
async function dropPiece(phone, { canceled = false, quiet = false, eager = false, turns = 0 } = {}) {
  const { page } = phone;
  const origin = await screenPoint(page, '(0.0, 0.0)');
  const across = await screenPoint(page, '(1.0, 1.0)');
  const start = await screenPoint(page, 'PlayDiceHolder');
  if (!origin || !across || !start) return null;
  const perUnit = { x: across.x - origin.x, y: across.y - origin.y };

  // A short first move lifts the piece; once the lift has played (a tenth of a second, more at slow frame
  // rates), the dice float at their own offsets from the finger.
  await phone.finger.down(start);
  await nextFrame(page);
  let finger = { x: start.x, y: start.y - 0.5 * Math.abs(perUnit.y) };
  await phone.finger.move(finger);
  await page.waitForTimeout(400);

  const lifted = await state(page);
  const offsets = lifted.game.holder.map((die) => [die.localPosition[0], die.localPosition[1]]);
  const levels = lifted.game.holder.map((die) => die.level);
  const rounded = offsets.map(([dx, dy]) => [Math.round(dx), Math.round(dy)]);
  // A board with no calm spot left still takes the piece; its dice may then merge away.
  const calm = quiet && placementFor(lifted.game, rounded, levels, { quiet: true });
  const tiles = calm || (eager ? eagerPlacementFor(lifted.game, rounded, levels)
    : placementFor(lifted.game, rounded, levels, { quiet: false }));
  if (!tiles) {
    await phone.finger.up(finger);
    // A pair that fits nowhere as it lies may fit turned: a tap turns it, as the how-to-play card says.
    if (levels.length !== 2 || turns === 3) return null;
    await page.waitForTimeout(kTurnWait);
    if (!(await readyForMove(page))) return null;
    await phone.finger.down(start);
    await nextFrame(page);
    await phone.finger.up(start);
    await page.waitForTimeout(kTurnWait);
    return (await readyForMove(page)) ? dropPiece(phone, { canceled, quiet, eager, turns: turns + 1 }) : null;
  }
  const target = tileXY(tiles[0]);
  const goal = {
    x: origin.x + (target[0] - offsets[0][0]) * perUnit.x,
    y: origin.y + (target[1] - offsets[0][1]) * perUnit.y,
  };
  const steps = 12;
  const from = finger;
  for (let i = 1; i <= steps; i++) {
    finger = { x: from.x + (goal.x - from.x) * i / steps, y: from.y + (goal.y - from.y) * i / steps };
    await phone.finger.move(finger);
    await nextFrame(page);
  }
  await nextFrame(page);
  await phone.finger.up(finger, { canceled });
  return { tiles, levels, calm: !!calm, scoreBefore: lifted.game.score };
}

// A calm drop's dice stay where they landed: checks each of them there. Dice that may have merged away
// show their landing in the score instead.
async function checkLanded(page, drop, how) {
  if (!drop.calm) {
    return waitFor(page, `the drop scored (${how})`, (before) => window.dicegame.state().game.score > before,
      drop.scoreBefore);
  }
  const landed = await waitFor(page, `dice on their tiles (${how})`, (tiles) => {
    const game = window.dicegame.state().game;
    return tiles.every((name) => game.tiles[name].occupied);
  }, drop.tiles);
  if (!landed) return false;
  const game = (await state(page)).game;
  return drop.tiles.every((name, index) => check(game.tiles[name].level === drop.levels[index],
    `${how}: die ${index + 1} (level ${drop.levels[index]}) is on tile ${name}`, JSON.stringify(game.tiles[name])));
}

const boardLevels = (game) => Object.fromEntries(Object.entries(game.tiles).map(([name, tile]) => [name, tile.level]));

// --- Scenarios --------------------------------------------------------------------------------------------

async function firstGame(browser, url) {
  const phone = await openPage(browser);
  const { page } = phone;

  const firstFrame = await loadGame(phone, url);
  const met = firstFrame < kFirstFrameTarget ? 'met' : 'missed';
  console.log(`      first frame after ${ms(firstFrame)} (target under ${kFirstFrameTarget} ms: ${met})`);
  check(firstFrame < 5 * kFirstFrameTarget, 'first frame within 5 s of navigation', ms(firstFrame));
  check(await page.evaluate(() => document.body.classList.contains('ready')), 'loading indicator gone');
  // The page draws a new player's first screen before the game asks for it: the list must be that screen's.
  const firstArt = await page.evaluate(() => window.dicegame.firstScreenArt());
  check(JSON.stringify(firstArt.asked) === JSON.stringify([...firstArt.listed].sort()),
    "the art drawn ahead of the first frame is the first screen's", `asked ${firstArt.asked.join(' ')}`);
  const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  check(canvas.w === kViewport.width * 3 && canvas.h === kViewport.height * 3, 'canvas fills the screen at 3x',
    `${canvas.w}x${canvas.h}`);
  check(await page.evaluate(() => window.dicegame.storageAvailable()), 'browser storage loaded');
  const keys = Object.keys(await state(page)).join(' ');
  check(keys === 'frame time realtime timeScale objects praise game presentation rewards', "state() is the headless runner's dump", keys);

  if (!(await menuReady(page))) return phone;
  const soundBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  check(soundBefore === 'none', 'no sound is opened before the first touch', soundBefore);
  check(!(await isShown(page, 'resumeBtn')), 'a new player is offered no game to resume');
  check(await closeHowToPlay(phone), 'a new player starts with the how-to-play card, closed by a tap');
  if (!(await readyForMove(page))) return phone;
  const audio = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  check(audio === 'running', 'sound runs after the first touch', audio);

  const before = await state(page);
  const drop = await dropPiece(phone, { quiet: true });
  if (!check(drop !== null, 'the piece has free tiles to go to')) return phone;
  if (await checkLanded(page, drop, 'dragged by touch')) {
    await readyForMove(page);
    const settled = (await state(page)).game;
    check(settled.score > before.game.score, 'the score rose', `${before.game.score} -> ${settled.score}`);
  }

  // A canceled touch (the system took the gesture) lifts the finger like an ended one.
  if (await readyForMove(page)) {
    const canceled = await dropPiece(phone, { quiet: true, canceled: true });
    if (check(canceled !== null, 'room for a drop ended by a canceled touch')) {
      await checkLanded(page, canceled, 'touch canceled');
    }
  }

  // Two fingers lifted in one touchend that reaches the page outside the canvas, as some browsers send it
  // when one of the fingers began outside: the canvas never hears its own finger lift. Input must not go
  // deaf: the next drag still moves the piece.
  if (await readyForMove(page)) {
    await liftTwoFingersOutsideTheCanvas(page);
    const after = await dropPiece(phone, { quiet: true });
    if (check(after !== null, 'room for a drop after a two-finger lift outside the canvas')) {
      await checkLanded(page, after, 'after a two-finger lift outside the canvas');
    }
  }

  // The canvas follows the window and keeps the device pixel ratio.
  await page.setViewportSize({ width: 360, height: 740 });
  const resized = await waitFor(page, 'canvas resized', () => Module.canvas.width === 1080 && Module.canvas.height === 2220);
  check(resized, 'the canvas follows a window resize');
  await page.setViewportSize(kViewport);
  await waitFor(page, 'canvas back to the phone size', () => Module.canvas.width === 1170);

  // Five seconds of play and more, as a player meets it: drags placed where merges come, until a praise
  // text has shown, then the settings and theme panels opened and closed. Every frame is labelled with
  // what the game showed, so the longest one can be named.
  await page.evaluate(() => window.dicegame.resetFrameTimes());
  await labelFrames(page);
  const playEnd = Date.now() + kPlaySeconds * 1000;
  const praiseEnd = Date.now() + kPraiseSeconds * 1000;
  let moves = 0;
  const playing = async () => Date.now() < playEnd || (Date.now() < praiseEnd && !(await praiseShown(page)));
  while (await playing()) {
    if (!(await readyForMove(page, { orGoal: true }))) break;
    if ((await state(page)).rewards.goalPanel.shown && !(await closeGoalPanel(phone))) break;
    if (!(await dropPiece(phone, { eager: true }))) break;
    moves++;
  }
  if (await readyForMove(page, { orGoal: true })) await closeGoalPanel(phone);
  const panels = await openAndCloseThePanels(phone);
  const { times, kinds } = await stopFrameLabels(page);
  console.log(`      ${moves} moves and the panels in ${times.intervals.length} frames:` +
    ` interval median ${ms(percentile(times.intervals, 0.5))}, 99th percentile ${ms(percentile(times.intervals, 0.99))};` +
    ` work median ${ms(percentile(times.work, 0.5))}, 99th percentile ${ms(percentile(times.work, 0.99))}`);
  check(moves > 0, 'more moves played by touch');
  check(kinds.some((kind) => kind.includes('praise')), 'a praise text showed during the measured play',
    `${moves} moves`);
  check(panels, 'the settings and theme panels opened and closed during the measured play');
  const longest = Math.max(...times.work);
  const at = times.work.indexOf(longest);
  const worst = {};
  times.work.forEach((work, i) => { worst[kinds[i]] = Math.max(worst[kinds[i]] ?? 0, work); });
  console.log(`      longest frame of work by what it showed: ${Object.entries(worst).sort((a, b) => b[1] - a[1])
    .map(([kind, work]) => `${kind} ${ms(work)}`).join(', ')}`);
  target(longest <= kTargets.frameWork, `no frame of play over ${kTargets.frameWork} ms of game work`,
    `longest ${ms(longest)}, frame ${at + 1} of ${times.work.length}: ${kinds[at]}` +
    `${at > 0 ? ` (the frame before: ${kinds[at - 1]})` : ''}`);

  await readyForMove(page);
  await page.screenshot({ path: path.join(outputDir, 'browser-test-game.png') });
  return phone;
}

// From now on, names each frame by what the game showed after it: the praise text, a panel, a merge, a
// new piece, or plain play; the first frame of each says so. The page runs one game frame per animation
// frame, so a look each animation frame names one frame of game work; stopFrameLabels gives them with
// the frame times, matched from the newest back.
function labelFrames(page) {
  return page.evaluate(() => {
    const kinds = [];
    window.dicegameFrameKinds = kinds;
    let before = '';
    const label = () => {
      if (window.dicegameFrameKinds !== kinds) return;
      const dump = window.dicegame.state();
      const shown = [];
      if (dump.praise.visible) shown.push('praise');
      if (dump.presentation.themeOpen) shown.push('theme panel');
      else if (dump.presentation.settingsOpen) shown.push('settings panel');
      if (dump.rewards.goalPanel.shown) shown.push('goal panel');
      if (dump.game.boardMerging) shown.push('merge');
      if (dump.game.flags.isSpawningPlayDice) shown.push('new piece');
      const now = shown.map((what) => (before.includes(what) ? what : `${what} (first frame)`)).join(' + ');
      kinds.push(now || 'play');
      before = now;
      requestAnimationFrame(label);
    };
    requestAnimationFrame(label);
  });
}

async function stopFrameLabels(page) {
  const { times, kinds } = await page.evaluate(() => {
    const kinds = window.dicegameFrameKinds;
    window.dicegameFrameKinds = null;
    return { times: window.dicegame.frameTimes(), kinds };
  });
  const matched = kinds.slice(-times.work.length);
  return { times, kinds: [...Array(times.work.length - matched.length).fill('play'), ...matched] };
}

const praiseShown = (page) => page.evaluate(() => window.dicegameFrameKinds.some((kind) => kind.includes('praise')));

// Whether the predicate comes true within a few seconds; no check fails when it does not.
const soon = (page, predicate, seconds = 3, argument = undefined) =>
  page.waitForFunction(predicate, argument, { timeout: seconds * 1000, polling: 'raf' }).then(() => true, () => false);

// A score goal's panel, shown while playing on, closed as a player closes it: its button, the
// advertisement card that may follow, and the tutorial of the power-up it unlocked. True when the game is
// ready for the next move; at once when no goal panel is shown.
async function closeGoalPanel(phone) {
  const { page } = phone;
  if (!(await state(page)).rewards.goalPanel.shown) return true;
  await waitFor(page, 'the goal announced in full', () => !window.dicegame.state().rewards.goalPanel.announcing);
  if (!(await tap(phone, 'scoreMarkUI'))) return false;
  if (await soon(page, () => window.dicegame.state().rewards.ads.open === 'interstitial')) {
    await tap(phone, 'adCardCloseBtn');
  }
  for (const tutorial of ['undoTut', 'bomberTut']) {
    if (await soon(page, (name) => window.dicegame.state().objects[name]?.activeInHierarchy, 1, tutorial)) {
      await tap(phone, `${tutorial}OkBtn`);
    }
  }
  return readyForMove(page);
}

// The settings panel from its button, the theme panel from the settings, back, and the game again.
async function openAndCloseThePanels(phone) {
  const { page } = phone;
  const shown = ([p, open]) => window.dicegame.state().presentation[p] === open;
  const steps = [['SettingBtn', 'settingsOpen', true], ['Theme', 'themeOpen', true],
    ['BackBtn(Theme)', 'themeOpen', false], ['Resume', 'settingsOpen', false]];
  for (const [button, panel, open] of steps) {
    if (!(await tap(phone, button))) return false;
    if (!(await waitFor(page, `${button} ${open ? 'opens' : 'closes'} its panel`, shown, [panel, open]))) return false;
    await page.waitForTimeout(300);
  }
  return readyForMove(page);
}

async function resumeAfterReload(phone, url) {
  const { page } = phone;
  await waitFor(page, 'progress stored', () => !window.dicegame.storageBusy());
  const saved = boardLevels((await state(page)).game);
  const savedScore = (await state(page)).game.score;

  await loadGame(phone, url);
  if (!(await menuReady(page))) return;
  const offered = await isShown(page, 'resumeBtn');
  if (!check(offered, 'after a reload the game is offered for resuming')) return;
  await tap(phone, 'resumeBtn');
  if (!(await readyForMove(page))) return;
  const resumed = (await state(page)).game;
  check(JSON.stringify(boardLevels(resumed)) === JSON.stringify(saved), 'the resumed board is the same board');
  check(resumed.score === savedScore, 'the resumed score is the same', `${savedScore} -> ${resumed.score}`);

  // Reloading while the browser stores a move keeps a whole snapshot: the one before or the one after.
  const beforeMove = boardLevels(resumed);
  await page.evaluate(() => {
    const changed = Module.dicegameStorageChanged;
    Module.dicegameStorageChanged = () => {
      changed();
      setTimeout(() => location.reload(), 0);
    };
  });
  const drop = await dropPiece(phone);
  // Only a failed drop is asked why: a made one has set off the reload.
  if (!check(drop !== null, 'a move before the interrupted save', drop ? '' : await roomForThePiece(page))) return;
  const afterMove = { ...beforeMove };
  drop.tiles.forEach((name, index) => { afterMove[name] = drop.levels[index]; });
  const linesBefore = phone.logErrors.length + phone.faults.length;
  await page.waitForURL(url, { waitUntil: 'load' });
  await waitFor(page, 'first frame after the interrupted save', () => window.dicegame?.firstFrameTime() !== null);
  if (!(await menuReady(page))) return;
  const newLines = [...phone.logErrors, ...phone.faults].length - linesBefore;
  check(newLines === 0, 'no damaged save after the interrupted one', [...phone.logErrors, ...phone.faults].join(' | '));
  if (await isShown(page, 'resumeBtn')) {
    await tap(phone, 'resumeBtn');
    await readyForMove(page);
  }
  const board = JSON.stringify(boardLevels((await state(page)).game));
  // Merges may follow the move, so "after" is any board that holds the moved dice.
  const matchesAfter = drop.tiles.every((name) => JSON.parse(board)[name] !== 0);
  check(board === JSON.stringify(beforeMove) || matchesAfter, 'the board after the interrupted save is whole');
  await page.screenshot({ path: path.join(outputDir, 'browser-test-resumed.png') });
}

// Two tabs of one browser share the saved progress, so one plays at a time. The second tab says so and
// starts nothing until the player takes over there; the first then stops and writes nothing more, and a
// take-back loads the newest progress: no tab's stale copy overwrites the other's, and the high score never
// goes down.
async function twoTabs(browser, url) {
  const first = await openPage(browser);
  await loadGame(first, url);
  if (!(await menuReady(first.page))) return first;
  await closeHowToPlay(first);
  if (!(await readyForMove(first.page))) return first;
  if (!check((await dropPiece(first, { quiet: true })) !== null, 'a move in the first tab')) return first;
  await readyForMove(first.page);
  await waitFor(first.page, 'first tab stored', () => !window.dicegame.storageBusy());
  const played = (await state(first.page)).game;
  check(played.preferences.HighScore > 0, 'the first tab set a high score', JSON.stringify(played.preferences));

  const second = { ...first, page: await first.context.newPage(), faults: [], logErrors: [] };
  second.finger = touchFinger(await first.context.newCDPSession(second.page));
  second.page.on('pageerror', (error) => second.faults.push(`page error: ${error.message}`));
  await second.page.goto(url);
  const waiting = await waitFor(second.page, 'second tab waits', () => window.dicegame?.tab() === 'waiting');
  const notice = await second.page.locator('#tab-notice');
  check(waiting && await notice.isVisible() && /already open in another tab/.test(await notice.textContent()),
    'a second tab says plainly that the game is open in another tab', await notice.textContent());
  check(await second.page.evaluate(() => window.dicegame.firstFrameTime() === null), 'the second tab starts no game');
  check(await first.page.evaluate(() => window.dicegame.tab()) === 'playing', 'the first tab plays on');

  await second.page.locator('#tab-notice-button').tap();
  await waitFor(second.page, 'second tab takes over', () => window.dicegame.tab() === 'playing' &&
    window.dicegame.firstFrameTime() !== null);
  if (!(await menuReady(second.page))) return second;
  const stopped = await waitFor(first.page, 'first tab stops', () => window.dicegame.tab() === 'stopped');
  const firstNotice = first.page.locator('#tab-notice');
  check(stopped && await firstNotice.isVisible() && /now open in another tab/.test(await firstNotice.textContent()),
    'the first tab says it has stopped', await firstNotice.textContent());
  const frameBefore = (await state(first.page)).frame;
  await first.page.waitForTimeout(300);
  check((await state(first.page)).frame === frameBefore, 'the first tab\'s game stands still');

  check(await isShown(second.page, 'resumeBtn'), 'the second tab offers the first tab\'s game');
  await tap(second, 'resumeBtn');
  if (!(await readyForMove(second.page))) return second;
  const taken = (await state(second.page)).game;
  check(JSON.stringify(boardLevels(taken)) === JSON.stringify(boardLevels(played)) && taken.score === played.score,
    'the second tab resumes the first tab\'s board and score');
  check(taken.preferences.HighScore === played.preferences.HighScore, 'the second tab keeps the high score',
    `${played.preferences.HighScore} -> ${taken.preferences.HighScore}`);
  if (!check((await dropPiece(second, { quiet: true })) !== null, 'a move in the second tab')) return second;
  await readyForMove(second.page);
  await waitFor(second.page, 'second tab stored', () => !window.dicegame.storageBusy());
  const newer = (await state(second.page)).game;

  // The stopped tab is told of a change, as its game would: it must not store its stale copy.
  await first.page.evaluate(() => Module.dicegameStorageChanged());
  await first.page.waitForTimeout(300);
  check(await first.page.evaluate(() => !window.dicegame.storageBusy()), 'the stopped tab writes nothing');

  // Taking the game back reloads the first tab with the second tab's newer progress.
  await first.page.locator('#tab-notice-button').tap();
  await first.page.waitForURL(url, { waitUntil: 'load' });
  await waitFor(first.page, 'first tab takes the game back', () => window.dicegame?.tab() === 'playing' &&
    window.dicegame.firstFrameTime() !== null);
  if (!(await menuReady(first.page))) return first;
  await waitFor(second.page, 'second tab stops', () => window.dicegame.tab() === 'stopped');
  await tap(first, 'resumeBtn');
  if (!(await readyForMove(first.page))) return first;
  const back = (await state(first.page)).game;
  check(JSON.stringify(boardLevels(back)) === JSON.stringify(boardLevels(newer)) && back.score === newer.score,
    'the first tab takes back the second tab\'s newer game, not its own stale one');
  check(back.preferences.HighScore >= newer.preferences.HighScore && newer.preferences.HighScore >= played.preferences.HighScore,
    'the high score never went down',
    `${played.preferences.HighScore} -> ${newer.preferences.HighScore} -> ${back.preferences.HighScore}`);
  check(first.faults.length === 0 && second.faults.length === 0, 'no errors from either tab',
    [...first.faults, ...second.faults].join(' | '));
  return first;
}

// The player mutes both sounds and picks the Christmas dice on the Xmas background from the main menu; a
// reload brings all four back, the music still looping, silently.
async function choicesAfterReload(phone, url) {
  const { page } = phone;
  await loadGame(phone, url);
  if (!(await menuReady(page))) return;
  const steps = ['MenuSettingBtn', 'SFXBtn', 'MusicBtn', 'CloseBtn(Setting)', 'MenuThemeBtn', 'DiceTheme(Christmas)',
    'BackgroundTabBtn', 'Background(Xmas)'];
  for (const name of steps) {
    if (!(await tap(phone, name))) return;
  }
  await page.screenshot({ path: path.join(outputDir, 'browser-test-themes.png') });
  if (!(await tap(phone, 'CloseBtn(Theme)'))) return;
  await waitFor(page, 'choices stored', () => !window.dicegame.storageBusy());

  await loadGame(phone, url);
  if (!(await menuReady(page))) return;
  const shown = (await state(page)).presentation;
  check(shown.muteSFX === 1 && shown.volumes.effects.Button === 0, 'effects stay muted after a reload',
    JSON.stringify(shown.volumes.effects));
  check(shown.muteMusic === 1 && shown.volumes.music === 0 && shown.volumes.musicPlaying,
    'music stays muted after a reload, still looping', JSON.stringify(shown.volumes));
  check(shown.diceTheme === 'Christmas' && shown.selectedDiceFrame === 3, 'the dice theme survives a reload',
    shown.diceTheme);
  check(shown.background === 'Xmas' && shown.selectedBackgroundFrame === 3, 'the background survives a reload',
    shown.background);
  await page.screenshot({ path: path.join(outputDir, 'browser-test-themes-reloaded.png') });
}

// A page left while the other themes' art is on its way has those fetches cut off: no file failed, so
// nothing is reported, and a page the browser keeps for going back asks for that art again. The leaving
// and the coming back are the page's own events, with the fetches held until the page has left.
async function leftWhileArtArrives(browser, url) {
  const phone = await openPage(browser);
  const held = [];
  await phone.context.route('**/art/**', (route) => { held.push(route); });
  await loadGame(phone, url);
  for (let waited = 0; held.length === 0 && waited < 10000; waited += 100) await phone.page.waitForTimeout(100);
  if (!check(held.length > 0, "the other themes' art is asked for once the game shows")) return phone;
  await phone.page.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide')));
  await Promise.all(held.map((route) => route.abort()));
  await phone.context.unroute('**/art/**');
  const asked = new URL(held[0].request().url()).pathname.replace(/^\//, '');
  await phone.page.evaluate(() => dispatchEvent(new PageTransitionEvent('pageshow')));
  // A count of 0 only asks: 1 while the raster is on its way, 0 once it is made, 2 if it failed.
  const drawn = await waitFor(phone.page, 'the art cut off drawn after coming back',
    (file) => Module.dicegameArtRows(file, 0, 0, 0) !== 1, asked);
  check(drawn && (await phone.page.evaluate((file) => Module.dicegameArtRows(file, 0, 0, 0), asked)) === 0,
    'art cut off by leaving the page is drawn when it comes back', asked);
  // The browser's own line for the request cut off is not the page's.
  const reported = [...phone.logErrors.filter((line) => line.startsWith('[error] Could not draw')),
    ...phone.faults.filter((line) => !line.startsWith('Failed to load resource'))];
  check(reported.length === 0, 'a page left while art is on its way reports nothing', reported.join(' | '));
  return phone;
}

// Storage refused (as in some private modes): the game runs in memory, and says so in one log line only.
async function withoutStorage(browser, url, firstRunLog) {
  const phone = await openPage(browser, { withoutStorage: true });
  await loadGame(phone, url);
  if (!(await menuReady(phone.page))) return phone;
  // Without storage every visit is a first one: the how-to-play card holds the piece until closed.
  await closeHowToPlay(phone);
  const playing = await readyForMove(phone.page) && (await dropPiece(phone)) !== null;
  check(playing, 'without browser storage the game still plays by touch');
  check(!(await phone.page.evaluate(() => window.dicegame.storageAvailable())), 'storage reported unavailable');
  // The game reads this when it starts, and shows the player that progress can't be saved.
  check(await phone.page.evaluate(() => window.dicegame.storageFailing()), 'storage unavailable counts as stores failing');
  check((await state(phone.page)).game.storage.noticeShown, 'the player is told that progress can\'t be saved');
  const extra = phone.logErrors.filter((line) => !firstRunLog.includes(line));
  check(extra.length === 1 && /browser storage/i.test(extra[0]), 'exactly one error line about the storage',
    extra.join(' | '));
  check(phone.faults.length === 0, 'no errors from the page', phone.faults.join(' | '));
  check(phone.dialogs === 0, 'nothing alarming shown to the player');
  check(await phone.page.evaluate(() => !document.getElementById('loading').classList.contains('failed')),
    'no failure message on the page');
  return phone;
}

// The browser's storage taken away under a running game, as clearing the site's data or an eviction does:
// the game's connection to it closes. The page opens the storage again and stores the whole folder, so a
// move made after it is there at the reload, with one log line and no notice. Then a storage that stays
// broken for a while: the player is told that progress can't be saved (the page tells the game, which shows
// the notice), and the notice goes once a store works again; that progress is kept too.
async function storageLostWhilePlaying(browser, url) {
  const phone = await openPage(browser);
  const { page } = phone;
  const cdp = await phone.context.newCDPSession(page);
  const clearStorage = () => cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin,
    storageTypes: 'indexeddb' });
  const storageLines = () => phone.logErrors.filter((line) => /browser storage/i.test(line));
  // What the page told the game about its stores, in order: 1 failing, 0 working again. The glue's first
  // call of an export puts the export itself in its place, which the setter keeps behind the record.
  const watchReports = () => page.evaluate(() => {
    window.storageReports = [];
    let report = Module._dicegame_storage_failing;
    Object.defineProperty(Module, '_dicegame_storage_failing', {
      configurable: true,
      get: () => (failing) => {
        window.storageReports.push(failing);
        return report(failing);
      },
      set: (exported) => { report = exported; },
    });
  });
  const reports = () => page.evaluate(() => window.storageReports);
  const failing = () => page.evaluate(() => window.dicegame.storageFailing?.());
  const noticeShown = async () => (await state(page)).game.storage.noticeShown;
  const moveAndStore = async (what) => (await playOneMove(phone)) && (await readyForMove(page)) &&
    waitFor(page, `${what}: progress stored`, () => !window.dicegame.storageBusy());
  const resumedAfterReload = async (what) => {
    const saved = (await state(page)).game;
    await loadGame(phone, url);
    await watchReports();
    if (!(await menuReady(page)) || !check(await isShown(page, 'resumeBtn'), `${what}: the game is offered after a reload`)) {
      return false;
    }
    await tap(phone, 'resumeBtn');
    if (!(await readyForMove(page))) return false;
    const resumed = (await state(page)).game;
    return check(JSON.stringify(boardLevels(resumed)) === JSON.stringify(boardLevels(saved)) &&
      resumed.score === saved.score, `${what}: the reload resumes the board and score played last`,
      `score ${saved.score} -> ${resumed.score}`);
  };

  await loadGame(phone, url);
  await watchReports();
  if (!(await moveAndStore('before the storage is cleared'))) return phone;
  await clearStorage();
  if (!(await moveAndStore('after the storage was cleared'))) return phone;
  check(!(await failing()) && (await reports()).length === 0, 'storage cleared under the game: the store after it works',
    JSON.stringify(await reports()));
  check(!(await noticeShown()), 'storage cleared under the game: no notice for what the page mends itself');
  check(storageLines().length === 1, 'storage cleared under the game: one log line', storageLines().join(' | '));
  if (!(await resumedAfterReload('storage cleared under the game'))) return phone;

  // Broken: every attempt to open the storage is refused until the test allows it again.
  await page.evaluate(() => {
    window.openStorage = IDBFactory.prototype.open;
    IDBFactory.prototype.open = () => { throw new DOMException('refused by the test', 'UnknownError'); };
  });
  await clearStorage();
  if (!(await playOneMove(phone))) return phone;
  const told = await waitFor(page, 'the page gives up storing for now', () => window.dicegame.storageFailing?.());
  check(told && JSON.stringify(await reports()) === '[1]', 'storage broken: the game is told that stores fail',
    JSON.stringify(await reports()));
  check(await waitFor(page, 'the notice shows', () => window.dicegame.state().game.storage.noticeShown),
    'storage broken: the player is told that progress can\'t be saved');
  await page.evaluate(() => { IDBFactory.prototype.open = window.openStorage; });
  if (!(await readyForMove(page)) || !(await moveAndStore('storage mended'))) return phone;
  check(!(await failing()) && JSON.stringify(await reports()) === '[1,0]',
    'storage mended: the game is told that stores work again', JSON.stringify(await reports()));
  check(await waitFor(page, 'the notice goes', () => !window.dicegame.state().game.storage.noticeShown),
    'storage mended: the notice goes');
  check(storageLines().length === 2, 'storage broken: one more log line', storageLines().join(' | '));
  await resumedAfterReload('storage mended');
  check(phone.faults.length === 0, 'no errors from the page when its storage is lost', phone.faults.join(' | '));
  return phone;
}

// A portal's Ad Placement API that always has an advertisement: a reward placement is offered at once and
// its advertisement, once shown, is watched to the end; a "next" placement shows nothing. Calls are kept in
// window.adCalls.
function fakeAdPlacementApi() {
  window.adCalls = [];
  window.adConfig = (options) => window.adCalls.push({ config: options });
  window.adBreak = (placement) => {
    window.adCalls.push({ type: placement.type, name: placement.name });
    setTimeout(() => {
      if (placement.type !== 'reward') return placement.adBreakDone?.({ breakStatus: 'notReady' });
      placement.beforeReward(() => {
        placement.beforeAd?.();
        setTimeout(() => {
          placement.adViewed?.();
          placement.afterAd?.();
          placement.adBreakDone?.({ breakStatus: 'viewed' });
        }, 100);
      });
    }, 50);
  };
}

// Advertisements come from the portal's Ad Placement API when the page has one, else from the game's own
// card; either way a rewarded one is ready soon after start, and analytics events are readable.
async function advertisements(browser, url, withAdBreak) {
  const phone = await openPage(browser, { withoutStorage: true, adBreak: withAdBreak });
  const how = withAdBreak ? 'with the page\'s adBreak' : 'without adBreak';
  await loadGame(phone, url);
  if (!(await menuReady(phone.page))) return phone;
  await closeHowToPlay(phone);
  await waitFor(phone.page, `a rewarded advertisement loaded ${how}`,
    () => window.dicegame.state().rewards?.ads?.rewardedLoaded === true);
  const { ads } = (await state(phone.page)).rewards;
  check(ads.provider === (withAdBreak ? 'web' : 'local'), `advertisements ${how} come from the right network`,
    ads.provider);
  if (withAdBreak) {
    const calls = await phone.page.evaluate(() => window.adCalls);
    check(calls.some((call) => call.type === 'reward' && call.name === 'dicegame-rewarded'),
      'the rewarded placement is named by the web build\'s configuration', JSON.stringify(calls));
    check(calls.some((call) => call.config), 'adConfig is called');
  }
  check(Array.isArray(await phone.page.evaluate(() => window.dicegame.events())), `events() is a list ${how}`);
  check(phone.faults.length === 0, `no errors from the page ${how}`, phone.faults.join(' | '));
  return phone;
}

// A fresh install plays by touch to its first score goal: the panel shows with a free charge and the
// goal's analytics event, and closing it (through the interstitial the local network shows) unlocks Undo
// with its tutorial.
async function firstGoal(browser, url) {
  const phone = await openPage(browser);
  const { page } = phone;
  await loadGame(phone, url);
  if (!(await menuReady(page))) return phone;
  await closeHowToPlay(phone);
  const goalShown = () => state(page).then((s) => s.rewards.goalPanel.shown);
  const charges = (s) => s.game.powerUps.undoCount + s.game.powerUps.bombCount;
  const start = await state(page);
  // Until the goal panel takes the screen: each time the game is ready for a move, drag the piece.
  for (let move = 0; move < kGoalMoves; move++) {
    const ready = await readyForMove(page, { orGoal: true });
    if (!ready || (await goalShown()) || !(await dropPiece(phone, { eager: true }))) break;
  }
  if (!check(await waitFor(page, 'the first goal announced', () => window.dicegame.state().rewards.goalPanel.shown),
    'a fresh install reaches its first score goal by touch')) return phone;
  await waitFor(page, 'the goal announced in full', () => !window.dicegame.state().rewards.goalPanel.announcing);
  const announced = await state(page);
  check(announced.rewards.goalPanel.headline === 'Next Goal', 'the goal panel names the next goal',
    announced.rewards.goalPanel.headline);
  check(charges(announced) === charges(start) + 1, 'the goal grants one free charge',
    `${charges(start)} -> ${charges(announced)}`);
  const events = await page.evaluate(() => window.dicegame.events());
  check(events.some((event) => event.name === 'ScoreMark_01_Passed'), 'the goal reaches analytics',
    JSON.stringify(events.map((event) => event.name)));
  await page.screenshot({ path: path.join(outputDir, 'browser-test-goal.png') });

  await tap(phone, 'scoreMarkUI');
  if (await waitFor(page, 'the interstitial card', () => window.dicegame.state().rewards.ads.open === 'interstitial')) {
    await tap(phone, 'adCardCloseBtn');
  }
  if (check(await waitFor(page, 'the Undo tutorial', () => window.dicegame.state().objects.undoTut?.activeInHierarchy),
    'closing the first goal unlocks Undo with its tutorial')) {
    await page.screenshot({ path: path.join(outputDir, 'browser-test-undo-unlocked.png') });
    await tap(phone, 'undoTutOkBtn');
    check(await waitFor(page, 'the tutorial closed', () => !window.dicegame.state().objects.undoTut?.activeInHierarchy),
      'the Undo tutorial closes with its button');
  }
  check(phone.faults.length === 0, 'no errors from the page on the way to the first goal', phone.faults.join(' | '));
  return phone;
}

// A desktop browser has no touch screen: the mouse is the first finger.
async function desktopMouse(browser, url) {
  const desk = await openPage(browser, { desktop: true });
  await loadGame(desk, url);
  if (!(await menuReady(desk.page))) return desk;
  check(await closeHowToPlay(desk), 'on a desktop the how-to-play card closes with a click');
  if (!(await readyForMove(desk.page))) return desk;
  const drop = await dropPiece(desk, { quiet: true });
  if (check(drop !== null, 'room for a drop by mouse')) await checkLanded(desk.page, drop, 'dragged by mouse');
  check(desk.faults.length === 0, 'no errors from the page on a desktop', desk.faults.join(' | '));
  return desk;
}

// Art as sharp as the screen at any pixel ratio: the canvas has the device's own pixels, and each SVG is
// rasterised at the scale that fills them with the game's 1080 x 1920 reference screen, not stretched from
// one fixed raster. Writes a screenshot of each.
const kArtProbe = 'art/board/tile.svg';
async function artAtEachPixelRatio(browser, url) {
  const probeWidth = Number(/\swidth="([\d.]+)"/.exec(readFileSync(path.join(here, '..', '..', 'assets', kArtProbe),
    'utf8'))[1]);
  const scales = {};
  for (const ratio of [1, 2, 3]) {
    const phone = await openPage(browser, { pixelRatio: ratio });
    try {
      await loadGame(phone, url);
      const seen = await phone.page.evaluate((probe) => {
        const box = Module.canvas.getBoundingClientRect();
        return { canvas: [Module.canvas.width, Module.canvas.height], css: [box.width, box.height],
          art: Module.dicegameArtSize(probe) };
      }, kArtProbe);
      const [width, height] = seen.canvas;
      check(width === Math.round(seen.css[0] * ratio) && height === Math.round(seen.css[1] * ratio),
        `at DPR ${ratio} the canvas has the screen's pixels`, `${width}x${height} for ${seen.css.join('x')} CSS px`);
      const scale = Math.min(width / 1080, height / 1920);
      check(seen.art !== null && Math.abs(seen.art[2] - scale) < 1e-6 && seen.art[0] === Math.round(probeWidth * scale),
        `at DPR ${ratio} the art is rasterised for the screen's pixels`, JSON.stringify(seen.art));
      scales[ratio] = seen.art?.[2];
      if (ratio === 3) await artDrawnTogether(phone.page);
      await phone.page.screenshot({ path: path.join(outputDir, `browser-test-dpr${ratio}.png`) });
    } finally {
      await phone.context.close();
    }
  }
  check(Math.abs(scales[3] / scales[1] - 3) < 0.01, 'the art at DPR 3 has three times the pixels of DPR 1 across',
    `${scales[1]} and ${scales[3]}`);
}

// The page draws art asked for together from one sheet: each piece must come out as it does drawn alone,
// although the files share ids (the two buttons both define "face", in their own colours). Alike to a
// level or two, but for a few edge pixels: a button's blurred shadow cut from a band of the sheet lands a
// pixel or so of it up to 14 levels apart. A piece drawn with another's colours, or moved by a pixel,
// differs in thousands.
const kSameLevel = 2;
const kEdgeLevels = 16;
const kEdgeShare = 1e-4;
const kSharedIdArt = ['ui/button_grey.svg', 'ui/button_green.svg', 'ui/panel.svg', 'board/board_frame.svg',
  'backgrounds/classic.svg'];
async function artDrawnTogether(page) {
  const texts = kSharedIdArt.map((name) => readFileSync(path.join(here, '..', '..', 'assets', 'art', name), 'utf8'));
  const differences = await page.evaluate(async ([texts, kSameLevel]) => {
    const pixels = (source) => {
      const canvas = new OffscreenCanvas(source.width, source.height);
      const context = canvas.getContext('2d');
      context.drawImage(source, 0, 0);
      return context.getImageData(0, 0, source.width, source.height).data;
    };
    const together = await window.dicegame.drawTogether(texts);
    return Promise.all(texts.map(async (text, i) => {
      if (!(together[i] instanceof ImageBitmap)) return String(together[i]);
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
      await image.decode();
      const alone = await createImageBitmap(image, { resizeWidth: together[i].width, resizeHeight: together[i].height,
        resizeQuality: 'high' });
      const [a, b] = [pixels(alone), pixels(together[i])];
      let largest = 0, apart = 0;
      for (let k = 0; k < a.length; k++) {
        const difference = Math.abs(a[k] - b[k]);
        largest = Math.max(largest, difference);
        if (difference > kSameLevel) apart++;
      }
      return { largest, share: apart / a.length };
    }));
  }, [texts, kSameLevel]);
  const same = (difference) => difference.largest <= kEdgeLevels && difference.share <= kEdgeShare;
  check(differences.every(same), 'art drawn together on one sheet is the art drawn alone',
    kSharedIdArt.map((name, i) => `${name}: ${JSON.stringify(differences[i])}`).join(', '));
}

// Starts a game from wherever a visit lands (menu, first-run card) and drops one piece by touch.
async function playOneMove(phone) {
  if (!(await menuReady(phone.page))) return false;
  if (await isShown(phone.page, 'newGameBtn')) await tap(phone, 'newGameBtn');
  await closeHowToPlay(phone);
  return (await readyForMove(phone.page)) && (await dropPiece(phone)) !== null;
}

const stopServing = (server) => new Promise((resolve) => {
  server.closeAllConnections();
  server.close(resolve);
});

// Installable and playable offline: the manifest as Chromium reads it, the second visit with no server at
// all, then a new version of the site, which the visit after the one that found it runs whole.
async function offlineAndUpdate(browser) {
  const copy = mkdtempSync(path.join(os.tmpdir(), 'dicegame-site-'));
  cpSync(site, copy, { recursive: true });
  let server = await serve(copy);
  const port = server.address().port;
  const siteUrl = `http://127.0.0.1:${port}/index.html`;
  const phone = await openPage(browser);
  try {
    const { page } = phone;
    await loadGame(phone, siteUrl);
    const active = await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => !!registration.active));
    check(active, 'the service worker keeps the page');
    const cdp = await phone.context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0 && manifest.data !== undefined, 'the manifest is valid',
      JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data ?? '{}');
    check(parsed.display === 'standalone' && parsed.orientation === 'portrait' && parsed.theme_color === '#1d2a44',
      'the manifest asks for a standalone portrait app in the page colour', manifest.data);
    // A test browser's contexts are private windows, which never install: that one reason aside, none.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const reasons = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
    check(reasons.length === 0, 'the page can be added to the home screen', JSON.stringify(reasons));

    await stopServing(server);
    await loadGame(phone, siteUrl);
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'offline, the page comes from its cache');
    check(await playOneMove(phone), 'offline, the second visit plays by touch');

    // A new version on the server: the worker's version and the page change.
    writeFileSync(path.join(copy, 'index.html'), readFileSync(path.join(copy, 'index.html'), 'utf8')
      .replace('<title>', '<!-- next version -->\n<title>'));
    writeFileSync(path.join(copy, 'service-worker.js'), readFileSync(path.join(copy, 'service-worker.js'), 'utf8')
      .replace(/const kVersion = '[^']*'/, "const kVersion = 'next-version'"));
    server = await serve(copy, port);
    await loadGame(phone, siteUrl);
    // Asked for the update outright rather than left to the browser's own check after a navigation, which it
    // may put off; a version that never arrives fails the check instead of holding the run.
    const waiting = await page.evaluate((timeout) => new Promise((resolve) => {
      const deadline = Date.now() + timeout;
      const poll = async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration && registration.waiting) resolve(true);
        else if (Date.now() > deadline) resolve(false);
        else setTimeout(poll, 50);
      };
      navigator.serviceWorker.getRegistration().then((registration) => registration?.update())
        .catch(() => {}).finally(poll);
    }), kTimeout);
    check(waiting && (await page.content()).indexOf('next version') < 0,
      'a new version waits while a page of the old one is open');
    // The last page of the old version closed; the new one takes over once the browser has let it go.
    await page.close();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const next = await phone.context.newPage();
    await next.goto(siteUrl);
    await next.waitForFunction(() => window.dicegame && window.dicegame.firstFrameTime() !== null, null,
      { timeout: kTimeout, polling: 'raf' });
    const kept = await next.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      const page = await (await cache.match('index.html')).text();
      return { names, nextPage: page.includes('next version'), files: (await cache.keys()).length };
    });
    check((await next.content()).includes('next version'), 'the visit after runs the new version');
    check(kept.names.length === 1 && kept.names[0] === 'dicegame-next-version' && kept.nextPage && kept.files >= 9,
      "the new version's cache replaced the old one whole", JSON.stringify(kept));
  } finally {
    await phone.context.close();
    await stopServing(server);
    rmSync(copy, { recursive: true, force: true });
  }
}

// --- Run --------------------------------------------------------------------------------------------------

// The figures of a first visit, the game's beside the bare page's, all from this one run.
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

class FiguresOnly extends Error {}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const bareServer = await serve(bareSite);
const bareUrl = `http://127.0.0.1:${bareServer.address().port}/index.html`;
const browser = await launch();
try {
  const figures = await measurePages(browser, { game: url, bare: bareUrl }, { viewport: kViewport });
  printFigures(figures);
  console.log(`      download: ${figures.game.download.total} bytes gzip in all (budget ${kDownloadBudget})`);
  check(figures.game.download.total <= kDownloadBudget, 'download within 1.5 MB gzip',
    `${figures.game.download.total} bytes`);
  const firstFiles = Object.keys(figures.game.download.files);
  check(!firstFiles.some((name) => name.startsWith('art/')), "the other themes' art is not fetched before the first frame",
    firstFiles.join(' '));
  if (process.env.FIGURES_ONLY === '1') throw new FiguresOnly();
  const phone = await firstGame(browser, url);
  const firstRunLog = [...phone.logErrors];
  await resumeAfterReload(phone, url);
  await choicesAfterReload(phone, url);
  check(phone.faults.length === 0, 'no errors from the page', phone.faults.join(' | '));
  check(phone.dialogs === 0, 'no dialogs');
  await phone.context.close();
  await (await withoutStorage(browser, url, firstRunLog)).context.close();
  await (await storageLostWhilePlaying(browser, url)).context.close();
  await (await leftWhileArtArrives(browser, url)).context.close();
  await (await desktopMouse(browser, url)).context.close();
  await (await twoTabs(browser, url)).context.close();
  for (const withAdBreak of [true, false]) await (await advertisements(browser, url, withAdBreak)).context.close();
  await (await firstGoal(browser, url)).context.close();
  await artAtEachPixelRatio(browser, url);
  await offlineAndUpdate(browser);
} catch (error) {
  if (!(error instanceof FiguresOnly)) check(false, 'browser test ran to the end', error.stack);
} finally {
  await browser.close();
  server.close();
  bareServer.close();
}

if (missedTargets.length > 0) console.log(`targets missed: ${missedTargets.join('; ')}`);

console.log(`browser: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);
