// The game through its page's hook (window.dicegame): waiting for what the game shows, reading its
// state, and tapping what it names, as a player would.

import { check } from './checks.mjs';
import { kTimeout } from './settings.mjs';

// On a timeout, `explain` (if given) says what the page was doing instead.
export async function waitFor(page, what, predicate, argument, explain = null) {
  try {
    await page.waitForFunction(predicate, argument, { timeout: kTimeout, polling: 'raf' });
    return true;
  } catch {
    return check(false, what, explain ? `timed out: ${await explain().catch((error) => error.message)}` : 'timed out');
  }
}

// Whether the predicate comes true within a few seconds; no check fails when it does not.
export const soon = (page, predicate, seconds = 3, argument = undefined) =>
  page.waitForFunction(predicate, argument, { timeout: seconds * 1000, polling: 'raf' }).then(() => true, () => false);

export const state = (page) => page.evaluate(() => window.dicegame.state());
export const screenPoint = (page, name) => page.evaluate((n) => window.dicegame.screenPoint(n), name);
export const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

export const freeTiles = (game) => Object.values(game.tiles).filter((tile) => !tile.occupied).length;
export const boardLevels = (game) => Object.fromEntries(Object.entries(game.tiles).map(([name, tile]) => [name, tile.level]));

export async function loadGame(phone, url) {
  await phone.page.goto(url);
  await waitFor(phone.page, 'first frame drawn', () => window.dicegame && window.dicegame.firstFrameTime() !== null);
  return phone.page.evaluate(() => window.dicegame.firstFrameTime());
}

// The menu is usable once the opening board has settled; a first run skips it and starts a game with the
// how-to-play card over it.
export const menuReady = (page) => waitFor(page, 'menu or first game ready', () => {
  const game = window.dicegame.state()?.game;
  return game && game.buttons && (game.buttons.newGameBtn === true || game.flags.isGameStarted);
});

export const isShown = async (page, name) => (await state(page)).objects[name]?.activeInHierarchy === true;

export async function tap(phone, name) {
  const point = await screenPoint(phone.page, name);
  if (!check(point !== null, `${name} is on the screen`)) return false;
  await phone.finger.down(point);
  await nextFrame(phone.page);
  await phone.finger.up(point);
  await nextFrame(phone.page);
  return true;
}

export async function closeHowToPlay(phone) {
  const { page } = phone;
  if (!(await isShown(page, 'howToPlayTut'))) return false;
  await waitFor(page, 'how-to-play button usable', () => window.dicegame.state().game.buttons.howToPlayTutOkBtn);
  await tap(phone, 'howToPlayTutOkBtn');
  return waitFor(page, 'how-to-play card closed', () => !window.dicegame.state().objects.howToPlayTut?.activeInHierarchy);
}

// Waits until the game is ready for the next move: a piece in the holder, nothing moving, for a few frames
// on end; or, when asked, until a score goal's panel takes the screen instead. (A count-up reaches its
// total a frame before the goal it passed is announced: a finger put down in that frame lands on the goal
// panel, and lifted once the panel can be closed, closes it.)
const kReadyFrames = 3;
export const readyForMove = async (page, { orGoal = false } = {}) => {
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

// A score goal's panel, shown while playing on, closed as a player closes it: its button, the
// advertisement card that may follow, and the tutorial of the power-up it unlocked. True when the game is
// ready for the next move; at once when no goal panel is shown.
export async function closeGoalPanel(phone) {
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
