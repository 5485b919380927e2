// The page around the console: fits the picture to the view, hands keys and typing to
// the program, shows its text for reading and its dialogs, and ends when it ends. The
// program calls in through window.dunmarrowPage (web_presentation.cpp); the page calls
// the program's exports, never while the program runs.
'use strict';

(function () {
  const PictureWidth = 640;
  const PictureHeight = 400;
  const Columns = 80;
  const Rows = 25;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const textCopy = document.getElementById('text-copy');
  const news = document.getElementById('news');
  const keyboardInput = document.getElementById('keyboard-input');
  const dialog = document.getElementById('dialog');
  const endLine = document.getElementById('end-line');

  let picture = null;   // ImageData over the program's pixels
  let blinkTimer = 0;
  let ended = false;

  // What tests and the benchmark read: when frames were drawn, and how often.
  const stats = { draws: 0, lastDrawAt: 0, firstDrawAt: 0 };

  // ---- The picture: whole-number scale, nearest pixels, centred on black ----

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.min(Math.floor(window.innerWidth * ratio / PictureWidth),
                           Math.floor(window.innerHeight * ratio / PictureHeight));
    // A view smaller than the picture has no whole-number scale: the picture then fits it.
    const width = scale >= 1 ? PictureWidth * scale / ratio
                             : Math.min(window.innerWidth, window.innerHeight * PictureWidth / PictureHeight);
    const height = width * PictureHeight / PictureWidth;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';

    // The text copy in the picture's grid, so that what is found or selected lies on
    // the characters it is.
    const cellWidth = width / Columns;
    const cellHeight = height / Rows;
    const fontSize = cellHeight * 0.8;
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = fontSize + 'px monospace';
    const advance = measure.measureText('0').width;
    textCopy.style.fontSize = fontSize + 'px';
    textCopy.style.lineHeight = cellHeight + 'px';
    textCopy.style.letterSpacing = (cellWidth - advance) + 'px';
  }

  function watchPixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => { fit(); watchPixelRatio(); }, { once: true });
  }

  window.addEventListener('resize', fit);
  watchPixelRatio();
  fit();

  // ---- The program's side ----

  function program() { return window.Module; }

  // Writes text into the program's text buffer as UTF-8, ended by a zero byte.
  function writeText(offset, size, text) {
    const module = program();
    const at = module._web_text_buffer() + offset;
    const { written } = new TextEncoder().encodeInto(text, module.HEAPU8.subarray(at, at + size - 1));
    module.HEAPU8[at + written] = 0;
  }

  const page = {
    stats,

    // Rows first_row to last_row (from 0) of the picture at `pixels`, RGBA, have changed.
    draw(pixels, firstRow, lastRow) {
      const module = program();
      if (!picture || picture.data.buffer !== module.HEAPU8.buffer) {
        picture = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pixels, PictureWidth * PictureHeight * 4),
                                PictureWidth, PictureHeight);
      }
      const top = firstRow * 16;
      context.putImageData(picture, 0, 0, 0, top, PictureWidth, (lastRow + 1) * 16 - top);
      stats.lastDrawAt = performance.now();
      if (!stats.draws) stats.firstDrawAt = stats.lastDrawAt;
      ++stats.draws;
    },

    showText(text) {
      textCopy.textContent = text;
    },

    // What is new on the screen, for the live region: it is emptied first, so that the
    // same words said again are spoken again.
    say(text) {
      news.textContent = '';
      if (text) news.textContent = text;
    },

    // The next blink in `delay` ms; none when `delay` is negative.
    blinkAt(delay) {
      clearTimeout(blinkTimer);
      blinkTimer = 0;
      if (delay < 0 || ended) return;
      blinkTimer = setTimeout(() => { blinkTimer = 0; program()._web_blink(); }, delay);
    },

    // `critical`: one OK button; else Yes and No.
    showDialog(critical, title, text) {
      document.getElementById('dialog-title').textContent = title;
      document.getElementById('dialog-text').textContent = text;
      document.getElementById('dialog-ok').hidden = !critical;
      document.getElementById('dialog-yes').hidden = critical;
      document.getElementById('dialog-no').hidden = critical;
      dialog.returnValue = '';
      dialog.showModal();
      document.getElementById(critical ? 'dialog-ok' : 'dialog-yes').focus();
    },

    end() {
      ended = true;
      page.blinkAt(-1);
      endLine.hidden = false;
      document.getElementById('start-again').focus();
    },
  };
  window.dunmarrowPage = page;

  // Escape (a cancel) is No; Enter takes the focused button, Yes or OK at first.
  dialog.addEventListener('close', () => {
    const answer = { ok: 0, yes: 1, no: 2 }[dialog.returnValue];
    program()._web_answer_dialog(answer === undefined ? (document.getElementById('dialog-ok').hidden ? 2 : 0) : answer);
  });

  document.getElementById('start-again').addEventListener('click', () => window.location.reload());

  // ---- Keys ----

  function running() { return !ended && !dialog.open && program() && program().calledRun; }

  window.addEventListener('keydown', event => {
    if (!running()) return;
    // Ctrl+C over a selection copies it: the text copy is there to be copied.
    if (event.ctrlKey && event.code === 'KeyC' && !document.getSelection().isCollapsed) return;
    writeText(0, 64, event.code);
    writeText(64, 64, event.key);
    const flags = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                  (event.getModifierState('AltGraph') ? 8 : 0) | (event.getModifierState('CapsLock') ? 16 : 0);
    if (program()._web_key_down(flags)) event.preventDefault();
  }, true);

  // ---- Typing with no keys of its own: a phone's keyboard, an input method ----

  // The input always holds this at rest, so that a phone's Backspace has something to
  // delete. While an input method composes (a phone's keyboard composes each word),
  // the input's text is left alone and each change to it is typed as it comes: new
  // characters typed, removed ones taken back with Backspace, as when a word is
  // corrected.
  const Resting = '  ';
  let lastValue = Resting;
  keyboardInput.value = Resting;

  function takeTyping(composing) {
    const value = keyboardInput.value;
    let common = 0;
    while (common < value.length && common < lastValue.length && value[common] === lastValue[common]) ++common;
    const removed = [...lastValue.slice(common)].length;
    const typed = value.slice(common);
    if (composing) {
      lastValue = value;
    } else {
      keyboardInput.value = Resting;
      lastValue = Resting;
    }
    if (!running() || (!removed && !typed)) return;
    writeText(128, 256, '\b'.repeat(removed) + typed);
    program()._web_text();
  }

  keyboardInput.addEventListener('input', event => takeTyping(event.isComposing));
  keyboardInput.addEventListener('compositionend', () => takeTyping(false));

  // A tap or click on a touch screen brings up its keyboard.
  // On click, the last of a tap's events, so that nothing after it takes the focus.
  document.getElementById('stage').addEventListener('click', event => {
    if (event.pointerType !== 'mouse' && running()) keyboardInput.focus();
  });
})();
