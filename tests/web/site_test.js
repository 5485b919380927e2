// The site (build-web/site/) served over http://127.0.0.1 by a server each test starts
// (static_server.js): in chromium, a valid manifest with the icon tool's icons and
// nothing in the way of installing it, a visit with the network cut after the first,
// a new version that takes over at the next start and never mid-story; in the three
// engines, the whole story played with no network after one visit; and the transcript,
// on the site and the single file, against plain text's for the same walk.
//
//   tests/web/run_tests      (after scripts/web, which makes the site beside the page)
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const { Engines } = require('./engines.js');
const { serve } = require('./static_server.js');
const { pageUrl, siteDirectory, Walk, WalkLines, Transcript, SceneLine } = require('./story.js');

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
const drawIcon = path.join(siteDirectory, '..', 'host', 'desktop', 'draw_icon');

let browser;
before(async () => {
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                     args: ['--no-sandbox', '--disable-gpu'] });
});
const launched = {};
async function browserOf(engine) {
  launched[engine] = launched[engine] || await Engines[engine]();
  return launched[engine];
}
after(async () => {
  if (browser) await browser.close();
  for (const other of Object.values(launched)) await other.close();
});

// The servers a test started, stopped when it ends, failed or not.
const servers = [];
async function serveSite(root = siteDirectory) {
  const served = await serve(root);
  servers.push(served);
  return served;
}
async function stopServers() {
  while (servers.length) await servers.pop().stop();
}

// ---- Chromium through puppeteer ----

// A page of a browser context of its own (a storage, caches and workers of its own),
// with any error on it kept in `problems`.
async function openTab(url, context) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', error => page.problems.push('page error: ' + error.message));
  page.on('console', message => { if (message.type() === 'error') page.problems.push('console: ' + message.text()); });
  page.on('dialog', dialog => dialog.accept());
  await page.goto(url);
  await settled(page);
  return page;
}

async function settled(page, timeout = 10000) {
  await page.waitForFunction(() => window.dunmarrowPage && window.dunmarrowPage.waits(), { timeout, polling: 5 });
}

async function type(page, text) {
  for (const c of text) {
    if (c === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(c);
  }
  await settled(page);
}

const rows = async page => (await page.$eval('#text-copy', element => element.textContent)).split('\n');

// Waits until the site's worker is active: what it keeps is kept.
const workerActive = page => page.evaluate(() => navigator.serviceWorker.ready.then(ready => Boolean(ready.active)));

// The walk as plain text is given it: a line and Enter where a line is read, Enter alone
// where a key is waited for (an empty line). The walk's last key ends the story, after
// which the game waits for nothing: `press(page, key)` presses it.
async function walk(page, lines, typeLine, press) {
  for (const [i, line] of lines.entries()) {
    if (i === lines.length - 1 && press) await press(page, 'Enter');
    else await typeLine(page, line + '\r');
  }
}

// What the page's "Save transcript" downloads, by chromium's own download.
async function downloadedTranscript(page, save) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-transcript-'));
  const client = await browser.target().createCDPSession();
  await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                     browserContextId: page.browserContext().id });
  await save();
  const file = path.join(folder, 'dunmarrow-transcript.txt');
  for (const until = Date.now() + 5000; !fs.existsSync(file);) {
    assert.ok(Date.now() < until, 'no transcript was downloaded');
    await pause(20);
  }
  await pause(100);
  const text = fs.readFileSync(file, 'utf8');
  fs.rmSync(folder, { recursive: true });
  return text;
}

// The transcript up to the prompt of its `count`-th command, that prompt included.
function transcriptBefore(count) {
  let at = -1;
  for (let i = 0; i < count; ++i) at = Transcript.indexOf('> ', at + 1);
  return Transcript.slice(0, at + 2);
}

