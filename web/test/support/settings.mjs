// Where the test finds the site and writes its screenshots, and the screens it plays on. The site comes
// from the command line: node test/browser-test.mjs [SITE_DIR [BARE_SITE_DIR]].

import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

export const site = path.resolve(process.argv[2] ?? path.join(repository, 'build', 'web', 'site'));
export const outputDir = path.dirname(site);
export const bareSite = path.resolve(process.argv[3] ?? path.join(outputDir, 'bare-site'));
// The game's own art sources and scene settings, which some checks read.
export const assetsDir = path.join(repository, 'assets');

// The other themes' art, served beside the page in one file (DICE_WEB_LATER_BUNDLE in cmake/DiceWeb.cmake).
export const kLaterArtFile = 'art-later-svg.json';

export const kViewport = { width: 390, height: 844 };
export const kDesktopViewport = { width: 500, height: 800 };
export const kTimeout = 20000;
