// The page around the game: the module's settings, the loading indicator until the first frame, sound
// started by the first touch, the request to keep the saved progress, and the service worker that keeps
// the page for offline play.
'use strict';

performance.mark('dicegame:page');

var Module = (function () {
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');

  function showFailure() {
    loading.classList.add('failed');
    loadingText.textContent = 'The game could not start in this browser.';
  }

  // Browsers start sound only inside a user gesture, and making the sound's context costs a phone tens
  // of milliseconds, so the game opens its sound at the first touch rather than before the first frame.
  // The context is made here, inside the gesture, where every browser lets it run; SDL takes it when the
  // game opens its audio device in the frame after. A context that a browser still holds back is
  // resumed by each gesture until it runs.
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function unlockAudio() {
    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    var sdl = Module.SDL2 || (Module.SDL2 = {});
    var audio = sdl.audioContext || (sdl.audioContext = new AudioContext());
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

  // The icon is an SVG, which the browser draws on the page's thread: named by the page itself, it was drawn
  // in the middle of the game's start.
  function showTabIcon() {
    var icon = document.getElementById('tab-icon');
    icon.type = 'image/svg+xml';
    icon.href = 'icon.svg';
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
      showTabIcon();
      keepForOffline();
    },
    onAbort: showFailure,
  };
})();
