// Runs inside the game's module, before main(): the data directory kept in the browser's storage, the
// window.dicegame hook the browser test reads, and the frame clock behind it.
(function () {
  'use strict';

  var kDataDir = '/data';
  var kKeptFrames = 1200;

  Module['arguments'] = ['--data-dir', kDataDir, '--assets', '/assets'];

  // --- Storage ----------------------------------------------------------------------------------------------

  // The data directory is an IndexedDB-backed folder: loaded before main() so the game starts with the
  // saved progress, stored again after the frame in which the game changed it. One store runs at a time;
  // each is one IndexedDB transaction over whole files, so a page closed or reloaded halfway keeps the
  // previous complete state. Without storage the folder still works, in memory only.
  var storage = { available: false, running: false, dirty: false, failing: false };

  function storageUnavailable(error) {
    storage.available = false;
    err('[error] Browser storage unavailable (' + describe(error) + '): progress is kept in memory only');
  }

  // IndexedDB reports some failures without an error object.
  function describe(error) {
    return error ? error.message || error.name || String(error) : 'no reason given';
  }

  function loadStorage() {
    FS.mkdir(kDataDir);
    try {
      FS.mount(IDBFS, {}, kDataDir);
    } catch (error) {
      storageUnavailable(error);
      return;
    }
    addRunDependency('dicegame-storage');
    FS.syncfs(true, function (error) {
      if (error) {
        storageUnavailable(error);
      } else {
        storage.available = true;
      }
      removeRunDependency('dicegame-storage');
    });
  }

  function store() {
    storage.running = true;
    storage.dirty = false;
    FS.syncfs(false, function (error) {
      storage.running = false;
      // A change during the store can make it fail (a file it listed is gone): the next store covers it.
      if (storage.dirty) {
        store();
        return;
      }
      if (error && !storage.failing) {
        err('[error] Could not save progress to the browser storage (' + describe(error) + '): it is kept in memory');
      }
      storage.failing = !!error;
    });
  }

  // Called by the game after every change of the data directory (engine::WebStorage).
  Module['dicegameStorageChanged'] = function () {
    if (!storage.available) return;
    storage.dirty = true;
    if (!storage.running) setTimeout(function () { if (storage.dirty && !storage.running) store(); }, 0);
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

  // --- Frames -----------------------------------------------------------------------------------------------

  var frames = { first: null, lastStart: null, start: 0, intervals: [], work: [] };

  function keep(list, value) {
    list.push(value);
    if (list.length > kKeptFrames) list.shift();
  }

  Module['preMainLoop'] = function () {
    frames.start = performance.now();
    if (frames.lastStart !== null) keep(frames.intervals, frames.start - frames.lastStart);
    frames.lastStart = frames.start;
  };

  Module['postMainLoop'] = function () {
    var end = performance.now();
    keep(frames.work, end - frames.start);
    if (frames.first === null) {
      frames.first = end;
      if (Module['onFirstFrame']) Module['onFirstFrame'](end);
    }
  };

  // --- Test hook --------------------------------------------------------------------------------------------

  function exported(pointer) {
    return pointer ? JSON.parse(UTF8ToString(pointer)) : null;
  }

  window['dicegame'] = {
    // The same JSON as the headless runner's dump; null before the game runs.
    state: function () {
      return Module['_dicegame_state'] ? exported(Module['_dicegame_state']()) : null;
    },
    // Where the named scene object is, in CSS pixels of the page; null when there is no such object.
    screenPoint: function (name) {
      if (!Module['_dicegame_screen_point']) return null;
      var point = exported(ccall('dicegame_screen_point', 'number', ['string'], [name]));
      if (!point) return null;
      var canvas = Module['canvas'];
      var box = canvas.getBoundingClientRect();
      return {
        x: box.left + point[0] * box.width / canvas.width,
        y: box.top + (canvas.height - point[1]) * box.height / canvas.height,
      };
    },
    // Milliseconds from navigation to the end of the first frame; null before it.
    firstFrameTime: function () { return frames.first; },
    // Frame intervals and the time spent in each frame, in milliseconds, the newest last.
    frameTimes: function () { return { intervals: frames.intervals.slice(), work: frames.work.slice() }; },
    resetFrameTimes: function () { frames.intervals = []; frames.work = []; frames.lastStart = null; },
    storageAvailable: function () { return storage.available; },
    // True while a change waits to be stored or is being stored.
    storageBusy: function () { return storage.dirty || storage.running; },
  };
})();
