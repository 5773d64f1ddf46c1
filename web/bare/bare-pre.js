// The bare page's only hooks, read as the game's page is read: when its first frame's work ended and when
// that frame was on the screen (the next animation frame's start), and the work of each frame since.
(function () {
  'use strict';
  var first = null, shown = null, start = 0, work = [];
  Module['preMainLoop'] = function () { start = performance.now(); };
  Module['postMainLoop'] = function () {
    var end = performance.now();
    work.push(end - start);
    if (work.length > 1200) work.shift();
    if (first !== null) return;
    first = end;
    requestAnimationFrame(function () { shown = performance.now(); });
  };
  window['dicegame'] = {
    'firstFrameTime': function () { return first; },
    'firstFrameShownTime': function () { return shown; },
    'frameTimes': function () { return { 'intervals': [], 'work': work.slice() }; },
    'resetFrameTimes': function () { work = []; },
  };
})();
