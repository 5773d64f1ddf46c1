// Drops by touch: where a piece can go (free tiles, or tiles a scenario names), and the drag that takes it
// there. The planner knows the board's geometry and nothing of how the game merges: a scenario that
// wants merges starts from a stored game that has them in reach (stored-game.mjs).

import { check } from './checks.mjs';
import { closeHowToPlay, freeTiles, isShown, menuReady, nextFrame, readyForMove, screenPoint, state, tap,
  waitFor } from './page.mjs';

const kSides = [[1, 0], [-1, 0], [0, 1], [0, -1]];
// Long enough for a pair to turn and a piece let go to glide back to the holder.
const kTurnWait = 600;

function tileXY(name) {
  const match = /^\((-?\d+\.\d), (-?\d+\.\d)\)$/.exec(name);
  return match ? [Number(match[1]), Number(match[2])] : null;
}

const tileName = ([x, y]) => `(${x.toFixed(1)}, ${y.toFixed(1)})`;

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

// The tiles a scenario names for the piece's dice, if they are free and lie as the dice do.
function namedPlacement(game, offsets, names) {
  if (names.length !== offsets.length || !names.every((name) => game.tiles[name] && !game.tiles[name].occupied)) {
    return null;
  }
  const [x0, y0] = tileXY(names[0]);
  const asTheDiceLie = names.every((name, i) => {
    const [x, y] = tileXY(name);
    return x - x0 === offsets[i][0] - offsets[0][0] && y - y0 === offsets[i][1] - offsets[0][1];
  });
  return asTheDiceLie ? names : null;
}

// Why a piece found no tiles: how many are free, and the dice waiting to be played.
export async function roomForThePiece(page) {
  const game = (await state(page)).game;
  return `${freeTiles(game)} free tiles, piece of ${game.holder.length} dice at ` +
    JSON.stringify(game.holder.map((die) => die.localPosition.slice(0, 2)));
}

// Drags the piece with one finger so that its dice land on free tiles (on the tiles `at` names, when
// given); returns the tiles' names and the dice's levels, or null.
export async function dropPiece(phone, { canceled = false, quiet = false, at = null, turns = 0 } = {}) {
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
  const tiles = at ? namedPlacement(lifted.game, rounded, at)
    : calm || placementFor(lifted.game, rounded, levels, { quiet: false });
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
    return (await readyForMove(page)) ? dropPiece(phone, { canceled, quiet, at, turns: turns + 1 }) : null;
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
export async function checkLanded(page, drop, how) {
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

// Starts a game from wherever a visit lands (menu, first-run card) and drops one piece by touch.
export async function playOneMove(phone) {
  if (!(await menuReady(phone.page))) return false;
  if (await isShown(phone.page, 'newGameBtn')) await tap(phone, 'newGameBtn');
  await closeHowToPlay(phone);
  return (await readyForMove(phone.page)) && (await dropPiece(phone)) !== null;
}
