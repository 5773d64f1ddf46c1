// Debian's chromium, headless, and the pages the scenarios open in it: a phone with a touch screen (or a
// desktop browser with a mouse), each in a fresh context, with one finger of real input events.

import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { kDesktopViewport, kViewport } from './settings.mjs';

function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found: install Debian\'s chromium or set CHROMIUM_PATH');
  }
}

export async function launch() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox refuses to run as root; anyone else keeps it.
    chromiumSandbox: !asRoot,
    // Chromium's own policy, as on phones: sound only after a gesture, which the game must unlock.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: [
      '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run',
    ],
  });
}

// Chromium's own notices on the error console that are no fault: SDL asks to cancel every touch event,
// and a touchcancel cannot be canceled.
const kBrowserNotices = [/^Ignored attempt to cancel a touchcancel event with cancelable=false/];

// A page of a fresh context, a phone unless asked for a desktop browser, that records the error lines and
// counts dialogs. `initScript` runs in the page before its own scripts.
export async function openPage(browser, { withoutStorage = false, desktop = false, initScript = null,
  pixelRatio = 3 } = {}) {
  const context = await browser.newContext(desktop
    ? { viewport: kDesktopViewport, deviceScaleFactor: 1 }
    : { viewport: kViewport, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: true });
  if (withoutStorage) {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
    });
  }
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  // The game's own log lines carry their level ("[error] No Bomb Count Key Found" on a first run is one);
  // anything else on the error console is a fault of the page.
  const phone = { context, page, logErrors: [], faults: [], dialogs: 0 };
  page.on('console', (message) => {
    if (message.type() !== 'error' || kBrowserNotices.some((notice) => notice.test(message.text()))) return;
    (message.text().startsWith('[error] ') ? phone.logErrors : phone.faults).push(message.text());
  });
  page.on('pageerror', (error) => phone.faults.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => {
    phone.dialogs++;
    dialog.dismiss().catch(() => {});
  });
  phone.finger = desktop ? mouseFinger(page) : touchFinger(await context.newCDPSession(page));
  return phone;
}

// One finger, as real input events: touches through the DevTools protocol, or the mouse. A touch may end by
// being canceled (as when the system takes over a gesture), which the game takes as a lift.
export function touchFinger(cdp) {
  const send = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchStart' || type === 'touchMove' ? [{ x: point.x, y: point.y, id: 1 }] : [],
  });
  return {
    down: (point) => send('touchStart', point),
    move: (point) => send('touchMove', point),
    up: (point, { canceled = false } = {}) => send(canceled ? 'touchCancel' : 'touchEnd', point),
  };
}

function mouseFinger(page) {
  return {
    down: async (point) => { await page.mouse.move(point.x, point.y); await page.mouse.down(); },
    move: (point) => page.mouse.move(point.x, point.y),
    up: async (point) => { await page.mouse.move(point.x, point.y); await page.mouse.up(); },
  };
}
