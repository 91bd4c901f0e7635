// The installed web app's figures, in headless Chromium on loopback: the
// repeat visit's start from the service worker's copy to the game's first
// frame (on loopback, then with an emulated 1.6 Mbit/s, 150 ms network) and
// the bytes a repeat visit downloads (counted at the server, the worker's own
// update check included); then the busy run's frame rate at 844x390 @2 (its
// animation frames over 16.7 ms), beside a bare WebGL page of the same size
// issuing as many textured quads per frame as the game's run does; and the
// draw calls of that run once paused by its key (none once its picture is still).
// Usage: node bench/web/app_bench.js build/web
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('../../tools/web/chromium.js');
const { serve } = require('../../tools/web/serve.js');

const [dir] = process.argv.slice(2);
if (!dir || !fs.existsSync(path.join(dir, 'build.json'))) {
  console.error('usage: node bench/web/app_bench.js BUILD_WEB_FOLDER (built by scripts/web --no-serve)');
  process.exit(2);
}
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, mobile: true };
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's server, counting the bytes it sends (headers included) and what it was asked.
async function countingServer(root) {
  const server = await serve(root);
  const sockets = new Set();
  let base = 0;
  const written = () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  server.on('connection', (s) => sockets.add(s));
  server.asked = [];
  server.on('request', (req, res) => res.on('finish', () => server.asked.push(`${res.statusCode} ${req.url}`)));
  server.bytes = () => written() - base;
  server.restart = () => {
    base = written();
    server.asked = [];
  };
  return server;
}

async function tab(browser, url, network) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', PHONE);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (network) {
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', network);
  }
  await page.goto(url);
  await page.waitFor('window.Module && Module.svFirstFrameMs', 'the first frame', 120000);
  return page;
}

