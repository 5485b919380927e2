// The page in a real browser: Debian's chromium, headless, driven by puppeteer-core.
// The whole story played through the page's keys; the canvas against the window's
// frame builder's picture of the same screen (window_reference); what the live region
// says; a phone's typing; keys kept from the browser; the dialogs; idle doing nothing.
//
//   node --test tests/web/        (after scripts/web web_demo_page and a native build
//                                   of window_reference; DUNMARROW_WINDOW_REFERENCE
//                                   names it when it is not build/tests/window/)
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const pageUrl = name => 'file://' + path.join(root, 'build-web', name + '.html');
const windowReference = process.env.DUNMARROW_WINDOW_REFERENCE ||
  path.join(root, 'build', 'tests', 'window', 'window_reference');

// The story as every test knows it (tests/story): the walk from 1 to 30, a letter a
// step, and the help screen's lines as the live region says them; and the first line of
// some scenes on the way.
const story = name => fs.readFileSync(path.join(root, 'tests', 'story', name), 'utf8').split('\n');
const Walk = story('walk.txt').filter(line => /^(north|east|south|west)$/.test(line))
  .map(word => word[0].toUpperCase());
const SceneLine = {
  1: 'The small town lies still under the night. Something holds it in its grip.',
  2: 'The air turns cold. The fog closes in around you like a wet hand.',
};
const HelpLines = story('help.txt').filter(line => line !== '');

let browser;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
});
after(async () => { if (browser) await browser.close(); });

// Counts what the page asks the browser to call back, from before its first script.
function countCallbacks() {
  window.callbackCounts = { animationFrames: 0, timeouts: 0, intervals: 0 };
  const wrap = (name, counter) => {
    const original = window[name];
    window[name] = function (...args) { window.callbackCounts[counter]++; return original.apply(this, args); };
  };
  wrap('requestAnimationFrame', 'animationFrames');
  wrap('setTimeout', 'timeouts');
  wrap('setInterval', 'intervals');
}

// Opens a page and waits for its first screen. Any error on the page, or any request
// off this disk, fails the test.
async function open(name, { device, viewport } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push('page error: ' + error.message));
  page.on('console', message => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  await page.setRequestInterception(true);
  page.on('request', request => {
    const url = request.url();
    if (url.startsWith('file:') || url.startsWith('data:')) return request.continue();
    problems.push('network request: ' + url);
    return request.abort();
  });
  if (device) await page.emulate(device);
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument(countCallbacks);
  await page.goto(pageUrl(name));
  page.problems = problems;
  await settled(page);
  return page;
}

async function close(page) {
  assert.deepEqual(page.problems, []);
  await page.close();
}

// Waits until the game has handled every key it was sent and waits for the next.
async function settled(page) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun && window.Module._web_game_waits(),
                             { timeout: 10000, polling: 5 });
}

async function type(page, text) {
  for (const c of text) {
    if (c === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(c);
  }
  await settled(page);
}

async function press(page, key) {
  await page.keyboard.press(key);
  await settled(page);
}

const command = (page, line) => type(page, line + '\r');
const screenText = page => page.$eval('#text-copy', element => element.textContent);
const rows = async page => (await screenText(page)).split('\n');
const news = page => page.$eval('#news', element => element.textContent);
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

test('the whole story plays in the page, to its end and a fresh start', async () => {
  const page = await open('dunmarrow');
  assert.equal(await page.title(), 'Dunmarrow');
  assert.match(await screenText(page), /Will you continue\.\.\.\./);

  await press(page, 'x');
  assert.equal((await rows(page))[1].trim(), 'I                     Dunmarrow                                 I');
  assert.equal((await rows(page))[6], SceneLine[1]);

  await command(page, 'look');
  assert.equal((await rows(page))[0], 'You can move North');
  await press(page, 'ArrowDown');
  await command(page, 'help');
  assert.deepEqual((await rows(page)).filter(row => row), HelpLines);
  await press(page, 'Space');

  for (const [step, direction] of Walk.entries()) {
    await command(page, direction);
    if (step + 2 === 21) {
      await command(page, 'examine body');
      assert.match(await screenText(page), /You kneel by the body/);
      await press(page, 'Enter');
    }
  }
  await command(page, 'look');
  assert.equal((await rows(page))[0], 'You can move South');
  await press(page, 'a');
  await command(page, 'talk');
  assert.match(await screenText(page), /The old man laughs at you/);
  await press(page, 'a');
  await command(page, 'examine oldman');
  assert.match(await screenText(page), /He is very old/);
  await press(page, 'a');
  await command(page, 'punch oldman');
  assert.match(await screenText(page), /You make a fist/);
  await press(page, 'a');
  assert.match(await screenText(page), /NOW LEAVING DUNMARROW/);
  await press(page, 'a');
  assert.equal((await rows(page))[24], 'Press any key to continue');
  assert.equal(await news(page), 'Press any key to continue');

  // The end: one line says so and offers a fresh start; nothing runs any more.
  await page.keyboard.press('a');
  await page.waitForSelector('#end-line:not([hidden])', { timeout: 5000 });
  assert.match(await page.$eval('#end-line', element => element.textContent), /The story has ended\./);
  const before = await page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws }));
  await page.keyboard.type('north');
  await pause(600);
  assert.deepEqual(await page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws })),
                   before);
  await Promise.all([page.waitForNavigation(), page.click('#start-again')]);
  await settled(page);
  assert.match(await screenText(page), /Will you continue\.\.\.\./);
  await close(page);
});

