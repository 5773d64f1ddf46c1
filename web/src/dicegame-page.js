// The page around the game: the module's settings, the loading indicator until the first frame, sound
// unlocked by the first touch, the request to keep the saved progress, and the service worker that keeps
// the page for offline play.
'use strict';

var Module = (function () {
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');

  function showFailure() {
    loading.classList.add('failed');
    loadingText.textContent = 'The game could not start in this browser.';
  }

  // Browsers start sound only inside a user gesture. SDL tries on the first touchstart alone, which not
  // every browser counts as one, so each gesture tries again until the sound runs.
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function unlockAudio() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (audio.state === 'running') {
      gestures.forEach(function (type) { document.removeEventListener(type, unlockAudio, true); });
      return;
    }
    audio.resume().catch(function () {});
  }
  gestures.forEach(function (type) {
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // Saved progress is worth keeping when the browser runs short of space.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  // Registered once the game shows, so its own download does not compete with the first one.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('[warning] The page cannot be kept for offline play (' + error.message + ')');
    });
  }

  return {
    canvas: document.getElementById('canvas'),
    // The game decodes its own images and makes its own sounds.
    noImageDecoding: true,
    noAudioDecoding: true,
    print: function (text) { console.log(text); },
    // The game logs every line to stderr with its level in front.
    printErr: function (text) {
      if (/^\[error\]/.test(text)) console.error(text);
      else if (/^\[warning\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus: function (text) {
      var progress = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (progress && Number(progress[2]) > 0) {
        loadingText.textContent = 'Loading… ' + Math.floor(100 * Number(progress[1]) / Number(progress[2])) + '%';
      }
    },
    onFirstFrame: function () {
      document.body.classList.add('ready');
      keepForOffline();
    },
    onAbort: showFailure,
  };
})();
