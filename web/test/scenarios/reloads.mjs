// What a reload keeps: the game in progress, offered for resuming, also when the reload comes in the middle
// of a save; and the player's mutes and theme choices.

import path from 'node:path';
import { check } from '../support/checks.mjs';
import { boardLevels, isShown, loadGame, menuReady, readyForMove, state, tap, waitFor } from '../support/page.mjs';
import { dropPiece, roomForThePiece } from '../support/planner.mjs';
import { outputDir } from '../support/settings.mjs';

export async function resumeAfterReload(phone, url) {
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
  // The reload comes with the save, some frames after the finger lifts: waiting for the page's URL would
  // find the old page still there.
  const reloaded = page.waitForEvent('load').catch(() => null);
  const drop = await dropPiece(phone);
  // Only a failed drop is asked why: a made one has set off the reload.
  if (!check(drop !== null, 'a move before the interrupted save', drop ? '' : await roomForThePiece(page))) return;
  const linesBefore = phone.logErrors.length + phone.faults.length;
  await reloaded;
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

// The player mutes both sounds and picks the Christmas dice on the Xmas background from the main menu; a
// reload brings all four back, the music still looping, silently.
export async function choicesAfterReload(phone, url) {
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
