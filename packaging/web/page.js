// The page around the game: downloads the program and the game's files (each
// gzip-compressed) behind a loading bar, keeps the data folder on IndexedDB,
// lets one tab at a time play, starts the sound on the first touch or key, and
// keeps the browser's own gestures (scroll, zoom, long press) off the canvas.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const setStatus = (text) => { $('status').textContent = text; };
  const setBar = (f) => { $('bar').style.width = (100 * Math.min(1, f)).toFixed(1) + '%'; };
  const query = new URLSearchParams(location.search);
  const touchScreen = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

  // --- The browser's gestures stay out of the game -------------------------
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
    document.addEventListener(type, stop, { passive: false });
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) stop(e); }, { passive: false });

  // --- Sound starts with the player's first touch, click or key ------------
  function resumeAudio() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'mousedown', 'keydown'])
    addEventListener(type, resumeAudio, { capture: true, passive: true });

  // --- The data folder on IndexedDB ----------------------------------------
  // After each write of the progress or the settings the folder is copied to
  // IndexedDB in one transaction: a tab closed before it commits keeps the old
  // files, never a mix. Writes during a copy are copied right after it.
  // A copy whose transaction was aborted (the browser shutting the database)
  // may never call back: after kCopyLimitMs it counts as failed and is redone.
  // A read of the storage that failed may have left files unread, and a copy
  // deletes there what the folder lacks: after a failed read (tried twice)
  // nothing is copied, so what is stored is never overwritten by less.
  const kCopyLimitMs = 5000;
  const storage = { copying: false, again: false, copies: 0, failures: 0, lastError: '', run: 0, readFailed: false };
  function persist() {
    if (storage.readFailed) return;
    if (storage.copying) { storage.again = true; return; }
    storage.copying = true;
    storage.again = false;
    const run = ++storage.run;
    const limit = setTimeout(() => finished(run, new Error('the browser storage did not answer')), kCopyLimitMs);
    FS.syncfs(false, (err) => { clearTimeout(limit); finished(run, err); });
  }
  function finished(run, err) {
    if (run !== storage.run || !storage.copying) return;  // a copy already given up on
    storage.copying = false;
    if (err) {
      storage.failures++;
      storage.lastError = String(err.message || err);
      console.warn('stormvane: the progress is not in the browser storage yet (' + storage.lastError + '); trying again');
      storage.again = true;  // still owed
      setTimeout(persist, 1000);
    } else {
      storage.copies++;
      if (storage.again) persist();
    }
  }
  function mountData() {
    FS.mkdir('/data');
    FS.mount(FS.filesystems.IDBFS, {}, '/data');
    addRunDependency('stormvane-data');
    // A read that never answers (a browser that holds the database shut) is
    // given up after kCopyLimitMs like a failed one, so the page still starts.
    let settled = false;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      clearTimeout(limit);
      if (err) {
        storage.readFailed = true;
        storage.lastError = String(err.message || err);
        console.warn('stormvane: cannot read the browser storage (' + storage.lastError +
                     '); playing without it, and what it holds is left as it is');
      }
      removeRunDependency('stormvane-data');
    };
    const limit = setTimeout(() => settle(new Error('the browser storage did not answer')), kCopyLimitMs);
    const read = (tries) => FS.syncfs(true, (err) => {
      if (settled) return;
      if (err && tries > 1) {
        setTimeout(() => read(tries - 1), 500);
        return;
      }
      settle(err);
    });
    read(2);
  }

  // --- Downloads -------------------------------------------------------------
  // Each file is fetched as name.gz and unpacked here, so any static server
  // works; a server that already unpacked it (Content-Encoding) is fine too.
  async function download(name, onBytes) {
    const answer = await fetch(name + '.gz', { cache: 'no-cache' });
    if (!answer.ok) throw new Error(name + '.gz: HTTP ' + answer.status);
    const reader = answer.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      onBytes(value.length);
    }
    let bytes = new Blob(parts);
    const head = new Uint8Array(await bytes.slice(0, 2).arrayBuffer());
    if (head[0] === 0x1f && head[1] === 0x8b)
      bytes = await new Response(bytes.stream().pipeThrough(new DecompressionStream('gzip'))).blob();
    return bytes.arrayBuffer();
  }

  async function load() {
    const sizes = await fetch('sizes.json', { cache: 'no-cache' }).then((r) => r.json()).catch(() => ({}));
    const total = (sizes['stormvane.wasm.gz'] || 0) + (sizes['stormvane.data.gz'] || 0);
    let got = 0;
    const onBytes = (n) => { got += n; if (total) setBar(0.95 * got / total); };
    setStatus('Loading the game…');
    // The program compiles while the bundle still downloads.
    const compiling = download('stormvane.wasm', onBytes).then((bytes) => WebAssembly.compile(bytes));
    const [program, data] = await Promise.all([compiling, download('stormvane.data', onBytes)]);
    times.downloaded = performance.now();
    setBar(0.97);
    setStatus('Starting…');
    start(program, data);
  }

  // --- The game --------------------------------------------------------------
  // When each stage of the start was reached (ms after the page opened), for the benchmark page.
  const times = {};

  // Starts the compiled program with the unpacked bundle.
  function start(program, data) {
    const args = ['--data-dir', '/data', '--platform', query.get('platform') || (touchScreen ? 'android' : 'desktop')];
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    if (query.has('scene')) args.push('--scene', query.get('scene'));
    window.Module = {
      canvas: $('canvas'),
      arguments: args,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program), fail);
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => { times.started = performance.now(); }, mountData],
      svTimes: times,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      svStorage: storage,
      svPersist: persist,
      svFirstFrame: () => {
        Module.svFirstFrameMs = times.firstFrame = performance.now();
        setBar(1);
        $('loading').classList.add('gone');
        $('canvas').focus();
      },
      svEnded: () => {
        $('loading').classList.remove('gone');
        setStatus('The game has ended; reload the page to play again.');
      },
      // Runs an automation script on the running game: { rc, output }.
      svRunScript: (text) => {
        const rc = Module.ccall('sv_run_script', 'number', ['string'], [text]);
        return { rc, output: Module.UTF8ToString(Module._sv_script_output()) };
      },
      onAbort: (what) => {
        $('loading').classList.remove('gone');
        setStatus('The game stopped: ' + what);
      },
    };
    const script = document.createElement('script');
    script.src = 'stormvane.js';
    script.onerror = () => setStatus('Could not load stormvane.js');
    document.body.appendChild(script);
  }

  // --- One tab at a time -----------------------------------------------------
  // Two tabs would each keep their own idea of the progress and the last to
  // write would win; the second one says so instead of starting.
  function fail(e) { setStatus('Could not load the game: ' + (e && e.message || e)); }
  if (!('DecompressionStream' in window)) {
    fail('this browser is too old (it cannot unpack the game files)');
  } else if (navigator.locks) {
    navigator.locks.request('stormvane-game', { ifAvailable: true }, (lock) => {
      if (!lock) {
        document.body.classList.add('busy');
        return undefined;
      }
      load().catch(fail);
      return new Promise(() => {});  // held for the life of the page
    });
  } else {
    load().catch(fail);
  }
})();
