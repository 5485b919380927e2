// Pastes far too long, in chromium and Firefox: a file of its own, since the game types
// each paste's 4,096 keys at its own pace, some 40 s or more, and the runner runs the
// files side by side (tests/web/run_tests).
//
//   tests/web/run_tests
'use strict';

const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const { browserOf, closeBrowsers, settled, type, command, rows, news } = require('./engine_pages.js');
const { pageUrl, SceneLine } = require('./story.js');

after(closeBrowsers);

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

// A paste of any size goes into the program's memory a piece at a time: half a
// megabyte written whole used it up and ended the program for good. Each size on a page
// of its own, all at once, and both engines at once. Not in WebKit, whose driver holds
// one page at a time: its minutes would be the same JavaScript's.
describe('pastes far too long', { concurrency: true }, () => {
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
});
