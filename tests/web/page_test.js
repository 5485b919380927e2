// The page in Debian's chromium, headless, driven by puppeteer-core: the whole story
// played through the page's keys; the canvas against the window's frame builder's
// picture of the same screen (window_reference); what the live region says; a phone's
// typing, compositions and keyboard; pastes; the fit and zoom; keyboard-only play and
// leaving; axe-core; keys kept from the browser; the dialogs; idle doing nothing.
// Firefox and WebKit play the story in engines_test.js.
//
//   tests/web/run_tests      (after scripts/web web_demo_page and a native build of
//                             window_reference; DUNMARROW_WINDOW_REFERENCE names it
//                             when it is not build/tests/window/)
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const puppeteer = require('puppeteer-core');

const {
  pageUrl, Walk, SceneLine, HelpLines, IntroductionNews, SameScreenNews, newsAfterLoad, endsInText,
  differingFromTheWindow,
} = require('./story.js');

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

// What a browser may do to the page's storage: refuse it (a private window, storage
// turned off), or be full.
const StorageRefused = () => Object.defineProperty(window, 'localStorage', {
  get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
});
const StorageFull = () => {
  Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
};

// Opens a page and waits for its first screen. Any error on the page, or any request
// off this disk, fails the test. Each page has a browser context, and so a storage, of
// its own: no test takes up the place another left.
async function open(name, { device, viewport, storage } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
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
  if (storage) await page.evaluateOnNewDocument(storage);
  await page.goto(pageUrl(name));
  page.problems = problems;
  await settled(page);
  return page;
}

async function close(page) {
  assert.deepEqual(page.problems, []);
  await page.browserContext().close();
}

// Waits until the game has handled every key it was sent and waits for the next.
async function settled(page, timeout = 10000) {
  await page.waitForFunction(() => window.dunmarrowPage && window.dunmarrowPage.waits(),
                             { timeout, polling: 5 });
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

// KEY pressed while the modifiers HELD are down, released in the reverse order.
async function chord(page, held, key) {
  for (const modifier of held) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of [...held].reverse()) await page.keyboard.up(modifier);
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
  assert.deepEqual(await newsAfterLoad(page), { news: IntroductionNews, afterLoad: true });
  assert.ok(endsInText(await rows(page)), 'blank rows end the text copy');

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
  // A key wait that says nothing of a key: the page's cue says one goes on.
  assert.match(await news(page), /^You make a fist.*\n.*\n.*breaking\.\n\(a key goes on\)$/);
  await press(page, 'a');
  assert.match(await screenText(page), /NOW LEAVING DUNMARROW/);
  await press(page, 'a');
  assert.equal((await rows(page))[24], 'Press any key to continue');
  assert.equal(await news(page), 'Press any key to continue');

  // The end: one line says so, in a live region of its own, and the focus moves to its
  // fresh start after that; nothing runs any more.
  await page.keyboard.press('a');
  await page.waitForSelector('#end-line.ended', { timeout: 5000 });
  assert.equal(await page.$eval('#end-text', element => element.getAttribute('role')), 'status');
  assert.equal(await page.$eval('#end-text', element => element.textContent), 'The story has ended.');
  assert.equal(await news(page), '');
  await page.waitForFunction(() => document.activeElement.id === 'start-again', { timeout: 5000 });
  const before = await page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws }));
  await page.keyboard.type('north');
  await pause(600);
  assert.deepEqual(await page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws })),
                   before);
  await Promise.all([page.waitForNavigation(), page.click('#start-again')]);
  await settled(page);
  assert.match(await screenText(page), /Will you continue\.\.\.\./);
  assert.deepEqual(await newsAfterLoad(page), { news: IntroductionNews, afterLoad: true });
  await close(page);
});

test('Ctrl+Break ends the story at once, at a line read', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  await type(page, 'nor');
  await chord(page, ['Control'], 'Pause');
  await page.waitForSelector('#end-line.ended', { timeout: 5000 });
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
  const differing = await differingFromTheWindow(page, game, keys);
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

// Where the picture lies on the page, in CSS pixels and in device pixels.
function pictureLook(page) {
  return page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    const help = document.getElementById('help').getBoundingClientRect();
    return {
      width: rect.width,
      scale: rect.width * window.devicePixelRatio / 640,
      heightScale: rect.height * window.devicePixelRatio / 400,
      roomWidth: stage.width,
      roomHeight: stage.height - help.height,
      centreX: rect.left + rect.width / 2 - stage.width / 2,
      bottom: rect.bottom,
      helpFontPixels: parseFloat(getComputedStyle(document.getElementById('help')).fontSize) * window.devicePixelRatio,
      sampling: getComputedStyle(document.getElementById('screen')).imageRendering,
      background: getComputedStyle(document.body).backgroundColor,
      scrolls: document.documentElement.scrollWidth > window.innerWidth ||
               document.documentElement.scrollHeight > window.innerHeight,
      viewHeight: window.visualViewport.height,
    };
  });
}

