// The first of the game module's glue files, run before main() in the order cmake/DiceWeb.cmake links
// them: the mark the page's timeline counts from, window.dicegame (the page's hook on the game, which
// each glue file fills with the readouts of its own concern; here the game's state through its exports),
// and the reason the glue's error lines give for a failure.
(function () {
  'use strict';

  performance.mark('dicegame:glue');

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
  };
})();

// IndexedDB reports some failures without an error object.
function dicegameReason(error) {
  return error ? error.message || error.name || String(error) : 'no reason given';
}
