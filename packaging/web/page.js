// The page around the game: downloads the program, its JavaScript and the
// game's files (each gzip-compressed, named after their content) behind one
// loading bar, keeps the data folder on IndexedDB and asks the browser to keep
// it, lets one tab at a time play (a second one takes over once the first is
// closed), starts the sound on the first touch or key, registers the service
// worker that keeps the build for offline play and repeat visits, and shows a
// "thanks for playing" page when the player quits. phone.js holds the phone's
// conventions (back, safe area, fullscreen, wake lock).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  // The page's words in the browser's language (the game's own tables, texts.js), else English:
  // the same language and region first, then the same language.
  const lang = (() => {
    const all = window.svTexts || {};
    for (const locale of navigator.languages || [navigator.language || 'en']) {
      const [l, region] = locale.replace('-', '_').split('_');
      const exact = l.toLowerCase() + (region ? '_' + region.toUpperCase() : '');
      if (all[exact]) return exact;
      const same = Object.keys(all).find((code) => code.split('_')[0] === l.toLowerCase());
      if (same) return same;
    }
    return 'en';
  })();
  const t = (key, english, values) => {
    const all = window.svTexts || {};
    let text = (all[lang] && all[lang][key]) || (all.en && all.en[key]) || english;
    for (const [name, value] of Object.entries(values || {})) text = text.split('{' + name + '}').join(value);
    return text;
  };
  document.documentElement.lang = lang.replace('_', '-');
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text, el.textContent);
  const setStatus = (text) => { $('status').textContent = text; };
  const setBar = (f) => { $('bar').style.width = (100 * Math.min(1, f)).toFixed(1) + '%'; };
  const query = new URLSearchParams(location.search);
  const touchScreen = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const MB = (n) => (n / 1e6).toFixed(1);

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
  const storage = { copying: false, again: false, copies: 0, failures: 0, lastError: '', run: 0, readFailed: false,
    keepAsked: false, kept: null };
  // Once the player has progress worth keeping, the browser is asked not to
  // evict it under storage pressure (once per visit; the answer is logged).
  function askToKeep() {
    if (storage.keepAsked || !navigator.storage || !navigator.storage.persist) return;
    storage.keepAsked = true;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((kept) => {
        storage.kept = kept;
        console.log('stormvane: the browser ' + (kept ? 'keeps' : 'may evict') + ' the progress (storage.persist)');
      }, (e) => console.log('stormvane: storage.persist failed (' + e.message + ')'));
  }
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
  // Each file is fetched compressed and unpacked here, so any static server
  // works; a server that already unpacked it (Content-Encoding) is fine too.
  // A repeat visit gets them from the service worker's copy of the build.
  async function download(name, onBytes) {
    const answer = await fetch(name);
    if (!answer.ok) throw new Error(name + ': HTTP ' + answer.status);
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
    return bytes;
  }

  async function load() {
    const build = await fetch('build.json', { cache: 'no-cache' }).then((r) => {
      if (!r.ok) throw new Error('build.json: HTTP ' + r.status);
      return r.json();
    });
    window.svBuild = build;
    const total = build.total || 0;
    let got = 0;
    const onBytes = (n) => {
      got += n;
      if (!total) return;
      setBar(0.95 * got / total);
      setStatus(t('web.loading_progress', 'Loading the game… {got} of {total} MB', { got: MB(Math.min(got, total)), total: MB(total) }));
    };
    setStatus(t('web.loading_game', 'Loading the game…'));
    // The program compiles while the rest still downloads.
    const compiling = download(build.files.wasm, onBytes).then((b) => b.arrayBuffer()).then((b) => WebAssembly.compile(b));
    const [program, data, code] = await Promise.all([compiling,
      download(build.files.data, onBytes).then((b) => b.arrayBuffer()), download(build.files.js, onBytes)]);
    times.downloaded = performance.now();
    setBar(0.97);
    setStatus(t('web.starting', 'Starting…'));
    start(program, data, code);
  }

  // --- The game --------------------------------------------------------------
  // When each stage of the start was reached (ms after the page opened), for the benchmark page.
  const times = {};

  // Starts the compiled program with the unpacked bundle and its unpacked JavaScript.
  function start(program, data, code) {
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
      svProgressWritten: askToKeep,
      svFirstFrame: () => {
        Module.svFirstFrameMs = times.firstFrame = performance.now();
        setBar(1);
        $('loading').classList.add('gone');
        $('canvas').focus();
        svPhone.start(Module);
        keepBuild();
      },
      // The player quit: the last writes are copied, then the lock goes, so this tab holds
      // nothing and another (or this one again) can play.
      svEnded: () => {
        svPhone.end();
        document.body.classList.add('thanks');
        const letGo = () => { if (releaseLock) releaseLock(); };
        if (storage.copying || storage.again) {
          const wait = setInterval(() => {
            if (!storage.copying && !storage.again) { clearInterval(wait); letGo(); }
          }, 100);
          setTimeout(() => { clearInterval(wait); letGo(); }, 6000);
        } else {
          letGo();
        }
      },
      // Runs an automation script on the running game: { rc, output }.
      svRunScript: (text) => {
        const rc = Module.ccall('sv_run_script', 'number', ['string'], [text]);
        return { rc, output: Module.UTF8ToString(Module._sv_script_output()) };
      },
      onAbort: (what) => {
        $('loading').classList.remove('gone');
        setStatus(t('web.stopped', 'The game stopped: {why}', { why: what }));
      },
    };
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    script.onerror = () => setStatus(t('web.cannot_start', 'Could not start {file}', { file: window.svBuild.files.js }));
    document.body.appendChild(script);
  }

  // --- The service worker --------------------------------------------------
  // Registered once the game runs, so its first copy of the build comes out of
  // the browser's cache instead of a second download. Where there is none (a
  // private window, plain HTTP on another host) the page works as before.
  const workers = 'serviceWorker' in navigator && window.isSecureContext;
  function keepBuild() {
    if (!workers) return;
    navigator.serviceWorker.register('sw.js').then(
      (reg) => { window.svWorker = reg; },
      (e) => console.log('stormvane: no offline copy (' + e.message + ')'));
  }
  // At a start, before anything of the game runs: a newer build that finished
  // installing while an older one played takes over now, and the page starts again on it.
  async function newerBuild() {
    if (!workers || !navigator.serviceWorker.controller) return false;
    const reg = await navigator.serviceWorker.getRegistration().catch(() => null);
    if (!reg || !reg.waiting) return false;
    const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    reg.waiting.postMessage('take-over');
    await Promise.race([changed, new Promise((resolve) => setTimeout(resolve, 3000))]);
    location.reload();
    return true;
  }

  // --- One tab at a time -----------------------------------------------------
  // Two tabs would each keep their own idea of the progress and the last to
  // write would win: a second tab says so, waits for the lock and starts by
  // itself once the first tab is closed (or its player quit).
  function fail(e) { setStatus(t('web.cannot_load', 'Could not load the game: {why}', { why: String(e && e.message || e) })); }
  let releaseLock = null;
  async function play() {
    document.body.classList.remove('busy');
    if (await newerBuild()) return;
    await load();
  }
  const hold = () => new Promise((resolve) => { releaseLock = resolve; });  // held until the player quits
  if (!('DecompressionStream' in window)) {
    fail('this browser is too old (it cannot unpack the game files)');
  } else if (navigator.locks) {
    navigator.locks.request('stormvane-game', { ifAvailable: true }, (lock) => {
      if (lock) {
        play().catch(fail);
        return hold();
      }
      document.body.classList.add('busy');
      navigator.locks.request('stormvane-game', () => {
        play().catch(fail);
        return hold();
      });
      return undefined;
    });
  } else {
    play().catch(fail);
  }
  $('again').addEventListener('click', () => location.reload());
})();
