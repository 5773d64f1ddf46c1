// The game's data directory, kept in the browser's storage: an IndexedDB-backed folder, loaded before
// main() so the game starts with the saved progress, and stored again after the frame in which the game
// changed it. One store runs at a time; each is one IndexedDB transaction over whole files, so a page
// closed or reloaded halfway keeps the previous complete state. Without storage the folder still works,
// in memory only. Only the tab that plays loads and stores (DicegameTabs, dicegame-tabs.js). A failed
// store is tried again a few times, further apart each time; while stores fail the game shows the player
// a notice (engine::WebStorage).
(function () {
  'use strict';

  var kDataDir = '/data';
  var kStoreRetries = 4;
  var kFirstRetryDelay = 100;
  var storage = { available: false, running: false, dirty: false, failing: false, retries: 0, retry: null,
    whenStored: [] };

  Module['arguments'] = (Module['arguments'] || []).concat('--data-dir', kDataDir);

  function storageUnavailable(error) {
    storage.available = false;
    storage.failing = true;
    err('[error] Browser storage unavailable (' + dicegameReason(error) + '): progress is kept in memory only');
  }

  function loadStorage() {
    performance.mark('dicegame:run');
    FS.mkdir(kDataDir);
    try {
      FS.mount(IDBFS, {}, kDataDir);
    } catch (error) {
      storageUnavailable(error);
      return;
    }
    addRunDependency('dicegame-storage');
    DicegameTabs.start(function () {
      FS.syncfs(true, function (error) {
        if (error) {
          storageUnavailable(error);
        } else {
          storage.available = true;
        }
        performance.mark('dicegame:storage');
        removeRunDependency('dicegame-storage');
      });
    });
  }

  function store() {
    clearTimeout(storage.retry);
    storage.retry = null;
    // A tab that another has taken over writes nothing more: its copy is no longer the newest.
    if (!DicegameTabs.mayWrite()) {
      storage.dirty = false;
      return;
    }
    storage.running = true;
    storage.dirty = false;
    FS.syncfs(false, function (error) {
      storage.running = false;
      if (error) {
        storeFailed(error);
      } else if (storage.dirty) {
        store();
      } else {
        storage.retries = 0;
        reportFailing(false);
        stored();
      }
    });
  }

  // IDBFS keeps the database it opened for good, and a connection the browser has closed (the site's data
  // cleared, the storage evicted) fails every store after it: the next store opens the database again,
  // made afresh if it was deleted, and stores the whole folder. A change during a store can make it fail
  // too (a file it listed is gone), and the next store covers that as well. Once the retries are spent the
  // player is told, and the next change tries again.
  function storeFailed(error) {
    var database = IDBFS.dbs[kDataDir];
    delete IDBFS.dbs[kDataDir];
    if (database) database.close();
    storage.dirty = true;
    if (storage.retries === 0 && !storage.failing) {
      err('[error] Could not save progress to the browser storage (' + dicegameReason(error) +
        '): opening it again; meanwhile it is kept in memory');
    }
    if (storage.retries < kStoreRetries) {
      storage.retry = setTimeout(store, kFirstRetryDelay * Math.pow(2, storage.retries));
      storage.retries++;
      return;
    }
    storage.retries = 0;
    reportFailing(true);
    stored();
  }

  function stored() {
    storage.whenStored.splice(0).forEach(function (callback) { callback(); });
  }

  // The game reads this once its data directory is open, and is told of each change after that.
  Module['dicegameStorageFailing'] = function () { return storage.failing; };
  function reportFailing(failing) {
    if (storage.failing === failing) return;
    storage.failing = failing;
    if (Module['_dicegame_storage_failing']) Module['_dicegame_storage_failing'](failing ? 1 : 0);
  }

  // Taken over by another tab: the game stops where it is, and its last changes are stored before the
  // other tab may load them.
  DicegameTabs.onStop(function (done) {
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio) audio.suspend().catch(function () {});
    storeNow();
    if (storage.running) storage.whenStored.push(done);
    else done();
  });

  // Called by the game after every change of the data directory (engine::WebStorage).
  Module['dicegameStorageChanged'] = function () {
    if (!storage.available) return;
    storage.dirty = true;
    // A retry on its way stores this change too.
    if (storage.running || storage.retry !== null) return;
    setTimeout(function () { if (storage.dirty && !storage.running) store(); }, 0);
  };

  // A page being hidden may never come back: write what the game holds and store it at once.
  function storeNow() {
    if (Module['_dicegame_flush_storage']) Module['_dicegame_flush_storage']();
    if (storage.dirty && !storage.running) store();
  }
  addEventListener('pagehide', storeNow);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storeNow();
  });

  Module['preRun'] = [].concat(Module['preRun'] || [], loadStorage);

  var hook = window['dicegame'];
  hook.storageAvailable = function () { return storage.available; };
  // True while stores to the browser storage fail, as the game is told (engine::WebStorage).
  hook.storageFailing = function () { return storage.failing; };
  // Where this tab stands with the others (DicegameTabs): "playing", "waiting", "stopped", ...
  hook.tab = function () { return DicegameTabs.state(); };
  // True while a change waits to be stored or is being stored.
  hook.storageBusy = function () { return storage.dirty || storage.running; };
})();
