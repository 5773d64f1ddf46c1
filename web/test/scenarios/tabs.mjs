// Two tabs of one browser: one plays at a time, and the saved progress follows the tab that plays.

import { check } from '../support/checks.mjs';
import { openPage, touchFinger } from '../support/browser.mjs';
import { boardLevels, closeHowToPlay, isShown, loadGame, menuReady, readyForMove, state, tap,
  waitFor } from '../support/page.mjs';
import { dropPiece } from '../support/planner.mjs';

// Run in the page: the notice is opaque and the loading indicator under it hidden, so no "Loading... 100%"
// shows through it.
function nothingShowsThrough() {
  const backdrop = getComputedStyle(document.getElementById('tab-notice')).backgroundColor;
  return getComputedStyle(document.getElementById('loading')).visibility === 'hidden' && !backdrop.startsWith('rgba');
}

// Two tabs of one browser share the saved progress, so one plays at a time. The second tab says so and
// starts nothing until the player takes over there; the first then stops and writes nothing more, and a
// take-back loads the newest progress: no tab's stale copy overwrites the other's, and the high score never
// goes down.
export async function twoTabs(browser, url) {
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
  check(await second.page.evaluate(nothingShowsThrough), 'nothing of the page shows through the notice');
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
