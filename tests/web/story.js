// What the page tests of every engine share: where the pages are, the story's walk and
// texts (tests/story), and the window's picture of a screen (window_reference) to hold
// the canvas to.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const pageUrl = name => 'file://' + path.join(root, 'build-web', name + '.html');
const siteDirectory = path.join(root, 'build-web', 'site');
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
// The introduction as the live region says it: its lines, then the page's cue for a key
// wait that says nothing of a key.
const transcript = story('transcript.txt');
const IntroductionNews = transcript.slice(0, transcript.indexOf('Will you continue....') + 1)
  .filter(line => line !== '').concat(['(a key goes on)']).join('\n');
// The cue after a command that left the screen as it stood.
const SameScreenNews = 'The screen is the same.';

// What the live region holds, and whether it was written only once the page was ready
// to be read: a screen reader resets live regions as a page loads and takes it in, and
// reads nothing they were given until then. The page leaves it 300 ms past the load:
// past the load event's start, when its handler sets the timer; the event's end may
// come some milliseconds later on a busy machine (the margin is the timers' precision).
function newsAfterLoad(page) {
  return page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const loaded = navigation ? navigation.loadEventStart
      : performance.timing.loadEventStart - performance.timing.navigationStart;
    return {
      news: document.getElementById('news').textContent,
      afterLoad: loaded > 0 && window.dunmarrowPage.stats.lastSaidAt - loaded >= 290,
    };
  });
}

// The rows of the text copy: none blank at its end.
function endsInText(rows) { return rows.length > 0 && rows[rows.length - 1] !== ''; }

// The walk as plain text is given it, a line each (an empty line answers a key wait),
// and the transcript that plain text writes for it.
const WalkLines = story('walk.txt').slice(0, -1);
const Transcript = fs.readFileSync(path.join(root, 'tests', 'story', 'transcript.txt'), 'utf8');

// How many pixels of the page's canvas differ from the window's picture of `game` after
// `keys`, in each of the two blink phases. `page.evaluate(fn, ...args)` runs in the page.
async function differingFromTheWindow(page, game, keys) {
  const prefix = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-web-')), 'expected');
  execFileSync(windowReference, [game, keys, prefix]);
  const phases = ['0', '8'].map(phase => fs.readFileSync(`${prefix}.${phase}.rgb`).toString('base64'));
  fs.rmSync(path.dirname(prefix), { recursive: true });
  return page.evaluate(phases => {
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
}

module.exports = {
  pageUrl, siteDirectory, Walk, WalkLines, Transcript, SceneLine, HelpLines, IntroductionNews, SameScreenNews,
  newsAfterLoad, endsInText, differingFromTheWindow,
};
