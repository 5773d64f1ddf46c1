// A desktop browser has no touch screen: the mouse is the first finger.

import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { closeHowToPlay, loadGame, menuReady, readyForMove } from '../support/page.mjs';
import { checkLanded, dropPiece } from '../support/planner.mjs';

export async function desktopMouse(browser, url) {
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