// `scale`: the whole number of device pixels expected; else the picture fills the room
// it has, smoothly scaled with nearest pixels.
const Fits = [
  { label: 'a desktop window, 2x', viewport: { width: 1300, height: 880, deviceScaleFactor: 1 }, scale: 2 },
  { label: 'a high-density screen, 3x', viewport: { width: 1000, height: 700, deviceScaleFactor: 2 }, scale: 3 },
  { label: 'a narrow window, 1x', viewport: { width: 700, height: 900, deviceScaleFactor: 1 }, scale: 1 },
  { label: 'a window where 1x would fill 64 %', viewport: { width: 1000, height: 800, deviceScaleFactor: 1 } },
  { label: 'a phone in portrait', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { label: 'a phone in landscape', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                               isLandscape: true } },
  { label: 'a desktop window at 200 % zoom', viewport: { width: 650, height: 440, deviceScaleFactor: 2 } },
  { label: 'a small window at 200 % zoom', viewport: { width: 500, height: 440, deviceScaleFactor: 2 } },
];

test('the picture fits every screen: whole numbers where they fill it, else smoothly, sharp, centred on black', async () => {
  for (const fit of Fits) {
    const page = await open('dunmarrow', { viewport: fit.viewport });
    const look = await pictureLook(page);
    const what = fit.label + ' ' + JSON.stringify(look);
    if (fit.scale) {
      assert.equal(look.scale, fit.scale, what);
      assert.equal(look.heightScale, fit.scale, what);
    }
    // Whatever the scale, it fills at least 80 % of the room, and never overflows it.
    const fill = Math.max(look.width / look.roomWidth, look.width * 400 / 640 / look.roomHeight);
    assert.ok(fill >= 0.8 && fill <= 1.002, what);
    if (!fit.scale) assert.ok(fill >= 0.99, what);
    assert.ok(Math.abs(look.centreX) <= 0.5, what);
    assert.equal(look.sampling, 'pixelated');
    assert.equal(look.background, 'rgb(0, 0, 0)');
    assert.equal(look.scrolls, false, what);
    // Zoom enlarges the page's own text with it.
    assert.equal(look.helpFontPixels, 14 * fit.viewport.deviceScaleFactor, what);
    await close(page);
  }
});