test('Ctrl+Break ends the story at once, at a line read', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  await type(page, 'nor');
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await page.waitForSelector('#end-line:not([hidden])', { timeout: 5000 });
  await close(page);
});

test('the live region says the new scene, the exits and the help, and not the typing', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  // The text copy is there to be found in the page and copied.
  assert.equal(await page.evaluate(() => window.find('feel it watching')), true);
  assert.equal(await page.evaluate(() => getSelection().toString()), 'feel it watching');
  await type(page, 'nort');
  const typing = await news(page);
  assert.ok(!typing.includes('nort'), typing);
  await type(page, 'h\r');
  assert.equal(await news(page), SceneLine[2]);
  await command(page, 'look');
  assert.equal(await news(page), 'You can move North or South\nPress any key...');
  await press(page, 'Escape');
  await command(page, 'help');
  assert.equal(await news(page), HelpLines.join('\n'));
  assert.equal(await page.$eval('#news', element => element.getAttribute('aria-live')), 'polite');
  assert.ok(await page.$eval('#screen', element => element.getAttribute('role') === 'img' &&
                                               element.getAttribute('aria-label').length > 0));
  await close(page);
});

// The canvas holds exactly what the window's frame builder draws for the same screen,
// in one of the two blink phases.
async function expectCanvasLikeTheWindow(page, game, keys) {
  const prefix = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-web-')), 'expected');
  execFileSync(windowReference, [game, keys, prefix]);
  const phases = ['0', '8'].map(phase => fs.readFileSync(`${prefix}.${phase}.rgb`).toString('base64'));
  const differing = await page.evaluate(phases => {
    const canvas = document.getElementById('screen');
    const actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return phases.map(phase => {
      const expected = Uint8Array.from(atob(phase), c => c.charCodeAt(0));
      let count = 0;
      for (let i = 0, j = 0; j < expected.length; i += 4, j += 3) {
        if (actual[i] !== expected[j] || actual[i + 1] !== expected[j + 1] || actual[i + 2] !== expected[j + 2]) ++count;
      }
      return count;
    });
  }, phases);
  assert.ok(Math.min(...differing) === 0, `pixels unlike the window's picture, in each phase: ${differing}`);
}

test('the canvas is the window\'s picture of the same screen, pixel for pixel', async () => {
  const page = await open('dunmarrow');
  await expectCanvasLikeTheWindow(page, 'adventure', '');
  await command(page, 'x');
  await command(page, 'look');
  await expectCanvasLikeTheWindow(page, 'adventure', 'xlook\r');
  await press(page, 'a');
  await type(page, 'go w');
  await expectCanvasLikeTheWindow(page, 'adventure', 'xlook\rago w');
  await close(page);

  // Every colour and every code of the font.
  const demo = await open('demo');
  await expectCanvasLikeTheWindow(demo, 'demo', '');
  await type(demo, 'Echo, [me]!\r');
  await expectCanvasLikeTheWindow(demo, 'demo', 'Echo, [me]!\r');
  await close(demo);
});

test('the picture is scaled by whole numbers, centred on black, with no scrollbars', async () => {
  for (const viewport of [{ width: 1300, height: 820, deviceScaleFactor: 1, scale: 2 },
                          { width: 1000, height: 700, deviceScaleFactor: 2, scale: 3 },
                          { width: 700, height: 900, deviceScaleFactor: 1, scale: 1 }]) {
    const page = await open('dunmarrow', { viewport });
    const look = await page.evaluate(() => {
      const rect = document.getElementById('screen').getBoundingClientRect();
      const style = getComputedStyle(document.getElementById('screen'));
      return {
        scale: rect.width * window.devicePixelRatio / 640,
        heightScale: rect.height * window.devicePixelRatio / 400,
        centreX: rect.left + rect.width / 2 - window.innerWidth / 2,
        centreY: rect.top + rect.height / 2 - window.innerHeight / 2,
        sampling: style.imageRendering,
        background: getComputedStyle(document.body).backgroundColor,
        scrolls: document.documentElement.scrollWidth > window.innerWidth ||
                 document.documentElement.scrollHeight > window.innerHeight,
      };
    });
    assert.equal(look.scale, viewport.scale, JSON.stringify(viewport));
    assert.equal(look.heightScale, viewport.scale);
    assert.ok(Math.abs(look.centreX) <= 0.5 && Math.abs(look.centreY) <= 0.5, JSON.stringify(look));
    assert.equal(look.sampling, 'pixelated');
    assert.equal(look.background, 'rgb(0, 0, 0)');
    assert.equal(look.scrolls, false);
    await close(page);
  }
});

