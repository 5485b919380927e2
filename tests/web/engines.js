// The three browser engines driven the same way, for the tests that every engine runs
// (engines_test.js): Debian's chromium and Firefox ESR through puppeteer-core (CDP and
// WebDriver BiDi), and WebKitGTK's MiniBrowser through WebKitWebDriver, spoken to in
// plain WebDriver over HTTP. WebKit needs an X display (DISPLAY; tests/web/run_tests
// starts one).
//
// A browser: newPage(url) gives a page with
//   evaluate(fn, ...args)   runs fn in the page and gives its result
//   press(key)              one key: a character, or 'Enter', 'Escape', 'Backspace'
//   reopen()                opens the page's address again in the same tab, leaving the
//                           page as a player who says yes to "leave this page?" leaves it
//   close()
'use strict';

const { spawn } = require('node:child_process');
const net = require('node:net');
const puppeteer = require('puppeteer-core');

const MiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// ---- Through puppeteer: chromium and Firefox ----

async function launchPuppeteer(options) {
  const browser = await puppeteer.launch({ headless: true, ...options });
  return {
    async newPage(url) {
      // A window of its own, never a tab behind another: Firefox slows a tab behind,
      // prefs below or not, and a paste's 4,096 keys took it three times as long.
      const page = await browser.newPage({ type: 'window' });
      const problems = [];
      page.on('pageerror', error => problems.push('page error: ' + error.message));
      page.on('console', message => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
      await page.goto(url);
      return {
        problems,
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        press: key => page.keyboard.press(key),
        async reopen() {
          const leave = dialog => dialog.accept();
          page.on('dialog', leave);
          await page.goto(url);
          page.off('dialog', leave);
        },
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- Through WebDriver over HTTP: WebKit ----

// The W3C WebDriver key values of the keys the tests press.
const WebDriverKeys = { Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003' };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function launchWebKit() {
  if (!process.env.DISPLAY) throw new Error('WebKit needs an X display: run the tests with tests/web/run_tests');
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', ['--port=' + port], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  // The driver listens a moment after it starts.
  for (let tries = 0; ; ++tries) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (tries > 100) { driver.kill(); throw error; }
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }
  const sessions = [];
  return {
    async newPage(url) {
      // A page that asks before it is left is left: a player's yes.
      const session = await call('POST', '/session', { capabilities: { alwaysMatch: {
        unhandledPromptBehavior: 'accept',
        'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] } } } });
      const at = `/session/${session.sessionId}`;
      sessions.push(at);
      await call('POST', `${at}/url`, { url });
      return {
        problems: [],
        evaluate: (fn, ...args) => call('POST', `${at}/execute/async`, {
          script: `const done = arguments[arguments.length - 1];
                   Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1))).then(done);`,
          args,
        }),
        press: key => {
          const value = WebDriverKeys[key] || key;
          return call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions: [
            { type: 'keyDown', value }, { type: 'keyUp', value }] }] });
        },
        reopen: () => call('POST', `${at}/url`, { url }),
        close: async () => { await call('DELETE', at); sessions.splice(sessions.indexOf(at), 1); },
      };
    },
    async close() {
      for (const at of sessions) await call('DELETE', at).catch(() => {});
      driver.kill();
    },
  };
}

const Engines = {
  chromium: () => launchPuppeteer({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] }),
  // Timers behind keep their pace, as chromium's do under puppeteer: the game's own
  // pace is its timers.
  firefox: () => launchPuppeteer({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
    extraPrefsFirefox: { 'dom.min_background_timeout_value': 4, 'dom.timeout.enable_budget_timer_throttling': false },
  }),
  webkit: launchWebKit,
};

module.exports = { Engines };
