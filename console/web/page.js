// The page around the console: fits the picture to the view, hands keys, typing and
// pastes to the program, shows its text for reading and its dialogs, and ends when it
// ends. The program calls in through window.dunmarrowPage (web_presentation.cpp); first
// of all it tells the page the picture's grid, where to write and what its answers mean
// (learnLayout, from web_start.cpp), and the page shows itself then. The page calls
// the program's exports, never while the program runs.
'use strict';

(function () {
  // Below this share of the room the whole-number scale would fill, the picture is
  // scaled smoothly to fill it instead (nearest pixels, so it stays sharp).
  const WholeScaleLeast = 0.8;
  // After the end is said, the focus moves to the button: not at once, so that moving
  // it does not cut the screen reader short.
  const EndFocusDelay = 1500;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const textCopy = document.getElementById('text-copy');
  const news = document.getElementById('news');
  const keyboardInput = document.getElementById('keyboard-input');
  const help = document.getElementById('help');
  const backToGame = document.getElementById('back-to-game');
  const dialog = document.getElementById('dialog');
  const endLine = document.getElementById('end-line');
  const endText = document.getElementById('end-text');
  const startAgain = document.getElementById('start-again');

  let layout = null;    // from the program: the grid, where keys are written, what answers mean
  let picture = null;   // ImageData over the program's pixels
  let blinkTimer = 0;
  let blinkWanted = -1;  // the delay of the blink asked for while the page was hidden
  let ended = false;
  let underway = false;  // the player has sent the game something: leaving asks first

  // What tests and the benchmark read: when frames were drawn, and how often, and when
  // the page last began to handle a keydown (and the keydown's own time stamp).
  // When the live region was last written, too.
  const stats = { draws: 0, lastDrawAt: 0, firstDrawAt: 0, lastKeyAt: 0, lastKeyStamp: 0, lastSaidAt: 0 };

  // ---- The player's place, kept in the browser's storage between visits. Storage that
  // is refused or full (a private window, a quota, storage turned off) keeps nothing,
  // and the game plays on as ever. ----

  const PlaceKey = 'dunmarrow.place';
  function storage(use) {
    try {
      return use(window.localStorage);
    } catch (refused) {
      return null;
    }
  }

  // ---- The live region: written only once the page can be read ----

  // A screen reader resets the live regions while a page loads and never reads what
  // they held then: the news that comes before (the introduction) waits for the load,
  // and this long after it for the reader to take the page in. A page the browser shows
  // again from its cache says its last news again, the same way.
  const ReadableAfter = 300;
  let readable = false;
  let heldNews = null;  // said before the page could be read, still to be written
  let lastNews = '';

  // Emptied first, so that the same words said again are spoken again.
  function writeNews(text) {
    news.textContent = '';
    if (text) news.textContent = text;
    stats.lastSaidAt = performance.now();
  }

  function sayWhenReadable(text) {
    lastNews = text;
    if (readable) writeNews(text);
    else heldNews = text;
  }

  function becomeReadable() {
    readable = true;
    if (heldNews === null) return;
    const text = heldNews;
    heldNews = null;
    if (!ended) writeNews(text);
  }

  function readableSoon() { setTimeout(becomeReadable, ReadableAfter); }

  if (document.readyState === 'complete') readableSoon();
  else window.addEventListener('load', readableSoon, { once: true });
  window.addEventListener('pageshow', event => {
    if (!event.persisted || ended || !lastNews) return;
    readable = false;
    heldNews = lastNews;
    readableSoon();
  });

  // ---- The picture: in CSS pixels, so that zoom enlarges it ----

  function fit() {
    if (!layout) return;
    const { columns, rows, glyphWidth, glyphHeight } = layout.grid;
    const pictureWidth = columns * glyphWidth;
    const pictureHeight = rows * glyphHeight;
    const view = window.visualViewport;
    const viewWidth = view ? view.width : window.innerWidth;
    const viewHeight = view ? view.height : window.innerHeight;
    // The stage is what the keyboard leaves in view, so the prompt's row stays there.
    stage.style.left = (view ? view.offsetLeft : 0) + 'px';
    stage.style.top = (view ? view.offsetTop : 0) + 'px';
    stage.style.width = viewWidth + 'px';
    stage.style.height = viewHeight + 'px';

    const ratio = window.devicePixelRatio || 1;
    const roomWidth = viewWidth;
    const roomHeight = Math.max(0, viewHeight - help.offsetHeight);
    // The largest picture that fits, on whole device pixels.
    const fitting = Math.floor(Math.min(roomWidth, roomHeight * pictureWidth / pictureHeight) * ratio) / ratio;
    const whole = Math.floor(fitting * ratio / pictureWidth);
    const wholeWidth = whole * pictureWidth / ratio;
    const width = whole >= 1 && wholeWidth >= WholeScaleLeast * fitting ? wholeWidth : fitting;
    const height = width * pictureHeight / pictureWidth;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';

    // The text copy in the picture's grid, so that what is found or selected lies on
    // the characters it is.
    const cellWidth = width / columns;
    const cellHeight = height / rows;
    const fontSize = cellHeight * 0.8;
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = fontSize + 'px monospace';
    const advance = measure.measureText('0').width;
    textCopy.style.fontSize = fontSize + 'px';
    textCopy.style.lineHeight = cellHeight + 'px';
    textCopy.style.letterSpacing = (cellWidth - advance) + 'px';
  }

  // Zoom changes the pixel ratio: the whole-number scale is worked out again.
  function watchPixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => { fit(); watchPixelRatio(); }, { once: true });
  }

  window.addEventListener('resize', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
    window.visualViewport.addEventListener('scroll', fit);
  }
  watchPixelRatio();

  // ---- The program's side ----

  function program() { return window.Module; }

  // Writes text into the program's memory at `at` as UTF-8, ended by a zero byte.
  function writeText(at, size, text) {
    const heap = program().HEAPU8;
    const { written } = new TextEncoder().encodeInto(text, heap.subarray(at, at + size - 1));
    heap[at + written] = 0;
  }

  // Writes text of any length where the program gives room for it.
  function writeLongText(text) {
    const bytes = new TextEncoder().encode(text);
    const at = program()._web_text_space(bytes.length);
    program().HEAPU8.set(bytes, at);
    program().HEAPU8[at + bytes.length] = 0;
  }

  const page = {
    stats,

    // Before the game's first screen: the picture takes its size, and the page is shown
    // with the focus on the game.
    learnLayout(given) {
      layout = given;
      const { columns, rows, glyphWidth, glyphHeight } = layout.grid;
      canvas.width = columns * glyphWidth;
      canvas.height = rows * glyphHeight;
      fit();
      stage.classList.add('ready');
      keyboardInput.focus({ preventScroll: true });
    },

    // Rows first_row to last_row (from 0) of the picture at `pixels`, RGBA, have changed.
    draw(pixels, firstRow, lastRow) {
      const module = program();
      if (!picture || picture.data.buffer !== module.HEAPU8.buffer) {
        picture = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pixels, canvas.width * canvas.height * 4),
                                canvas.width, canvas.height);
      }
      const glyphHeight = layout.grid.glyphHeight;
      const top = firstRow * glyphHeight;
      context.putImageData(picture, 0, 0, 0, top, canvas.width, (lastRow + 1) * glyphHeight - top);
      stats.lastDrawAt = performance.now();
      if (!stats.draws) stats.firstDrawAt = stats.lastDrawAt;
      ++stats.draws;
    },

    showText(text) {
      textCopy.textContent = text;
    },

    // What is new on the screen, for the live region (below).
    say(text) { sayWhenReadable(text); },

    // The next blink in `delay` ms; none when `delay` is negative. None while the page
    // is hidden either: it is asked for again when the page is shown.
    blinkAt(delay) {
      clearTimeout(blinkTimer);
      blinkTimer = 0;
      blinkWanted = ended ? -1 : delay;
      if (blinkWanted < 0 || document.hidden) return;
      blinkTimer = setTimeout(() => { blinkTimer = 0; blinkWanted = -1; program()._web_blink(); }, delay);
    },

    // The game waits for single keys: what the input held is no line of the game's.
    clearInput() {
      if (!composing) keyboardInput.value = '';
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

    // Whether everything sent to the game has been handled and it waits for more: for
    // tests and the benchmark. Not while a dialog's answer is on its way: the dialog
    // closes first, and its close event, which answers, comes a moment later; nor while
    // news waits for the page to be readable.
    waits() {
      return !answering && heldNews === null &&
             Boolean(layout && program() && program().calledRun && program()._web_game_waits());
    },

    // The place kept by an earlier visit, or null; a new one; none.
    readPlace() { return storage(kept => kept.getItem(PlaceKey)); },
    keepPlace(record) { storage(kept => kept.setItem(PlaceKey, record)); },
    forgetPlace() { storage(kept => kept.removeItem(PlaceKey)); },

    // The end: the end line says so (a live region of its own), then the focus moves
    // to its button.
    end() {
      ended = true;
      page.blinkAt(-1);
      heldNews = null;
      news.textContent = '';
      endLine.classList.add('ended');
      endText.textContent = 'The story has ended.';
      setTimeout(() => startAgain.focus(), EndFocusDelay);
    },
  };
  window.dunmarrowPage = page;

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      clearTimeout(blinkTimer);
      blinkTimer = 0;
    } else if (blinkWanted >= 0 && !blinkTimer && running()) {
      // One draw brings the picture up to date and asks for the next blink.
      blinkWanted = -1;
      program()._web_blink();
    }
  });

  // Escape (a cancel) is No; Enter takes the focused button, Yes or OK at first.
  let answering = false;
  dialog.addEventListener('submit', () => { answering = true; });
  dialog.addEventListener('cancel', () => { answering = true; });
  dialog.addEventListener('close', () => {
    answering = false;
    const answers = layout.answers;
    const answer = { ok: answers.ok, yes: answers.yes, no: answers.no }[dialog.returnValue];
    const cancelled = document.getElementById('dialog-ok').hidden ? answers.no : answers.ok;
    program()._web_answer_dialog(answer === undefined ? cancelled : answer);
    if (!ended) keyboardInput.focus({ preventScroll: true });
  });

  // Always in reach, not only at the end: a place kept must never hold a player in a
  // story they want to leave.
  let startingAgain = false;
  startAgain.addEventListener('click', () => {
    startingAgain = true;
    page.forgetPlace();
    window.location.reload();
  });
  backToGame.addEventListener('click', () => keyboardInput.focus({ preventScroll: true }));

  window.addEventListener('beforeunload', event => {
    if (!underway || ended || startingAgain) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- The transcript: the story so far as plain text, downloaded ----

  // The program keeps it (page_transcript.h) from the news the live region is told and
  // the lines typed, as plain text writes them.
  const TranscriptFile = 'dunmarrow-transcript.txt';
  // A download started from an object URL may still be reading it for a moment.
  const TranscriptUrlLife = 60000;
  const saveTranscriptButton = document.getElementById('save-transcript');

  function saveTranscript() {
    if (!layout || !program() || !program().calledRun) return;
    const text = program().UTF8ToString(program()._web_transcript());
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = TranscriptFile;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), TranscriptUrlLife);
  }

  saveTranscriptButton.addEventListener('click', () => {
    saveTranscript();
    if (running()) keyboardInput.focus({ preventScroll: true });
  });

  // ---- Keys ----

  function running() { return !ended && !dialog.open && layout && program() && program().calledRun; }

  // Keys go to the game while it has the focus; a click on the picture gives it back.
  function gameFocused() { return document.activeElement === keyboardInput; }

  window.addEventListener('keydown', event => {
    stats.lastKeyAt = performance.now();
    stats.lastKeyStamp = event.timeStamp;
    if (!running() || !gameFocused()) return;
    // Ctrl+C over a selection copies it: the text copy is there to be copied.
    if (event.ctrlKey && event.code === 'KeyC' && !document.getSelection().isCollapsed) return;
    writeText(program()._web_key_buffer() + layout.codeAt, layout.codeSize, event.code || '');
    writeText(program()._web_key_buffer() + layout.keyAt, layout.keySize, event.key || '');
    const bits = layout.flags;
    const flags = (event.shiftKey ? bits.shift : 0) | (event.ctrlKey ? bits.ctrl : 0) | (event.altKey ? bits.alt : 0) |
                  (event.getModifierState('AltGraph') ? bits.altGraph : 0) |
                  (event.getModifierState('CapsLock') ? bits.capsLock : 0) | (event.isComposing ? bits.composing : 0);
    const action = program()._web_key_down(flags, event.keyCode || 0);
    if (action === layout.keyActions.kept) {
      event.preventDefault();
      underway = true;
    } else if (action === layout.keyActions.leaveGame) {
      event.preventDefault();
      backToGame.focus();
    } else if (action === layout.keyActions.saveTranscript) {
      event.preventDefault();
      saveTranscript();
    }
  }, true);

  // ---- Typing that comes as text: a phone's keyboard, an input method, dictation ----

  // The input's text is handed over whenever it changes, except in the middle of a
  // composition: what is typed is what was committed. The program answers with what
  // the input should hold (after a line break, only what follows it).
  let composing = false;

  function takeInput() {
    if (!running()) return;
    // The input stands for the game's line: what goes past the most keys a paste may
    // type (dropped text, a dictation run on) is cut off, here, where memory is the
    // browser's.
    if (keyboardInput.value.length > layout.mostKeys) {
      keyboardInput.value = keyboardInput.value.slice(0, pieceEnd(keyboardInput.value, 0, layout.mostKeys));
      sayCut();
    }
    writeLongText(keyboardInput.value);
    const shown = program().UTF8ToString(program()._web_input());
    if (keyboardInput.value !== shown) keyboardInput.value = shown;
    underway = true;
  }

  keyboardInput.addEventListener('compositionstart', () => { composing = true; });
  keyboardInput.addEventListener('compositionend', () => { composing = false; takeInput(); });
  keyboardInput.addEventListener('input', event => {
    if (event.isComposing || composing) return;
    takeInput();
  });

  // ---- Pastes: typed into the game whole, at its pace, up to the most keys ----

  // A paste goes into the program's memory a piece at a time, never more of it than a
  // piece: that memory is fixed, and a paste of half a megabyte written whole used it
  // up and ended the program. The pieces stop at the first key left out.
  const PastePiece = 16384;  // UTF-16 code units

  // Where a piece of `text` that begins at `at` ends, at most `most` code units on: never
  // inside a surrogate pair, nor between the CR and the LF of one line break.
  function pieceEnd(text, at, most) {
    let end = Math.min(text.length, at + most);
    if (end < text.length && end > at + 1) {
      const last = text.charCodeAt(end - 1);
      if ((last >= 0xD800 && last < 0xDC00) || (last === 13 && text.charCodeAt(end) === 10)) --end;
    }
    return end;
  }

  // The page's word, in the live region, when it typed less than it was given. The game
  // says nothing over it until it has taken the keys and waits again.
  function sayCut() {
    page.say('Too long: only the first ' + layout.mostKeys.toLocaleString('en') + ' keys are typed.');
  }

  document.addEventListener('paste', event => {
    if (!running() || !gameFocused()) return;
    event.preventDefault();
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!text) return;
    let room = layout.mostKeys;
    for (let at = 0; at < text.length && room >= 0;) {
      const end = pieceEnd(text, at, PastePiece);
      writeLongText(text.slice(at, end));
      room = program()._web_paste(room);
      at = end;
    }
    if (room < 0) sayCut();
    underway = true;
  });

  // A click or tap on the picture gives the game the focus (a touch screen's keyboard
  // comes up), unless it selected some of the text.
  stage.addEventListener('click', event => {
    if (event.target.closest('button') || !running()) return;
    if (document.getSelection().isCollapsed) keyboardInput.focus({ preventScroll: true });
  });
})();