test('a phone: a tap brings up the keyboard, and its typing reaches the game', async () => {
  const page = await open('dunmarrow', { device: puppeteer.KnownDevices['Pixel 5'] });
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard-input');
  // A phone's keyboard sends text, not keys (Input.insertText, as an input method does).
  await page.keyboard.sendCharacter('x');
  await settled(page);
  for (const c of 'nortx') await page.keyboard.sendCharacter(c);
  await settled(page);
  assert.match(await screenText(page), /> nortx/);
  // Its Backspace deletes from the input's text rather than sending a key.
  await page.evaluate(() => {
    const input = document.getElementById('keyboard-input');
    input.value = input.value.slice(0, -1);
    input.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await page.keyboard.sendCharacter('h');
  await settled(page);
  assert.match(await screenText(page), /> north/);
  await press(page, 'Enter');
  assert.equal((await rows(page))[6], SceneLine[2]);

  // A phone's keyboard composes each word, and may correct it before it is done: the
  // game sees each letter as it comes, and the correction.
  const client = await page.createCDPSession();
  for (const text of ['l', 'lo', 'loi', 'lo', 'loo', 'look']) {
    await client.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await settled(page);
    assert.equal((await rows(page))[8], '> ' + text);
  }
  await client.send('Input.insertText', { text: 'look' });
  await settled(page);
  assert.equal((await rows(page))[8], '> look');
  await press(page, 'Enter');
  assert.equal((await rows(page))[0], 'You can move North or South');
  await close(page);
});

test('keys the game takes do not act on the browser: Backspace does not go back', async () => {
  const page = await browser.newPage();
  await page.goto('data:text/html,<title>before</title>');
  await page.goto(pageUrl('dunmarrow'));
  await settled(page);
  await page.evaluate(() => {
    window.keptFromBrowser = {};
    document.addEventListener('keydown', event => { window.keptFromBrowser[event.key] = event.defaultPrevented; });
  });
  await press(page, 'x');
  await type(page, 'ab');
  await press(page, 'Backspace');
  await pause(300);
  assert.equal(page.url(), pageUrl('dunmarrow'));
  assert.match(await screenText(page), /> a\n/);
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Alt');
  for (const key of ['Tab', 'F1', 'ArrowUp', 'F5']) await page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyF');
  await page.keyboard.up('Control');
  await settled(page);
  await pause(300);
  assert.equal(page.url(), pageUrl('dunmarrow'));
  const kept = await page.evaluate(() => window.keptFromBrowser);
  for (const key of ['Backspace', 'ArrowLeft', 'Tab', 'F1', 'ArrowUp', 'F5', 'f']) assert.equal(kept[key], true, key);
  assert.equal(kept.Shift === true, false);
  await page.close();
});

test('the run-time error dialog: Enter goes on, Escape is No and ends the program', async () => {
  const page = await open('demo');
  await command(page, 'error');
  const dialog = await page.$eval('#dialog', element => ({
    open: element.open,
    modal: element.matches(':modal'),
    title: document.getElementById('dialog-title').textContent,
    text: document.getElementById('dialog-text').textContent,
    buttons: [...element.querySelectorAll('button')].filter(button => !button.hidden).map(button => button.textContent),
  }));
  assert.equal(dialog.open, true);
  assert.equal(dialog.modal, true);
  assert.equal(dialog.title, 'Unhandled Error #5');
  assert.match(dialog.text, /^Line:\d+\nIllegal function call\nContinue\?$/);
  assert.deepEqual(dialog.buttons, ['Yes', 'No']);
  await press(page, 'Enter');
  assert.equal(await page.$eval('#dialog', element => element.open), false);
  assert.match(await screenText(page), /You typed: error/);

  await command(page, 'error');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#end-line:not([hidden])', { timeout: 5000 });
  await close(page);
});

test('idle does nothing: no timers at a key wait, at the prompt only the blink\'s', async () => {
  const page = await open('dunmarrow');
  const counts = () => page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws }));

  // The introduction waits for a key with the cursor hidden.
  let before = await counts();
  await pause(1500);
  assert.deepEqual(await counts(), before);

  // The prompt: the cursor blinks, a phase every quarter second, and nothing else.
  await press(page, 'x');
  before = await counts();
  await pause(2000);
  const after = await counts();
  assert.equal(after.animationFrames, 0);
  assert.equal(after.intervals, before.intervals);
  const blinks = after.timeouts - before.timeouts;
  assert.ok(blinks >= 4 && blinks <= 10, `blink timers in 2 s: ${blinks}`);
  assert.ok(after.draws - before.draws <= blinks, `draws in 2 s: ${after.draws - before.draws}`);
  await close(page);
});
