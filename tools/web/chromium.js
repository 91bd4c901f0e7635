// Drives Debian's headless Chromium through the DevTools protocol on a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte on fds 3 and 4),
// so no WebSocket library or download is needed.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  // Starts Chromium with a fresh profile in its own temporary folder.
  static async launch(binary = process.env.CHROMIUM || 'chromium') {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sv-chromium-'));
    const args = ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
      '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--mute-audio', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-dev-shm-usage', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');  // root has no sandbox
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(child, profile);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', (e) => reject(new Error(`cannot start ${binary}: ${e.message}`)));
    });
    return b;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    let buffer = '';
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    child.stdio[4].on('data', (d) => {
      buffer += d.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(msg);
      }
    });
    child.once('exit', (code, sig) => {
      for (const { reject } of this.waiting.values())
        reject(new Error(`chromium ended (${sig || code}): ${this.stderr.trim().split('\n').slice(-3).join(' | ')}`));
      this.waiting.clear();
    });
  }

  dispatch(msg) {
    if (msg.id && this.waiting.has(msg.id)) {
      const { resolve, reject, method } = this.waiting.get(msg.id);
      this.waiting.delete(msg.id);
      if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
      else resolve(msg.result);
    } else if (msg.method) {
      for (const l of this.listeners) l(msg);
    }
  }

  // Sends one command (to a page when `session` is given) and resolves to its result.
  send(method, params = {}, session = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (session) msg.sessionId = session;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // Opens a tab and attaches to it; resolves to a Page.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) { /* already gone */ }
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const ended = new Promise((r) => this.child.once('exit', r));
      const late = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(late);
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

class Page {
  constructor(browser, session, target) {
    this.browser = browser;
    this.session = session;
    this.target = target;
    this.console = [];
    browser.on((msg) => {
      if (msg.sessionId !== session) return;
      if (msg.method === 'Runtime.consoleAPICalled')
        this.console.push(msg.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' '));
      if (msg.method === 'Runtime.exceptionThrown')
        this.console.push('exception: ' + (msg.params.exceptionDetails.exception || {}).description);
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.session); }

  // The value of a JavaScript expression in the page (promises awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls an expression until it is true; throws with `what` after `ms`.
  async waitFor(expression, what, ms = 60000) {
    const end = Date.now() + ms;
    for (;;) {
      // A page that is navigating answers nothing: it is asked again.
      if (await this.eval(`!!(${expression})`).catch(() => false)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; page said: ${this.console.slice(-8).join(' | ')}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }
}

module.exports = { Browser, Page };
