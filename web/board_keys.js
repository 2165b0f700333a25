// Pellarin's keys without a pointer: the board as a grid with one Tab stop, the jump digits, the windows' focus.
'use strict';

// Makes `change` (a function) once a screen reader has taken the focus change made with it, and returns its timer.
// A change that comes in the same accessibility update as a focus change may go unsaid: Orca 51 empties its queue
// of news, a live region's or an alert's, as it speaks the new focus.
window.PellarinAfterFocusChange = (change) => setTimeout(change, 150);

// page.js makes the board and the windows and hands them over here: PellarinBoardKeys(board) once the board exists,
// PellarinWindowFocus() for the windows. What the keys show (the digits on the squares, the square with the focus) is
// the page's view state, beside the game: the core only answers which key reaches which cell.
window.PellarinBoardKeys = (board) => {
  // board: {core, cells (cells[k] is cell k's button), side (squares a row), turn (runs a call into the core as a
  // click does), reachable(k)}
  const { core, cells, side, turn } = board;
  const $ = (id) => document.getElementById(id);
  const panel = $('Panel1');
  const grid = $('cells');
  const form1 = $('Form1');
  const spoken = $('Turn');
  let current = 1;         // the square that holds the board's one Tab stop
  let keysShown = false;   // the digits are drawn on the reachable squares
  let saying = 0;          // the pending half of a repeated announcement

  // The squares as the grid pattern has them: rows of cells, each holding its square's button, which keeps its
  // name ("Cell 18, row 3, column 2, reachable"). The page is written with them (make_page.js): the rows and cells
  // take no box of their own, so the buttons stay where the board's geometry puts them, and each button's last
  // child is the box of its digit.
  // The panel's name goes to the grid; the panel itself is only the board's box.
  grid.setAttribute('role', 'grid');
  grid.setAttribute('aria-label', panel.getAttribute('aria-label') || '');
  for (const attribute of ['role', 'aria-label', 'tabindex']) panel.removeAttribute(attribute);
  cells[current].tabIndex = 0;

  function SetCurrent(k) {
    if (k === current || !cells[k]) return;
    cells[current].tabIndex = -1;
    cells[k].tabIndex = 0;
    current = k;
  }

  const OnBoard = () => grid.contains(document.activeElement);
  // The main window is active while the focus is anywhere but in a secondary window (or the error box).
  const MainWindowActive = () => !form1.hidden && form1.style.visibility !== 'hidden' &&
                                 !document.body.classList.contains('modal') &&
                                 !(document.activeElement && document.activeElement.closest('.dialog'));

  function ShowKeys(on) {
    if (on === keysShown) return;
    keysShown = on;
    panel.classList.toggle('keys-shown', on);
  }

  // Says `text` through the page's live region, also when it is what the region already holds: the region is
  // emptied first and filled once the emptying, and a focus change made with it, have been seen.
  function Say(text) {
    clearTimeout(saying);
    spoken.textContent = '';
    saying = PellarinAfterFocusChange(() => { spoken.textContent = text; });
  }
  const Text = (pointer) => core.UTF8ToString(pointer);

  // A jump by key, the road a click takes; the focus follows the piece when it was on the board (or nowhere).
  // Where the focus moved with the piece, the turn is said once the move has reached the screen reader, so that
  // the player hears the score as well as the new square.
  function Jump(cell) {
    const follow = OnBoard() || document.activeElement === document.body || document.activeElement === null;
    const focused = document.activeElement;
    turn(() => core._pellarin_click(cell));
    if (follow && MainWindowActive()) cells[current].focus();
    if (document.activeElement !== focused && document.activeElement === cells[current]) Say(spoken.textContent);
  }

  // After every turn and new game: the Tab stop on the piece's square, and each reachable square's digit.
  function Turned() {
    clearTimeout(saying);
    const knight = core._pellarin_current_cell();
    const wasOnBoard = OnBoard();
    SetCurrent(knight);
    for (let k = 1; k < cells.length; ++k) {
      const key = core._pellarin_jump_key_of(k);
      cells[k].lastChild.textContent = key ? String(key) : '';
    }
    if (wasOnBoard && MainWindowActive() && document.activeElement !== cells[current]) cells[current].focus();
  }

  function Move(event) {
    const row = Math.floor((current - 1) / side);
    const column = (current - 1) % side;
    const last = cells.length - 1;
    switch (event.key) {
      case 'ArrowLeft': return column > 0 ? current - 1 : current;
      case 'ArrowRight': return column < side - 1 ? current + 1 : current;
      case 'ArrowUp': return row > 0 ? current - side : current;
      case 'ArrowDown': return current + side <= last ? current + side : current;
      case 'Home': return event.ctrlKey ? 1 : row * side + 1;
      case 'End': return event.ctrlKey ? last : row * side + side;
      default: return 0;
    }
  }

  // The grid's own keys: arrows square by square, Home and End along the row (with Ctrl, the board's first and last
  // square), Enter and Space jump onto a reachable square and say the turn again on any other.
  grid.addEventListener('keydown', (event) => {
    if (event.altKey || event.metaKey) return;
    const square = event.target.closest('.cell');
    if (!square) return;
    SetCurrent(Number(square.dataset.cell));
    const to = Move(event);
    if (to) {
      event.preventDefault();
      ShowKeys(true);
      SetCurrent(to);
      cells[current].focus();
      return;
    }
    if ((event.key === 'Enter' || event.key === ' ') && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      ShowKeys(true);
      if (board.reachable(current)) {
        Jump(current);
      } else {
        Say(Text(core._pellarin_turn_announcement()));
      }
    }
  });
  // Space clicks a button when it is let go: the press above has done what it does.
  grid.addEventListener('keyup', (event) => { if (event.key === ' ') event.preventDefault(); });
  // A square that takes the focus another way (a click, a screen reader moving to it) holds the Tab stop.
  grid.addEventListener('focusin', (event) => {
    const square = event.target.closest('.cell');
    if (square) SetCurrent(Number(square.dataset.cell));
  });
  // The pointer on the board hides the digits again.
  panel.addEventListener('pointerdown', () => ShowKeys(false));

  // Digits anywhere in the main window: 1 … 8 jump to that key's square, a digit without a square says so, 0 says
  // the turn again. The core tells what each key means.
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.key.length !== 1 || !MainWindowActive()) return;
    // A field the player types into keeps its digits.
    if (event.target.closest && event.target.closest('textarea, input:not([type="file"])')) return;
    const meaning = core._pellarin_key_meaning(event.key.charCodeAt(0));
    if (meaning === 0) return;
    event.preventDefault();
    ShowKeys(true);
    if (meaning < 0) {
      Say(Text(core._pellarin_turn_announcement()));
      return;
    }
    const cell = core._pellarin_jump_target(meaning);
    if (cell) {
      Jump(cell);
    } else {
      Say(Text(core._pellarin_no_jump_announcement(meaning)));
    }
  });

  Turned();
  return { Turned, focusSquare: () => cells[current] };
};

