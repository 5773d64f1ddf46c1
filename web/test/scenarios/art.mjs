// The art as the page draws it: rasterised for the screen's pixels at any pixel ratio, drawn together on
// one sheet as each piece would be drawn alone, and fetched again when leaving the page cut it off.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { loadGame, soon } from '../support/page.mjs';
import { assetsDir, kLaterArtFile, kTimeout, outputDir, site } from '../support/settings.mjs';

// A page left while the other themes' art is on its way has that fetch cut off: no file failed, so
// nothing is reported, and a page the browser keeps for going back asks for that art again. The leaving
// and the coming back are the page's own events, with the fetch held until the page has left.
export async function leftWhileArtArrives(browser, url) {
  const phone = await openPage(browser);
  const held = [];
  await phone.context.route(`**/${kLaterArtFile}`, (route) => { held.push(route); });
  await loadGame(phone, url);
  for (let waited = 0; held.length === 0 && waited < 10000; waited += 100) await phone.page.waitForTimeout(100);
  if (!check(held.length > 0, "the other themes' art is asked for once the game shows")) return phone;
  await phone.page.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide')));
  await Promise.all(held.map((route) => route.abort()));
  await phone.context.unroute(`**/${kLaterArtFile}`);
  await phone.page.evaluate(() => dispatchEvent(new PageTransitionEvent('pageshow')));
  // Whichever piece's fetch was cut off, every piece of that art is drawn once asked for. A count of 0 only
  // asks: 1 while the raster is on its way; 0 once it is made, or 2 once the game has taken it (or when it
  // failed, which the page reports: the check after this one).
  const later = Object.keys(JSON.parse(readFileSync(path.join(site, kLaterArtFile), 'utf8')));
  const drawn = await soon(phone.page, (files) => files.every((file) => Module.dicegameArtRows(file, 0, 0, 0) !== 1),
    kTimeout / 1000, later);
  check(drawn, 'art cut off by leaving the page is drawn when it comes back');
  // The browser's own line for the request cut off is not the page's.
  const reported = [...phone.logErrors.filter((line) => line.startsWith('[error] Could not draw')),
    ...phone.faults.filter((line) => !line.startsWith('Failed to load resource'))];
  check(reported.length === 0, 'a page left while art is on its way reports nothing', reported.join(' | '));
  return phone;
}

// Art as sharp as the screen at any pixel ratio: the canvas has the device's own pixels, and each SVG is
// rasterised at the scale that fills them with the game's 1080 x 1920 reference screen, not stretched from
// one fixed raster. Writes a screenshot of each.
const kArtProbe = 'art/board/tile.svg';
export async function artAtEachPixelRatio(browser, url) {
  const probeWidth = Number(/\swidth="([\d.]+)"/.exec(readFileSync(path.join(assetsDir, kArtProbe),
    'utf8'))[1]);
  const scales = {};
  for (const ratio of [1, 2, 3]) {
    const phone = await openPage(browser, { pixelRatio: ratio });
    try {
      await loadGame(phone, url);
      const seen = await phone.page.evaluate((probe) => {
        const box = Module.canvas.getBoundingClientRect();
        return { canvas: [Module.canvas.width, Module.canvas.height], css: [box.width, box.height],
          art: Module.dicegameArtSize(probe) };
      }, kArtProbe);
      const [width, height] = seen.canvas;
      check(width === Math.round(seen.css[0] * ratio) && height === Math.round(seen.css[1] * ratio),
        `at DPR ${ratio} the canvas has the screen's pixels`, `${width}x${height} for ${seen.css.join('x')} CSS px`);
      const scale = Math.min(width / 1080, height / 1920);
      check(seen.art !== null && Math.abs(seen.art[2] - scale) < 1e-6 && seen.art[0] === Math.round(probeWidth * scale),
        `at DPR ${ratio} the art is rasterised for the screen's pixels`, JSON.stringify(seen.art));
      scales[ratio] = seen.art?.[2];
      if (ratio === 3) await artDrawnTogether(phone.page);
      await phone.page.screenshot({ path: path.join(outputDir, `browser-test-dpr${ratio}.png`) });
    } finally {
      await phone.context.close();
    }
  }
  check(Math.abs(scales[3] / scales[1] - 3) < 0.01, 'the art at DPR 3 has three times the pixels of DPR 1 across',
    `${scales[1]} and ${scales[3]}`);
}

// The page draws art asked for together from one sheet: each piece must come out as it does drawn alone,
// although the files share ids (the two buttons both define "face", in their own colours). Alike to a
// level or two, but for a few edge pixels: a button's blurred shadow cut from a band of the sheet lands a
// pixel or so of it up to 14 levels apart. A piece drawn with another's colours, or moved by a pixel,
// differs in thousands.
const kSameLevel = 2;
const kEdgeLevels = 16;
const kEdgeShare = 1e-4;
const kSharedIdArt = ['ui/button_grey.svg', 'ui/button_green.svg', 'ui/panel.svg', 'board/board_frame.svg',
  'backgrounds/classic.svg'];
async function artDrawnTogether(page) {
  const texts = kSharedIdArt.map((name) => readFileSync(path.join(assetsDir, 'art', name), 'utf8'));
  const differences = await page.evaluate(async ([texts, kSameLevel]) => {
    const pixels = (source) => {
      const canvas = new OffscreenCanvas(source.width, source.height);
      const context = canvas.getContext('2d');
      context.drawImage(source, 0, 0);
      return context.getImageData(0, 0, source.width, source.height).data;
    };
    const together = await window.dicegame.drawTogether(texts);
    return Promise.all(texts.map(async (text, i) => {
      if (!(together[i] instanceof ImageBitmap)) return String(together[i]);
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
      await image.decode();
      const alone = await createImageBitmap(image, { resizeWidth: together[i].width, resizeHeight: together[i].height,
        resizeQuality: 'high' });
      const [a, b] = [pixels(alone), pixels(together[i])];
      let largest = 0, apart = 0;
      for (let k = 0; k < a.length; k++) {
        const difference = Math.abs(a[k] - b[k]);
        largest = Math.max(largest, difference);
        if (difference > kSameLevel) apart++;
      }
      return { largest, share: apart / a.length };
    }));
  }, [texts, kSameLevel]);
  const same = (difference) => difference.largest <= kEdgeLevels && difference.share <= kEdgeShare;
  check(differences.every(same), 'art drawn together on one sheet is the art drawn alone',
    kSharedIdArt.map((name, i) => `${name}: ${JSON.stringify(differences[i])}`).join(', '));
}
