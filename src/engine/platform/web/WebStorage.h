#pragma once

namespace engine {

class DataDirectory;

// In the browser the data directory lives in the page's persistent storage (IndexedDB): the page loads
// it into the mounted folder before main() runs, and stores the folder again whenever it is told that
// something changed. The game's files are written once at the end of a frame, so a frame makes at most
// one store; a page being hidden flushes first (dicegame_flush_storage) and stores at once. The page
// says when its stores fail and when they work again (dicegame_storage_failing), and the directory
// passes that on to the game, which shows the player a notice meanwhile.
class WebStorage {
public:
    // Tells the page after every change of the directory that reached its folder, and tells the
    // directory whether the page's stores fail, from now on.
    static void Attach(DataDirectory& directory);
    static void SetStoresFailing(bool failing);

private:
    static DataDirectory* directory_;
};

}  // namespace engine
