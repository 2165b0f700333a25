// Pellarin's page script: draws what the game core asks for, passes clicks and keys to it, runs the windows.
'use strict';

(() => {
  // What the page shares with the desktop program comes from the game core's tables (web/page_tables.h): the
  // board's geometry, the strip's layout, the screen operations, the photo rule, the errors and the windows.
  let tables = null;
  let board = null;       // tables.board
  let Op = null;          // the kinds of a turn's steps (game/turn_changes.h), tables.ops.words words each

  const $ = (id) => document.getElementById(id);

  // The page in one file carries its files inside (window.PellarinFiles, name -> base64); the served page fetches them.
  const embedded = window.PellarinFiles || null;
  // The core and the clip worker start before anything else here, so that the core's compiling and the worker's
  // start overlap the rest of the page's setting up; StartUp goes on from them.
  const fromFile = OpenedAsFile();
  const coreJob = fromFile ? null : PellarinCore(CoreOptions());
  const workerData = fromFile || embedded ? null : LoadData();
  const form1 = $('Form1');
  const tiles = $('tiles').getContext('2d');
  const overlay = $('Animate1');            // the piece's box on the board
  const frameStrip = $('Animate1-frames');  // the clip's frames side by side in it
  const stripContext = frameStrip.getContext('2d');
  const cells = [null];  // cells[k] is the button of cell k
  let shownTiles = [];    // the tile each cell shows, redrawn when the scale changes
  const accelerators = new Map();  // a letter of the main window's button captions -> the button

  let core = null;
  let strip = null;       // the tile strip, decoded by the browser
  let frames = [];        // the clip's prepared frames, as ImageData
  let stripPixels = 0;    // device pixels for each overlay pixel the strip holds, 0 before it is drawn
  let frameMs = 100;
  let clipStart = 0;
  let playing = null;     // the strip's animation while the piece plays
  let running = false;    // a game is on the board and the page has not ended
  let topmost = 10;
  let boardKeys = null;   // the board's keys (board_keys.js), once the board exists
  // The secondary windows' focus (board_keys.js); a window closed gives it back to its opener, else to the board.
  const windowFocus = PellarinWindowFocus(() => (boardKeys ? boardKeys.focusSquare() : $('BitBtn1')));

  // ---- the board --------------------------------------------------------------------------------------

  // Cell k's top-left pixel on the board.
  function CellOrigin(k) {
    const [left, top] = tables.cells[k - 1];
    return { left, top };
  }

  // The board's cells are in the page (make_page.js writes them at their origins): each takes its clicks here.
  function MakeBoard() {
    shownTiles = new Array(board.cells + 1).fill(-1);
    for (let k = 1; k <= board.cells; ++k) {
      const cell = $('cells').children[k - 1];
      // Only a reachable cell takes clicks. Every cell stays an enabled button that can hold the focus, its state
      // in its name, so that a screen reader's list of the board's buttons stays true from turn to turn.
      cell.addEventListener('click', () => {
        if (cell.hasAttribute('data-reachable')) Turn(() => core._pellarin_click(k));
      });
      cells.push(cell);
    }
  }

  function DrawTile(cell, tile) {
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
    cells[cell].setAttribute('aria-label', core.UTF8ToString(core._pellarin_cell_description(cell)));
  }

  // Applies what the last call into the core asked of the screen: the step count, then the steps (web/page_steps.h).
  function ApplyOps() {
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
        case Op.InitEndWindow: endScore = a; WinInit(a); break;
        default: throw new Error(`unknown screen operation ${op}`);
      }
    }
    for (const cell of touched) Describe(cell);
    // The page's one live region: the score and the cells the piece can reach now, spoken once a turn.
    if (announce) $('Turn').textContent = core.UTF8ToString(core._pellarin_turn_announcement());
    if (showEnd && endScore !== null) $('Win').querySelector('[data-default]').focus();
  }

  function Turn(call) {
    if (!running) return;
    call();
    ApplyOps();
    PlayClip();
    if (boardKeys) boardKeys.Turned();
  }

  // ---- the piece's overlay ----------------------------------------------------------------------------

  // The clip's frames side by side in the strip, in order, each pixel a block of `pixels` x `pixels` device pixels.
  function DrawFrameStrip(pixels) {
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

  // ---- windows ----------------------------------------------------------------------------------------

  // Shows a window, centred in the page the first time and afterwards where the player left it, in front.
  function ShowWindow(form) {
    const first = !form.dataset.placed;
    form.hidden = false;
    if (form.matches('.dialog:not(.error)')) form.style.zIndex = String(++topmost);
    if (form === form1) ApplyScale();
    else if (around) FitWindow(form);
    if (first) {
      form.dataset.placed = '1';
      Centre(form);
    }
    windowFocus.Opened(form);
  }

  function HideWindow(form) {
    windowFocus.Closed(form);
    form.hidden = true;
  }

  function WinInit(score) {
    $('Win-Label4').textContent = String(score);
    $('Win-Label1').textContent = core.UTF8ToString(core._pellarin_end_headline(score));
    $('Win-Label2').textContent = core.UTF8ToString(core._pellarin_end_line(score));
  }

  // The windows are in the page as their tables say, laid out, lettered and filled (make_page.js, at build time):
  // the main window's buttons are clicked by the letters their captions mark.
  function LayOutWindows() {
    for (const key of form1.querySelectorAll('.bitbtn .text u')) {
      accelerators.set(key.textContent.toLowerCase(), key.closest('.bitbtn'));
    }
  }

  // The secondary windows stay above the main window, which is never brought in front of them.
  function MakeDraggable(form, raises = true) {
    const caption = form.querySelector('.caption');
    caption.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      if (raises) form.style.zIndex = String(++topmost);
      const dx = event.clientX - form.offsetLeft;
      const dy = event.clientY - form.offsetTop;
      const move = (e) => {
        form.style.left = `${e.clientX - dx}px`;
        form.style.top = `${Math.max(0, e.clientY - dy)}px`;
      };
      const up = () => {
        caption.removeEventListener('pointermove', move);
        caption.removeEventListener('pointerup', up);
      };
      caption.setPointerCapture(event.pointerId);
      caption.addEventListener('pointermove', move);
      caption.addEventListener('pointerup', up);
    });
    if (raises) form.addEventListener('pointerdown', () => { form.style.zIndex = String(++topmost); });
  }

  // Closing the main window ends Pellarin: every window goes, the piece stops, and the page says so.
  function End() {
    running = false;
    PlayClip();
    for (const form of document.querySelectorAll('.form')) form.hidden = true;
    $('ended').hidden = false;
  }

  // A message breaks only at blanks where a break reads well: never inside a size such as "64 x 64".
  function KeepTogether(text) {
    return text.replace(/(\d) x (\d)/g, '$1\u00a0x\u00a0$2');
  }

  function ReportError(title, text, then) {
    const box = $('ErrorBox');
    $('ErrorBox-caption').textContent = title;
    $('ErrorBox-text').textContent = KeepTogether(text);
    box.dataset.placed = '';
    box.onclose = then;
    document.body.classList.add('modal');
    ShowWindow(box);
    box.querySelector('button').focus();
  }

  // A failed start-up: the box names the error's kind and gives its message and detail, as the desktop's box
  // does; no game starts.
  function StartupError({ kind, message, detail }) {
    running = false;
    const headline = tables.errors.headline.replace('{kind}', kind).replace('{message}', message);
    ReportError(tables.errors.startupTitle, `${headline}${detail ? `\n\n${detail}` : ''}`, End);
  }

  $('ErrorBox').querySelector('button').addEventListener('click', () => {
    const box = $('ErrorBox');
    box.hidden = true;
    document.body.classList.remove('modal');
    if (box.onclose) box.onclose();
  });

  for (const form of document.querySelectorAll('.dialog')) {
    if (form.id !== 'ErrorBox') MakeDraggable(form);
    for (const button of form.querySelectorAll('[data-hide]')) button.addEventListener('click', () => HideWindow(form));
    // Enter on a control that is not a button clicks the window's default button; Escape does nothing.
    form.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey) return;
      if (event.target.closest('button') || event.target.tagName === 'TEXTAREA') return;
      const ok = form.querySelector('[data-default]');
      if (ok) { event.preventDefault(); ok.click(); }
    });
  }
  MakeDraggable(form1, false);

  // ---- the main window's controls ---------------------------------------------------------------------

  $('BitBtn1').addEventListener('click', () => ShowWindow($('Help')));
  $('Image65').addEventListener('click', () => ShowWindow($('AboutBox')));
  $('BitBtn3').addEventListener('click', () => Turn(() => core._pellarin_play()));
  for (const close of form1.querySelectorAll('[data-close]')) close.addEventListener('click', End);

  // H, P and C with Alt, or alone while a button of the main window has the focus, click their buttons: the
  // letters the captions mark (LayOutWindows).
  document.addEventListener('keydown', (event) => {
    if (form1.hidden || form1.style.visibility === 'hidden' || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const button = accelerators.get(event.key.toLowerCase());
    if (!button) return;
    const onMainButton = document.activeElement && document.activeElement.closest('#Form1 .bitbtn');
    if (event.altKey || onMainButton) {
      event.preventDefault();
      button.click();
    }
  });

  // ---- a photo of the player's own ------------------------------------------------------------------

  const kPhotoJpeg = 1;

  // The photo judged by the core as pellarin-picture judges a photo (the whole file: its markers or chunks walked,
  // its scans and blocks counted), then decoded no larger than the core says: a JPEG at the reduced scale
  // pellarin-picture decodes it at, a PNG whole. {photo, close} to draw, or {refusal}, pellarin-picture's message,
  // or the page's own words when the browser cannot decode what the core passed.
  async function ReadPhoto(file) {
    const Refusal = () => ({ refusal: core.UTF8ToString(core._pellarin_photo_refusal(PellarinHandText(core, file.name))) });
    let verdict;
    if (file.size > core._pellarin_photo_max_file_bytes()) {
      core._pellarin_input(0);
      verdict = core._pellarin_check_photo(file.size);
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const at = core._pellarin_input(bytes.length);  // may grow the memory: HEAPU8 is taken after it
      core.HEAPU8.set(bytes, at);
      verdict = core._pellarin_check_photo(file.size);
      core._pellarin_input(0);
    }
    if (verdict !== 1) return Refusal();
    const width = core._pellarin_photo_width();
    const height = core._pellarin_photo_height();
    try {
      if (core._pellarin_photo_format() === kPhotoJpeg && typeof ImageDecoder !== 'undefined') {
        // Decoded at the size asked for: libjpeg's reduced scale, never the whole picture.
        const decoder = new ImageDecoder({ data: file.stream(), type: 'image/jpeg', desiredWidth: width,
                                           desiredHeight: height });
        const { image } = await decoder.decode();
        decoder.close();
        counts.photoPixelsDecoded = image.codedWidth * image.codedHeight;
        return { photo: image, width: image.displayWidth, height: image.displayHeight, close: () => image.close() };
      }
      const bitmap = await createImageBitmap(file, { resizeWidth: width, resizeHeight: height });
      counts.photoPixelsDecoded = width * height;
      return { photo: bitmap, width: bitmap.width, height: bitmap.height, close: () => bitmap.close() };
    } catch {
      core._pellarin_refuse_undecodable_photo();
      return Refusal();
    }
  }

  // The photo's centre square, scaled to the board, behind the strip's two faces: a new strip, a new game.
  async function UsePhoto(file) {
    if (!running || !file) return;
    const read = await ReadPhoto(file);
    if (read.refusal) {
      ReportError(tables.title, read.refusal, null);
      return;
    }
    const photo = { width: read.width, height: read.height };
    if (Math.min(photo.width, photo.height) < board.minimumPhotoSide) {
      read.close();
      ReportError(tables.title, `'${file.name}' is ${photo.width} x ${photo.height} pixels; the picture needs at least ` +
                  `${board.minimumPhotoSide} x ${board.minimumPhotoSide}`, null);
      return;
    }
    const at = core._pellarin_photo_square(photo.width, photo.height) >> 2;
    const [left, top, side] = core.HEAP32.slice(at, at + 3);
    const pictureSide = board.boardPixels;
    const tile = board.tilePixels;
    const picture = new OffscreenCanvas(pictureSide, pictureSide).getContext('2d');
    picture.fillStyle = '#fff';
    picture.fillRect(0, 0, pictureSide, pictureSide);
    picture.imageSmoothingQuality = 'high';
    picture.drawImage(read.photo, left, top, side, side, 0, 0, pictureSide, pictureSide);
    read.close();
    const tileCount = board.stripTiles;
    const composed = new OffscreenCanvas(tileCount * tile, tile).getContext('2d');
    composed.drawImage(strip, 0, 0, board.faceTiles * tile, tile, 0, 0, board.faceTiles * tile, tile);
    for (const [, pictureLeft, pictureTop, stripLeft] of tables.pieces) {
      composed.drawImage(picture.canvas, pictureLeft, pictureTop, tile, tile, stripLeft, 0, tile, tile);
    }
    strip = await createImageBitmap(composed.canvas);
    Turn(() => core._pellarin_start(tileCount));
    ShowPhotoTaken(file.name, picture.canvas);
  }

  // The line under the window names the photo now under the board, with a small copy of the picture it gives.
  function ShowPhotoTaken(name, picture) {
    $('photo-name').textContent = name;
    const thumb = $('photo-thumb').getContext('2d');
    thumb.imageSmoothingQuality = 'high';
    thumb.drawImage(picture, 0, 0, thumb.canvas.width, thumb.canvas.height);
    $('photo-taken').hidden = false;
  }

  $('photo-file').addEventListener('change', (event) => {
    UsePhoto(event.target.files[0]);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = [...(event.dataTransfer ? event.dataTransfer.files : [])].find((f) => f.type.startsWith('image/'));
    UsePhoto(file || (event.dataTransfer && event.dataTransfer.files[0]));
  });

  // ---- fitting the screen -----------------------------------------------------------------------------

  const kMargin = 4;  // layout pixels kept free round the main window
  let scale = 1;      // the windows' scale: layout pixels of the page per pixel of the windows' tables

  // The largest scale at which the main window and the line under it fit the layout viewport (the one pinch zoom
  // leaves alone), in whole device pixels per window pixel wherever that is one or more, so that every pixel of the
  // tiles, the piece and the pictures stays a block of whole device pixels; below that, whatever fits.
  function FitScale() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const width = root.clientWidth - 2 * kMargin;
    const height = root.clientHeight - 2 * kMargin;
    const fit = Math.min(width / form1.offsetWidth, height / OuterHeight(form1));
    const steps = Math.floor(fit * ratio + 1e-6);
    return steps >= 1 ? steps / ratio : fit;
  }

  // A window's height in its own pixels, for the main window with the line under it.
  function OuterHeight(form) {
    if (form !== form1) return form.offsetHeight;
    const photo = $('photo');
    return form1.offsetHeight + photo.offsetTop + photo.offsetHeight - form1.clientHeight;
  }

  // Scales every window by the fitting scale, sizes the canvases in device pixels, and brings the windows into view.
  // A screen on which the main window would be drawn under its own size (a phone's) gets it around the board.
  function ApplyScale() {
    if (form1.hidden) return;
    const root = document.documentElement;
    if (root.classList.contains('compact')) LeaveAroundTheBoard();
    const fit = FitScale();
    if (fit < 1) {
      ArrangeAroundTheBoard();
      return;
    }
    const devicePixels = fit * (window.devicePixelRatio || 1);
    const crisp = Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6;
    // Each change restyles every window, which the first board waits for: only what changed is set.
    if (fit !== scale) {
      root.style.setProperty('--scale', String(fit));
      root.classList.toggle('scaled', fit !== 1);
    }
    if (crisp !== root.classList.contains('crisp')) root.classList.toggle('crisp', crisp);
    scale = fit;
    SizeCanvases(Math.max(1, Math.round(devicePixels)));
    for (const form of document.querySelectorAll('.form')) {
      if (!form.hidden && form.dataset.placed) Centre(form, form !== form1);
    }
  }

  // ---- the main window around the board ----------------------------------------------------------------
  //
  // The same window, controls and order, arranged from the main window's table by one rule: the board (the panel)
  // with the frame round it at the largest scale that fits, in whole device pixels per pixel wherever its squares
  // stay at least the table's size, and the other controls in groups beside it (landscape) or under it (portrait) at
  // the touch scale: the scale at which the smallest control that takes clicks is a finger's 44 px high and no
  // text is under 14 px. A group is a frame (a bevel) with what lies in it and the label just above it, or a control
  // in no frame; the groups go in lines in the table's order, top to bottom, and a frame's stack of buttons lies
  // along the line, in the same order, with its frame's margin between them. The other windows each take the
  // largest scale up to the touch scale at which they fit.

  const kTouchPixels = 44;
  const kTextPixels = 14;
  const kGap = 8;           // layout pixels between the board and the groups, and between groups
  let around = null;        // the arrangement around the board, while the page is in it

  const Inside = (c, frame) => c.left >= frame.left && c.top >= frame.top && c.left + c.width <= frame.left + frame.width + 1
    && c.top + c.height <= frame.top + frame.height + 1;
  const Takes = (c) => c.type === 'bitbtn' || (c.type === 'image' && c.accessibleDescription);

  // The main window's rows in groups, each with its box (table pixels) and each member's place in it.
  function Groups(rows) {
    const frames = rows.filter((c) => c.type === 'bevel');
    const groupOf = new Map();
    const groups = [];
    for (const frame of frames) {
      const members = rows.filter((c) => c === frame || (c.type !== 'bevel' && Inside(c, frame)));
      // The label just above a frame, within its width, says what the frame holds (the score's "Score:").
      const title = rows.find((c) => c.type === 'label' && !members.includes(c) && c.left >= frame.left
        && c.left + c.width <= frame.left + frame.width && c.top + c.height <= frame.top
        && frame.top - (c.top + c.height) <= kGap);
      if (title) members.push(title);
      const group = { frame, members };
      groups.push(group);
      for (const c of members) groupOf.set(c, group);
    }
    for (const c of rows) {
      if (!groupOf.has(c)) {
        const group = { frame: null, members: [c] };
        groups.push(group);
        groupOf.set(c, group);
      }
    }
    for (const group of groups) {
      const left = Math.min(...group.members.map((c) => c.left));
      const top = Math.min(...group.members.map((c) => c.top));
      group.width = Math.max(...group.members.map((c) => c.left + c.width)) - left;
      group.height = Math.max(...group.members.map((c) => c.top + c.height)) - top;
      group.top = top;
      group.at = new Map(group.members.map((c) => [c, { left: c.left - left, top: c.top - top }]));
      // A stack of buttons in a frame lies along the line: the buttons side by side in their order, the frame's
      // margin round them and between them.
      const buttons = group.members.filter((c) => c.type === 'bitbtn').sort((a, b) => a.top - b.top);
      if (group.frame && buttons.length > 1 && buttons.every((b) => b.left === buttons[0].left)) {
        const f = group.frame;
        const margin = buttons[0].left - f.left;
        let x = margin;
        for (const b of buttons) {
          group.at.set(b, { left: x, top: margin });
          x += b.width + margin;
        }
        group.width = x;
        group.height = 2 * margin + Math.max(...buttons.map((b) => b.height));
        group.relaid = { width: group.width, height: group.height };
      }
    }
    return groups.sort((a, b) => a.top - b.top);
  }

  // The groups in lines no wider than `width` at scale `k`: each line's groups and its size in layout pixels.
  function Lines(groups, k, width) {
    const lines = [];
    for (const group of groups) {
      const line = lines.at(-1);
      const w = group.width * k;
      if (line && line.width + kGap + w <= width) {
        line.groups.push(group);
        line.width += kGap + w;
        line.height = Math.max(line.height, group.height * k);
      } else {
        lines.push({ groups: [group], width: w, height: group.height * k });
      }
    }
    return lines;
  }

  // The scale `fit` rounded down to whole device pixels per pixel, unless that makes what is drawn smaller than its
  // table size where `fit` would not, and more than a seventh smaller than `fit`.
  function Whole(fit, ratio) {
    const whole = Math.floor(fit * ratio + 1e-6) / ratio;
    return whole > 0 && (whole >= Math.min(1, fit) || whole >= fit * 6 / 7) ? whole : fit;
  }

  function ArrangeAroundTheBoard() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const table = tables.windows[0];
    const panel = table.controls.find((c) => c.type === 'panel');
    const frame = table.controls.find((c) => c.type === 'bevel' && Inside(panel, c));
    const groups = Groups(table.controls.filter((c) => c !== panel && c !== frame));
    // The touch scale: the smallest control that takes clicks a finger high, no text under the smallest size.
    const fonts = table.controls.map((c) => (c.font || table.font).size);
    const needed = Math.max(kTouchPixels / Math.min(...table.controls.filter(Takes).map((c) => c.height)),
                            kTextPixels / Math.min(...fonts));
    root.classList.add('compact', 'crisp');
    root.classList.remove('scaled');
    const caption = form1.querySelector('.caption').offsetHeight;
    const width = root.clientWidth;
    const height = root.clientHeight - caption;
    const wide = width > root.clientHeight;
    const widest = Math.max(...groups.map((g) => g.width));
    // The touch scale in whole device pixels where the widest group still fits the room it would have.
    const room = wide ? width - 2 * kMargin - kGap - panel.width : width - 2 * kMargin;
    let k = Math.ceil(needed * ratio - 1e-6) / ratio;
    if (widest * k > room) k = needed;
    // The board's scale: across the screen when upright, down it when sideways, leaving the groups their room.
    const photo = $('photo');
    const bandWidth = wide ? Math.max(room, widest * k) : width - 2 * kMargin;
    photo.style.setProperty('--photo-width', `${bandWidth}px`);
    const lines = Lines(groups, k, bandWidth);
    const linesHeight = lines.reduce((sum, line) => sum + line.height + kGap, 0);
    const photoHeight = photo.offsetHeight;
    const fit = wide ? Math.min((height - 2 * kMargin) / panel.height, (width - 2 * kMargin - kGap - widest * k) / panel.width)
      : Math.min(width / panel.width, (height - kMargin - linesHeight - photoHeight - kGap) / panel.height);
    const b = Whole(fit, ratio);
    const side = panel.height * b;
    // The frame round the board, as far out as the table has it where there is room.
    const inset = Math.max(0, Math.min((panel.left - frame.left) * b, wide
      ? Math.min(height - side, width - 2 * kMargin - kGap - side - widest * k) / 2 : (width - side) / 2));
    const places = new Map();
    const Place = (c, left, top, k2) => places.set(c, { left, top, k: k2 });
    const boardLeft = wide ? kMargin + inset : (width - side) / 2;
    Place(panel, boardLeft, inset, b);
    let bandLeft = kMargin;
    let y = side + 2 * inset + kGap;
    if (wide) {
      bandLeft = boardLeft + side + inset + kGap;
      y = inset;
    }
    for (const line of lines) {
      let x = bandLeft + (bandWidth - line.width) / 2;
      for (const group of line.groups) {
        const top = y + (line.height - group.height * k) / 2;
        for (const c of group.members) {
          const at = group.at.get(c);
          Place(c, x + at.left * k, top + at.top * k, k);
        }
        x += group.width * k + kGap;
      }
      y += line.height + kGap;
    }
    const clientHeight = Math.max(wide ? side + 2 * inset : 0, y + photoHeight + kMargin);
    const Device = (n) => `${Math.round(n * ratio) / ratio}px`;
    for (const element of form1.querySelectorAll('.client [data-control]')) {
      const c = table.controls.find((row) => row.name === element.dataset.control);
      const place = c === frame ? { left: boardLeft - inset, top: 0, k: 1 } : places.get(c);
      element.style.setProperty('--at-left', Device(place.left));
      element.style.setProperty('--at-top', Device(place.top));
      element.style.setProperty('--at-scale', String(place.k));
      const group = groups.find((g) => g.frame === c);
      const size = c === frame ? { width: side + 2 * inset, height: side + 2 * inset } : group && group.relaid
        ? { width: group.relaid.width, height: group.relaid.height } : null;
      element.classList.toggle('relaid', Boolean(size));
      if (size) {
        element.style.setProperty('--at-width', `${size.width}px`);
        element.style.setProperty('--at-height', `${size.height}px`);
      }
    }
    photo.style.setProperty('--photo-left', Device(bandLeft));
    photo.style.setProperty('--photo-top', Device(caption + y));
    form1.style.setProperty('--form-width', `${width}px`);
    form1.style.setProperty('--client-height', Device(clientHeight));
    form1.style.left = '0px';
    form1.style.top = Device(Math.max(0, (root.clientHeight - caption - clientHeight) / 2));
    root.style.setProperty('--scale', String(b));
    scale = b;
    around = { k };
    SizeCanvases(Math.max(1, Math.round(b * ratio)));
    for (const form of document.querySelectorAll('.form')) {
      if (form !== form1 && !form.hidden) FitWindow(form);
      if (form !== form1 && !form.hidden && form.dataset.placed) Centre(form, true);
    }
  }

  // Around the board, each other window shown takes the largest scale up to the touch scale at which it fits.
  function FitWindow(form) {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const fits = Math.min(around.k, (root.clientWidth - 2 * kMargin) / form.offsetWidth,
                          (root.clientHeight - 2 * kMargin) / form.offsetHeight);
    form.style.setProperty('--form-scale', String(Whole(fits, ratio)));
  }

  function LeaveAroundTheBoard() {
    const root = document.documentElement;
    root.classList.remove('compact');
    for (const form of document.querySelectorAll('.form')) form.style.removeProperty('--form-scale');
    around = null;
    scale = null;
  }

  // A window's own scale: the windows' one scale, or around the board each other window's own.
  function FormScale(form) {
    return around && form !== form1 ? parseFloat(form.style.getPropertyValue('--form-scale')) : scale;
  }

  // A window's place: in the middle of the viewport, or for `keep` where it is, moved only as far as it takes to
  // bring it whole into view. Places fall on whole device pixels.
  function Centre(form, keep = false) {
    if (around && form === form1) return;
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const width = form.offsetWidth * FormScale(form);
    const height = OuterHeight(form) * FormScale(form);
    const roomX = Math.max(0, root.clientWidth - width);
    const roomY = Math.max(0, root.clientHeight - height);
    let left = roomX / 2;
    let top = roomY / 2;
    if (keep) {
      left = Math.min(Math.max(0, form.offsetLeft - window.scrollX), roomX);
      top = Math.min(Math.max(0, form.offsetTop - window.scrollY), roomY);
    }
    form.style.left = `${Math.round((left + window.scrollX) * ratio) / ratio}px`;
    form.style.top = `${Math.round((top + window.scrollY) * ratio) / ratio}px`;
  }

  // The board and the piece hold `pixels` device pixels for each pixel of theirs, drawn without smoothing.
  function SizeCanvases(pixels) {
    DrawFrameStrip(pixels);
    if (tiles.canvas.width === board.boardPixels * pixels) return;
    tiles.canvas.width = tiles.canvas.height = board.boardPixels * pixels;
    tiles.setTransform(pixels, 0, 0, pixels, 0, 0);
    tiles.imageSmoothingEnabled = false;
    for (let cell = 1; cell <= board.cells; ++cell) DrawTile(cell, shownTiles[cell]);
  }

  // A frame of the clip with each pixel a block of `pixels` x `pixels`.
  function ScaleFrame(frame, pixels) {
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

  // ---- where the page's files come from ---------------------------------------------------------------

  // A file that the page in one file carries (`embedded`, at the top), as bytes.
  function EmbeddedBytes(name) {
    if (!(name in embedded)) return null;
    const text = atob(embedded[name]);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The address of a picture in art/: the page in one file carries them inside.
  function ArtUrl(name) {
    return embedded && embedded[`art/${name}`] ? `data:image/png;base64,${embedded[`art/${name}`]}` : `art/${name}`;
  }

  function CoreOptions() {
    return embedded ? { wasmBinary: EmbeddedBytes('pellarin-core.wasm') } : {};
  }

  // The served page opened from a file cannot load its parts: it says how to serve it and where its one-file form is.
  function OpenedAsFile() {
    if (embedded || window.location.protocol !== 'file:') return false;
    $('from-file').hidden = false;
    return true;
  }

  // After one visit the service worker has the page's files, and the game plays with the network off. It is
  // registered once the first board is on screen, so that caching the files does not delay it.
  function RegisterWorker() {
    if (embedded || !window.isSecureContext || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // The manifest that lets the browser install the page as an app, linked once the first board is on screen: the
  // browser fetches it and decodes its icons on the page's main thread as soon as it is linked.
  function LinkManifest() {
    if (embedded) return;
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.append(link);
  }

  // ---- start-up ----------------------------------------------------------------------------------------

  // What loading read, made and decoded, and the longest task the main thread ran: the page's own counts,
  // which its tests read.
  const counts = window.PellarinCounts = {
    stripBytesRead: 0, stripScans: 0, stripBlocks: 0, stripPixelsDecoded: 0,
    clipBytesRead: 0, clipFrameBytesRead: 0, clipBudgetedBytes: 0, clipFramesMade: 0,
    photoPixelsDecoded: 0, longestTaskMs: 0,
  };
  if (typeof PerformanceObserver !== 'undefined' && PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) counts.longestTaskMs = Math.max(counts.longestTaskMs, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  }

  const folder = new URL('.', location.href).href;

  // What PellarinLoadData gave: the clip's frames as ImageData, or its refusal (`error`), which stops the start
  // before the strip is loaded; the strip, or its refusal (`stripError`); the counts kept.
  function TakeData({ clip, strip }) {
    counts.clipBytesRead = clip.read;
    counts.clipFrameBytesRead = clip.frameBytesRead;
    counts.clipBudgetedBytes = clip.budgetedBytes;
    counts.clipFramesMade = clip.frames.length;
    if (strip) {
      counts.stripBytesRead = strip.read;
      counts.stripScans = strip.scans;
      counts.stripBlocks = strip.blocks;
      counts.stripPixelsDecoded = strip.pixelsDecoded;
    }
    const made = clip.frames.map((rgba) => new ImageData(new Uint8ClampedArray(rgba.buffer), clip.side, clip.side));
    return { error: clip.error, frames: made, frameMs: clip.frameMs, strip: strip && strip.strip,
             stripError: strip && strip.error };
  }

  // The one-file page, which can start no worker, loads the files it carries with the page's core.
  async function LoadOwnData() {
    return TakeData(await PellarinLoadData(core, new Response(EmbeddedBytes(board.clipFile)),
                                           new Response(EmbeddedBytes(board.stripFile)), folder, board.tilePixels));
  }

  // The clip and the strip, loaded by the clip worker with a core of its own, started beside the page's core. The
  // worker starts on its own once loaded and asks nothing of the page's main thread, which lays out the windows
  // meanwhile.
  function LoadData() {
    return new Promise((resolve) => {
      const worker = new Worker('clip_worker.js');
      worker.onmessage = (event) => {
        worker.terminate();
        resolve(TakeData(event.data));
      };
      worker.onerror = async () => {
        worker.terminate();
        const own = core || await PellarinCore();
        own._pellarin_refuse_unavailable(1, 0);
        resolve({ error: PellarinRefusal(own, folder) });
      };
    });
  }

  // As the desktop program starts: the clip opens while the main window is made (a clip that cannot be
  // opened stops everything before the window is shown), then the strip is loaded and the first game starts.
  // The main window is laid out unseen meanwhile, and shown once the clip has opened.
  async function StartUp() {
    if (!coreJob) return;
    core = await coreJob;
    // The clip worker's thread is started through this thread's task queue: one task's pause here lets it start
    // before the long task that lays out the windows, so that it loads the files while they are laid out.
    if (workerData) await new Promise((resolve) => setTimeout(resolve));
    tables = JSON.parse(core.UTF8ToString(core._pellarin_page_tables()));
    board = tables.board;
    Op = tables.ops;
    const clipJob = workerData || LoadOwnData();  // the clip, and the strip after it
    MakeBoard();
    LayOutWindows();
    boardKeys = PellarinBoardKeys({ core, cells, side: board.side, turn: Turn,
                                    reachable: (k) => cells[k].hasAttribute('data-reachable') });
    overlay.setAttribute('aria-label', tables.knightName);
    // Laid out, scaled and placed, but not yet seen (nor clicked, nor its keys taken): showing it once the clip
    // has opened needs no new layout.
    form1.style.visibility = 'hidden';
    ShowWindow(form1);
    const clip = await clipJob;
    if (clip.error) {
      form1.hidden = true;
      form1.style.visibility = '';
      StartupError(clip.error);
      return;
    }
    frameMs = clip.frameMs;
    frames = clip.frames;
    clipStart = performance.now();
    // The window was scaled before the frames came: the strip is drawn at the board's device pixels.
    DrawFrameStrip(tiles.canvas.width / board.boardPixels);
    form1.style.visibility = '';
    $('BitBtn1').focus();
    if (clip.stripError) {
      StartupError(clip.stripError);
      return;
    }
    strip = clip.strip;
    running = true;
    Turn(() => core._pellarin_start(Math.floor(strip.width / board.tilePixels)));
    document.body.dataset.started = String(performance.now());
    // The first board is on screen once the frame that draws it has been painted.
    performance.mark('pellarin-board');
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('pellarin-board-painted');
      RegisterWorker();
      LinkManifest();
    }));
  }

  window.addEventListener('resize', ApplyScale);
  StartUp();
})();
