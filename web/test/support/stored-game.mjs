// A game stored for resuming, written into the page's own storage as the game stores one: the resume
// snapshot's board, piece and score files (their format is the README's save files) and the commit record
// that makes them one set. A scenario that needs a board of a certain shape (a chain of merges in reach,
// a score just short of a goal) starts from one, so the drop it needs is data, not a rule of the game.

import { check } from './checks.mjs';
import { isShown, loadGame, menuReady, readyForMove, tap, waitFor } from './page.mjs';

// The page's data folder (web/src/glue/storage.js).
const kDataDir = '/data';
const kBoardSize = 5;
const kCommitRecord = 'ResumeSnapshot_commit.json';

// board: the level of each occupied tile by its name; piece: its dice's levels, in holder order.
function resumeFiles({ board, piece, score }) {
  const tiles = [];
  // Column-major, as the game writes a board: the loader reads each tile's place, not its name.
  for (let x = 0; x < kBoardSize; x++) {
    for (let y = 0; y < kBoardSize; y++) {
      const tileName = `(${x}.0, ${y}.0)`;
      tiles.push(`\n${JSON.stringify({ tileName, tileLevel: board[tileName] ?? 0 })}`);
    }
  }
  const set = {
    'ResumeBoard_save.json': `[${tiles.join(',')}]`,
    'ResumeDice_save.json': `[${piece.map((diceLevel) => ` \n${JSON.stringify({ diceLevel })}`).join(',')}]`,
    'ResumeScore_save.json': `[\n${JSON.stringify({ score })}]`,
  };
  return { ...set, [kCommitRecord]: JSON.stringify(set) };
}

// Stores the game in the page's storage in place of the one it holds, reloads, and resumes it from the
// menu; true once its piece is ready to play.
export async function resumeStoredGame(phone, url, game) {
  const { page } = phone;
  // The game stands still while its folder is written, so no save of its own comes after the stored game.
  await page.evaluate(() => Module.pauseMainLoop());
  await waitFor(page, "the game's last saves stored", () => !window.dicegame.storageBusy());
  await page.evaluate(([folder, files]) => {
    for (const [name, text] of Object.entries(files)) FS.writeFile(`${folder}/${name}`, text);
    Module.dicegameStorageChanged();
  }, [kDataDir, resumeFiles(game)]);
  await waitFor(page, 'the stored game stored', () => !window.dicegame.storageBusy());

  await loadGame(phone, url);
  if (!(await menuReady(page))) return false;
  if (!check(await isShown(page, 'resumeBtn'), 'a stored game is offered for resuming')) return false;
  await tap(phone, 'resumeBtn');
  return readyForMove(page);
}
