// The page in each of the three browser engines, as a player plays it: the whole story
// to its end, the canvas against the window's picture of the same screens, the live
// region after a move, LOOK, HELP and an ignored command, the end, the dialogs, and
// pastes far too long. Chromium's own finer tests (a phone, pastes, zoom, axe-core) are in
// page_test.js.
//
//   tests/web/run_tests     (WebKit needs the X display it starts)
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { Engines } = require('./engines.js');
const {
  pageUrl, Walk, SceneLine, HelpLines, IntroductionNews, SameScreenNews, newsAfterLoad, endsInText,
  differingFromTheWindow,
} = require('./story.js');

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// Waits until the game has handled every key it was sent and waits for the next; on a
// page still being opened, too, whose scripts may not be there yet.
async function settled(page, timeout = 10000) {
  const until = Date.now() + timeout;
  const waits = () => Boolean(window.dunmarrowPage && window.dunmarrowPage.waits());
  while (!(await page.evaluate(waits).catch(() => false))) {
    if (Date.now() > until) throw new Error('the game did not come to wait');
    await pause(5);
  }
}

async function type(page, text) {
  for (const c of text) await page.press(c === '\r' ? 'Enter' : c);
  await settled(page);
}
const command = (page, line) => type(page, line + '\r');
const rows = async page => (await page.evaluate(() => document.getElementById('text-copy').textContent)).split('\n');
const news = page => page.evaluate(() => document.getElementById('news').textContent);

async function expectCanvasLikeTheWindow(page, game, keys) {
  const differing = await differingFromTheWindow(page, game, keys);
  assert.ok(Math.min(...differing) === 0, `pixels unlike the window's picture, in each phase: ${differing}`);
}

// Pastes far past the 4,096 keys a paste types, `bytes` long, made in the page: 682
// ignored commands and "look" are the first 4,096 keys, and the Enter behind them, the
// first key left out, would run it. Returns what the live region says then. (Firefox
// keeps a DataTransfer made by a script empty: there the event carries the text as its
// clipboard would.)
function pasteLong(page, bytes) {
  return page.evaluate(bytes => {
    const taken = 'xyzzy\n'.repeat(682) + 'look';
    const text = taken + '\nnorth'.repeat(Math.ceil((bytes - taken.length) / 6));
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    if (event.clipboardData.getData('text/plain') !== text) {
      Object.defineProperty(event, 'clipboardData', { value: { getData: type => type === 'text/plain' ? text : '' } });
    }
    document.getElementById('keyboard-input').dispatchEvent(event);
    return document.getElementById('news').textContent;
  }, bytes);
}

// One browser per engine, launched when its first test needs it.
const launched = {};
async function browserOf(engine) {
  launched[engine] = launched[engine] || await Engines[engine]();
  return launched[engine];
}
after(async () => { for (const browser of Object.values(launched)) await browser.close(); });

