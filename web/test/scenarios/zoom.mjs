// Zoom: the page lets a reader zoom, and the game keeps its gestures. A pinch on the game is play, so the
// page stays at its scale; a pinch on the page beside the game (the bands a wide window leaves) zooms it,
// which shows that the first pinch was really a pinch the browser could have taken.

import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { loadGame, menuReady, soon } from '../support/page.mjs';

const pageScale = (page) => page.evaluate(() => window.visualViewport.scale);

// Two fingers through the DevTools protocol's touch events, spreading apart upward and downward.
async function pinch(cdp, x, y) {
  const fingers = (apart) => [{ x, y: y - apart, id: 1 }, { x, y: y + apart, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(40) });
  for (let apart = 50; apart <= 160; apart += 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function pinchOnTheGame(browser, url) {
  const phone = await openPage(browser);
  const { page } = phone;
  // Wider than the game's 3:4 at most: bands of page on either side of the canvas.
  await page.setViewportSize({ width: 600, height: 600 });
  await loadGame(phone, url);
  if (!(await menuReady(page))) return phone;
  const cdp = await phone.context.newCDPSession(page);
  const canvas = await page.locator('#canvas').boundingBox();
  check(canvas.x >= 60, 'the wide window leaves page beside the game', JSON.stringify(canvas));

  // The game's own touch handlers cancel what the browser would do, too; the style says so up front, so
  // the browser need not wait for them to know that a gesture on the game is not its own.
  const touchAction = await page.locator('#canvas').evaluate((element) => getComputedStyle(element).touchAction);
  check(touchAction === 'none', 'the game takes every gesture on it', touchAction);
  await pinch(cdp, canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  check(await pageScale(page) === 1, 'a pinch on the game leaves the page at its scale', `${await pageScale(page)}`);
  await pinch(cdp, canvas.x / 2, canvas.y + canvas.height / 2);
  const zoomed = await soon(page, () => window.visualViewport.scale > 1.2);
  check(zoomed, 'a pinch beside the game zooms the page', `${await pageScale(page)}`);
  return phone;
}
