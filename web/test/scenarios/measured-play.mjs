// Five seconds of play and more, as a player meets it, with every frame's work measured: a stored game
// with a chain of merges in reach is resumed, its piece dropped where the chain starts (a praise text
// shows), more pieces dragged onto free tiles, then the settings and theme panels opened and closed.
// Every frame is labelled with what the game showed, so the longest one can be named.

import path from 'node:path';
import { check, ms, percentile } from '../support/checks.mjs';
import { closeGoalPanel, readyForMove, state, tap, waitFor } from '../support/page.mjs';
import { dropPiece } from '../support/planner.mjs';
import { outputDir } from '../support/settings.mjs';
import { resumeStoredGame } from '../support/stored-game.mjs';

const kPlaySeconds = 5;
// How long play may go on for a praise text to show.
const kPraiseSeconds = 60;

// A die of level 1 dropped on (2, 2) merges with the ones left and right of it into a 2, which merges with
// the twos below and above into a 3: two merges in a row, which bring a praise text.
const kChainInReach = {
  board: { '(1.0, 2.0)': 1, '(3.0, 2.0)': 1, '(2.0, 1.0)': 2, '(2.0, 3.0)': 2 },
  piece: [1],
  score: 0,
  chainStart: ['(2.0, 2.0)'],
};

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

// Prints the frames' work and returns the longest frame's, with what it showed.
function frameWork(moves, { times, kinds }) {
  console.log(`      ${moves} moves and the panels in ${times.intervals.length} frames:` +
    ` interval median ${ms(percentile(times.intervals, 0.5))}, 99th percentile ${ms(percentile(times.intervals, 0.99))};` +
    ` work median ${ms(percentile(times.work, 0.5))}, 99th percentile ${ms(percentile(times.work, 0.99))}`);
  const longest = Math.max(...times.work);
  const at = times.work.indexOf(longest);
  const worst = {};
  times.work.forEach((work, i) => { worst[kinds[i]] = Math.max(worst[kinds[i]] ?? 0, work); });
  console.log(`      longest frame of work by what it showed: ${Object.entries(worst).sort((a, b) => b[1] - a[1])
    .map(([kind, work]) => `${kind} ${ms(work)}`).join(', ')}`);
  return { longest, detail: `frame ${at + 1} of ${times.work.length}: ${kinds[at]}` +
    `${at > 0 ? ` (the frame before: ${kinds[at - 1]})` : ''}` };
}

// Returns the longest frame of play's work and what it showed, or null when the play could not start.
export async function measuredPlay(phone, url) {
  const { page } = phone;
  if (!(await resumeStoredGame(phone, url, kChainInReach))) return null;
  await page.evaluate(() => window.dicegame.resetFrameTimes());
  await labelFrames(page);
  const playEnd = Date.now() + kPlaySeconds * 1000;
  const praiseEnd = Date.now() + kPraiseSeconds * 1000;
  let moves = 0;
  const playing = async () => Date.now() < playEnd || (Date.now() < praiseEnd && !(await praiseShown(page)));
  while (await playing()) {
    if (!(await readyForMove(page, { orGoal: true }))) break;
    if ((await state(page)).rewards.goalPanel.shown && !(await closeGoalPanel(phone))) break;
    if (!(await dropPiece(phone, moves === 0 ? { at: kChainInReach.chainStart } : {}))) break;
    moves++;
  }
  if (await readyForMove(page, { orGoal: true })) await closeGoalPanel(phone);
  const panels = await openAndCloseThePanels(phone);
  const frames = await stopFrameLabels(page);
  check(moves > 0, 'more moves played by touch');
  check(frames.kinds.some((kind) => kind.includes('praise')), 'a praise text showed during the measured play',
    `${moves} moves`);
  check(panels, 'the settings and theme panels opened and closed during the measured play');
  const longest = frameWork(moves, frames);

  await readyForMove(page);
  await page.screenshot({ path: path.join(outputDir, 'browser-test-game.png') });
  return longest;
}
