// A fresh install's game one die short of its first score goal (stored for resuming, so no luck of the
// pieces decides whether it gets there) reaches the goal by touch: the panel shows with a free charge and
// the goal's analytics event, and closing it (through the interstitial the local network shows) unlocks
// Undo with its tutorial.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { closeHowToPlay, loadGame, menuReady, state, tap, waitFor } from '../support/page.mjs';
import { dropPiece } from '../support/planner.mjs';
import { assetsDir, outputDir } from '../support/settings.mjs';
import { resumeStoredGame } from '../support/stored-game.mjs';

const kFirstGoal = JSON.parse(readFileSync(path.join(assetsDir, 'scene_settings.json'), 'utf8')).scoreMark;

export async function firstGoal(browser, url) {
  const phone = await openPage(browser);
  const { page } = phone;
  await loadGame(phone, url);
  if (!(await menuReady(page))) return phone;
  await closeHowToPlay(phone);
  // Any die placed scores its level, one at least.
  if (!(await resumeStoredGame(phone, url, { board: {}, piece: [1], score: kFirstGoal - 1 }))) return phone;
  const charges = (s) => s.game.powerUps.undoCount + s.game.powerUps.bombCount;
  const start = await state(page);
  const drop = await dropPiece(phone, { quiet: true });
  if (!check(drop !== null && await waitFor(page, 'the first goal announced',
    () => window.dicegame.state().rewards.goalPanel.shown), 'a fresh install reaches its first score goal by touch')) {
    return phone;
  }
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
