// Runs inside the game's module, before main(): the data directory kept in the browser's storage, the
// art rasterised by the browser, the window.dicegame hook the browser test reads, and the frame clock
// behind it.
(function () {
  'use strict';

  var kDataDir = '/data';
  var kKeptFrames = 1200;

  Module['arguments'] = ['--data-dir', kDataDir, '--assets', '/assets'];

  // --- Storage ----------------------------------------------------------------------------------------------

  // The data directory is an IndexedDB-backed folder: loaded before main() so the game starts with the
  // saved progress, stored again after the frame in which the game changed it. One store runs at a time;
  // each is one IndexedDB transaction over whole files, so a page closed or reloaded halfway keeps the
  // previous complete state. Without storage the folder still works, in memory only. Only the tab that
  // plays loads and stores (DicegameTabs, dicegame-tabs.js).
  var storage = { available: false, running: false, dirty: false, failing: false, whenStored: [] };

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
    DicegameTabs.start(function () {
      FS.syncfs(true, function (error) {
        if (error) {
          storageUnavailable(error);
        } else {
          storage.available = true;
        }
        removeRunDependency('dicegame-storage');
      });
    });
  }

  function store() {
    // A tab that another has taken over writes nothing more: its copy is no longer the newest.
    if (!DicegameTabs.mayWrite()) {
      storage.dirty = false;
      return;
    }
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
      storage.whenStored.splice(0).forEach(function (callback) { callback(); });
    });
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

  // --- Art ------------------------------------------------------------------------------------------------

  // The art ships as SVG, and the browser rasterises it for this screen before main(): one pixel of art
  // per pixel of the canvas where the game's reference screen would fill it, as the game scales its
  // interface, so the art is as sharp as the display at any pixel ratio. The theme previews, shown only
  // in the theme panel, follow after the first frame. The game reads each raster's size when it loads
  // the sprite and its pixels when it first draws it (engine::WebArt); they are let go then.
  var kAssetRoot = '/assets/';
  var kReferenceScreen = [1080, 1920];
  var kLaterArt = /^art\/(previews\/|backgrounds\/preview_)/;
  var art = { scale: null, entries: {}, later: [], canvas: null };

  function artScale() {
    var box = Module['canvas'].getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min(box.width * ratio / kReferenceScreen[0], box.height * ratio / kReferenceScreen[1]);
    return scale > 0 ? scale : 1;
  }

  // The size the SVG gives itself, which the native build's rasters have.
  function svgSize(bytes) {
    var tag = /<svg\b[^>]*>/.exec(new TextDecoder().decode(bytes));
    var width = tag && /\swidth="([\d.]+)"/.exec(tag[0]);
    var height = tag && /\sheight="([\d.]+)"/.exec(tag[0]);
    return width && height ? [Number(width[1]), Number(height[1])] : null;
  }

  function rasterise(path) {
    var entry = art.entries[path];
    var url = URL.createObjectURL(new Blob([entry.svg], { type: 'image/svg+xml' }));
    var image = new Image();
    image.src = url;
    return image.decode().then(function () {
      var canvas = art.canvas || (art.canvas = document.createElement('canvas'));
      canvas.width = entry.width;
      canvas.height = entry.height;
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(image, 0, 0, entry.width, entry.height);
      entry.pixels = context.getImageData(0, 0, entry.width, entry.height).data;
    }).catch(function (error) {
      entry.failed = true;
      err('[error] Could not draw ' + path + ' (' + describe(error) + ')');
    }).then(function () {
      URL.revokeObjectURL(url);
      entry.svg = null;
    });
  }

  // The preloaded files pass through here as they arrive (emcc --use-preload-plugins): the first screen's
  // art holds main() back until it is drawn, the rest waits for the first frame.
  var kArtFile = new RegExp('^' + kAssetRoot + '(art/.*\\.svg)$');
  var artPlugin = {
    'canHandle': function (name) { return kArtFile.test(name); },
    'handle': function (bytes, name, onload) {
      var path = kArtFile.exec(name)[1];
      if (art.scale === null) art.scale = artScale();
      var size = svgSize(bytes);
      if (!size) {
        err('[error] ' + path + ' gives no width and height: it is left out');
        onload(bytes);
        return;
      }
      art.entries[path] = {
        svg: bytes, pixels: null, failed: false,
        width: Math.max(1, Math.round(size[0] * art.scale)), height: Math.max(1, Math.round(size[1] * art.scale)),
      };
      if (kLaterArt.test(path)) {
        art.later.push(path);
        onload(bytes);
      } else {
        rasterise(path).then(function () { onload(bytes); });
      }
    },
  };

  // One at a time, so the frames of play are not held up.
  function rasteriseLater() {
    var path = art.later.shift();
    if (path) rasterise(path).then(rasteriseLater);
  }

  Module['dicegameArtSize'] = function (path) {
    var entry = art.entries[path];
    return entry ? [entry.width, entry.height, art.scale] : null;
  };

  // 0: the rows are copied, 1: not rasterised yet, 2: none (failed, or handed over already).
  Module['dicegameArtRows'] = function (path, first, count, into) {
    var entry = art.entries[path];
    if (!entry || entry.failed || (!entry.pixels && !entry.svg)) return 2;
    if (!entry.pixels) return 1;
    var rowBytes = entry.width * 4;
    HEAPU8.set(entry.pixels.subarray(first * rowBytes, (first + count) * rowBytes), into);
    if (first + count >= entry.height) entry.pixels = null;
    return 0;
  };

  Module['preloadPlugins'] = [].concat(Module['preloadPlugins'] || [], artPlugin);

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
      setTimeout(rasteriseLater, 0);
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
    // The analytics events the game has sent, oldest first (the newest 200).
    events: function () { return (Module['dicegameEvents'] || []).slice(); },
    // Milliseconds from navigation to the end of the first frame; null before it.
    firstFrameTime: function () { return frames.first; },
    // Frame intervals and the time spent in each frame, in milliseconds, the newest last.
    frameTimes: function () { return { intervals: frames.intervals.slice(), work: frames.work.slice() }; },
    resetFrameTimes: function () { frames.intervals = []; frames.work = []; frames.lastStart = null; },
    storageAvailable: function () { return storage.available; },
    // Where this tab stands with the others (DicegameTabs): "playing", "waiting", "stopped", ...
    tab: function () { return DicegameTabs.state(); },
    // True while a change waits to be stored or is being stored.
    storageBusy: function () { return storage.dirty || storage.running; },
  };
})();
