// What the tests that play the page in every engine (engines_test.js, pastes_test.js)
// do with a page: wait for the game to settle, type, read its text and its live region;
// and one browser per engine for a test file, launched when its first test needs it.
'use strict';

const { Engines } = require('./engines.js');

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

const launched = {};
async function browserOf(engine) {
  launched[engine] = launched[engine] || await Engines[engine]();
  return launched[engine];
}
// For the file's after(): closes every browser it launched.
async function closeBrowsers() {
  for (const browser of Object.values(launched)) await browser.close();
}

module.exports = { browserOf, closeBrowsers, pause, settled, type, command, rows, news };
