// The browser's storage refused, taken away under a running game, and broken for a while: the game plays
// on, tells the player only what the page cannot mend itself, and keeps its progress.

import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { boardLevels, closeHowToPlay, isShown, loadGame, menuReady, readyForMove, state, tap,
  waitFor } from '../support/page.mjs';
import { dropPiece, playOneMove } from '../support/planner.mjs';

// Storage refused (as in some private modes): the game runs in memory, and says so in one log line only.
export async function withoutStorage(browser, url, firstRunLog) {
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
export async function storageLostWhilePlaying(browser, url) {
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
