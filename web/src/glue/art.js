// The art ships as SVG, and the browser rasterises it for this screen: one pixel of art per pixel of the
// canvas where the game's reference screen would fill it, as the game scales its interface, so the art is
// as sharp as the display at any pixel ratio. Rasterising runs on the page's one thread and costs more than
// anything else before the first frame, so nothing waits for it: the game reads each raster's size when it
// loads the sprite and asks for its pixels when it first draws it (engine::WebArt); what it asks for is
// drawn first, and the page shows the game once a frame lacked none of its art. The rest follows while the
// page is idle, so a later screen finds its art ready. Pixels are let go once handed over.
(function () {
  'use strict';

  var kAssetDir = '/assets';
  var kReferenceScreen = [1080, 1920];
  var art = { scale: null, entries: {}, wanted: [], later: [], drawing: 0, shown: false, idleQueued: false,
    sheetQueued: false, askedFirst: {}, leaving: false, decoder: new TextDecoder(), laterFile: null,
    laterWaiting: [] };

  Module['arguments'] = (Module['arguments'] || []).concat('--assets', kAssetDir);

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
  // is new without its bytes, then fetching until they come, or cut off if the page leaves meanwhile. The
  // browser draws an SVG at the size asked for when it makes a bitmap of it, and the bitmap goes into the
  // game's WebGL texture as it is: no copy through the wasm heap. Art asked for together is drawn from one
  // sheet (DicegameArtSheet).
  function rasterise(paths) {
    var entries = paths.map(function (path) {
      var entry = art.entries[path];
      entry.state = 'drawing';
      return entry;
    });
    art.drawing++;
    var started = performance.now();
    DicegameArtSheet.draw(entries, function (i, drawn) {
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

  function failed(entry, error) {
    entry.state = 'failed';
    err('[error] Could not draw ' + entry.path + ' (' + dicegameReason(error) + ')');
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

  // The game shows from its first frame drawn whole (frames.js): the rest of the art may follow.
  var pageShowsGame = Module['onFirstFrame'];
  Module['onFirstFrame'] = function (time) {
    art.shown = true;
    drawNext();
    if (pageShowsGame) pageShowsGame(time);
  };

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

  // Art left out of the package comes from the site, all of it in one file (the service worker keeps it for
  // offline play); then calls back, the entry new again with its bytes or failed. Art asked for while that
  // file is on its way waits for the same fetch.
  function withBytes(entry, then) {
    if (entry.svg) {
      then();
      return;
    }
    entry.state = 'fetching';
    art.laterWaiting.push(function (error) {
      if (entry.svg) entry.state = 'new';
      // A page on its way out has its fetches cut off: no fault of the file's, so nothing is reported,
      // and a page the browser keeps for going back asks for it again (the pageshow below).
      else if (art.leaving) entry.state = 'cut off';
      else failed(entry, error || new Error('not in ' + art.laterFile));
      then();
    });
    if (art.laterWaiting.length === 1) fetchLaterArt();
  }

  function fetchLaterArt() {
    fetch(art.laterFile).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.json();
    }).then(function (files) {
      var encoder = new TextEncoder();
      Object.keys(files).forEach(function (path) {
        var entry = art.entries[path];
        if (entry && !entry.svg && (entry.state === 'new' || entry.state === 'fetching')) {
          entry.svg = encoder.encode(files[path]);
        }
      });
      return null;
    }, function (error) {
      return error;
    }).then(function (error) {
      art.laterWaiting.splice(0).forEach(function (waiting) { waiting(error); });
    });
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
  var kArtFile = new RegExp('^' + kAssetDir + '/(art/.*\\.svg)$');
  var kLaterArt = kAssetDir + '/art-later.json';
  var artPlugin = {
    'canHandle': function (name) { return kArtFile.test(name) || name === kLaterArt; },
    'handle': function (bytes, name, onload) {
      if (name === kLaterArt) {
        var later = JSON.parse(art.decoder.decode(bytes));
        art.laterFile = later.file;
        Object.keys(later.sizes).forEach(function (path) { addArt(path, null, later.sizes[path]); });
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
    if (!art.shown) art.askedFirst[path] = true;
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

  var hook = window['dicegame'];
  // SVG files drawn together as the game's art is, a bitmap each (or the error): the way to check that
  // a sheet draws each piece as it would be drawn alone.
  hook.drawTogether = function (texts) {
    var encoder = new TextEncoder(), drawn = [];
    var entries = texts.map(function (text, i) { return artEntry('piece ' + i, encoder.encode(text)); });
    return DicegameArtSheet.draw(entries, function (i, bitmap) { drawn[i] = bitmap; })
      .then(function () { return drawn; });
  };
  // The art the game asked for before its first frame was whole, and the art drawn for it unasked.
  hook.firstScreenArt = function () { return { asked: Object.keys(art.askedFirst).sort(), listed: kFirstScreenArt }; };
})();