test('a phone: Enter and letters with no code, compositions, replaced words and Backspace reach the game', async () => {
  const page = await open('dunmarrow', { device: puppeteer.KnownDevices['Pixel 5'] });
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard-input');
  assert.equal(await page.$eval('#keyboard-input', element => element.getAttribute('enterkeyhint')), 'send');
  // The picture spans the phone's width.
  const look = await pictureLook(page);
  assert.ok(look.width >= look.roomWidth - 1, JSON.stringify(look));

  // What a phone's keyboard sends: keydowns with no code (keyCode 229 for letters), the
  // text as input events, compositions committed at the end of each word.
  const client = await page.createCDPSession();
  const keyWithoutCode = (key, keyCode, text) => client.send('Input.dispatchKeyEvent',
    { type: 'keyDown', key, code: '', windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, text });
  const keyUp = (key, keyCode) => client.send('Input.dispatchKeyEvent',
    { type: 'keyUp', key, code: '', windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
  const Steps = {
    async text(letters) {
      for (const c of letters) {
        await keyWithoutCode('Unidentified', 229);
        await client.send('Input.insertText', { text: c });
        await keyUp('Unidentified', 229);
      }
    },
    async enter() { await keyWithoutCode('Enter', 13, '\r'); await keyUp('Enter', 13); },
    async backspace() { await keyWithoutCode('Backspace', 8); await keyUp('Backspace', 8); },
    async compose(text) {
      await client.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    },
    async commit(text) { await client.send('Input.insertText', { text }); },
    // The keyboard's correction: the word before the caret replaced.
    async replace(word) {
      await page.evaluate(() => {
        const input = document.getElementById('keyboard-input');
        const start = input.value.lastIndexOf(' ') + 1;
        input.setSelectionRange(start, input.value.length);
      });
      await client.send('Input.insertText', { text: word });
    },
  };
  const prompt = async () => (await rows(page)).find(row => row.startsWith('>'));

  await Steps.text('x');
  await settled(page);
  const Cases = [
    { label: 'letters with keyCode 229', steps: [['text', 'nort']], prompt: '> nort', after: SameScreenNews },
    { label: 'Backspace with no code', steps: [['text', 'northx'], ['backspace']], prompt: '> north',
      after: SceneLine[2] },
    { label: 'a composition, typed when committed', steps: [['compose', 'lo'], ['compose', 'loo'], ['commit', 'look']],
      prompt: '> look', after: 'You can move North or South\nPress any key...' },
    { label: 'a committed word code page 437 lacks, and its deletion', steps: [['text', 'sout'],
      ['commit', '\u65e5\u672c'], ['backspace'], ['backspace'], ['text', 'h']], prompt: '> south',
      after: SceneLine[1] },
    { label: 'a word the keyboard replaced', steps: [['text', 'nrth'], ['replace', 'north']], prompt: '> north',
      after: SceneLine[2] },
  ];
  for (const c of Cases) {
    for (const [step, argument] of c.steps) {
      await Steps[step](argument);
      await settled(page);
      if (step === 'compose') assert.equal(await prompt(), '>', c.label + ': nothing typed while composing');
    }
    assert.equal(await prompt(), c.prompt, c.label);
    await Steps.enter();
    await settled(page);
    const said = await news(page);
    assert.ok(said.startsWith(c.after), c.label + ': ' + said);
    if (c.after.endsWith('Press any key...')) {
      await Steps.text('a');
      await settled(page);
    }
  }
  assert.equal(await page.$eval('#keyboard-input', element => element.value), '');
  await close(page);
});

test('a phone with its keyboard up: the prompt\'s row stays in view', async () => {
  for (const viewport of [{ width: 393, height: 851, keyboard: 400 }, { width: 851, height: 393, keyboard: 200 }]) {
    const page = await open('dunmarrow', { viewport: { width: viewport.width, height: viewport.height,
                                                       deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
    // The keyboard takes the bottom of the view: the visual viewport shrinks, as with
    // interactive-widget=resizes-visual.
    await page.setViewport({ width: viewport.width, height: viewport.height - viewport.keyboard, deviceScaleFactor: 3,
                             isMobile: true, hasTouch: true });
    await page.waitForFunction(() => document.getElementById('stage').getBoundingClientRect().height ===
                               window.visualViewport.height);
    const look = await pictureLook(page);
    assert.ok(look.bottom <= look.viewHeight, JSON.stringify(look));
    await close(page);
  }
});

test('pastes: Ctrl+V is the browser\'s, and 200 characters and line breaks reach the game whole, at its pace', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  const paste = text => page.evaluate(text => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('keyboard-input').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  // Ctrl+V and Shift+Insert type nothing: the browser pastes.
  await page.evaluate(() => {
    window.pasteKeys = [];
    document.addEventListener('keydown', event => window.pasteKeys.push(event.defaultPrevented));
  });
  await chord(page, ['Control'], 'KeyV');
  await chord(page, ['Shift'], 'Insert');
  await settled(page);
  assert.equal(await page.evaluate(() => window.pasteKeys.filter(kept => kept).length), 0);
  assert.equal((await rows(page))[9], '>');

  const long = 'abcdefghij'.repeat(20);
  await paste(long);
  await settled(page);
  assert.equal((await screenText(page)).split('\n').slice(9, 12).join(''), '> ' + long);
  await press(page, 'Enter');
  assert.equal(await news(page), SameScreenNews);
  await paste('north\r\nlook\n');
  await settled(page);
  assert.equal((await rows(page))[0], 'You can move North or South');
  await press(page, 'a');

  // What a paste still holds when the end prompt shows does not end the program.
  await paste('end\n' + 'a'.repeat(100));
  await settled(page);
  assert.equal((await rows(page))[24], 'Press any key to continue');
  await pause(300);
  assert.equal(await page.$eval('#end-line', element => element.classList.contains('ended')), false);
  await page.keyboard.press('a');
  await page.waitForSelector('#end-line.ended', { timeout: 5000 });
  await close(page);
});

// Text put into the input whole (dropped there, an input method's commit, dictation)
// went into the program's memory whole, as a paste did, and a megabyte used it up.
test('a megabyte put into the input types its first 4,096 keys, says so, and the game plays on', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  await page.evaluate(() => {
    const input = document.getElementById('keyboard-input');
    input.value = 'xyzzy\n'.repeat(200000);
    input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromDrop', bubbles: true }));
  });
  assert.equal(await news(page), 'Too long: only the first 4,096 keys are typed.');
  assert.equal(await page.$eval('#keyboard-input', input => input.value), 'xyzz');
  await settled(page, 120000);
  assert.ok((await rows(page)).includes('> xyzz'));
  for (let i = 0; i < 4; ++i) await press(page, 'Backspace');
  await command(page, 'look');
  assert.equal((await rows(page))[0], 'You can move North');
  await close(page);
});

test('a keyboard alone: the game has the focus and a ring, Ctrl+Alt+Escape leaves it, and back', async () => {
  const page = await open('dunmarrow');
  const focus = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focus(), 'keyboard-input');
  const ring = await page.$eval('#screen-box', element => getComputedStyle(element).outlineStyle + ' ' +
                                                          getComputedStyle(element).outlineWidth);
  assert.equal(ring, 'solid 3px');
  await press(page, 'x');
  await type(page, 'nor');
  // Tab is the game's.
  await press(page, 'Tab');
  assert.equal(await focus(), 'keyboard-input');
  await chord(page, ['Control', 'Alt'], 'Escape');
  assert.equal(await focus(), 'back-to-game');
  // Keys now are the page's: Tab moves on, and nothing reaches the game.
  await page.keyboard.press('Tab');
  assert.notEqual(await focus(), 'back-to-game');
  await chord(page, ['Shift'], 'Tab');
  assert.equal(await focus(), 'back-to-game');
  await page.keyboard.press('Enter');
  assert.equal(await focus(), 'keyboard-input');
  // The Tab typed eight spaces less the three letters; Backspace takes them back.
  for (let i = 0; i < 5; ++i) await press(page, 'Backspace');
  await type(page, 'th\r');
  assert.equal((await rows(page))[6], SceneLine[2]);
  await close(page);
});

test('leaving asks first while the story is under way, and not before or after', async () => {
  const page = await open('dunmarrow');
  const asked = [];
  page.on('dialog', dialog => { asked.push(dialog.type()); dialog.dismiss(); });
  await page.close({ runBeforeUnload: true });
  await pause(300);
  assert.deepEqual(asked, []);

  const playing = await open('dunmarrow');
  playing.on('dialog', dialog => { asked.push(dialog.type()); dialog.dismiss(); });
  await press(playing, 'x');
  await playing.close({ runBeforeUnload: true });
  await pause(500);
  assert.deepEqual(asked, ['beforeunload']);
  assert.equal(playing.isClosed(), false);
  await close(playing);
});

test('storage refused or full: the story plays on as ever, and a reload tells it anew', async () => {
  for (const storage of [StorageRefused, StorageFull]) {
    const page = await open('dunmarrow', { storage });
    await press(page, 'x');
    await command(page, Walk[0]);
    assert.equal((await rows(page))[6], SceneLine[2]);
    const leave = dialog => dialog.accept();
    page.on('dialog', leave);
    await page.reload();
    page.off('dialog', leave);
    await settled(page);
    assert.match(await screenText(page), /Will you continue\.\.\.\./);
    await close(page);
  }
});

test('a hidden page asks for no timers; shown again, one draw brings it up to date', async () => {
  const page = await open('dunmarrow');
  await press(page, 'x');
  const counts = () => page.evaluate(() => ({ ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws }));
  // Hides or shows the page, and counts at once, before any timer can run.
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return { ...window.callbackCounts, draws: window.dunmarrowPage.stats.draws };
  }, hidden);
  const before = await setHidden(true);
  await pause(1500);
  assert.deepEqual(await counts(), before);
  // Shown again: the picture is brought up to date at once (a draw if the blink's phase
  // turned meanwhile), and the blink goes on.
  const after = await setHidden(false);
  assert.ok(after.draws - before.draws <= 1, JSON.stringify(after));
  assert.equal(after.timeouts - before.timeouts, 1);
  await pause(600);
  assert.ok((await counts()).draws > after.draws);
  await close(page);
});

// axe-core's report on the page as it stands: no violations at all.
async function expectAccessible(page, where) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const violations = await page.evaluate(async () =>
    (await window.axe.run(document)).violations.map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', ')));
  assert.deepEqual(violations, [], where);
}

test('axe-core finds nothing at the introduction, a scene, LOOK, the end and a dialog', async () => {
  const page = await open('dunmarrow');
  await expectAccessible(page, 'the introduction');
  await press(page, 'x');
  await expectAccessible(page, 'a scene');
  await command(page, 'look');
  await expectAccessible(page, 'LOOK');
  await press(page, 'a');
  await command(page, 'end');
  await page.keyboard.press('a');
  await page.waitForFunction(() => document.activeElement.id === 'start-again', { timeout: 5000 });
  await expectAccessible(page, 'the end');
  await close(page);

  const demo = await open('demo');
  await command(demo, 'error');
  await expectAccessible(demo, 'a dialog');
  await press(demo, 'Enter');
  await close(demo);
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
  assert.match(await screenText(page), /^> a$/m);
  await chord(page, ['Alt'], 'ArrowLeft');
  for (const key of ['Tab', 'F1', 'ArrowUp', 'F5']) await page.keyboard.press(key);
  await chord(page, ['Control'], 'KeyF');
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
  await page.waitForSelector('#end-line.ended', { timeout: 5000 });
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