// The width and height a PNG says it has.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the site: its manifest valid, the icon tool\'s icons, and nothing in the way of installing it', async () => {
  const served = await serveSite();
  try {
    // Installability is not looked at in a private context: the browser's own.
    const page = await openTab(served.url, browser.defaultBrowserContext());
    assert.equal(await workerActive(page), true);
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await client.send('Page.getAppManifest');
    assert.equal(url, served.url + 'manifest.webmanifest');
    assert.deepEqual(errors, []);

    const manifest = JSON.parse(data);
    const [paper, ink] = execFileSync(drawIcon, ['colours'], { encoding: 'utf8' }).trim().split(' ');
    assert.deepEqual({ ...manifest, icons: undefined }, {
      name: 'Dunmarrow', short_name: 'Dunmarrow', description: manifest.description, lang: 'en', start_url: './',
      scope: './', display: 'standalone', background_color: paper, theme_color: ink, icons: undefined });
    assert.ok(manifest.description.length > 0);
    assert.equal(await page.$eval('meta[name="theme-color"]', element => element.content), ink);
    // Each icon is served as it says, and is the icon tool's drawing at its size.
    const purposes = [];
    for (const icon of manifest.icons) {
      const bytes = fs.readFileSync(path.join(siteDirectory, icon.src));
      const [width, height] = pngSize(bytes);
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      const drawn = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-icon-')), 'icon.png');
      execFileSync(drawIcon, [...(icon.purpose === 'maskable' ? ['maskable'] : []), String(width), drawn]);
      assert.ok(fs.readFileSync(drawn).equals(bytes), icon.src);
      const response = await page.evaluate(src => fetch(src).then(r => [r.status, r.headers.get('content-type')]),
                                            icon.src);
      assert.deepEqual(response, [200, 'image/png'], icon.src);
      purposes.push(`${icon.sizes} ${icon.purpose}`);
    }
    assert.deepEqual(purposes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    // The WebAssembly comes apart from the page, for streaming compilation.
    assert.ok(served.requests.includes('/dunmarrow.wasm.gz'), served.requests.join(' '));
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await stopServers();
  }
});

test('offline: after one visit, with the network cut, a reload opens where the story stood and plays it to the end',
     async () => {
  const served = await serveSite();
  const context = await browser.createBrowserContext();
  try {
    const page = await openTab(served.url, context);
    assert.equal(await workerActive(page), true);
    await type(page, '\r');
    await type(page, Walk[0].toLowerCase() + '\r');
    // The network goes: the server stops, and the browser is told it is offline.
    await served.stop();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
                                                            uploadThroughput: -1 });
    await page.reload();
    await settled(page);
    assert.equal((await rows(page))[6], SceneLine[2]);
    await walk(page, WalkLines.slice(2), type, (tab, key) => tab.keyboard.press(key));
    await page.waitForSelector('#end-line.ended', { timeout: 5000 });
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
    await stopServers();
  }
});

// A copy of the site as its next version: another page, and so another worker.
function nextVersion(from, to) {
  fs.cpSync(from, to, { recursive: true });
  const index = path.join(to, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="version" content="next"><title>'));
  const worker = path.join(to, 'service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const Version = '([0-9a-f]+)'/, "const Version = 'next$1'"));
}

test('a new page served takes over at the next start, never mid-story', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-site-'));
  const first = path.join(folder, 'first');
  fs.cpSync(siteDirectory, first, { recursive: true });
  const served = await serveSite(first);
  const context = await browser.createBrowserContext();
  const version = page => page.evaluate(() => document.querySelector('meta[name="version"]') ? 'next' : 'first');
  try {
    const page = await openTab(served.url, context);
    assert.equal(await workerActive(page), true);
    await type(page, '\r' + Walk[0].toLowerCase() + '\r');

    // The next version is served: a reload in the middle of the story finds it, keeps
    // it waiting and goes on with the page it had.
    const next = path.join(folder, 'next');
    nextVersion(first, next);
    served.root = next;
    await page.reload();
    await settled(page);
    assert.equal(await version(page), 'first');
    assert.equal((await rows(page))[6], SceneLine[2]);
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
      .then(registration => Boolean(registration && registration.waiting)), { timeout: 10000 });
    assert.equal(await version(page), 'first');

    // The next start, once the page is closed: the new page, where the story stood.
    await page.close();
    let reopened;
    for (const until = Date.now() + 10000; ;) {
      reopened = await openTab(served.url, context);
      if (await version(reopened) === 'next') break;
      assert.ok(Date.now() < until, 'the new page never took over');
      await reopened.close();
      await pause(100);
    }
    assert.equal((await rows(reopened))[6], SceneLine[2]);
    assert.deepEqual(await reopened.evaluate(() => caches.keys()),
                     ['dunmarrow-' + /const Version = '([^']+)'/.exec(fs.readFileSync(path.join(next, 'service-worker.js'),
                                                                                        'utf8'))[1]]);
    assert.deepEqual(reopened.problems, []);
  } finally {
    await context.close();
    await stopServers();
    fs.rmSync(folder, { recursive: true });
  }
});

