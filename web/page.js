// Pellarin's page, its start-up: the one object the page's parts share, the core and the clip worker started first,
// the parts set up, and the first game once the clip and the strip have come.
'use strict';

// The parts, each a script of its own loaded before this one: page_loading.js (where the files come from),
// page_board.js (the board and the piece), page_windows.js (the windows and the screen's fitting), page_photo.js
// (a photo of the player's own). Each is a function of `page` that takes its clicks and keys and returns what the
// others call; they share no other state.
(() => {
  const $ = (id) => document.getElementById(id);

  const page = {
    // The page in one file carries its files inside (window.PellarinFiles, name -> base64); the served page fetches them.
    embedded: window.PellarinFiles || null,
    core: null,
    // What the page shares with the desktop program comes from the game core's tables (web/page_tables.h): the
    // board's geometry, the strip's layout, the screen operations, the photo rule, the errors and the windows.
    tables: null,
    board: null,        // tables.board
    Op: null,           // the kinds of a turn's steps (game/turn_changes.h), tables.ops.words words each
    strip: null,        // the tile strip, decoded by the browser
    frames: [],         // the clip's prepared frames, as ImageData
    frameMs: 100,
    clipStart: 0,
    running: false,     // a game is on the board and the page has not ended
    boardKeys: null,    // the board's keys (board_keys.js), once the board exists
    counts: null,       // what loading read, made and decoded (below)
  };

  Object.assign(page, PellarinPageLoading(page));
  // The core and the clip worker start before anything else here, so that the core's compiling and the worker's
  // start overlap the rest of the page's setting up; StartUp goes on from them.
  const fromFile = page.OpenedAsFile();
  const coreJob = fromFile ? null : PellarinCore(page.CoreOptions());
  const workerData = fromFile || page.embedded ? null : page.LoadData();
  const form1 = $('Form1');
  Object.assign(page, PellarinPageBoard(page));
  Object.assign(page, PellarinPageWindows(page));
  PellarinPagePhoto(page);

  // What loading read, made and decoded, and the longest task the main thread ran: the page's own counts,
  // which its tests read.
  const counts = page.counts = window.PellarinCounts = {
    stripBytesRead: 0, stripScans: 0, stripBlocks: 0, stripPixelsDecoded: 0,
    clipBytesRead: 0, clipFrameBytesRead: 0, clipBudgetedBytes: 0, clipFramesMade: 0,
    photoPixelsDecoded: 0, longestTaskMs: 0,
  };
  if (typeof PerformanceObserver !== 'undefined' && PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) counts.longestTaskMs = Math.max(counts.longestTaskMs, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  }

  // As the desktop program starts: the clip opens while the main window is made (a clip that cannot be
  // opened stops everything before the window is shown), then the strip is loaded and the first game starts.
  // The main window is laid out unseen meanwhile, and shown once the clip has opened.
  async function StartUp() {
    if (!coreJob) return;
    const core = page.core = await coreJob;
    // The clip worker's thread is started through this thread's task queue: one task's pause here lets it start
    // before the long task that lays out the windows, so that it loads the files while they are laid out.
    if (workerData) await new Promise((resolve) => setTimeout(resolve));
    // The core's tables, written into the page by its build from this same core (make_page.js).
    const tables = page.tables = JSON.parse($('page-tables').textContent);
    const board = page.board = tables.board;
    page.Op = tables.ops;
    const clipJob = workerData || page.LoadOwnData();  // the clip, and the strip after it
    page.MakeBoard();
    page.LayOutWindows();
    const { cells } = page;
    page.boardKeys = PellarinBoardKeys({ core, cells, side: board.side, turn: page.Turn,
                                         reachable: (k) => cells[k].hasAttribute('data-reachable') });
    $('Animate1').setAttribute('aria-label', tables.knightName);
    // Laid out, scaled and placed, but not yet seen (nor clicked, nor its keys taken): showing it once the clip
    // has opened needs no new layout.
    form1.style.visibility = 'hidden';
    page.ShowWindow(form1);
    const clip = await clipJob;
    if (clip.error) {
      form1.hidden = true;
      form1.style.visibility = '';
      page.StartupError(clip.error);
      return;
    }
    page.frameMs = clip.frameMs;
    page.frames = clip.frames;
    page.clipStart = performance.now();
    // The window was scaled before the frames came: the strip is drawn at the board's device pixels.
    page.DrawFrameStrip($('tiles').width / board.boardPixels);
    form1.style.visibility = '';
    $('BitBtn1').focus();
    if (clip.stripError) {
      page.StartupError(clip.stripError);
      return;
    }
    const strip = page.strip = clip.strip;
    page.running = true;
    page.Turn(() => core._pellarin_start(Math.floor(strip.width / board.tilePixels)));
    document.body.dataset.started = String(performance.now());
    // The first board is on screen once the frame that draws it has been painted.
    performance.mark('pellarin-board');
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('pellarin-board-painted');
      page.RegisterWorker();
      page.LinkManifest();
    }));
  }

  window.addEventListener('resize', page.ApplyScale);
  StartUp();
})();
