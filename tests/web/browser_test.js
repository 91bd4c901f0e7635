// The web build in headless Chromium on a phone-sized touch screen: the page
// loads and draws, a real tap reaches the game, a stage is played through the
// automation script runner, the picture is checked, the progress survives a
// reload, a store write cut at each of its steps leaves the old state, a storage
// that cannot be read at start (or never answers) is not overwritten, a
// hidden tab pauses the stage, a second tab finds the game already open and
// takes over once the first one's player quits (a thanks page that lets the
// lock go), links open in a new tab, and the backup client reaches the backup
// server on another origin through fetch. As an installed phone app: the
// browser finds it installable, it starts offline after one visit, a new build
// is taken whole at the next start, one thumb steers while the other uses the
// pad (in either order), the browser's back pauses a run and stays on the page,
// the HUD keeps out of emulated safe-area insets, and the progress is asked to
// be kept. Then, on a desktop screen, the mouse and the keys play.
// Usage: node browser_test.js BUILD_WEB_FOLDER [BACKUP_SERVER_PROGRAM]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser } = require('../../tools/web/chromium.js');
const { serve } = require('../../tools/web/serve.js');
const { stamp } = require('../../tools/web/stamp_build.js');

const [dir, backupServer] = process.argv.slice(2);
if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
  console.error('usage: node browser_test.js BUILD_WEB_FOLDER (built by scripts/web --no-serve)');
  process.exit(2);
}
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, mobile: true };
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'FAIL'} - ${what}${ok || !detail ? '' : ': ' + detail}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A tab emulating the phone, on the game's page; resolves once the game drew its first frame.
async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', PHONE);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(url);
  await page.waitFor('window.Module && Module.svFirstFrameMs', 'the first frame');
  return page;
}

// Reloads the page; `ignoreCache` (the default) also passes by the service worker.
async function reload(page, ignoreCache = true) {
  await page.eval('Module.svFirstFrameMs = undefined, true');
  await page.send('Page.reload', { ignoreCache });
  await page.waitFor('window.Module && Module.svFirstFrameMs', 'the first frame after the reload');
}

// Polls an async expression (a promise) in the page until it resolves true.
async function waitForAsync(page, expression, what, ms = 30000) {
  const end = Date.now() + ms;
  while (!(await page.eval(`(async () => !!(${expression}))()`).catch(() => false))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; page said: ${page.console.slice(-8).join(' | ')}`);
    await sleep(100);
  }
}

// Waits until the service worker controls the page and holds the page's build.
function workerReady(page) {
  return waitForAsync(page, `navigator.serviceWorker.controller && window.svBuild &&
    (await caches.keys()).includes('stormvane-' + svBuild.version)`, 'the service worker to keep the build');
}

// Runs an automation script in the page: { rc, output }.
function script(page, lines) {
  return page.eval(`Module.svRunScript(${JSON.stringify(lines.join('\n'))})`);
}

// Waits until every store write so far is in IndexedDB.
async function storageSettled(page) {
  await sleep(50);
  await page.waitFor('!Module.svStorage.copying && !Module.svStorage.again', 'the copy to IndexedDB', 20000);
}

// Loads the page once with `fault` (page code run before the program starts) breaking
// the storage's read, writes web_probe = `probe` in that visit, then loads the page
// again as it is. Whether the broken visit noticed its read failing.
async function withBrokenRead(page, fault, probe) {
  const added = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
      module = m;
      if (m && m.preRun && !m.svFault) {
        m.svFault = true;
        m.preRun.unshift(() => { ${fault} });
      }
    } });
  })()` });
  await reload(page);
  const noticed = await page.eval('Module.svStorage.readFailed');
  await script(page, [`pref web_probe int ${probe}`, 'frames 2']);
  await sleep(300);
  await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: added.identifier });
  await reload(page);
  return noticed;
}

// The state dump of the running game.
async function dump(page) {
  const r = await script(page, ['dump']);
  return JSON.parse(r.output.slice(r.output.indexOf('{')));
}

