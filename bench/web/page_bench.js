// The page's figures: in headless chromium the file's size, opening it to the
// introduction on the canvas, key event to the canvas showing its echo, a 200-character
// paste to its last echo, and what the page does while idle, shown or hidden; opening
// and key echo in Firefox ESR and WebKit beside them. Prints one line per figure:
// figure | target | median | command.
//
//   node bench/web/page_bench.js PAGE [OPENS] [KEYS]    (bench/web/run builds the page)
//
// PAGE is the single file, opened from disk, or the site's folder (build-web/site),
// served over http://127.0.0.1 by the tests' static server; after the first of its
// opens, its service worker answers them, as a player's returning visits.
//
// WebKit's MiniBrowser needs an X display: where DISPLAY names none, a private Xvfb is
// started for the run and stopped at its end.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { createRequire } = require('node:module');
const { spawn } = require('node:child_process');
const testsRequire = createRequire(path.join(__dirname, '../../tests/web/package.json'));
const puppeteer = testsRequire('puppeteer-core');
const { Engines } = testsRequire('./engines.js');
const { serve } = testsRequire('./static_server.js');

const [pagePath, opens = '10', keys = '300'] = process.argv.slice(2);
const isSite = fs.statSync(pagePath).isDirectory();
let url = 'file://' + path.resolve(pagePath);
const command = `node bench/web/page_bench.js ${pagePath} ${opens} ${keys}`;

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
const sorted = values => [...values].sort((a, b) => a - b);
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.ceil(values.length * p / 100) - 1)];
const median = values => {
  const s = sorted(values);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const report = (figure, target, value, how) => console.log(`${figure} | ${target} | ${value} | ${how}`);

function countCallbacks() {
  window.callbackCounts = { animationFrames: 0, timeouts: 0, intervals: 0 };
  for (const [name, counter] of [['requestAnimationFrame', 'animationFrames'], ['setTimeout', 'timeouts'],
                                 ['setInterval', 'intervals']]) {
    const original = window[name];
    window[name] = function (...args) { window.callbackCounts[counter]++; return original.apply(this, args); };
  }
  // When the last key event reached the page, by the event's own clock.
  window.addEventListener('keydown', event => { window.lastKeyAt = event.timeStamp; }, true);
}

// Polls `fn` in a page of engines.js until it holds.
async function until(tab, fn, ...args) {
  const end = Date.now() + 10000;
  while (!(await tab.evaluate(fn, ...args))) {
    if (Date.now() > end) throw new Error('timed out');
    await pause(1);
  }
}

async function waits(page) {
  await page.waitForFunction(() => window.dunmarrowPage && window.dunmarrowPage.waits(),
                             { polling: 1, timeout: 10000 });
}

// A private X server for WebKit, where none is given: Xvfb picks a free display and
// writes its number on the descriptor it is given once it accepts connections.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let number = '';
    server.on('error', reject);
    server.on('exit', code => reject(new Error(`Xvfb ended (${code}) before it gave a display`)));
    server.stdio[3].on('data', data => {
      number += data;
      if (number.includes('\n')) resolve({ server, display: ':' + number.trim() });
    });
  });
}

