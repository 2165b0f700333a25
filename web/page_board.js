// The page's board: the tiles' canvas, the 64 cells and their clicks, the screen operations a turn asks for, and
// the piece: the clip's frames drawn side by side into its strip, played on the compositor.
'use strict';

// PellarinPageBoard(page) is called once by the start-up (page.js) before the core is up; what it reads of the game
// (page.core, page.tables, page.board, page.Op, the strip and the clip's frames) it reads from `page` when it runs.
// It gives the start-up and the other parts the functions it returns.
window.PellarinPageBoard = (page) => {
  const $ = (id) => document.getElementById(id);
  let stripPixels = 0;    // device pixels for each overlay pixel the strip holds, 0 before it is drawn
  let playing = null;     // the strip's animation while the piece plays
  const tiles = $('tiles').getContext('2d');
  const overlay = $('Animate1');            // the piece's box on the board
  const frameStrip = $('Animate1-frames');  // the clip's frames side by side in it
  const stripContext = frameStrip.getContext('2d');
  const cells = [null];  // cells[k] is the button of cell k
  let shownTiles = [];    // the tile each cell shows, redrawn when the scale changes

  // Cell k's top-left pixel on the board.
  function CellOrigin(k) {
    const { tables } = page;
    const [left, top] = tables.cells[k - 1];
    return { left, top };
  }

  // The board's cells are in the page (make_page.js writes them at their origins, in the grid's rows): each takes its
  // clicks here.
  function MakeBoard() {
    const { core, board } = page;
    shownTiles = new Array(board.cells + 1).fill(-1);
    const buttons = $('cells').querySelectorAll('.cell');
    for (let k = 1; k <= board.cells; ++k) {
      const cell = buttons[k - 1];
      // Only a reachable cell takes clicks. Every cell stays an enabled button that can hold the focus, its state
      // in its name, so that a screen reader's list of the board's buttons stays true from turn to turn.
      cell.addEventListener('click', () => {
        if (cell.hasAttribute('data-reachable')) Turn(() => core._pellarin_click(k));
      });
      cells.push(cell);
    }
  }

  function DrawTile(cell, tile) {
    const { board, strip } = page;
    const { left, top } = CellOrigin(cell);
    const size = board.tilePixels;
    shownTiles[cell] = tile;
    if (tile < 0 || !strip) {
      tiles.clearRect(left, top, size, size);
      return;
    }
    tiles.drawImage(strip, tile * size, 0, size, size, left, top, size, size);
  }

  function Describe(cell) {
    const { core } = page;
    cells[cell].setAttribute('aria-label', core.UTF8ToString(core._pellarin_cell_description(cell)));
  }

  // Applies what the last call into the core asked of the screen.
  function ApplyOps() {
    const { core, Op, ShowWindow, ShowResult } = page;
    const words = core.HEAP32;
    const at = core._pellarin_turn_steps() >> 2;
    const count = words[at];
    const base = at + 1;
    const n = Op.words;
    const touched = new Set();
    let endScore = null;
    let showEnd = false;
    let announce = false;
    for (let i = 0; i < count; ++i) {
      const op = words[base + n * i];
      const a = words[base + n * i + 1];
      const b = words[base + n * i + 2];
      switch (op) {
        case Op.ShowTile: DrawTile(a, b); touched.add(a); break;
        case Op.EnableCell: cells[a].toggleAttribute('data-reachable', true); touched.add(a); break;
        case Op.DisableCell: cells[a].toggleAttribute('data-reachable', false); touched.add(a); break;
        case Op.MoveOverlay: {
          const { left, top } = CellOrigin(a);
          overlay.style.top = `${top}px`;
          overlay.style.left = `${left}px`;
          break;
        }
        case Op.ShowOverlay: overlay.hidden = false; break;
        case Op.HideOverlay: overlay.hidden = true; break;
        case Op.ScoreCaption:
          $('Label1').textContent = core.UTF8ToString(core._pellarin_score_caption());
          announce = true;
          break;
        case Op.ShowEndWindow: showEnd = true; ShowWindow($('Win')); break;
        case Op.InitEndWindow: endScore = a; ShowResult(a); break;
        default: throw new Error(`unknown screen operation ${op}`);
      }
    }
    for (const cell of touched) Describe(cell);
    // The page's one live region: the score and the cells the piece can reach now, spoken once a turn.
    if (announce) $('Turn').textContent = core.UTF8ToString(core._pellarin_turn_announcement());
    if (showEnd && endScore !== null) $('Win').querySelector('[data-default]').focus();
  }

  function Turn(call) {
    const { running, boardKeys } = page;
    if (!running) return;
    call();
    ApplyOps();
    PlayClip();
    if (boardKeys) boardKeys.Turned();
  }

  // ---- the piece's overlay ----------------------------------------------------------------------------

  // The clip's frames side by side in the strip, in order, each pixel a block of `pixels` x `pixels` device pixels.
  function DrawFrameStrip(pixels) {
    const { board, frames } = page;
    if (frames.length === 0 || pixels === stripPixels) return;
    const side = board.cellPixels * pixels;
    frameStrip.width = side * frames.length;
    frameStrip.height = side;
    Object.assign(frameStrip.style, { width: `${board.cellPixels * frames.length}px`, height: `${board.cellPixels}px` });
    frames.forEach((frame, i) => stripContext.putImageData(ScaleFrame(frame, pixels), side * i, 0));
    stripPixels = pixels;
  }

  // The compositor plays the clip: the strip slides through the overlay's box a whole frame at a time, on the
  // clip's clock (at a moment, frame ⌊(moment − clipStart) / frameMs⌋ modulo the frame count; before clipStart,
  // the first), and the page's main thread does nothing between turns. It plays only while the overlay is shown
  // on a visible page; what stops it cancels the animation, and a new one takes up the same clock.
  function PlayClip() {
    const { board, frames, frameMs, clipStart, running } = page;
    const play = running && !overlay.hidden && !document.hidden && frames.length > 0;
    if (play === (playing !== null)) return;
    if (!play) {
      playing.cancel();
      playing = null;
      return;
    }
    const count = frames.length;
    playing = frameStrip.animate(
      [{ transform: 'translateX(0)' }, { transform: `translateX(${-count * board.cellPixels}px)` }],
      { duration: count * frameMs, iterations: Infinity, easing: `steps(${count})` });
    playing.startTime = clipStart;
  }
  document.addEventListener('visibilitychange', PlayClip);

  // The board and the piece hold `pixels` device pixels for each pixel of theirs, drawn without smoothing.
  function SizeCanvases(pixels) {
    const { board } = page;
    DrawFrameStrip(pixels);
    if (tiles.canvas.width === board.boardPixels * pixels) return;
    tiles.canvas.width = tiles.canvas.height = board.boardPixels * pixels;
    tiles.setTransform(pixels, 0, 0, pixels, 0, 0);
    tiles.imageSmoothingEnabled = false;
    for (let cell = 1; cell <= board.cells; ++cell) DrawTile(cell, shownTiles[cell]);
  }

  // A frame of the clip with each pixel a block of `pixels` x `pixels`.
  function ScaleFrame(frame, pixels) {
    const { board } = page;
    if (pixels === 1) return frame;
    const side = board.cellPixels * pixels;
    const scaled = new ImageData(side, side);
    const from = new Uint32Array(frame.data.buffer);
    const to = new Uint32Array(scaled.data.buffer);
    for (let y = 0; y < side; ++y) {
      const row = board.cellPixels * Math.floor(y / pixels);
      for (let x = 0; x < side; ++x) to[side * y + x] = from[row + Math.floor(x / pixels)];
    }
    return scaled;
  }

  return { cells, MakeBoard, Turn, DrawFrameStrip, PlayClip, SizeCanvases };
};