// The centre of a shown widget in viewport CSS pixels (origin top left).
function widgetCentre(state, name) {
  const [x, y, w, h] = state.canvas.rects[name];
  const k = PHONE.height / state.canvas.height;
  return { x: (x + w / 2) * k, y: PHONE.height - (y + h / 2) * k };
}

// Real touch points through the browser: `points` are the fingers down after this event.
function touches(page, type, points) {
  return page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([id, x, y]) => ({ id, x, y })) });
}

// One thumb on the pad, the other steering, in both orders: the hero follows the
// steering thumb, and a tap on the pad while steering fires.
async function twoThumbs(page) {
  let r = await script(page, ['tune PowerManager.powerRestoreStep 0', 'tune PowerManager.basePower 1000',
    'tune PowerManager.baseLife 100000',
    'scene Main', 'seconds 1.5', 'expect /config/gameStatus == 1']);
  const state = await dump(page);
  const pad = widgetCentre(state, 'GamePadEventHandler.heroSkillButtons_0[0]');
  // Pad first, held; then the other thumb comes down high in the flight area.
  await touches(page, 'touchStart', [[1, pad.x, pad.y]]);
  await sleep(200);
  await touches(page, 'touchStart', [[1, pad.x, pad.y], [2, 200, 70]]);
  await sleep(400);
  await touches(page, 'touchMove', [[1, pad.x, pad.y], [2, 210, 60]]);
  await sleep(400);
  r = await script(page, ['expect /instances/Hero/target/1 > 2', 'expect /instances/Hero/steeringTouch >= 0']);
  await touches(page, 'touchEnd', []);
  await sleep(200);
  check(r.rc === 0, 'with a thumb held on the pad, the other thumb steers', r.output.slice(0, 300));
  // Steering first, low; then a tap on the pad fires while the steering thumb stays.
  await touches(page, 'touchStart', [[3, 200, 330]]);
  await sleep(300);
  r = await script(page, ['expect /instances/Hero/target/1 < -2']);
  await touches(page, 'touchStart', [[3, 200, 330], [4, pad.x, pad.y]]);
  await sleep(150);
  await touches(page, 'touchEnd', [[3, 200, 330]]);
  await sleep(300);
  r.rc |= (await script(page, ['expect /instances/PowerManager/currentPower < 1000',
    'expect /instances/Hero/target/1 < -2'])).rc;
  await touches(page, 'touchEnd', []);
  check(r.rc === 0, 'while one thumb steers, a tap on the pad fires', r.output.split('\n').filter((l) => l.startsWith('FAIL')).join('; '));
}

// A browser set to German: the page's own words and the game's texts are German
// (both follow the browser's language list).
async function germanBrowser(url) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    const ua = await page.eval('navigator.userAgent');
    await page.send('Emulation.setUserAgentOverride', { userAgent: ua, acceptLanguage: 'de-DE,de' });
    await page.send('Emulation.setDeviceMetricsOverride', PHONE);
    await page.goto(url);
    await page.waitFor('window.Module && Module.svFirstFrameMs', 'the first frame in German');
    const busy = await page.eval("document.querySelector('#busy h1').textContent");
    check(busy === 'Stormvane ist schon geöffnet', "the page's own texts follow the browser's language", busy);
    const r = await script(page, ['expect /ui/@TitleCanvasEventHandler.playBtn/text == SPIELEN']);
    check(r.rc === 0, "the game's texts follow the browser's language", r.output.slice(0, 300));
  } finally {
    await browser.close();
  }
}

