// The page's frame clock: how long each frame of the game took and how far apart they came, and the
// first frame drawn whole, from which the page shows the game (Module.onFirstFrame). A frame's work ends
// long before the browser has put it on the screen; the next animation frame's callbacks run once the
// browser has handed that frame on to the screen, less than a display frame before it shows.
(function () {
  'use strict';

  var kKeptFrames = 1200;
  var frames = { first: null, shown: null, whole: false, lastStart: null, start: 0, intervals: [], work: [] };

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

  Module['postMainLoop'] = function () {
    var end = performance.now();
    keep(frames.work, end - frames.start);
    if (frames.first === null && frames.whole) {
      frames.first = end;
      performance.mark('dicegame:first-frame');
      requestAnimationFrame(function () {
        frames.shown = performance.now();
        performance.mark('dicegame:first-frame-shown');
      });
      if (Module['onFirstFrame']) Module['onFirstFrame'](end);
    }
  };

  var hook = window['dicegame'];
  // Milliseconds from navigation to the end of the first frame's work, and to the first frame on the
  // screen; null before each.
  hook.firstFrameTime = function () { return frames.first; };
  hook.firstFrameShownTime = function () { return frames.shown; };
  // Frame intervals and the time spent in each frame, in milliseconds, the newest last.
  hook.frameTimes = function () { return { intervals: frames.intervals.slice(), work: frames.work.slice() }; };
  hook.resetFrameTimes = function () { frames.intervals = []; frames.work = []; frames.lastStart = null; };
})();