// The player's place in the page's storage: a reload goes on where the story stood, as
// the window's picture of that place; "Start again", in reach mid-story, starts anew.
for (const engine of ['chromium', 'firefox', 'webkit']) {
  test(`${engine}: a reload goes on where the story stood, and Start again starts anew`, async () => {
    const browser = await browserOf(engine);
    const page = await browser.newPage(pageUrl('dunmarrow'));
    await settled(page);
    assert.deepEqual(await newsAfterLoad(page), { news: IntroductionNews, afterLoad: true });
    await type(page, 'x');
    await command(page, Walk[0]);
    await command(page, Walk[1]);
    await page.reopen();
    await settled(page);
    await expectCanvasLikeTheWindow(page, 'adventure', `x${Walk[0]}\r${Walk[1]}\r`);
    assert.equal(await page.evaluate(() => localStorage.getItem('dunmarrow.place')), 'dunmarrow place 1 3\n');

    await page.evaluate(() => document.getElementById('start-again').click());
    await pause(300);
    await settled(page);
    assert.equal((await rows(page))[5], 'Will you continue....');
    assert.deepEqual(await newsAfterLoad(page), { news: IntroductionNews, afterLoad: true });
    assert.equal(await page.evaluate(() => localStorage.getItem('dunmarrow.place')), null);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

for (const engine of ['firefox', 'webkit']) {
  test(`${engine}: the whole story, the picture, the live region and the end`, async () => {
    const browser = await browserOf(engine);
    const page = await browser.newPage(pageUrl('dunmarrow'));
    await settled(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard-input');
    await expectCanvasLikeTheWindow(page, 'adventure', '');

    await type(page, 'x');
    assert.equal((await rows(page))[6], SceneLine[1]);
    assert.ok(endsInText(await rows(page)), 'blank rows end the text copy');
    await command(page, 'look');
    assert.equal(await news(page), 'You can move North\nPress any key...');
    assert.deepEqual(await rows(page), ['You can move North', '', 'Press any key...']);
    await expectCanvasLikeTheWindow(page, 'adventure', 'xlook\r');
    await type(page, 'a');
    assert.equal(await news(page), 'Back at the prompt.');
    await command(page, 'help');
    assert.deepEqual((await rows(page)).filter(row => row), HelpLines);
    assert.equal(await news(page), HelpLines.join('\n'));
    await type(page, ' ');
    await command(page, 'xyzzy');
    assert.equal(await news(page), SameScreenNews);
    await type(page, 'go w');
    await expectCanvasLikeTheWindow(page, 'adventure', 'xlook\rahelp xxyzzy\rgo w');
    for (let i = 0; i < 4; ++i) await page.press('Backspace');
    await settled(page);

    for (const [step, direction] of Walk.entries()) {
      await command(page, direction);
      if (step === 0) assert.equal(await news(page), SceneLine[2]);
      // From place 11 to 12, whose scenes are one: the screen is all that is told.
      if (step === 10) assert.equal(await news(page), SameScreenNews);
      if (step + 2 === 21) {
        await command(page, 'examine body');
        await type(page, '\r');
      }
    }
    for (const line of ['talk', 'examine oldman', 'punch oldman']) {
      await command(page, line);
      await type(page, 'a');
    }
    assert.match((await rows(page)).join('\n'), /NOW LEAVING DUNMARROW/);
    await type(page, 'a');
    assert.equal((await rows(page))[24], 'Press any key to continue');
    assert.equal(await news(page), 'Press any key to continue');

    // The end is said, then the focus moves to the fresh start.
    await page.press('a');
    const until = Date.now() + 5000;
    while (await page.evaluate(() => document.activeElement.id) !== 'start-again') {
      assert.ok(Date.now() < until, 'the focus never came to Start again');
      await pause(50);
    }
    assert.equal(await page.evaluate(() => document.getElementById('end-text').textContent), 'The story has ended.');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test(`${engine}: the run-time error dialog, Enter goes on and Escape ends`, async () => {
    const browser = await browserOf(engine);
    const page = await browser.newPage(pageUrl('demo'));
    await settled(page);
    await expectCanvasLikeTheWindow(page, 'demo', '');
    await command(page, 'error');
    const dialog = await page.evaluate(() => ({
      open: document.getElementById('dialog').open,
      title: document.getElementById('dialog-title').textContent,
      focused: document.activeElement.id,
    }));
    assert.deepEqual(dialog, { open: true, title: 'Unhandled Error #5', focused: 'dialog-yes' });
    await page.press('Enter');
    await settled(page);
    assert.equal(await page.evaluate(() => document.getElementById('dialog').open), false);
    assert.match((await rows(page)).join('\n'), /You typed: error/);
    await command(page, 'error');
    await page.press('Escape');
    const until = Date.now() + 5000;
    while (!(await page.evaluate(() => document.getElementById('end-line').classList.contains('ended')))) {
      assert.ok(Date.now() < until, 'Escape did not end the program');
      await pause(50);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// A paste of any size goes into the program's memory a piece at a time: half a
// megabyte written whole used it up and ended the program for good. Each size on a page
// of its own, all at once, since the game types the 4,096 keys at its own pace (some
// 40 s). Not in WebKit, whose driver holds one page at a time: its minutes would be
// the same JavaScript's.
for (const engine of ['chromium', 'firefox']) {
  test(`${engine}: pastes of 400 KB, 1 MB and 10 MB type their first 4,096 keys and the game plays on`, async () => {
    const browser = await browserOf(engine);
    await Promise.all([400e3, 1e6, 10e6].map(async bytes => {
      const page = await browser.newPage(pageUrl('dunmarrow'));
      await settled(page);
      await type(page, 'x');
      assert.equal(await pasteLong(page, bytes), 'Too long: only the first 4,096 keys are typed.');
      await settled(page, 120000);
      assert.ok((await rows(page)).includes('> look'), `${bytes} bytes: not "look" at the prompt`);
      await type(page, '\r');
      assert.equal(await news(page), 'You can move North\nPress any key...');
      await type(page, 'a');
      await command(page, 'north');
      assert.equal(await news(page), SceneLine[2]);
      assert.deepEqual(page.problems, [], `${bytes} bytes`);
      await page.close();
    }));
  });
}
