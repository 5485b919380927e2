// The page in each of the three browser engines, as a player plays it: the whole story
// to its end, the canvas against the window's picture of the same screens, the live
// region after a move, LOOK, HELP and an ignored command, the end and the dialogs.
// Pastes far too long are in pastes_test.js; chromium's own finer tests (a phone,
// pastes, zoom, axe-core) in page_test.js.
//
//   tests/web/run_tests     (WebKit needs the X display it starts)
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { browserOf, closeBrowsers, pause, settled, type, command, rows, news } = require('./engine_pages.js');
const {
  pageUrl, Walk, SceneLine, HelpLines, IntroductionNews, SameScreenNews, newsAfterLoad, endsInText,
  differingFromTheWindow,
} = require('./story.js');

after(closeBrowsers);

async function expectCanvasLikeTheWindow(page, game, keys) {
  const differing = await differingFromTheWindow(page, game, keys);
  assert.ok(Math.min(...differing) === 0, `pixels unlike the window's picture, in each phase: ${differing}`);
}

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
