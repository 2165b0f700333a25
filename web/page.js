// Pellarin's page script: draws what the game core asks for, passes clicks and keys to it, runs the windows.
'use strict';

(() => {
  // What the page shares with the desktop program comes from the game core's tables (web/page_tables.h): the
  // board's geometry, the strip's layout, the screen operations, the photo rule, the errors and the windows.
  let tables = null;
  let board = null;       // tables.board
  let Op = null;          // the screen operations of web/web_screen.h, tables.ops.words words each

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

  // ---- the board --------------------------------------------------------------------------------------

  // Cell k's top-left pixel on the board.
  function CellOrigin(k) {
    const [left, top] = tables.cells[k - 1];
    return { left, top };
  }

  function MakeBoard() {
    const side = board.boardPixels;
    for (const id of ['tiles', 'cells']) Object.assign($(id).style, { width: `${side}px`, height: `${side}px` });
    Object.assign($('Panel1').style, { width: `${side}px`, height: `${side}px` });
    $('tiles').width = $('tiles').height = side;
    Object.assign(overlay.style, { width: `${board.cellPixels}px`, height: `${board.cellPixels}px` });
    shownTiles = new Array(board.cells + 1).fill(-1);
    for (let k = 1; k <= board.cells; ++k) {
      const cell = document.createElement('button');
      cell.className = 'cell';
      cell.tabIndex = -1;
      cell.disabled = true;
      const { left, top } = CellOrigin(k);
      Object.assign(cell.style, { left: `${left}px`, top: `${top}px`, width: `${board.cellPixels}px`,
                                  height: `${board.cellPixels}px` });
      cell.dataset.cell = k;
      cell.addEventListener('click', () => {
        Turn(() => core._pellarin_click(k));
        // The pressed cell is disabled now; the focus stays on the board, where the next reachable cell is
        // the next button that takes clicks (a screen reader's next-button key).
        if (document.activeElement === document.body || document.activeElement === cell) {
          $('Panel1').focus({ preventScroll: true });
        }
      });
      $('cells').appendChild(cell);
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

  // Applies what the last call into the core asked of the screen.
  function ApplyOps() {
    const count = core._pellarin_op_count();
    const base = core._pellarin_ops() >> 2;
    const words = core.HEAP32;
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
        case Op.EnableCell: cells[a].disabled = false; touched.add(a); break;
        case Op.DisableCell: cells[a].disabled = true; touched.add(a); break;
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
    if (first) {
      form.dataset.placed = '1';
      Centre(form);
      const focus = form.querySelector('[data-first]');
      if (focus) focus.focus();
    }
  }

  function HideWindow(form) {
    form.hidden = true;
  }

  function WinInit(score) {
    $('Win-Label4').textContent = String(score);
    $('Win-Label1').textContent = core.UTF8ToString(core._pellarin_end_headline(score));
    $('Win-Label2').textContent = core.UTF8ToString(core._pellarin_end_line(score));
  }

  // A caption whose "&" marks the accelerator: the letter after it underlined. Returns the letter, if any.
  function SetCaption(element, caption) {
    element.textContent = '';
    const at = caption.indexOf('&');
    if (at < 0 || at + 1 >= caption.length) {
      element.textContent = caption;
      return null;
    }
    const key = document.createElement('u');
    key.textContent = caption[at + 1];
    element.append(caption.slice(0, at), key, caption.slice(at + 2));
    return caption[at + 1].toLowerCase();
  }

  // The desktop draws the tables' Windows font names in their stand-ins (tables.fonts), the narrowed one condensed:
  // the page takes the stand-ins (--substitutes, set from the tables) and narrows the letters of that one (page.css).
  const Narrowed = (font) => font.name === tables.fonts.narrowed;
  // Condensing a letter to the stretch takes that share of its width away, about half an em for Liberation Sans's
  // letters: the page takes it from the spacing between them.
  const kMeanAdvanceEm = 0.5;
  function UseStandIns() {
    const families = [...tables.fonts.standIns.map((family) => JSON.stringify(family)), 'sans-serif'];
    const style = document.documentElement.style;
    style.setProperty('--substitutes', families.join(', '));
    const narrowing = (1 - tables.fonts.narrowStretch / 100) * kMeanAdvanceEm;
    style.setProperty('--narrow', `${-narrowing.toFixed(4)}em`);
  }
  function CssFont(font) {
    const family = Narrowed(font) ? '' : `${JSON.stringify(font.name)}, `;
    return `${font.bold ? 'bold ' : ''}${font.size}px ${family}var(--substitutes)`;
  }
  function SetFont(element, font) {
    Object.assign(element.style, { font: CssFont(font), letterSpacing: Narrowed(font) ? 'var(--narrow)' : 'normal' });
    element.dataset.font = font.name;
  }

  // Every window laid out, lettered and filled as its table says, as the desktop windows are made.
  function LayOutWindows() {
    for (const window of tables.windows) {
      const form = $(window.name);
      $(`${window.name}-caption`).textContent = window.caption;
      const client = form.querySelector('.client');
      Object.assign(client.style, { width: `${window.width}px`, height: `${window.height}px` });
      SetFont(client, window.font);
      for (const control of window.controls) {
        const element = form.querySelector(`[data-control="${control.name}"]`);
        if (!element) throw new Error(`no element for ${window.name}.${control.name}`);
        const style = element.style;
        style.left = `${control.left}px`;
        style.top = `${control.top}px`;
        if (!control.sizedByText) {
          style.width = `${control.width}px`;
          if (!control.wordWrap) style.height = `${control.height}px`;
        }
        if (control.font) {
          SetFont(element, control.font);
          if (control.font.color) style.color = control.font.color;
        }
        if (control.centred) style.textAlign = 'center';
        if (control.wordWrap) style.whiteSpace = 'normal';
        if (control.opaque) style.background = 'var(--face)';
        if (control.hint) element.title = control.hint;
        // A label's name is said before its caption (the score's, "Score: 0").
        if (control.accessibleName) {
          const name = control.type === 'label' ? control.accessibleName + control.text : control.accessibleName;
          element.setAttribute(element.tagName === 'IMG' ? 'alt' : 'aria-label', name);
        }
        if (control.accessibleDescription) element.setAttribute('aria-description', control.accessibleDescription);
        switch (control.type) {
          case 'label': element.textContent = control.text; break;
          case 'edit': element.value = control.text; break;
          case 'memo': element.value = tables.helpLines.join('\n'); break;
          case 'bitbtn': {
            const key = SetCaption(element.querySelector('.text'), control.text);
            if (key && window.name === 'Form1') accelerators.set(key, element);
            if (control.picture) element.querySelector('.glyph').style.backgroundImage = `url(${ArtUrl(control.picture)})`;
            break;
          }
          case 'image': {
            const img = element.tagName === 'IMG' ? element : element.querySelector('img');
            img.src = ArtUrl(control.picture);
            if (!control.centrePicture && img !== element) {
              style.width = `${control.width}px`;
              style.height = `${control.height}px`;
            }
            break;
          }
          default: break;
        }
      }
    }
    $('photo').style.width = `${tables.windows[0].width + 2}px`;
  }

  // A label of a field sits on the field's baseline: its line box is centred on the field's, whose text is centred
  // in the field, both in the same font.
  function AlignFieldLabels() {
    for (const label of document.querySelectorAll('label.label[for]')) {
      const field = $(label.htmlFor);
      const centre = parseFloat(field.style.top) + parseFloat(field.style.height) / 2;
      label.style.lineHeight = `${2 * (centre - parseFloat(label.style.top))}px`;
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
  function ApplyScale() {
    if (form1.hidden) return;
    const fit = FitScale();
    const devicePixels = fit * (window.devicePixelRatio || 1);
    const crisp = Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6;
    // Each change restyles every window, which the first board waits for: only what changed is set.
    const root = document.documentElement;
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

  // A window's place: in the middle of the viewport, or for `keep` where it is, moved only as far as it takes to
  // bring it whole into view. Places fall on whole device pixels.
  function Centre(form, keep = false) {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const width = form.offsetWidth * scale;
    const height = OuterHeight(form) * scale;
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
    UseStandIns();
    const clipJob = workerData || LoadOwnData();  // the clip, and the strip after it
    MakeBoard();
    LayOutWindows();
    AlignFieldLabels();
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