// The HUD with emulated insets of 47 CSS px left and right: no shown corner widget reaches into them.
async function safeArea(page) {
  const insets = { top: 0, topMax: 0, left: 47, leftMax: 47, bottom: 0, bottomMax: 0, right: 47, rightMax: 47 };
  try {
    await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
  } catch (e) {
    console.log('skip - safe-area insets (' + e.message + ')');
    return;
  }
  await script(page, ['scene Main', 'seconds 1']);
  await sleep(800);  // the page measures the insets again
  const state = await dump(page);
  const { width, safe, rects } = state.canvas;
  const hud = Object.entries(rects).filter(([name, [, , w]]) => /^(GamePadEventHandler|GameManager|PowerManager|ScoreManager\.txtCoin|ScoreManager\.coin|EnemyWeaponManager)/.test(name) && w < width * 0.9);
  const inside = ([, [x, , w]]) => x >= safe.left - 0.5 && x + w <= width - safe.right + 0.5;
  const out = hud.filter((e) => !inside(e)).map(([n]) => n);
  check(safe.left > 80 && hud.length > 8 && out.length === 0,
    `with insets of 47 px at each side the HUD keeps inside the safe area (${hud.length} rectangles)`,
    `safe ${JSON.stringify(safe)}, outside: ${out.join(', ')}`);
  await page.send('Emulation.setSafeAreaInsetsOverride', { insets: {} }).catch(() => {});
}

// The browser's back in a run opens the pause panel; the page stays.
async function backKey(page) {
  await script(page, ['scene Main', 'seconds 1', 'expect /config/gameStatus == 1']);
  await tap(page, 400, 150);  // the player's touch, which puts the page's history entry in front
  await sleep(300);
  const before = await page.eval('[location.href, history.length]');
  await page.eval('history.back(), true');
  await sleep(700);
  const r = await script(page, ['expect /config/gameStatus == 3',
    'expect /ui/@GamePadEventHandler.gamePausePanel/active == true']);
  const after = await page.eval('[location.href, history.length, !!window.Module, svPhone.state.armed]');
  check(r.rc === 0 && after[0] === before[0] && after[2] && after[3],
    'the browser\'s back pauses a run and the page stays', r.output.slice(0, 300) + ' ' + JSON.stringify([before, after]));
}