test('Save transcript and Ctrl+Alt+S download the story so far as plain text writes it, on the site and the file',
     async () => {
  const served = await serveSite();
  const context = await browser.createBrowserContext();
  try {
    for (const url of [served.url, pageUrl('dunmarrow')]) {
      const page = await openTab(url, context);
      // Mid-story, by the key: the game does not see it.
      await walk(page, WalkLines.slice(0, 3), type);
      const prompt = (await rows(page)).find(row => row.startsWith('>'));
      const [controlAltS, promptAfter] = [await downloadedTranscript(page, async () => {
        await page.keyboard.down('Control');
        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyS');
        await page.keyboard.up('Alt');
        await page.keyboard.up('Control');
      }), (await rows(page)).find(row => row.startsWith('>'))];
      assert.equal(controlAltS, transcriptBefore(3), url);
      assert.equal(promptAfter, prompt, url);

      // The whole walk, to the end, by the button: a real one, reached from the game's
      // way out with Tab.
      await walk(page, WalkLines.slice(3), type, (tab, key) => tab.keyboard.press(key));
      await page.waitForSelector('#end-line.ended', { timeout: 5000 });
      const button = await page.$eval('#save-transcript', element => [element.tagName, element.textContent]);
      assert.deepEqual(button, ['BUTTON', 'Save transcript']);
      assert.equal(await downloadedTranscript(page, () => page.click('#save-transcript')), Transcript, url);
      assert.deepEqual(page.problems, [], url);
      await page.close();
    }
  } finally {
    await context.close();
    await stopServers();
  }
});

test('the transcript\'s button is in reach of the keyboard: Tab from the game\'s way out', async () => {
  const page = await openTab(pageUrl('dunmarrow'), await browser.createBrowserContext());
  await page.keyboard.down('Control');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Escape');
  await page.keyboard.up('Alt');
  await page.keyboard.up('Control');
  const order = [];
  for (let i = 0; i < 3; ++i) {
    order.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(order, ['back-to-game', 'start-again', 'save-transcript']);
  await page.browserContext().close();
});

// ---- Firefox and WebKit through engines.js ----

// What the page handed the browser to download: the blob behind the object URL its
// link named, kept as text.
function keepDownloads() {
  window.downloads = [];
  const create = URL.createObjectURL;
  URL.createObjectURL = blob => {
    blob.text().then(text => window.downloads.push(text));
    return create.call(URL, blob);
  };
  HTMLAnchorElement.prototype.click = function () { window.lastDownloadName = this.download; };
}

async function waitsIn(tab, timeout = 10000) {
  const until = Date.now() + timeout;
  while (!(await tab.evaluate(() => Boolean(window.dunmarrowPage && window.dunmarrowPage.waits())).catch(() => false))) {
    if (Date.now() > until) throw new Error('the game did not come to wait');
    await pause(5);
  }
}

async function typeIn(tab, text) {
  for (const c of text) await tab.press(c === '\r' ? 'Enter' : c);
  await waitsIn(tab);
}

for (const engine of ['firefox', 'webkit']) {
  test(`${engine}: the site after one visit plays the whole story with no network, and saves its transcript`,
       async () => {
    const served = await serveSite();
    try {
      const tab = await (await browserOf(engine)).newPage(served.url);
      await waitsIn(tab);
      assert.equal(await tab.evaluate(() => navigator.serviceWorker.ready.then(ready => Boolean(ready.active))), true);
      await served.stop();
      await tab.reopen();
      await waitsIn(tab);
      assert.equal((await tab.evaluate(() => document.getElementById('text-copy').textContent)).split('\n')[5],
                   'Will you continue....');
      await tab.evaluate(keepDownloads);
      await walk(tab, WalkLines, typeIn, (on, key) => on.press(key));
      const until = Date.now() + 5000;
      while (!(await tab.evaluate(() => document.getElementById('end-line').classList.contains('ended')))) {
        assert.ok(Date.now() < until, 'the story did not end');
        await pause(50);
      }
      await tab.evaluate(() => document.getElementById('save-transcript').click());
      await pause(200);
      assert.deepEqual(await tab.evaluate(() => [window.downloads, window.lastDownloadName]),
                       [[Transcript], 'dunmarrow-transcript.txt']);
      assert.deepEqual(tab.problems, []);
      await tab.close();
    } finally {
      await stopServers();
    }
  });
}
