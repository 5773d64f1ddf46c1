// Browser test of the web build, as a new player on a phone would meet it: Debian's chromium, headless, with
// a touch screen of 390 x 844 CSS pixels at 3 device pixels each. Serves the built site from 127.0.0.1,
// prints the figures of a first visit beside the bare SDL2 page's (figures.mjs), then plays the scenarios
// (scenarios/): a first game dragged by touch (one lift canceled, two fingers lifted outside the canvas, a
// resize), measured play to a praise text and through the panels, a reload that resumes, one in the middle
// of a save, the mutes and themes kept over a reload, no browser storage, storage cleared or broken under a
// running game, art cut off by leaving the page, a desktop mouse, two tabs that play one at a time, the
// advertisements, a first score goal, the art's rasters at DPR 1, 2 and 3, and the site installable,
// offline and updated, and never kept with files of two versions. The scenarios share one server, one
// browser and the helpers in support/; the first ones build on what the first game left in storage.
// Writes screenshots beside the site.
//
//   node test/browser-test.mjs [SITE_DIR [BARE_SITE_DIR]]  (default: ../build/web/site, its bare-site sibling)
// Settings: CHROMIUM_PATH (default: chromium on PATH); FIGURES_ONLY=1 measures the first visits and the
// measured play, prints the figures and stops, for quick turns while working on the page's size and speed.

import { check, report } from './support/checks.mjs';
import { launch } from './support/browser.mjs';
import { serve, stopServing, urlOf } from './support/server.mjs';
import { bareSite, site } from './support/settings.mjs';
import { firstVisits, printFigures } from './figures.mjs';
import { advertisements } from './scenarios/advertisements.mjs';
import { artAtEachPixelRatio, leftWhileArtArrives } from './scenarios/art.mjs';
import { desktopMouse } from './scenarios/desktop.mjs';
import { firstGame } from './scenarios/first-game.mjs';
import { firstGoal } from './scenarios/first-goal.mjs';
import { measuredPlay } from './scenarios/measured-play.mjs';
import { openPage } from './support/browser.mjs';
import { loadGame } from './support/page.mjs';
import { offlineAndUpdate, otherVersionRefused } from './scenarios/offline.mjs';
import { choicesAfterReload, resumeAfterReload } from './scenarios/reloads.mjs';
import { storageLostWhilePlaying, withoutStorage } from './scenarios/storage.mjs';
import { twoTabs } from './scenarios/tabs.mjs';
import { pinchOnTheGame } from './scenarios/zoom.mjs';

// The scenarios that open a page of their own, each closed after it.
async function separatePages(browser, url, firstRunLog) {
  const scenarios = [
    () => withoutStorage(browser, url, firstRunLog),
    () => storageLostWhilePlaying(browser, url),
    () => leftWhileArtArrives(browser, url),
    () => desktopMouse(browser, url),
    () => twoTabs(browser, url),
    () => advertisements(browser, url, true),
    () => advertisements(browser, url, false),
    () => firstGoal(browser, url),
    () => pinchOnTheGame(browser, url),
  ];
  for (const scenario of scenarios) await (await scenario()).context.close();
}

const server = await serve(site);
const url = urlOf(server);
const bareServer = await serve(bareSite);
const browser = await launch();
try {
  const pages = { game: { url, server }, bare: { url: urlOf(bareServer), server: bareServer } };
  const figures = await firstVisits(browser, pages);
  if (process.env.FIGURES_ONLY === '1') {
    // The measured play resumes a stored game of its own: the first game's drops and checks can stay out.
    const phone = await openPage(browser);
    await loadGame(phone, url);
    printFigures(figures, await measuredPlay(phone, url));
    await phone.context.close();
  } else {
    const phone = await firstGame(browser, url);
    printFigures(figures, await measuredPlay(phone, url));
    const firstRunLog = [...phone.logErrors];
    await resumeAfterReload(phone, url);
    await choicesAfterReload(phone, url);
    check(phone.faults.length === 0, 'no errors from the page', phone.faults.join(' | '));
    check(phone.dialogs === 0, 'no dialogs');
    await phone.context.close();
    await separatePages(browser, url, firstRunLog);
    await artAtEachPixelRatio(browser, url);
    await offlineAndUpdate(browser);
    await otherVersionRefused(browser);
  }
} catch (error) {
  check(false, 'browser test ran to the end', error.stack);
} finally {
  await browser.close();
  await stopServing(server);
  await stopServing(bareServer);
}

process.exit(report() ? 0 : 1);
