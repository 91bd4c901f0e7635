// The browser benchmark beside the native one, in one run: opens the benchmark
// page (bench.html of the web build) in a fresh headless Chromium tab and then
// runs the native BM_MatchFrame, three rounds taking turns so a busy machine
// weighs on both alike; prints each side's best and their ratio.
// Usage: node run_bench.js BUILD_WEB_FOLDER NATIVE_SVBENCH [ROUNDS]
'use strict';
const { execFileSync } = require('child_process');
const { Browser } = require('../../tools/web/chromium.js');
const { serve } = require('../../tools/web/serve.js');

function nativeFrameUs(svbench) {
  const out = execFileSync(svbench, ['--benchmark_filter=^BM_MatchFrame', '--benchmark_format=json'],
    { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  const b = JSON.parse(out).benchmarks.find((x) => x.name.startsWith('BM_MatchFrame'));
  return b.time_unit === 'us' ? b.real_time : b.time_unit === 'ns' ? b.real_time / 1000 : b.real_time * 1000;
}

async function webRound(browser, url) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1300, height: 860, deviceScaleFactor: 1, mobile: false });
  await page.goto(url);
  await page.waitFor('window.svBench', 'the benchmark page', 120000);
  const r = await page.eval('svBench');
  await browser.send('Target.closeTarget', { targetId: page.target });
  return r;
}

async function main() {
  const [dir, svbench, roundsText = '3'] = process.argv.slice(2);
  if (!dir || !svbench) {
    console.error('usage: node run_bench.js BUILD_WEB_FOLDER NATIVE_SVBENCH [ROUNDS]');
    process.exit(2);
  }
  const server = await serve(dir);
  const browser = await Browser.launch();
  const first = [], web = [], native = [], stages = [];
  try {
    // The browser itself warmed up first (its GPU process and WebGL start with the first page that
    // draws), as a player's browser is already running: a blank page with a WebGL canvas.
    const warm = await browser.newPage();
    await warm.eval("document.createElement('canvas').getContext('webgl2') !== null");
    await browser.send('Target.closeTarget', { targetId: warm.target });
    for (let i = 0; i < Number(roundsText); i++) {
      // A new origin each round (another port), so no storage of an earlier round is read.
      const r = await webRound(browser, `http://127.0.0.1:${server.address().port}/bench.html?round=${i}`);
      first.push(r.firstFrameMs);
      stages.push(r.times);
      web.push(r.logicFrameUs);
      native.push(nativeFrameUs(svbench));
    }
  } finally {
    await browser.close();
    server.close();
  }
  const best = (a) => Math.min(...a), worst = (a) => Math.max(...a);
  const fmt = (a, d) => a.map((x) => x.toFixed(d)).join(' ');
  console.log(`first frame after the page opened  best ${best(first).toFixed(0)} ms, worst ${worst(first).toFixed(0)} ms (limit 2000) [${fmt(first, 0)}]`);
  const avg = (k) => (stages.reduce((a, t) => a + (t[k] || 0), 0) / stages.length).toFixed(0);
  console.log(`  of which, on average: downloaded and compiled ${avg('downloaded')} ms, main started ${avg('started')} ms`);
  console.log(`logic frame, browser               best ${best(web).toFixed(1)} us [${fmt(web, 1)}]`);
  console.log(`logic frame, native                best ${best(native).toFixed(1)} us [${fmt(native, 1)}]`);
  console.log(`browser / native                   ${(best(web) / best(native)).toFixed(2)} (limit 2)`);
}

main().catch((e) => {
  console.error('web benchmark: ' + e.message);
  process.exit(1);
});