// The build on a fresh origin: it keeps itself after one visit; then a new build is
// served, and the next start runs the new one whole (its page and its worker's copy).
async function newBuild(browser) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sv-web-build-'));
  for (const name of fs.readdirSync(dir))
    if (/\.(html|js|json|webmanifest|svg|png|gz)$/.test(name)) fs.copyFileSync(path.join(dir, name), path.join(work, name));
  const server = await serve(work);
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=7`;
  try {
    const page = await openGame(browser, url);
    await workerReady(page);
    const old = await page.eval('svBuild.version');
    fs.appendFileSync(path.join(work, 'page.js'), "\nwindow.svBuildMark = 'second';\n");
    const { version } = stamp(work);
    // A start finds the new build (it installs beside the running one), the next takes it.
    await reload(page, false);
    const mixed = await page.eval('[svBuild.version, window.svBuildMark || null]');
    await waitForAsync(page, '(await navigator.serviceWorker.getRegistration() || {}).waiting',
      'the new build to be installed');
    await reload(page, false);
    await page.waitFor(`window.svBuild && svBuild.version === ${JSON.stringify(version)}`, 'the new build to start', 30000);
    // Its activation drops the old copy (it may finish just after the page has started again).
    await waitForAsync(page, `(await caches.keys()).length === 1`, 'the old build to be dropped').catch(() => {});
    const now = await page.eval(`(async () => [svBuild.version, window.svBuildMark || null, await caches.keys()])()`);
    check(old !== version && mixed[0] === old && mixed[1] === null && now[1] === 'second' &&
      JSON.stringify(now[2]) === JSON.stringify(['stormvane-' + version]),
      'a new build is taken whole at the next start', JSON.stringify({ old, version, mixed, now }));
    await browser.send('Target.closeTarget', { targetId: page.target });
  } finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A finger down and up at a point of the viewport (CSS pixels).
async function tap(page, x, y) {
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(120);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The distinct colours of a PNG screenshot (8-bit RGB or RGBA, not interlaced), sampled on a grid.
function pngColours(png) {
  const w = png.readUInt32BE(16), h = png.readUInt32BE(20), type = png[25];
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const len = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = w * channels, rows = [];
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
      line[i] = (line[i] + pred) & 255;
    }
    rows.push(line);
    prev = line;
  }
  const colours = new Set();
  for (let y = 0; y < h; y += 7)
    for (let x = 0; x < w; x += 7) colours.add(rows[y].readUIntBE(x * channels, 3));
  return { w, h, colours: colours.size };
}

// Stage 1 won through the script runner: weak bosses, the hero firing ki blasts.
function stageWin() {
  const lines = ['tune EnemyBoss.life 1', 'tune EnemyBoss.timeChangePos 0.7', 'tune PowerManager.baseLife 100000',
    'pref current_stage int 0', 'scene Main', 'expect /config/gameStatus == 1', 'seconds 2'];
  for (let i = 0; i < 40; i++) lines.push('click GamePadEventHandler.ClickKiBlast', 'seconds 0.5');
  lines.push('seconds 5', 'expect /config/gameStatus == 2', 'expect /prefs/current_stage == 1',
    'expect /prefs/total_coin >= 70');
  return lines;
}

// One write of the progress cut at a step, then the tab "closed" (reloaded) before anything else.
const FAULTS = {
  // The temporary file cannot be written (a full or failing storage).
  write: `(() => { const w = FS.write; FS.write = function (s, ...r) {
      if (s.path && s.path.startsWith('/data/prefs.json.tmp')) throw new FS.ErrnoError(29);
      return w.call(this, s, ...r); }; })()`,
  // The finished temporary file cannot be renamed over the progress.
  rename: `(() => { const r = FS.rename; FS.rename = function (a, b) {
      if (b === '/data/prefs.json') throw new FS.ErrnoError(29);
      return r.call(this, a, b); }; })()`,
  // The IndexedDB transaction that copies the folder never commits (the tab closed mid-copy).
  commit: `(() => { const idb = FS.filesystems.IDBFS, put = idb.storeRemoteEntry;
      idb.storeRemoteEntry = function (store, p, e, cb) { put.call(this, store, p, e, cb); store.transaction.abort(); }; })()`,
};

// The backup server on a free loopback port, answering pages of `origin`; resolves to { url, stop }.
function startBackupServer(origin) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sv-web-backup-'));
  const child = spawn(backupServer, ['--listen', '127.0.0.1:0', '--db', path.join(work, 'backups.sqlite'),
    '--key-file', path.join(work, 'key'), '--allow-origin', origin], { stdio: ['ignore', 'pipe', 'pipe'] });
  const stop = () => {
    child.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let said = '';
    const late = setTimeout(() => { stop(); reject(new Error('the backup server did not start: ' + said)); }, 15000);
    const listen = (d) => {
      said += d;
      const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(said);
      if (m) {
        clearTimeout(late);
        resolve({ url: m[1] + '/', stop });
      }
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
    child.once('error', (e) => { clearTimeout(late); reject(e); });
  });
}

// Waits until the page has no web request in flight, then lets the game see the answer.
async function answered(page) {
  await page.waitFor('!Module.svFetches || Module.svFetches.size === 0', 'the backup server to answer', 20000);
  return script(page, ['frames 2']);
}

// Backs up and restores through the server of another origin (the page's fetch, answered with CORS).
async function backupAcrossOrigins(page, origin) {
  const server = await startBackupServer(origin);
  try {
    const typeCode = 'type AccountCanvasHandler.passcodeInput wind-rider';
    let r = await script(page, ['pref total_coin int 1500', `setting apiURL text ${server.url}`, 'scene Account',
      typeCode, 'type AccountCanvasHandler.confirmInput wind-rider', 'click AccountCanvasHandler.ClickSetCode',
      typeCode, 'call AccountCanvasHandler.ClickBackup',
      'expect /ui/@AccountCanvasHandler.msgTxt/text == Please wait...']);
    await answered(page);
    r = await script(page, ['expect /ui/@AccountCanvasHandler.msgTxt/text == Backup Successfully!',
      'pref total_coin int 7', typeCode, 'call AccountCanvasHandler.ClickRestore']);
    await answered(page);
    r = await script(page, ['expect /ui/@AccountCanvasHandler.msgTxt/text == Restore Successfully!',
      'expect /prefs/total_coin == 1500']);
    check(r.rc === 0, 'a backup and a restore reach the server on another origin', r.output.slice(0, 300));
  } finally {
    server.stop();
  }
  // A server that answers another site's pages only: the browser keeps its answer from this page.
  const other = await startBackupServer('https://elsewhere.example');
  try {
    let r = await script(page, [`setting apiURL text ${other.url}`, 'scene Account',
      'type AccountCanvasHandler.passcodeInput wind-rider', 'call AccountCanvasHandler.ClickRestore']);
    await answered(page);
    r = await script(page, ['expect /ui/@AccountCanvasHandler.msgTxt/text ~= Cannot reach', 'expect /prefs/total_coin == 1500']);
    check(r.rc === 0, 'a server that does not allow this page is refused by the browser', r.output.slice(0, 300));
  } finally {
    other.stop();
  }
}

async function main() {
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=7`;
  await germanBrowser(url);
  const browser = await Browser.launch();
  try {
    const page = await openGame(browser, url);
    const first = await page.eval('Module.svFirstFrameMs');
    check(first < 10000, `the first frame is drawn (${Math.round(first)} ms after the page opened)`);
    const canvas = await page.eval('[canvas.width, canvas.height, devicePixelRatio]');
    check(canvas[0] === PHONE.width * 2 && canvas[1] === PHONE.height * 2,
      'the canvas fills the viewport at the device pixel ratio', JSON.stringify(canvas));
    let r = await script(page, ['expect /scene == "Title"']);
    check(r.rc === 0, 'the page opens on the title', r.output.slice(0, 300));
    await workerReady(page);
    const install = await page.send('Page.getInstallabilityErrors');
    check(install.installabilityErrors.length === 0, 'the browser finds the game installable',
      JSON.stringify(install.installabilityErrors));

    // A real tap on PLAY (the middle of the screen, a little low) leaves the title.
    await tap(page, PHONE.width * 0.5, PHONE.height * 0.54);
    await sleep(1500);
    r = await script(page, ['expect /scene != "Title"']);
    check(r.rc === 0, 'a tap on the touch screen presses PLAY', r.output.slice(0, 300));

    // Links go to a new tab; the game's tab stays.
    await page.eval('window.svOpened = []; window.open = (u, t) => { svOpened.push([u, t]); return null; }, true');
    r = await script(page, ['scene Main', 'call GamePadEventHandler.ClickShareFacebook']);
    const opened = await page.eval('svOpened');
    check(r.rc === 0 && opened.length === 1 && opened[0][1] === '_blank', 'a link opens in a new tab', JSON.stringify(opened));

    // The stage in two parts, with a picture of it in between drawn by the page's own frames.
    const stage = stageWin(), cut = stage.indexOf('seconds 2') + 1;
    r = await script(page, stage.slice(0, cut));
    await sleep(700);
    const shot = Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
    fs.writeFileSync(path.join(dir, 'browser-test.png'), shot);
    const pic = pngColours(shot);
    check(r.rc === 0 && pic.w === PHONE.width * 2 && pic.colours > 200,
      `the screenshot shows the stage (${pic.colours} colours, saved as browser-test.png)`, r.output.slice(0, 300));
    r = await script(page, stage.slice(cut));
    check(r.rc === 0, 'stage 1 is played and won in the page', r.output.split('\n').filter((l) => l.startsWith('FAIL')).join('; '));
    await storageSettled(page);

    await reload(page);
    r = await script(page, ['expect /prefs/current_stage == 1', 'expect /prefs/total_coin >= 70']);
    check(r.rc === 0, 'the progress survives a reload', r.output.slice(0, 300));
    check(page.console.some((l) => l.includes('storage.persist')), 'the browser is asked to keep the progress');

    // Offline after that visit: the service worker's copy starts the game, the progress is there.
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await reload(page, false);
    r = await script(page, ['expect /scene == "Title"', 'expect /prefs/current_stage == 1']);
    check(r.rc === 0, 'offline, a reload starts the game from its copy with the progress intact', r.output.slice(0, 300));
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    await twoThumbs(page);
    await backKey(page);
    await safeArea(page);

    // Each step of a write cut: the reloaded page has the whole old state.
    for (const [step, fault] of Object.entries(FAULTS)) {
      r = await script(page, ['pref web_probe int 1', 'frames 2']);
      await storageSettled(page);
      await page.eval(`${fault}, true`);
      const logged = page.console.length;
      r = await script(page, ['pref web_probe int 2', 'frames 2']);
      await sleep(300);
      if (step !== 'commit')
        check(page.console.slice(logged).some((l) => l.includes('Cannot save progress')), `the game says its ${step} failed`);
      await reload(page);
      r = await script(page, ['expect /prefs/web_probe == 1', 'expect /prefs/current_stage == 1']);
      check(r.rc === 0, `a write cut at its ${step} step leaves the old state`, r.output.slice(0, 300));
    }
    // A copy that failed is made again once the storage works: the new state lands.
    await page.eval('window.svPut = FS.filesystems.IDBFS.storeRemoteEntry, true');
    await page.eval(`${FAULTS.commit}, true`);
    await script(page, ['pref web_probe int 3', 'frames 2']);
    await sleep(300);
    await page.eval('FS.filesystems.IDBFS.storeRemoteEntry = svPut, true');
    await page.waitFor('Module.svStorage.failures > 0', 'the failed copy to be noticed', 20000);
    await storageSettled(page);
    await reload(page);
    r = await script(page, ['expect /prefs/web_probe == 3', 'expect /prefs/current_stage == 1']);
    check(r.rc === 0, 'a copy cut short is made again once the storage works', r.output.slice(0, 300));

    // A start whose read of the storage fails (the progress file cannot be read back) plays
    // on without copying the folder there: what is stored is not overwritten by less.
    check(await withBrokenRead(page, `
      const idb = FS.filesystems.IDBFS, load = idb.loadRemoteEntry;
      idb.loadRemoteEntry = function (store, p, cb) {
        return p === '/data/prefs.json' ? cb(new Error('unreadable')) : load.call(this, store, p, cb);
      };`, 4), 'a failed read of the storage is noticed');
    r = await script(page, ['expect /prefs/web_probe == 3', 'expect /prefs/current_stage == 1']);
    check(r.rc === 0, 'a storage that could not be read is left as it was', r.output.slice(0, 300));

    // A read that never answers (its transaction held open by the browser) is given up: the
    // game starts without it and leaves what is stored alone.
    check(await withBrokenRead(page, `
      const idb = FS.filesystems.IDBFS, reconcile = idb.reconcile;
      idb.reconcile = function (src, dst, cb) {
        return dst.type === 'local' ? undefined : reconcile.call(this, src, dst, cb);
      };`, 5), 'a read that never answers is given up');
    r = await script(page, ['expect /prefs/web_probe == 3', 'expect /prefs/current_stage == 1']);
    check(r.rc === 0, 'a storage whose read never answered is left as it was', r.output.slice(0, 300));

    if (backupServer) await backupAcrossOrigins(page, `http://127.0.0.1:${server.address().port}`);
    else console.log('skip - the backup server (no program given)');

    // A tab hidden mid-stage pauses the game, as a phone app sent to the background does.
    r = await script(page, ['scene Main', 'seconds 1', 'expect /config/gameStatus == 1']);
    await page.eval(`(() => {
      for (const [k, v] of [['hidden', true], ['visibilityState', 'hidden']])
        Object.defineProperty(document, k, { value: v, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })(), true`);
    await sleep(300);
    r = await script(page, ['frames 1', 'expect /config/gameStatus == 3', 'expect /speed == 0']);
    check(r.rc === 0, 'a hidden tab pauses the stage', r.output.slice(0, 300));
    await page.eval(`(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    })(), true`);

    // A second tab of the game says it is already open and does not start; once the first
    // tab's player quits (back on the title, YES), the first shows its thanks page and
    // lets the lock go, and the second starts by itself.
    const second = await browser.newPage();
    await second.send('Emulation.setDeviceMetricsOverride', PHONE);
    await second.goto(url);
    await second.waitFor("document.body.classList.contains('busy')", 'the second tab to refuse', 20000);
    const text = await second.eval("document.getElementById('busy').innerText");
    check(/already open/.test(text) && !(await second.eval('!!window.Module')), 'a second tab says the game is already open');
    await browser.send('Target.activateTarget', { targetId: page.target });  // the first tab in front again
    r = await script(page, ['scene Title', 'seconds 1']);
    // The player's key (a fresh page adds its history entry on the first touch or key).
    for (const type of ['keyDown', 'keyUp']) await page.send('Input.dispatchKeyEvent', { type, key: 'Shift', code: 'ShiftLeft' });
    await sleep(200);
    await page.eval('history.back(), true');
    await sleep(600);
    r = await script(page, ['expect /ui/@TitleCanvasEventHandler.quitPanel/active == true',
      'click TitleCanvasEventHandler.ClickQuitGame']);
    await page.waitFor("document.body.classList.contains('thanks')", 'the thanks page', 20000);
    await browser.send('Target.activateTarget', { targetId: second.target });
    await second.waitFor('window.Module && Module.svFirstFrameMs', 'the second tab to take over', 60000);
    const thanks = await page.eval("document.getElementById('thanks').innerText");
    check(r.rc === 0 && /Thanks for playing/.test(thanks) && /Play again/.test(thanks),
      'back on the title opens the quit panel; YES shows the thanks page and the second tab takes over',
      r.output.slice(0, 300));
    await browser.send('Target.closeTarget', { targetId: second.target });

    await newBuild(browser);

    // On a desktop screen the mouse and the keys play: a click on PLAY, then the keys.
    await browser.send('Target.closeTarget', { targetId: page.target });
    const desk = await browser.newPage();
    await desk.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await desk.goto(url);
    await desk.waitFor('window.Module && Module.svFirstFrameMs', 'the desktop page (the phone tab let go of the lock)');
    await sleep(500);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await desk.send('Input.dispatchMouseEvent', { type, x: 640, y: 390, button: 'left', clickCount: 1 });
      await sleep(80);
    }
    await sleep(1500);
    r = await script(desk, ['expect /scene != "Title"', 'scene Title', 'seconds 1']);
    check(r.rc === 0, 'a mouse click on PLAY leaves the title', r.output.slice(0, 300));
    // The first key shows the focus (on PLAY), Enter presses it.
    const press = async (key, code, keyCode) => {
      for (const type of ['keyDown', 'keyUp']) {
        await desk.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
        await sleep(100);
      }
      await sleep(300);
    };
    await press('1', 'Digit1', 49);
    r = await script(desk, ['expect /input/device == keyboard', 'expect /input/focus == TitleCanvasEventHandler.playBtn']);
    await press('Enter', 'Enter', 13);
    await sleep(1500);
    r.rc |= (await script(desk, ['expect /scene != "Title"'])).rc;
    check(r.rc === 0, 'the keys move the focus and Enter presses PLAY', r.output.slice(0, 300));
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
  console.log('all checks passed');
}

main().catch((e) => {
  console.error('browser test: ' + e.message);
  process.exit(1);
});
