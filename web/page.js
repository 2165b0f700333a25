// Pellarin's page script: draws what the game core asks for, passes clicks and keys to it, runs the windows.
'use strict';

(() => {
  const kTile = 40;
  const kBoardSide = 8;
  const kCells = 64;
  const kPictureSide = kTile * kBoardSide;
  const kFaceTiles = 2;
  const kMinimumPhotoSide = 64;
  const kStripFile = 'graphics';
  const kClipFile = 'pellarin.vid';
  // The screen operations of web/web_screen.h, three words each.
  const Op = { ShowTile: 1, EnableCell: 2, DisableCell: 3, MoveOverlay: 4, ShowOverlay: 5, HideOverlay: 6,
               ScoreCaption: 7, ShowEndWindow: 8, InitEndWindow: 9 };


  const $ = (id) => document.getElementById(id);
  const form1 = $('Form1');
  const tiles = $('tiles').getContext('2d');
  const overlay = $('Animate1');
  const overlayContext = overlay.getContext('2d');
  const cells = [null];  // cells[k] is the button of cell k

  let core = null;
  let strip = null;       // the tile strip, decoded by the browser
  let frames = [];        // the clip's prepared frames, as ImageData
  let frameMs = 100;
  let clipStart = 0;
  let shownFrame = -1;
  let running = false;    // a game is on the board and the page has not ended
  let topmost = 10;

  // ---- the board --------------------------------------------------------------------------------------

  for (let k = 1; k <= kCells; ++k) {
    const cell = document.createElement('button');
    cell.className = 'cell';
    cell.tabIndex = -1;
    cell.disabled = true;
    cell.style.left = `${kTile * ((k - 1) % kBoardSide)}px`;
    cell.style.top = `${kTile * Math.floor((k - 1) / kBoardSide)}px`;
    cell.dataset.cell = k;
    cell.addEventListener('click', () => Turn(() => core._pellarin_click(k)));
    $('cells').appendChild(cell);
    cells.push(cell);
  }

  function DrawTile(cell, tile) {
    const x = kTile * ((cell - 1) % kBoardSide);
    const y = kTile * Math.floor((cell - 1) / kBoardSide);
    if (tile < 0 || !strip) {
      tiles.clearRect(x, y, kTile, kTile);
      return;
    }
    tiles.drawImage(strip, tile * kTile, 0, kTile, kTile, x, y, kTile, kTile);
  }

  function Describe(cell) {
    cells[cell].setAttribute('aria-label', core.UTF8ToString(core._pellarin_cell_description(cell)));
  }

  // Applies what the last call into the core asked of the screen.
  function ApplyOps() {
    const count = core._pellarin_op_count();
    const base = core._pellarin_ops() >> 2;
    const words = core.HEAP32;
    const touched = new Set();
    let endScore = null;
    let showEnd = false;
    for (let i = 0; i < count; ++i) {
      const op = words[base + 3 * i];
      const a = words[base + 3 * i + 1];
      const b = words[base + 3 * i + 2];
      switch (op) {
        case Op.ShowTile: DrawTile(a, b); touched.add(a); break;
        case Op.EnableCell: cells[a].disabled = false; touched.add(a); break;
        case Op.DisableCell: cells[a].disabled = true; touched.add(a); break;
        case Op.MoveOverlay:
          overlay.style.top = `${kTile * Math.floor((a - 1) / kBoardSide)}px`;
          overlay.style.left = `${kTile * ((a - 1) % kBoardSide)}px`;
          break;
        case Op.ShowOverlay: overlay.hidden = false; break;
        case Op.HideOverlay: overlay.hidden = true; break;
        case Op.ScoreCaption: {
          const caption = core.UTF8ToString(core._pellarin_score_caption());
          $('Label1').textContent = caption;
          $('Label1').setAttribute('aria-label', `Score: ${caption}`);
          break;
        }
        case Op.ShowEndWindow: showEnd = true; ShowWindow($('Win')); break;
        case Op.InitEndWindow: endScore = a; WinInit(a); break;
        default: throw new Error(`unknown screen operation ${op}`);
      }
    }
    for (const cell of touched) Describe(cell);
    if (showEnd && endScore !== null) $('Win').querySelector('[data-default]').focus();
  }

  function Turn(call) {
    if (!running) return;
    call();
    ApplyOps();
    DrawOverlayFrame(performance.now(), true);
  }

  // ---- the piece's overlay ----------------------------------------------------------------------------

  function DrawOverlayFrame(now, force) {
    if (frames.length === 0 || overlay.hidden) return;
    const index = Math.floor((now - clipStart) / frameMs) % frames.length;
    if (index === shownFrame && !force) return;
    overlayContext.putImageData(frames[index], 0, 0);
    shownFrame = index;
  }

  // One timeout for each frame of the clip, at the frame's boundary: between two frames the page does nothing,
  // where a loop of animation frames would run at the display's rate. A hidden page plays nothing.
  let frameTimer = 0;
  function Animate() {
    frameTimer = 0;
    if (!running || document.hidden) return;
    const now = performance.now();
    DrawOverlayFrame(now, false);
    frameTimer = setTimeout(Animate, frameMs - ((now - clipStart) % frameMs) + 1);
  }
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && frameTimer === 0) Animate();
  });

  // ---- windows ----------------------------------------------------------------------------------------

  // Shows a window, centred in the page the first time and afterwards where the player left it, in front.
  function ShowWindow(form) {
    const first = !form.dataset.placed;
    form.hidden = false;
    if (form.matches('.dialog:not(.error)')) form.style.zIndex = String(++topmost);
    if (first) {
      form.dataset.placed = '1';
      const left = Math.max(0, (window.innerWidth - form.offsetWidth) / 2);
      const top = Math.max(0, (window.innerHeight - form.offsetHeight) / 2);
      form.style.left = `${Math.round(left + window.scrollX)}px`;
      form.style.top = `${Math.round(top + window.scrollY)}px`;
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

  // The help and About windows show the texts the desktop windows show, which the core holds.
  function FillTexts() {
    $('Memo1').value = core.UTF8ToString(core._pellarin_help_text());
    for (let i = 0; i < core._pellarin_about_text_count(); ++i) {
      const element = $(core.UTF8ToString(core._pellarin_about_element(i)));
      const text = core.UTF8ToString(core._pellarin_about_text(i));
      if (element.tagName === 'INPUT') element.value = text;
      else element.textContent = text;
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
    for (const form of document.querySelectorAll('.form')) form.hidden = true;
    $('ended').hidden = false;
  }

  function ReportError(title, text, then) {
    const box = $('ErrorBox');
    $('ErrorBox-caption').textContent = title;
    $('ErrorBox-text').textContent = text;
    box.dataset.placed = '';
    box.onclose = then;
    document.body.classList.add('modal');
    ShowWindow(box);
    box.querySelector('button').focus();
  }

  // A failed start-up: the box names the error's kind and gives its message; no game starts.
  function StartupError(kind, message) {
    running = false;
    ReportError('Application Error', `Exception ${kind}.\n\n${message}`, End);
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

  // H, P and C with Alt, or alone while a button of the main window has the focus, click their buttons.
  const accelerators = new Map([...form1.querySelectorAll('[data-key]')].map((b) => [b.dataset.key, b]));
  document.addEventListener('keydown', (event) => {
    if (form1.hidden || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const button = accelerators.get(event.key.toLowerCase());
    if (!button) return;
    const onMainButton = document.activeElement && document.activeElement.closest('#Form1 .bitbtn');
    if (event.altKey || onMainButton) {
      event.preventDefault();
      button.click();
    }
  });

  // ---- a photo of the player's own ------------------------------------------------------------------

  // The photo's centre square, scaled to the board, behind the strip's two faces: a new strip, a new game.
  async function UsePhoto(file) {
    if (!running || !file) return;
    let photo;
    try {
      photo = await createImageBitmap(file);
    } catch {
      ReportError('Pellarin', `'${file.name}' is not a picture this browser can read`, null);
      return;
    }
    if (Math.min(photo.width, photo.height) < kMinimumPhotoSide) {
      ReportError('Pellarin', `'${file.name}' is ${photo.width} x ${photo.height} pixels; the picture needs at least ` +
                  `${kMinimumPhotoSide} x ${kMinimumPhotoSide}`, null);
      return;
    }
    const side = Math.min(photo.width, photo.height);
    const picture = new OffscreenCanvas(kPictureSide, kPictureSide).getContext('2d');
    picture.fillStyle = '#fff';
    picture.fillRect(0, 0, kPictureSide, kPictureSide);
    picture.imageSmoothingQuality = 'high';
    picture.drawImage(photo, Math.floor((photo.width - side) / 2), Math.floor((photo.height - side) / 2), side, side,
                      0, 0, kPictureSide, kPictureSide);
    const tileCount = kFaceTiles + kCells;
    const composed = new OffscreenCanvas(tileCount * kTile, kTile).getContext('2d');
    composed.drawImage(strip, 0, 0, kFaceTiles * kTile, kTile, 0, 0, kFaceTiles * kTile, kTile);
    for (let cell = 1; cell <= kCells; ++cell) {
      composed.drawImage(picture.canvas, kTile * ((cell - 1) % kBoardSide), kTile * Math.floor((cell - 1) / kBoardSide),
                         kTile, kTile, (cell + 1) * kTile, 0, kTile, kTile);
    }
    strip = await createImageBitmap(composed.canvas);
    Turn(() => core._pellarin_start(tileCount));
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

  // ---- start-up ---------------------------------------------------------------------------------------

  // The file's bytes, or null when it cannot be fetched.
  async function FetchBytes(name) {
    try {
      const response = await fetch(name);
      if (!response.ok) return null;
      return new Uint8Array(await response.arrayBuffer());
    } catch {
      return null;
    }
  }

  function HandOver(bytes) {
    const at = core._pellarin_input(bytes.length);
    core.HEAPU8.set(bytes, at);
  }

  // As the desktop program starts: the clip opens while the main window is made (a clip that cannot be
  // opened stops everything before the window is shown), then the strip is loaded and the first game starts.
  async function StartUp() {
    const clip = FetchBytes(kClipFile);
    const stripBytes = FetchBytes(kStripFile);
    core = await PellarinCore();
    FillTexts();
    HandOver((await clip) || new Uint8Array(0));
    if (!core._pellarin_open_clip()) {
      StartupError('Exception', 'Cannot open AVI');
      return;
    }
    frameMs = core._pellarin_clip_frame_ms();
    frames = [];
    for (let i = 0; i < core._pellarin_clip_frames(); ++i) {
      const at = core._pellarin_clip_frame(i);
      frames.push(new ImageData(new Uint8ClampedArray(core.HEAPU8.slice(at, at + kTile * kTile * 4).buffer), kTile, kTile));
    }
    clipStart = performance.now();
    ShowWindow(form1);
    $('BitBtn1').focus();

    const bytes = await stripBytes;
    if (bytes === null) {
      StartupError('EFOpenError', `Cannot open file ${kStripFile}`);
      return;
    }
    try {
      strip = await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
    } catch {
      HandOver(bytes);
      StartupError('EJPEG', `JPEG error #${core._pellarin_jpeg_error()}`);
      return;
    }
    if (strip.width < kTile || strip.height < kTile) {
      StartupError('EInvalidOperation', 'Invalid image size');
      return;
    }
    running = true;
    Turn(() => core._pellarin_start(Math.floor(strip.width / kTile)));
    document.body.dataset.started = String(performance.now());
    // The first board is on screen once the frame that draws it has been painted.
    performance.mark('pellarin-board');
    requestAnimationFrame(() => setTimeout(() => performance.mark('pellarin-board-painted')));
    Animate();
  }

  StartUp();
})();
