#pragma once

namespace engine {

class DataDirectory;

// In the browser the data directory lives in the page's persistent storage (IndexedDB): the page loads
// it into the mounted folder before main() runs, and stores the folder again whenever it is told that
// something changed. Several changes in one frame make one store.
class WebStorage {
public:
    // Tells the page after every change of the directory that reached its folder.
    static void Attach(DataDirectory& directory);
};

}  // namespace engine