// Each secondary window takes the focus whenever it is shown, on the control that had it when the window was last
// hidden or else its first one, and gives it back to the control that had it before, once hidden.
window.PellarinWindowFocus = (fallback) => {
  const openers = new Map();   // window -> the element that had the focus before it opened
  const inside = new Map();    // window -> its control that had the focus when it was hidden

  // The About picture is a button that Tab reaches, and Enter and Space click; the line the page shows once
  // Pellarin has ended is said when it appears.
  const picture = document.getElementById('Image65');
  picture.tabIndex = 0;
  picture.addEventListener('keydown', (event) => {
    if ((event.key === 'Enter' || event.key === ' ') && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      if (event.key === 'Enter') picture.click();
    }
  });
  picture.addEventListener('keyup', (event) => {
    if (event.key === ' ' && !event.altKey && !event.ctrlKey && !event.metaKey) picture.click();
  });
  document.getElementById('ended').setAttribute('role', 'alert');

  const Usable = (element) => element && element.isConnected && !element.closest('[hidden]') &&
                              element.getClientRects().length > 0;

  function Opened(form) {
    if (!form.matches('.dialog:not(.error)')) return;
    const active = document.activeElement;
    if (active && active !== document.body && !form.contains(active)) openers.set(form, active);
    // After what opened it has filled it (the end-of-game window's score): a screen reader reads it as it is.
    queueMicrotask(() => {
      if (form.hidden || form.contains(document.activeElement)) return;
      const target = [inside.get(form), form.querySelector('[data-first]'), form.querySelector('[data-default]')]
        .find(Usable);
      if (target) target.focus();
    });
  }

  // Whether the last thing the player used was the pointer rather than the keyboard.
  let byPointer = false;
  document.addEventListener('pointerdown', () => { byPointer = true; }, true);
  document.addEventListener('keydown', () => { byPointer = false; }, true);

  function Closed(form) {
    if (!form.matches('.dialog:not(.error)')) return;
    const active = document.activeElement;
    const had = form.contains(active);
    if (had) inside.set(form, active);
    if (!had && active !== document.body && active !== null) return;
    const opener = openers.get(form);
    const back = [opener && opener.closest('#cells') ? null : opener, fallback()].find(Usable);
    if (!back) return;
    // A window closed with the pointer gives the focus back unmarked, as the screen was before it opened, until
    // the next key.
    if (byPointer) {
      back.dataset.quietFocus = '';
      const Mark = () => {
        delete back.dataset.quietFocus;
        back.removeEventListener('blur', Mark);
        back.removeEventListener('keydown', Mark);
      };
      back.addEventListener('blur', Mark);
      back.addEventListener('keydown', Mark);
    }
    back.focus();
  }

  return { Opened, Closed };
};
