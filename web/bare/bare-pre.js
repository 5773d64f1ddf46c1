// The bare page's only hook: when its first frame ended, read as the game's page is read.
(function () {
  'use strict';
  var first = null;
  Module['postMainLoop'] = function () { if (first === null) first = performance.now(); };
  window['dicegame'] = { 'firstFrameTime': function () { return first; } };
})();
