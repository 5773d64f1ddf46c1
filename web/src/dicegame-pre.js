// Runs inside the game's module, before main(): the data directory kept in the browser's storage, the
// art rasterised by the browser, the window.dicegame hook the browser test reads, and the frame clock
// behind it.
// Past 400 lines: Emscripten runs it as the module's one pre-js, inside the module's scope, where the
// storage, the art and the frame clock share the Module object and the run dependencies; each keeps to a
// section of its own below until the glue is split into one pre-js per concern.
(function () {
  'use strict';

  performance.mark('dicegame:glue');

  var kDataDir = '/data';
  var kKeptFrames = 1200;

  Module['arguments'] = ['--data-dir', kDataDir, '--assets', '/assets'];

  // --- Storage ----------------------------------------------------------------------------------------------

  // The data directory is an IndexedDB-backed folder: loaded before main() so the game starts with the
  // saved progress, stored again after the frame in which the game changed it. One store runs at a time;
  // each is one IndexedDB transaction over whole files, so a page closed or reloaded halfway keeps the
  // previous complete state. Without storage the folder still works, in memory only. Only the tab that
  // plays loads and stores (DicegameTabs, dicegame-tabs.js). A failed store is tried again a few times,
  // further apart each time; while stores fail the game shows the player a notice (engine::WebStorage).
  var kStoreRetries = 4;
  var kFirstRetryDelay = 100;
  var storage = { available: false, running: false, dirty: false, failing: false, retries: 0, retry: null,
    whenStored: [] };

  function storageUnavailable(error) {
    storage.available = false;
    storage.failing = true;
    err('[error] Browser storage unavailable (' + describe(error) + '): progress is kept in memory only');
  }

  // IndexedDB reports some failures without an error object.
  function describe(error) {
    return error ? error.message || error.name || String(error) : 'no reason given';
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
      err('[error] Could not save progress to the browser storage (' + describe(error) +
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

  // --- Art ------------------------------------------------------------------------------------------------

  // The art ships as SVG, and the browser rasterises it for this screen: one pixel of art per pixel of the
  // canvas where the game's reference screen would fill it, as the game scales its interface, so the art is
  // as sharp as the display at any pixel ratio. Rasterising runs on the page's one thread and costs more than
  // anything else before the first frame, so nothing waits for it: the game reads each raster's size when it
  // loads the sprite and asks for its pixels when it first draws it (engine::WebArt); what it asks for is
  // drawn first, and the page shows the game once a frame lacked none of its art. The rest follows while the
  // page is idle, so a later screen finds its art ready. Pixels are let go once handed over.
  var kAssetRoot = '/assets/';
  var kReferenceScreen = [1080, 1920];
  var art = { scale: null, entries: {}, wanted: [], later: [], drawing: 0, shown: false, idleQueued: false,
    sheetQueued: false, askedFirst: {}, leaving: false, decoder: new TextDecoder() };

  // What a new player's first screen draws: the board, the first piece, the buttons and the how-to-play
  // card, in the default theme. It is drawn as soon as the package is in, while storage loads, the window
  // opens and the scene is built, instead of once the first frame asks for it: it is the longest wait before
  // that frame. A player whose screen differs has the rest drawn when asked for, as any art is. The browser
  // test checks the list against what the first frame asks for.
  var kFirstScreenArt = ['art/backgrounds/classic.svg', 'art/board/board_frame.svg', 'art/board/tile.svg',
    'art/dice/body.svg', 'art/dice/face_classic_1.svg', 'art/dice/face_classic_2.svg', 'art/icons/bomb.svg',
    'art/icons/check.svg', 'art/icons/hand.svg', 'art/icons/settings.svg', 'art/icons/star.svg',
    'art/icons/trophy.svg', 'art/icons/undo.svg', 'art/previews/dice_classic.svg', 'art/ui/button_green.svg',
    'art/ui/button_grey.svg', 'art/ui/button_round.svg', 'art/ui/panel.svg', 'art/ui/panel_header.svg',
    'art/ui/slider_back.svg'];

  function artScale() {
    var box = Module['canvas'].getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min(box.width * ratio / kReferenceScreen[0], box.height * ratio / kReferenceScreen[1]);
    return scale > 0 ? scale : 1;
  }

  // The size the SVG gives itself, which the native build's rasters have. The root tag opens the file.
  function svgSize(bytes) {
    var tag = /<svg\b[^>]*>/.exec(art.decoder.decode(bytes.subarray(0, 4096)));
    var width = tag && /\swidth="([\d.]+)"/.exec(tag[0]);
    var height = tag && /\sheight="([\d.]+)"/.exec(tag[0]);
    return width && height ? [Number(width[1]), Number(height[1])] : null;
  }

  // An entry goes new -> (wanted ->) drawing -> ready -> handed, or to failed; art left out of the package
  // is fetching before it is new, or cut off if the page leaves meanwhile. The browser draws an SVG
  // at the size asked for when it makes a bitmap of it, and the bitmap goes into the game's WebGL texture
  // as it is: no copy through the wasm heap. Art asked for together is drawn from one sheet (sheetOf):
  // each SVG image is a document of its own to the browser, and making one costs more than drawing most
  // small art; the sheet is still rasterised in parallel, a band of it at a time (bandsOf).
  function rasterise(paths) {
    var entries = paths.map(function (path) {
      var entry = art.entries[path];
      entry.state = 'drawing';
      return entry;
    });
    art.drawing++;
    var started = performance.now();
    drawTogether(entries, function (i, drawn) {
      var entry = entries[i];
      if (!(drawn instanceof ImageBitmap)) {
        failed(entry, drawn);
        return;
      }
      entry.bitmap = drawn;
      entry.state = 'ready';
      performance.measure('dicegame:art ' + entry.path, { start: started, end: performance.now() });
    }).then(null, function (error) {
      // One broken file spoils the whole sheet: each piece is tried again alone, so only it goes without.
      if (paths.length === 1) failed(entries[0], error);
      else paths.forEach(function (path) { rasterise([path]); });
    }).then(function () {
      entries.forEach(function (entry) { if (entry.state !== 'drawing') entry.svg = null; });
      art.drawing--;
      drawNext();
    });
  }

  // Hands each entry's bitmap, or the error that kept it from being made, to done(index, drawn) as soon as
  // it is made, so the game can take a quick piece while a slow one is still being drawn. Settles once
  // all are done; fails as a whole, handing none, when the sheet cannot be read. Each band of the sheet
  // is rasterised on its own, the one of the largest piece first, and its pieces are cut from its bitmap.
  function drawTogether(entries, done) {
    var sheet = sheetOf(entries, bandsOf(entries));
    var url = URL.createObjectURL(new Blob([sheet.text], { type: 'image/svg+xml' }));
    var image = new Image();
    image.src = url;
    return image.decode().then(function () {
      return Promise.all(sheet.bands.map(function (band) {
        return createImageBitmap(image, band.left, band.top, band.width, band.height).then(function (drawn) {
          return cutBand(drawn, band, entries, done);
        }, function (error) {
          band.members.forEach(function (member) { done(member.index, error); });
        });
      }));
    }).finally(function () { URL.revokeObjectURL(url); });
  }

  // A band of one piece is that piece's bitmap as it is; the others are copied out of it.
  function cutBand(drawn, band, entries, done) {
    if (band.members.length === 1) {
      done(band.members[0].index, drawn);
      return null;
    }
    return Promise.all(band.members.map(function (member) {
      var entry = entries[member.index];
      return createImageBitmap(drawn, 0, member.top, entry.width, entry.height)
        .catch(function (error) { return error; }).then(function (piece) { done(member.index, piece); });
    })).finally(function () { drawn.close(); });
  }

  function failed(entry, error) {
    entry.state = 'failed';
    err('[error] Could not draw ' + entry.path + ' (' + describe(error) + ')');
  }

  // Which entries share a band of the sheet, largest first, each in the first band with room for it. The
  // browser records the whole sheet on the page's thread for every bitmap it cuts from it: cut piece by
  // piece, the first screen's twenty held that thread longer than anything else while the game starts.
  // A band holds a quarter of the largest piece's pixels at most: the large pieces have a band each, drawn
  // in parallel, and the small ones share a few, each done well before the largest.
  var kBandShare = 4;
  function bandsOf(entries) {
    var pixels = function (i) { return entries[i].width * entries[i].height; };
    var largestFirst = entries.map(function (entry, i) { return i; }).sort(function (a, b) {
      return pixels(b) - pixels(a);
    });
    var room = largestFirst.length > 0 ? pixels(largestFirst[0]) / kBandShare : 0;
    var bands = [], used = [];
    largestFirst.forEach(function (i) {
      var band = used.findIndex(function (taken) { return taken + pixels(i) <= room; });
      if (band < 0) {
        band = bands.push([]) - 1;
        used.push(0);
      }
      bands[band].push(i);
      used[band] += pixels(i);
    });
    return bands;
  }

  // The pieces a pixel apart, each at its raster's own size in whole pixels, one under the other band by
  // band, and on in the next column of the sheet when one would grow past its height.
  var kSheetHeight = 8192;
  function sheetOf(entries, groups) {
    var parts = [], bands = [], band = null, left = 0, top = 0, columnWidth = 0, width = 0, height = 0;
    groups.forEach(function (group) {
      group.forEach(function (n, k) {
        var entry = entries[n];
        var overflows = top > 0 && top + entry.height > kSheetHeight;
        if (overflows) {
          left += columnWidth + 1;
          top = 0;
          columnWidth = 0;
        }
        if (k === 0 || overflows) {
          band = { left: left, top: top, width: 0, height: 0, members: [] };
          bands.push(band);
        }
        parts.push(nested(entry, 'p' + n + '-', left, top));
        // Where each piece lies within its band's bitmap.
        band.members.push({ index: n, top: top - band.top });
        band.width = Math.max(band.width, entry.width);
        band.height = top + entry.height - band.top;
        columnWidth = Math.max(columnWidth, entry.width);
        width = Math.max(width, left + entry.width);
        height = Math.max(height, top + entry.height);
        top += entry.height + 1;
      });
    });
    return { bands: bands, text: '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' +
      height + '">' + parts.join('') + '</svg>' };
  }

  // A file as a nested <svg>, which maps its viewBox onto its box as a bitmap resized from the file would
  // and clips what lies outside it; its ids are made its own, so two pieces' definitions cannot meet.
  function nested(entry, prefix, left, top) {
    var text = art.decoder.decode(entry.svg);
    var root = /<svg\b[^>]*>/.exec(text);
    var closed = /\/>$/.test(root[0]);
    var body = closed ? '' : text.slice(root.index + root[0].length, text.lastIndexOf('</svg>'));
    var tag = root[0].replace(/\/?>$/, '').replace(/\s(width|height|x|y|preserveAspectRatio)="[^"]*"/g, '');
    if (!/\sviewBox=/.test(tag)) tag += ' viewBox="0 0 ' + entry.size[0] + ' ' + entry.size[1] + '"';
    tag += ' x="' + left + '" y="' + top + '" width="' + entry.width + '" height="' + entry.height +
      '" preserveAspectRatio="none">';
    return (tag + body + '</svg>').replace(/(\s)id="/g, '$1id="' + prefix).replace(/url\(#/g, 'url(#' + prefix)
      .replace(/href="#/g, 'href="#' + prefix);
  }

  // What the game asks for in one frame is drawn as one sheet, once the frame is over; the rest only once
  // the game shows, one raster per idle moment.
  function drawNext() {
    if (art.wanted.length > 0) {
      if (!art.sheetQueued) {
        art.sheetQueued = true;
        queueMicrotask(function () {
          art.sheetQueued = false;
          rasterise(art.wanted.splice(0));
        });
      }
      return;
    }
    if (!art.shown || art.drawing > 0 || art.idleQueued) return;
    while (art.later.length > 0 && art.entries[art.later[0]].state !== 'new') art.later.shift();
    var path = art.later.shift();
    if (!path) return;
    art.idleQueued = true;
    whenIdle(function () {
      var entry = art.entries[path];
      var next = function () {
        art.idleQueued = false;
        if (entry.state === 'new') rasterise([path]);
        else drawNext();
      };
      // Wanted meanwhile, its own raster (and fetch) is already on the way.
      if (entry.state === 'new') withBytes(entry, next);
      else next();
    });
  }

  var whenIdle = window.requestIdleCallback ? function (run) { requestIdleCallback(run); }
    : function (run) { setTimeout(run, 0); };

  function want(path) {
    var entry = art.entries[path];
    if (entry.state !== 'new') return;
    if (!entry.svg) {
      withBytes(entry, function () { want(path); });
      return;
    }
    entry.state = 'wanted';
    art.wanted.push(path);
    drawNext();
  }

  // Art left out of the package comes from the site (the service worker keeps it for offline play); then
  // calls back, the entry new again with its bytes or failed.
  function withBytes(entry, then) {
    if (entry.svg) {
      then();
      return;
    }
    entry.state = 'fetching';
    fetch(entry.path).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      entry.svg = new Uint8Array(buffer);
      entry.state = 'new';
    }, function (error) {
      // A page on its way out has its fetches cut off: no fault of the file's, so nothing is reported,
      // and a page the browser keeps for going back asks for it again (the pageshow below).
      if (art.leaving) entry.state = 'cut off';
      else failed(entry, error);
    }).then(then);
  }

  addEventListener('pagehide', function () { art.leaving = true; });
  addEventListener('pageshow', function () {
    art.leaving = false;
    Object.keys(art.entries).forEach(function (path) {
      var entry = art.entries[path];
      if (entry.state === 'cut off') entry.state = 'new';
    });
  });

  // The size is the file's own unless given: art left out of the package has its size listed in it.
  function artEntry(path, bytes, size) {
    size = size || svgSize(bytes);
    return size && {
      path: path, svg: bytes, size: size, bitmap: null, pixels: null, state: 'new',
      width: Math.max(1, Math.round(size[0] * art.scale)), height: Math.max(1, Math.round(size[1] * art.scale)),
    };
  }

  function addArt(path, bytes, size) {
    if (art.scale === null) {
      art.scale = artScale();
      performance.mark('dicegame:data');
    }
    var entry = artEntry(path, bytes, size);
    if (!entry) {
      err('[error] ' + path + ' gives no width and height: it is left out');
      return;
    }
    art.entries[path] = entry;
    art.later.push(path);
    // Each file comes once: the first screen starts with the last of its files.
    var firstScreenIn = function (listed) { return listed in art.entries; };
    if (kFirstScreenArt.indexOf(path) >= 0 && kFirstScreenArt.every(firstScreenIn)) kFirstScreenArt.forEach(want);
  }

  // The preloaded files pass through here as they arrive (emcc --use-preload-plugins); none is held back.
  var kArtFile = new RegExp('^' + kAssetRoot + '(art/.*\\.svg)$');
  var kLaterArt = kAssetRoot + 'art-later.json';
  var artPlugin = {
    'canHandle': function (name) { return kArtFile.test(name) || name === kLaterArt; },
    'handle': function (bytes, name, onload) {
      if (name === kLaterArt) {
        var sizes = JSON.parse(art.decoder.decode(bytes));
        Object.keys(sizes).forEach(function (path) { addArt(path, null, sizes[path]); });
      } else {
        addArt(kArtFile.exec(name)[1], bytes);
      }
      onload(bytes);
    },
  };

  Module['dicegameArtSize'] = function (path) {
    var entry = art.entries[path];
    return entry ? [entry.width, entry.height, art.scale] : null;
  };

  // 0: ready, 1: not rasterised yet (it is on its way now), 2: none (failed, or handed over already).
  function artState(path) {
    var entry = art.entries[path];
    if (frames.first === null) art.askedFirst[path] = true;
    if (!entry || entry.state === 'failed' || entry.state === 'handed') return 2;
    if (entry.state === 'ready') return 0;
    want(path);
    return 1;
  }

  // Whether artState has its last word for the raster, without wanting it: the game's work ahead of need
  // (engine::TextureWarmUp) takes the rasters as the page makes them.
  Module['dicegameArtReady'] = function (path) {
    var entry = art.entries[path];
    return !entry || entry.state === 'ready' || entry.state === 'failed' || entry.state === 'handed';
  };

  function handedOver(entry) {
    if (entry.bitmap) entry.bitmap.close();
    entry.bitmap = null;
    entry.pixels = null;
    entry.state = 'handed';
  }

  // Into the WebGL texture the game has bound: the answers of artState, and the raster is let go.
  Module['dicegameArtUpload'] = function (path) {
    var answer = artState(path);
    if (answer !== 0) return answer;
    var entry = art.entries[path];
    GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, entry.bitmap);
    handedOver(entry);
    return 0;
  };

  // For a renderer without a texture to bind, the rows through the heap: the answers of artState (a count
  // of 0 only asks), read back from the bitmap once.
  Module['dicegameArtRows'] = function (path, first, count, into) {
    var answer = artState(path);
    if (answer !== 0 || count === 0) return answer;
    var entry = art.entries[path];
    if (!entry.pixels) {
      var canvas = document.createElement('canvas');
      canvas.width = entry.width;
      canvas.height = entry.height;
      var context = canvas.getContext('2d');
      context.drawImage(entry.bitmap, 0, 0);
      entry.pixels = context.getImageData(0, 0, entry.width, entry.height).data;
    }
    var rowBytes = entry.width * 4;
    HEAPU8.set(entry.pixels.subarray(first * rowBytes, (first + count) * rowBytes), into);
    if (first + count >= entry.height) handedOver(entry);
    return 0;
  };

  Module['preloadPlugins'] = [].concat(Module['preloadPlugins'] || [], artPlugin);

  // --- Frames -----------------------------------------------------------------------------------------------

  var frames = { first: null, whole: false, lastStart: null, start: 0, intervals: [], work: [] };

  function keep(list, value) {
    list.push(value);
    if (list.length > kKeptFrames) list.shift();
  }

  Module['preMainLoop'] = function () {
    frames.start = performance.now();
    if (frames.lastStart !== null) keep(frames.intervals, frames.start - frames.lastStart);
    frames.lastStart = frames.start;
  };

  // The game says after drawing each frame whether all of its art was there (engine::WebArt).
  Module['dicegameFrameDrawn'] = function (whole) { frames.whole = whole; };

  // The first frame is the first one drawn whole: the page shows the game from then on.
  Module['postMainLoop'] = function () {
    var end = performance.now();
    keep(frames.work, end - frames.start);
    if (frames.first === null && frames.whole) {
      frames.first = end;
      performance.mark('dicegame:first-frame');
      art.shown = true;
      drawNext();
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
    // SVG files drawn together as the game's art is, a bitmap each (or the error): the way to check that
    // a sheet draws each piece as it would be drawn alone.
    drawTogether: function (texts) {
      var encoder = new TextEncoder(), drawn = [];
      var entries = texts.map(function (text, i) { return artEntry('piece ' + i, encoder.encode(text)); });
      return drawTogether(entries, function (i, bitmap) { drawn[i] = bitmap; }).then(function () { return drawn; });
    },
    // The art the game asked for before its first frame was whole, and the art drawn for it unasked.
    firstScreenArt: function () { return { asked: Object.keys(art.askedFirst).sort(), listed: kFirstScreenArt }; },
    // Frame intervals and the time spent in each frame, in milliseconds, the newest last.
    frameTimes: function () { return { intervals: frames.intervals.slice(), work: frames.work.slice() }; },
    resetFrameTimes: function () { frames.intervals = []; frames.work = []; frames.lastStart = null; },
    storageAvailable: function () { return storage.available; },
    // True while stores to the browser storage fail, as the game is told (engine::WebStorage).
    storageFailing: function () { return storage.failing; },
    // Where this tab stands with the others (DicegameTabs): "playing", "waiting", "stopped", ...
    tab: function () { return DicegameTabs.state(); },
    // True while a change waits to be stored or is being stored.
    storageBusy: function () { return storage.dirty || storage.running; },
  };
})();