(async () => {
  let xvfb = null;
  if (!process.env.DISPLAY) {
    const { server, display } = await startXvfb();
    xvfb = server;
    process.env.DISPLAY = display;
    process.on('exit', () => xvfb.kill());
  }
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                           args: ['--no-sandbox', '--disable-gpu'] });
  let served = null;
  if (isSite) {
    served = await serve(path.resolve(pagePath));
    url = served.url;
    // What a first visit transfers: the page, its WebAssembly, the manifest, the icons
    // and the worker, and what the worker asks for again as it keeps them.
    const context = await browser.createBrowserContext();
    const first = await context.newPage();
    await first.goto(url);
    await first.waitForFunction(() => navigator.serviceWorker.ready.then(ready => Boolean(ready.active)));
    await pause(500);
    report('site: first visit\'s transfer', '<= the single file', `${(served.bytes / 1024).toFixed(1)} KB`, command);
    await context.close();
  } else {
    const size = fs.statSync(pagePath).size;
    report('page file size', '<= 400 KB', `${(size / 1024).toFixed(1)} KB`, `stat ${pagePath}`);
  }

  // Open to the introduction: from the start of the navigation (the page's time
  // origin) to the first picture drawn on the canvas.
  const firstDraws = [];
  for (let i = 0; i < Number(opens); ++i) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.dunmarrowPage && window.dunmarrowPage.stats.draws > 0);
    firstDraws.push(await page.evaluate(() => window.dunmarrowPage.stats.firstDrawAt));
    await page.close();
  }
  report(`open to the introduction on the canvas, median of ${opens} opens`, '<= 100 ms',
         `${median(firstDraws).toFixed(1)} ms`, command);

  const page = await browser.newPage();
  await page.evaluateOnNewDocument(countCallbacks);
  await page.goto(url);
  await waits(page);
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const scriptTime = async () => (await client.send('Performance.getMetrics')).metrics
    .filter(metric => metric.name === 'ScriptDuration' || metric.name === 'TaskDuration')
    .reduce((all, metric) => ({ ...all, [metric.name]: metric.value * 1000 }), {});
  const counts = () => page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws }));

  // Idle at the introduction's key wait, the cursor hidden: no timers, no frames.
  let before = await counts();
  let work = await scriptTime();
  await pause(5000);
  let after = await counts();
  let workAfter = await scriptTime();
  report('idle at a key wait, 5 s: timers, animation frames, draws', '0, 0, 0',
         `${after.timeouts - before.timeouts + after.intervals - before.intervals}, ` +
         `${after.animationFrames - before.animationFrames}, ${after.draws - before.draws}`, command);
  report('idle at a key wait, 5 s: page task time', '(none)',
         `${(workAfter.TaskDuration - work.TaskDuration).toFixed(2)} ms`, command);

  // Idle at the prompt: only the blink's timer, a phase every 256 ms.
  await page.keyboard.press('x');
  await waits(page);
  before = await counts();
  work = await scriptTime();
  await pause(5000);
  after = await counts();
  workAfter = await scriptTime();
  report('idle at the prompt, 5 s: timers, animation frames', '~20 (the blink), 0',
         `${after.timeouts - before.timeouts + after.intervals - before.intervals}, ` +
         `${after.animationFrames - before.animationFrames}`, command);
  report('idle at the prompt, 5 s: page task time', '(the blink only)',
         `${(workAfter.TaskDuration - work.TaskDuration).toFixed(2)} ms`, command);

  // Key event to the echo on the canvas: from the keydown's time stamp to the end of
  // the canvas update that shows it. A letter, then Backspace, so the line stays short;
  // 20 ms apart, beyond the line editor's 10 ms pacing.
  const latencies = [];
  for (let i = 0; i < Number(keys); ++i) {
    const draws = (await counts()).draws;
    await page.keyboard.press(i % 2 ? 'Backspace' : 'a');
    await page.waitForFunction(n => window.dunmarrowPage.stats.draws > n, { polling: 1 }, draws);
    latencies.push(await page.evaluate(() => window.dunmarrowPage.stats.lastDrawAt - window.lastKeyAt));
    await pause(20);
  }
  report(`key event to echo on the canvas, median of ${keys} keys`, '<= 2 ms', `${median(latencies).toFixed(2)} ms`,
         command);
  report(`key event to echo on the canvas, 99th percentile of ${keys} keys`, '<= 17 ms',
         `${percentile(latencies, 99).toFixed(2)} ms`, command);

  // A paste of 200 characters: from the paste event to the echo of its last character.
  const pasteTimes = [];
  for (let i = 0; i < 5; ++i) {
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'abcdefghij'.repeat(20));
      window.pastedAt = performance.now();
      document.getElementById('keyboard-input').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await waits(page);
    pasteTimes.push(await page.evaluate(() => window.dunmarrowPage.stats.lastDrawAt - window.pastedAt));
    for (let j = 0; j < 200; ++j) await page.keyboard.press('Backspace');
    await waits(page);
  }
  report('200-character paste to its last echo, median of 5 pastes', '(the game takes ~100 keys/s)',
         `${median(pasteTimes).toFixed(0)} ms`, command);

  // Hidden: no timers, no frames, no draws.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  before = await counts();
  await pause(5000);
  after = await counts();
  report('idle hidden at the prompt, 5 s: timers, animation frames, draws', '0, 0, 0',
         `${after.timeouts - before.timeouts + after.intervals - before.intervals}, ` +
         `${after.animationFrames - before.animationFrames}, ${after.draws - before.draws}`, command);
  await browser.close();

  // Opening and key echo in the other engines.
  for (const engine of ['firefox', 'webkit']) {
    const other = await Engines[engine]();
    const opened = [];
    for (let i = 0; i < Number(opens); ++i) {
      const tab = await other.newPage(url);
      await until(tab, () => Boolean(window.dunmarrowPage && window.dunmarrowPage.stats.draws > 0));
      opened.push(await tab.evaluate(() => window.dunmarrowPage.stats.firstDrawAt));
      await tab.close();
    }
    report(`${engine}: open to the introduction on the canvas, median of ${opens} opens`, '(beside chromium)',
           `${median(opened).toFixed(1)} ms`, command);
    const tab = await other.newPage(url);
    await until(tab, () => Boolean(window.dunmarrowPage && window.dunmarrowPage.waits()));
    // Each draw that follows a keydown: how long after the keydown's time stamp, and
    // after the page began to handle it. Recorded in the page, as the driver's round
    // trips (long in WebKit's WebDriver) would race the blink's draws.
    await tab.evaluate(() => {
      window.echoes = [];
      const page = window.dunmarrowPage;
      const draw = page.draw;
      let handled = page.stats.lastKeyAt;
      page.draw = function (...args) {
        draw.apply(this, args);
        if (page.stats.lastKeyAt === handled) return;
        handled = page.stats.lastKeyAt;
        window.echoes.push([page.stats.lastDrawAt - page.stats.lastKeyStamp, page.stats.lastDrawAt - handled]);
      };
    });
    await tab.press('x');
    await until(tab, () => window.dunmarrowPage.waits());
    await tab.evaluate(() => { window.echoes = []; });
    const engineKeys = Math.min(Number(keys), 100);
    for (let i = 0; i < engineKeys; ++i) {
      await tab.press(i % 2 ? 'Backspace' : 'a');
      await until(tab, n => window.echoes.length > n, i);
      await pause(20);
    }
    const echoes = await tab.evaluate(() => window.echoes);
    report(`${engine}: key event to echo on the canvas, median of ${engineKeys} keys`, '<= 2 ms',
           `${median(echoes.map(echo => echo[0])).toFixed(2)} ms`, command);
    // From the page's own keydown handler: without the engine's delivery of the event,
    // which WebKit's WebDriver input makes long.
    report(`${engine}: the page's keydown handler to echo, median of ${engineKeys} keys`, '<= 2 ms',
           `${median(echoes.map(echo => echo[1])).toFixed(2)} ms`, command);
    await tab.close();
    await other.close();
  }
  if (served) await served.stop();
  if (xvfb) {
    xvfb.removeAllListeners('exit');
    xvfb.stdio[3].destroy();
    xvfb.kill();
  }
})().catch(error => { console.error(error); process.exit(1); });
