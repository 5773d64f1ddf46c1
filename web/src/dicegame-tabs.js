// One tab plays at a time, so that no tab's stale copy of the saved progress overwrites what another
// wrote. The playing tab holds two Web Locks: "dicegame-play", which another tab steals to take over,
// and "dicegame-data", which it keeps until its last change is stored; the tab taking over loads the
// saved progress only once it holds both, so it always starts from the newest copy. A tab that finds
// the game open elsewhere says so on the page and starts by itself when the other tab closes, or at
// once when the player takes over; a tab taken over stops (its game pauses and writes nothing more)
// and can take the game back, which reloads it with the newest progress.
'use strict';

var DicegameTabs = (function () {
  var kPlayLock = 'dicegame-play';
  var kDataLock = 'dicegame-data';
  var kTakeOverKey = 'dicegame-take-over';
  // A reload waits briefly for the page it replaces to let go before calling the game open elsewhere.
  var kOpenElsewhereAfter = 1000;
  // A tab that does not hand over its data in this time (frozen, or gone without a word) is passed by.
  var kHandOverWait = 3000;

  // starting, waiting (open in another tab), loading, playing, handing-over, stopped, or unguarded
  // (no Web Locks in this browser: the tab plays as if it were the only one).
  var state = 'starting';
  var releaseData = null;
  var stopHandler = function (done) { done(); };

  function noop() {}

  // --- The notice on the page -----------------------------------------------------------------------

  function notice(text, action) {
    var box = document.getElementById('tab-notice');
    document.getElementById('tab-notice-text').textContent = text;
    var button = document.getElementById('tab-notice-button');
    button.onclick = function () {
      button.disabled = true;
      action();
    };
    button.disabled = false;
    box.hidden = false;
  }

  function hideNotice() { document.getElementById('tab-notice').hidden = true; }

  // --- Locks ----------------------------------------------------------------------------------------

  // Asks for a lock and holds it until the release passed to granted() is called. lost() runs when a
  // lock once held is stolen by another tab; a request given up through its signal is quietly dropped.
  function lock(name, options, granted, lost) {
    var held = false;
    navigator.locks.request(name, options, function () {
      held = true;
      return new Promise(function (release) { granted(release); });
    }).catch(function (error) {
      if (held) lost();
      else if (!error || error.name !== 'AbortError') console.warn('[warning] Tab lock "' + name + '" refused: ' + error);
    });
  }

  function takeOverRequested() {
    try {
      var asked = sessionStorage.getItem(kTakeOverKey) === '1';
      sessionStorage.removeItem(kTakeOverKey);
      return asked;
    } catch (error) {
      return false;
    }
  }

  // --- Taking part ----------------------------------------------------------------------------------

  // Calls onPlay once this tab may load and write the saved progress.
  function start(onPlay) {
    if (!navigator.locks || !navigator.locks.request) {
      state = 'unguarded';
      onPlay();
      return;
    }
    if (takeOverRequested()) {
      takeOver(onPlay);
      return;
    }
    var queued = new AbortController();
    var elsewhere = setTimeout(function () {
      state = 'waiting';
      notice('Dice Merge is already open in another tab. It starts here when that tab closes, or play here ' +
        'now and that tab stops.', function () {
        queued.abort();
        takeOver(onPlay);
      });
    }, kOpenElsewhereAfter);
    lock(kPlayLock, { signal: queued.signal }, function () {
      clearTimeout(elsewhere);
      hideNotice();
      claimData(onPlay);
    }, stop);
  }

  function takeOver(onPlay) {
    hideNotice();
    lock(kPlayLock, { steal: true }, function () { claimData(onPlay); }, stop);
  }

  // The data lock comes free once the tab that played before has stored its last change.
  function claimData(onPlay) {
    state = 'loading';
    var queued = new AbortController();
    var passBy = setTimeout(function () {
      if (state !== 'loading') return;
      queued.abort();
      lock(kDataLock, { steal: true }, play, noop);
    }, kHandOverWait);
    function play(release) {
      clearTimeout(passBy);
      if (state !== 'loading') {
        release();
        return;
      }
      releaseData = release;
      state = 'playing';
      onPlay();
    }
    lock(kDataLock, { signal: queued.signal }, play, noop);
  }

  // Another tab took over: the game stops here, stores what it still holds, then hands the data over.
  function stop() {
    if (state === 'stopped' || state === 'handing-over') return;
    var wasPlaying = state === 'playing';
    state = 'handing-over';
    notice('Dice Merge is now open in another tab, so this one has stopped. Play here to take the game back.',
      function () {
        try {
          sessionStorage.setItem(kTakeOverKey, '1');
        } catch (error) {}
        location.reload();
      });
    var handedOver = function () {
      state = 'stopped';
      if (releaseData) releaseData();
      releaseData = null;
    };
    if (wasPlaying) stopHandler(handedOver);
    else handedOver();
  }

  return {
    start: start,
    // Called when another tab takes over a tab that plays, with the function to call once its last
    // change is stored.
    onStop: function (handler) { stopHandler = handler; },
    // Whether this tab may write the saved progress (its last store while handing over included).
    mayWrite: function () { return state === 'playing' || state === 'handing-over' || state === 'unguarded'; },
    state: function () { return state; },
  };
})();
