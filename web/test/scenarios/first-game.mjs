// A new player's first visit on a phone: the first frame and what is drawn for it, the canvas, the state
// hook, sound after the first touch, the how-to-play card, and drops by touch: one ended, one canceled,
// one after two fingers lifted outside the canvas; then the canvas follows a resize.

import { check, ms } from '../support/checks.mjs';
import { checkLanded, dropPiece } from '../support/planner.mjs';
import { closeHowToPlay, isShown, loadGame, menuReady, readyForMove, screenPoint, state,
  waitFor } from '../support/page.mjs';
import { openPage } from '../support/browser.mjs';
import { kViewport } from '../support/settings.mjs';

const kFirstFrameTarget = 1000;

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

export async function firstGame(browser, url) {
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
  return phone;
}
