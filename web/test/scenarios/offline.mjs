// Installable and playable offline: the manifest as Chromium reads it, the second visit with no server at
// all, then a new version of the site, which the visit after the one that found it runs whole; and a site
// whose files are not all of the worker's version, which is never kept.

import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { loadGame } from '../support/page.mjs';
import { playOneMove } from '../support/planner.mjs';
import { serve, stopServing, urlOf } from '../support/server.mjs';
import { kTimeout, site } from '../support/settings.mjs';

export async function offlineAndUpdate(browser) {
  const copy = mkdtempSync(path.join(os.tmpdir(), 'dicegame-site-'));
  cpSync(site, copy, { recursive: true });
  let server = await serve(copy);
  const port = server.address().port;
  const siteUrl = urlOf(server);
  const phone = await openPage(browser);
  try {
    const { page } = phone;
    await loadGame(phone, siteUrl);
    const active = await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => !!registration.active));
    check(active, 'the service worker keeps the page');
    const cdp = await phone.context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0 && manifest.data !== undefined, 'the manifest is valid',
      JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data ?? '{}');
    check(parsed.display === 'standalone' && parsed.orientation === 'portrait' && parsed.theme_color === '#1d2a44',
      'the manifest asks for a standalone portrait app in the page colour', manifest.data);
    // A test browser's contexts are private windows, which never install: that one reason aside, none.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const reasons = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
    check(reasons.length === 0, 'the page can be added to the home screen', JSON.stringify(reasons));

    await stopServing(server);
    await loadGame(phone, siteUrl);
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'offline, the page comes from its cache');
    check(await playOneMove(phone), 'offline, the second visit plays by touch');

    // A new version on the server: the page changes, and the worker's version and the page's hash with it.
    const nextPage = readFileSync(path.join(copy, 'index.html'), 'utf8').replace('<title>', '<!-- next version -->\n<title>');
    writeFileSync(path.join(copy, 'index.html'), nextPage);
    writeFileSync(path.join(copy, 'service-worker.js'), readFileSync(path.join(copy, 'service-worker.js'), 'utf8')
      .replace(/const kVersion = '[^']*'/, "const kVersion = 'next-version'")
      .replace(/'index\.html': '[0-9a-f]*'/, `'index.html': '${createHash('sha256').update(nextPage).digest('hex')}'`));
    server = await serve(copy, port);
    await loadGame(phone, siteUrl);
    // Asked for the update outright rather than left to the browser's own check after a navigation, which it
    // may put off; a version that never arrives fails the check instead of holding the run.
    const waiting = await page.evaluate((timeout) => new Promise((resolve) => {
      const deadline = Date.now() + timeout;
      const poll = async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration && registration.waiting) resolve(true);
        else if (Date.now() > deadline) resolve(false);
        else setTimeout(poll, 50);
      };
      navigator.serviceWorker.getRegistration().then((registration) => registration?.update())
        .catch(() => {}).finally(poll);
    }), kTimeout);
    check(waiting && (await page.content()).indexOf('next version') < 0,
      'a new version waits while a page of the old one is open');
    // The last page of the old version closed; the new one takes over once the browser has let it go.
    await page.close();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const next = await phone.context.newPage();
    await next.goto(siteUrl);
    await next.waitForFunction(() => window.dicegame && window.dicegame.firstFrameTime() !== null, null,
      { timeout: kTimeout, polling: 'raf' });
    const kept = await next.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      const page = await (await cache.match('index.html')).text();
      return { names, nextPage: page.includes('next version'), files: (await cache.keys()).length };
    });
    check((await next.content()).includes('next version'), 'the visit after runs the new version');
    check(kept.names.length === 1 && kept.names[0] === 'dicegame-next-version' && kept.nextPage && kept.files >= 9,
      "the new version's cache replaced the old one whole", JSON.stringify(kept));
  } finally {
    await phone.context.close();
    await stopServing(server);
    rmSync(copy, { recursive: true, force: true });
  }
}

// A server caught between two versions (the page already the next one, the worker still this one's) sends
// files the worker does not know: it keeps none of them, and the page plays from the server.
export async function otherVersionRefused(browser) {
  const copy = mkdtempSync(path.join(os.tmpdir(), 'dicegame-site-'));
  cpSync(site, copy, { recursive: true });
  writeFileSync(path.join(copy, 'index.html'), readFileSync(path.join(copy, 'index.html'), 'utf8')
    .replace('<title>', '<!-- next version -->\n<title>'));
  const server = await serve(copy);
  const phone = await openPage(browser);
  try {
    await loadGame(phone, urlOf(server));
    // The page's own registration, and its worker once it has installed or been thrown away.
    const kept = await phone.page.evaluate((timeout) => new Promise((resolve) => {
      const report = (state) => caches.keys().then((names) => resolve({ state, caches: names }));
      setTimeout(() => report('still installing'), timeout);
      navigator.serviceWorker.register('service-worker.js').then((registration) => {
        const worker = registration.installing || registration.waiting || registration.active;
        const settled = () => ['redundant', 'activated'].includes(worker.state);
        if (settled()) report(worker.state);
        else worker.addEventListener('statechange', () => { if (settled()) report(worker.state); });
      });
    }), kTimeout);
    check(kept.state === 'redundant' && kept.caches.length === 0, 'files of another version are not kept for offline play',
      JSON.stringify(kept));
    check(await playOneMove(phone), 'the page of a site between versions plays from the server');
  } finally {
    await phone.context.close();
    await stopServing(server);
    rmSync(copy, { recursive: true, force: true });
  }
}
