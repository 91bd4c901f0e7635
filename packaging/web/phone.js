// The phone's conventions around the running game: the browser's back (the
// gesture or the button) is the game's back key, through a history entry kept
// in front of the game, so it opens the pause or the quit panel and never
// leaves the page; the safe area's insets (notch, rounded corners, home bar)
// go to the game, which keeps its displays inside them; the first touch of a
// run asks for fullscreen and a landscape lock where the browser allows them;
// the screen stays awake while a run or its result panel shows. Zoom gestures
// are kept off the canvas only. page.js calls start() and end().
'use strict';
window.svPhone = (function () {
  const RUN_SCENES = new Set(['Main', 'Tutorial']);
  const state = { armed: false, backs: 0, fullscreenAsked: 0, wakeLock: false, insets: [0, 0, 0, 0] };
  let game = null;  // the running program's Module
  let ended = false;
  let askedThisRun = false;
  let wake = null, askingWake = false;

  const sceneName = () => (game ? game.UTF8ToString(game._sv_scene_name()) : '');
  const inRun = () => RUN_SCENES.has(sceneName());

  // --- Zoom and the browser's gestures: off on the canvas only ----------------
  function keepGesturesOff(canvas) {
    const stop = (e) => { if (e.cancelable) e.preventDefault(); };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
      canvas.addEventListener(type, stop, { passive: false });
    canvas.addEventListener('wheel', (e) => { if (e.ctrlKey) stop(e); }, { passive: false });
  }

  // --- Back -------------------------------------------------------------------
  // The entry is added on the player's first touch, click or key (a browser may
  // skip entries added before the player did anything). Going back lands on the
  // page's own entry: the game gets its back key and the entry is put back.
  function arm() {
    if (state.armed || ended) return;
    state.armed = true;
    history.pushState({ stormvane: 'game' }, '');
  }
  addEventListener('popstate', () => {
    if (!state.armed || ended) return;
    state.armed = false;
    state.backs++;
    if (game) game._sv_back_key();
    arm();
  });

  // --- Safe area ----------------------------------------------------------------
  // #safe is padded with env(safe-area-inset-*); its padding is the insets in CSS pixels.
  function sendInsets() {
    if (!game) return;
    const canvas = document.getElementById('canvas');
    const css = getComputedStyle(document.getElementById('safe'));
    const insets = [css.paddingLeft, css.paddingTop, css.paddingRight, css.paddingBottom].map((v) => parseFloat(v) || 0);
    const k = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : (devicePixelRatio || 1);
    const sent = insets.map((v) => v * k);
    if (sent.join() === lastSent) return;
    lastSent = sent.join();
    state.insets = insets;
    game._sv_safe_area(sent[0], sent[1], sent[2], sent[3]);
  }
  let lastSent = '';
  function resized() {
    sendInsets();
    setTimeout(sendInsets, 250);  // once the canvas has its new size
  }
  addEventListener('resize', resized);
  addEventListener('orientationchange', resized);

  // --- Fullscreen and landscape on the first touch of a run ---------------------
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch((e) => console.log('stormvane: the orientation stays free (' + e.message + ')'));
  }
  function pressed(e) {
    arm();
    if (!game || ended || e.pointerType !== 'touch' || askedThisRun || !inRun()) return;
    askedThisRun = true;
    state.fullscreenAsked++;
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) {
      lockLandscape();
      return;
    }
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(lockLandscape, (err) => console.log('stormvane: no fullscreen (' + err.message + ')'));
  }
  addEventListener('pointerdown', pressed, { capture: true, passive: true });
  addEventListener('keydown', arm, { capture: true, passive: true });

  // --- The screen stays awake while a run or its result panel shows -------------
  // Not while paused (the game speed is 0), on the title or any menu, or in a hidden tab.
  function keepAwake() {
    const run = game && !ended && inRun();
    if (!run) askedThisRun = false;
    const want = run && document.visibilityState === 'visible' && game._sv_game_speed() > 0;
    if (want && !wake && !askingWake && navigator.wakeLock) {
      askingWake = true;
      navigator.wakeLock.request('screen').then((lock) => {
        askingWake = false;
        wake = lock;
        state.wakeLock = true;
        lock.addEventListener('release', () => {
          if (wake === lock) wake = null;
          state.wakeLock = !!wake;
        });
      }, () => { askingWake = false; });
    } else if (!want && wake) {
      const lock = wake;
      wake = null;
      state.wakeLock = false;
      lock.release().catch(() => {});
    }
  }
  setInterval(() => {
    keepAwake();
    sendInsets();  // insets change without a resize too (a rotation seen late, an emulator)
  }, 500);
  document.addEventListener('visibilitychange', keepAwake);

  return {
    state,
    // The program runs: the canvas is the game's.
    start(module) {
      game = module;
      keepGesturesOff(document.getElementById('canvas'));
      sendInsets();
      if (navigator.userActivation && navigator.userActivation.hasBeenActive) arm();
    },
    // The game has ended (the player quit): back, fullscreen and the wake lock are let go.
    end() {
      ended = true;
      keepAwake();
      if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
      if (state.armed) {
        state.armed = false;
        history.back();  // the page's entry goes, so back now leaves as on any page
      }
    },
    sendInsets,
  };
})();