// A first visit (kept by the worker), then a repeat visit: its first frame and its bytes.
async function repeatVisit(network) {
  const browser = await Browser.launch();
  const server = await countingServer(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=7`;
  try {
    const first = await tab(browser, url, network);
    const firstMs = await first.eval('Module.svFirstFrameMs');
    const firstBytes = server.bytes();
    for (;;) {
      const kept = await first.eval(`(async () => !!navigator.serviceWorker.controller &&
        (await caches.keys()).includes('stormvane-' + svBuild.version))()`);
      if (kept) break;
      await sleep(100);
    }
    await browser.send('Target.closeTarget', { targetId: first.target });
    await sleep(500);
    server.restart();
    const again = await tab(browser, url, network);
    const ms = await again.eval('Module.svFirstFrameMs');
    await sleep(3000);  // the worker's update check comes after the start
    return { firstMs, firstBytes, ms, bytes: server.bytes(), asked: server.asked };
  } finally {
    await browser.close();
    server.close();
  }
}

// Counts the canvas's WebGL draw calls and the animation frames' intervals.
const FRAME_PROBE = `(() => {
  window.svProbe = { draws: 0, frames: [], last: 0 };
  for (const C of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const f = C.prototype[name];
      C.prototype[name] = function (...a) { svProbe.draws++; return f.apply(this, a); };
    }
  }
  const tick = (t) => { if (svProbe.last) svProbe.frames.push(t - svProbe.last); svProbe.last = t; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
})()`;

// Five seconds of animation frames: { fps, over16_7, frames, drawsPerFrame }.
async function frameStats(page) {
  await page.eval('svProbe.frames = []; svProbe.draws = 0; true');
  await sleep(5000);
  const { frames, draws } = await page.eval('({ frames: svProbe.frames, draws: svProbe.draws })');
  const total = frames.reduce((a, b) => a + b, 0);
  return { frames: frames.length, fps: +(1000 * frames.length / total).toFixed(1),
    over16_7: frames.filter((f) => f > 16.7).length, over20: frames.filter((f) => f > 20).length,
    draws, drawsPerFrame: Math.round(draws / Math.max(1, frames.length)) };
}

// The busy run on the phone screen, then the bare page drawing as many quads.
async function busyRun() {
  const browser = await Browser.launch();
  const server = await serve(dir);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sv-bare-'));
  try {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', PHONE);
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: FRAME_PROBE });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=5`);
    await page.waitFor('window.Module && Module.svFirstFrameMs', 'the first frame', 120000);
    // The run of the native BM_MatchFrame: a stage 600 frames in, the hero steering, never ending.
    await page.eval(`Module.svRunScript(${JSON.stringify(['tune PowerManager.baseLife 100000000', 'scene Main',
      'touch 0.3 0.5', 'frames 600'].join('\n'))}), true`);
    await sleep(1000);
    const game = await frameStats(page);
    // The same run paused by its key: once the focus ring has settled nothing new is drawn.
    await page.eval(`Module.svRunScript(${JSON.stringify('key pause')}), true`);
    await sleep(5000);
    const paused = await frameStats(page);
    await browser.send('Target.closeTarget', { targetId: page.target });

    fs.writeFileSync(path.join(work, 'bare.html'), BARE_PAGE);
    const bareServer = await serve(work);
    try {
      const bare = await browser.newPage();
      await bare.send('Emulation.setDeviceMetricsOverride', PHONE);
      await bare.send('Page.addScriptToEvaluateOnNewDocument', { source: FRAME_PROBE });
      await bare.goto(`http://127.0.0.1:${bareServer.address().port}/bare.html?quads=${game.drawsPerFrame}`);
      await bare.waitFor('window.svBareReady', 'the bare page');
      await sleep(1000);
      return { game, paused, bare: await frameStats(bare) };
    } finally {
      bareServer.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A full-screen canvas at the pixel ratio drawing ?quads= textured, blended 64x64 quads each
// frame, one draw call each, at places that move every frame.
const BARE_PAGE = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100vw;height:100vh;display:block}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c'), n = +new URLSearchParams(location.search).get('quads') || 100;
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl', { alpha: false, antialias: false });
const sh = (t, s) => { const o = gl.createShader(t); gl.shaderSource(o, s); gl.compileShader(o); return o; };
const p = gl.createProgram();
gl.attachShader(p, sh(gl.VERTEX_SHADER, 'attribute vec2 a;attribute vec2 u;varying vec2 v;uniform vec4 r;void main(){v=u;gl_Position=vec4(r.xy+a*r.zw,0,1);}'));
gl.attachShader(p, sh(gl.FRAGMENT_SHADER, 'precision mediump float;varying vec2 v;uniform sampler2D t;void main(){gl_FragColor=texture2D(t,v);}'));
gl.linkProgram(p); gl.useProgram(p);
const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0,0,0,1, 1,0,1,1, 0,1,0,0, 1,1,1,0]), gl.STATIC_DRAW);
const la = gl.getAttribLocation(p, 'a'), lu = gl.getAttribLocation(p, 'u');
gl.enableVertexAttribArray(la); gl.vertexAttribPointer(la, 2, gl.FLOAT, false, 16, 0);
gl.enableVertexAttribArray(lu); gl.vertexAttribPointer(lu, 2, gl.FLOAT, false, 16, 8);
const px = new Uint8Array(64 * 64 * 4); for (let i = 0; i < px.length; i += 4) { px[i] = i % 256; px[i+1] = 128; px[i+2] = 255; px[i+3] = (i / 4) % 64 < 48 ? 255 : 0; }
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
const r = gl.getUniformLocation(p, 'r'); let f = 0;
function frame() {
  f++; gl.viewport(0, 0, c.width, c.height); gl.clearColor(0.06, 0.14, 0.24, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  const w = 128 / c.width * 2, h = 128 / c.height * 2;
  for (let i = 0; i < n; i++) {
    gl.uniform4f(r, ((i * 37 + f * 3) % 200) / 100 - 1, ((i * 53) % 200) / 100 - 1, w, h);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame); window.svBareReady = true;
</script>`;

(async () => {
  const fast = await repeatVisit(null);
  console.log(`repeat visit, loopback: first frame ${Math.round(fast.ms)} ms, ${fast.bytes} bytes downloaded`
    + ` (first visit ${Math.round(fast.firstMs)} ms, ${fast.firstBytes} bytes); asked: ${fast.asked.join(', ')}`);
  const slow = await repeatVisit(SLOW);
  console.log(`repeat visit, 1.6 Mbit/s 150 ms: first frame ${Math.round(slow.ms)} ms, ${slow.bytes} bytes downloaded`
    + ` (first visit ${Math.round(slow.firstMs)} ms); asked: ${slow.asked.join(', ')}`);
  const { game, paused, bare } = await busyRun();
  console.log(`busy run 844x390@2: ${game.fps} fps, ${game.over16_7} of ${game.frames} frames over 16.7 ms`
    + ` (${game.over20} over 20 ms), ${game.drawsPerFrame} draw calls a frame`);
  console.log(`the run paused by its key, 5 s later: ${paused.draws} draw calls in`
    + ` ${paused.frames} animation frames`);
  console.log(`bare WebGL page, ${game.drawsPerFrame} quads: ${bare.fps} fps, ${bare.over16_7} of ${bare.frames}`
    + ` frames over 16.7 ms (${bare.over20} over 20 ms)`);
})().catch((e) => {
  console.error('app bench: ' + e.message);
  process.exit(1);
});
