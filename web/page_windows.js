// The page's windows: shown, hidden, dragged and placed, the error box, the main window's buttons and letters,
// the windows' one scale that fits the screen, and on a phone the main window arranged around the board and each
// other window arranged from its own table.
'use strict';

// PellarinPageWindows(page) is called once by the start-up (page.js), after the board's part, and takes the windows'
// clicks and keys from then on; it reads the game's tables and core from `page` when it runs, and the board's
// functions (page.Turn, page.PlayClip, page.SizeCanvases).
window.PellarinPageWindows = (page) => {
  const $ = (id) => document.getElementById(id);
  const form1 = $('Form1');
  const accelerators = new Map();  // a letter of the main window's button captions -> the button
  let topmost = 10;
  // The secondary windows' focus (board_keys.js); a window closed gives it back to its opener, else to the board.
  const windowFocus = PellarinWindowFocus(() => (page.boardKeys ? page.boardKeys.focusSquare() : $('BitBtn1')));

  // Shows a window, centred in the page the first time and afterwards where the player left it, in front.
  function ShowWindow(form) {
    const first = !form.dataset.placed;
    form.hidden = false;
    if (form.matches('.dialog:not(.error)')) form.style.zIndex = String(++topmost);
    if (form === form1) ApplyScale();
    else if (around) ArrangeWindow(form);
    if (first) {
      form.dataset.placed = '1';
      Centre(form);
    } else if (around && form !== form1) {
      Centre(form, true);  // arranged anew for a screen that may have turned since it was last shown
    }
    windowFocus.Opened(form);
  }

  function HideWindow(form) {
    windowFocus.Closed(form);
    form.hidden = true;
  }

  function ShowResult(score) {
    const { core } = page;
    $('Win-Label4').textContent = String(score);
    $('Win-Label1').textContent = core.UTF8ToString(core._pellarin_end_headline(score));
    $('Win-Label2').textContent = core.UTF8ToString(core._pellarin_end_line(score));
    // The new texts take their own room: on a small screen the window is arranged for them.
    const win = $('Win');
    if (around && !win.hidden) {
      ArrangeWindow(win);
      Centre(win, true);
    }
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
    page.running = false;
    page.PlayClip();
    for (const form of document.querySelectorAll('.form')) form.hidden = true;
    // The focus was in a window that is gone: the line that says so comes once a screen reader has taken that.
    PellarinAfterFocusChange(() => { $('ended').hidden = false; });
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
    const { tables } = page;
    page.running = false;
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
  $('BitBtn3').addEventListener('click', () => page.Turn(() => page.core._pellarin_play()));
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
    page.SizeCanvases(Math.max(1, Math.round(devicePixels)));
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
  // along the line, in the same order, with its frame's margin between them (in as many lines as it takes where the
  // whole stack is wider than the room at the touch scale). The other windows are arranged by ArrangeWindow, below.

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
      group.left = left;
      group.at = new Map(group.members.map((c) => [c, { left: c.left - left, top: c.top - top }]));
      // A stack of buttons in a frame lies along the line: the buttons side by side in their order, the frame's
      // margin round them and between them.
      const buttons = group.members.filter((c) => c.type === 'bitbtn').sort((a, b) => a.top - b.top);
      if (group.frame && buttons.length > 1 && buttons.every((b) => b.left === buttons[0].left)) {
        group.buttons = buttons;
        group.margin = buttons[0].left - group.frame.left;
        Relay(group, buttons.length);
      }
    }
    return groups.sort((a, b) => a.top - b.top);
  }

  // A frame's stack of buttons laid `across` a line, in their order, the lines under one another, the frame's
  // margin round them and between them.
  function Relay(group, across) {
    const { buttons, margin } = group;
    let width = 0;
    let y = margin;
    for (let i = 0; i < buttons.length; i += across) {
      const line = buttons.slice(i, i + across);
      let x = margin;
      for (const b of line) {
        group.at.set(b, { left: x, top: y });
        x += b.width + margin;
      }
      width = Math.max(width, x);
      y += Math.max(...line.map((b) => b.height)) + margin;
    }
    group.width = width;
    group.height = y;
    group.relaid = { width, height: y };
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
    const { tables } = page;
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
    // The close box takes a finger's square in the window's top right corner, which passes the caption by `reach`:
    // upright above the window (under the caption lie the board's top squares), sideways down into the corner of
    // the client over the groups, which start that far down.
    const reach = Math.max(0, kTouchPixels - caption);
    const wide = width > root.clientHeight;
    // The touch scale in whole device pixels where the widest group still fits the room it would have. A stack of
    // buttons too long for the room even at the touch scale itself takes fewer buttons a line, as many as fit.
    const room = wide ? width - 2 * kMargin - kGap - panel.width : width - 2 * kMargin;
    for (const stack of groups.filter((g) => g.buttons)) {
      for (let across = stack.buttons.length - 1; across >= 1 && stack.width * needed > room; --across) {
        Relay(stack, across);
      }
    }
    const widest = Math.max(...groups.map((g) => g.width));
    let k = Math.ceil(needed * ratio - 1e-6) / ratio;
    if (widest * k > room) k = needed;
    // The board's scale: across the screen when upright, down it when sideways, leaving the groups their room.
    // Upright the close box's reach above the window comes off the height; the board in its frame, no wider than the
    // screen, fits any height left that is at least the screen's width, and below that the frame takes its margin.
    const photo = $('photo');
    let bandWidth = wide ? Math.max(room, widest * k) : width - 2 * kMargin;
    photo.style.setProperty('--photo-width', `${bandWidth}px`);
    const lines = Lines(groups, k, bandWidth);
    const linesHeight = lines.reduce((sum, line) => sum + line.height + kGap, 0);
    let photoHeight = photo.offsetHeight;
    const down = height - reach - kMargin - linesHeight - photoHeight - kGap;
    const fit = wide ? Math.min((height - 2 * kMargin) / panel.height, (width - 2 * kMargin - kGap - widest * k) / panel.width)
      : Math.min(width / panel.width, down >= width ? Infinity : down / (panel.height + 2 * (panel.left - frame.left)));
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
      y = Math.max(inset, reach);
      // The frame round the board may take the room a narrower band leaves: the band then ends at the margin.
      if (bandLeft + bandWidth > width) {
        bandWidth = width - kMargin - bandLeft;
        photo.style.setProperty('--photo-width', `${bandWidth}px`);
        photoHeight = photo.offsetHeight;
      }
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
    const spare = root.clientHeight - caption - clientHeight;
    const top = wide ? Math.max(0, spare / 2) : Math.max(0, Math.min(spare, Math.max(reach, spare / 2)));
    form1.style.top = Device(top);
    form1.style.setProperty('--close-above', Device(wide ? 0 : Math.min(reach, top)));
    form1.style.setProperty('--close-below', Device(wide ? reach : 0));
    root.style.setProperty('--scale', String(b));
    scale = b;
    around = { k };
    page.SizeCanvases(Math.max(1, Math.round(b * ratio)));
    for (const form of document.querySelectorAll('.form')) {
      if (form !== form1 && !form.hidden) ArrangeWindow(form);
      if (form !== form1 && !form.hidden && form.dataset.placed) Centre(form, true);
    }
  }

  // ---- the other windows on a small screen -------------------------------------------------------------
  //
  // Around the board each other window is arranged from its own table by one rule, as the main window is: every
  // control at the window's touch scale (its smallest button a finger's 44 px high, no text under 14 px; in whole
  // device pixels per pixel where the window still fits across), in the main window's groups (a frame with what lies
  // in it, or a control alone; a panel holds its own controls, arranged by the same rule inside it). The groups are
  // cut into bands as the table lays them out: down the window where no control crosses the cut, else across it.
  // A band keeps the table's places and gaps at that scale where it fits the screen's width; where it does not,
  // the parts of a band across go one under another, and a part of a band down that does not fit at its place is
  // centred. A text box is narrowed to the room it has (a line never below its text) and made a finger high. A
  // window too tall for the screen keeps only the gap round its controls, then puts its bands side by side where they
  // fit across, then shortens the scrolling text until it fits. A frame with a picture in it takes the
  // next whole number of device pixels per pixel, so that the picture stays crisp. The error box, which has no
  // table, has its own rules in page.css.

  // A window's groups under `parent` (a panel's name, or '' for the client area), each with its box in the table's
  // pixels; a panel's group holds the cut of its own controls.
  function Units(table, parent) {
    return Groups(table.controls.filter((c) => (c.parent || '') === parent)).map((group) => {
      const only = group.members.length === 1 ? group.members[0] : null;
      const unit = { group, left: group.left, top: group.top, width: group.width, height: group.height,
                     right: group.left + group.width, bottom: group.top + group.height,
                     picture: group.members.some((c) => c.type === 'image'), type: only && only.type, control: only };
      if (unit.type === 'panel') unit.inside = Cut(Units(table, only.name));
      return unit;
    });
  }

  // The units in bands along one axis (`across`: side by side), cut wherever no unit crosses.
  function Bands(units, across) {
    const start = (u) => (across ? u.left : u.top);
    const end = (u) => (across ? u.right : u.bottom);
    const bands = [];
    let reach = -Infinity;
    for (const u of [...units].sort((a, b) => start(a) - start(b))) {
      if (start(u) >= reach) bands.push([]);
      bands.at(-1).push(u);
      reach = Math.max(reach, end(u));
    }
    return bands;
  }

  // The units as a tree of bands: down the window first, across where no cut goes down; units that no cut parts
  // stay together as the table places them.
  function Cut(units, across = false) {
    if (units.length === 1) return units[0];
    let bands = Bands(units, across);
    if (bands.length === 1) {
      across = !across;
      bands = Bands(units, across);
    }
    const node = { across, units, left: Math.min(...units.map((u) => u.left)), top: Math.min(...units.map((u) => u.top)),
                   right: Math.max(...units.map((u) => u.right)), bottom: Math.max(...units.map((u) => u.bottom)) };
    node.parts = bands.length > 1 ? bands.map((band) => Cut(band, !across)) : null;
    return node;
  }

  // Lays a node out in `room` layout pixels across at scale `k`: its size, whether it is as the table has it, and
  // each unit's place in it (`items`), a panel's units in the panel's own item.
  function Lay(node, room, k, sizes) {
    const ratio = window.devicePixelRatio || 1;
    if (node.group) {
      const s = node.picture ? Math.ceil(k * ratio - 1e-6) / ratio : k;
      if (node.inside) {
        const inner = node.inside;
        const tableMargins = [inner.left * k, inner.top * k, (node.width - inner.right) * k, (node.height - inner.bottom) * k];
        let margins = tableMargins;
        let laid = Lay(inner, room - margins[0] - margins[2] - 2, k, sizes);
        if (!laid.asTable) {
          margins = [kGap, kGap, kGap, kGap];
          laid = Lay(inner, room - 2 * kGap - 2, k, sizes);
        }
        const width = laid.width + margins[0] + margins[2] + 2;
        const height = laid.height + margins[1] + margins[3] + 2;
        const items = laid.items.map((item) => ({ ...item, x: item.x + margins[0], y: item.y + margins[1] }));
        return { width, height, asTable: laid.asTable, items: [{ unit: node, x: 0, y: 0, scale: 1, size: { width, height }, items }] };
      }
      let size = sizes.get(node.control) || null;
      if (node.type === 'memo' || node.type === 'edit') {
        const base = size || { width: node.width, height: node.height };
        const least = node.type === 'edit' ? node.control.needs : 4 * kTextPixels / s;
        const width = Math.max(least, Math.min(base.width, room / s));
        const height = node.type === 'edit' ? Math.max(base.height, kTouchPixels / s) : base.height;
        if (width !== node.width || height !== node.height) size = { width, height };
      }
      const width = (size ? size.width : node.width) * s;
      const height = (size ? size.height : node.height) * s;
      const asTable = !size || size.width === node.width;
      return { width, height, asTable, items: [{ unit: node, x: 0, y: 0, scale: s, size }] };
    }
    const out = { width: 0, height: 0, asTable: true, items: [] };
    const Put = (laid, x, y) => {
      out.items.push(...laid.items.map((item) => ({ ...item, x: item.x + x, y: item.y + y })));
      out.width = Math.max(out.width, x + laid.width);
      out.height = Math.max(out.height, y + laid.height);
      out.asTable &&= laid.asTable;
    };
    if (!node.parts) {
      // Nothing cuts them apart: as the table places them.
      for (const unit of node.units) Put(Lay(unit, Infinity, k, sizes), (unit.left - node.left) * k, (unit.top - node.top) * k);
      return out;
    }
    if (node.beside) {
      // A window too tall for the screen: its bands side by side, centred on the tallest.
      const row = node.parts.map((part) => Lay(part, Infinity, k, sizes));
      const height = Math.max(...row.map((laid) => laid.height));
      let x = 0;
      for (const laid of row) {
        Put(laid, x, (height - laid.height) / 2);
        x += laid.width + kGap;
      }
      out.asTable = false;
      return out;
    }
    if (node.across) {
      // Side by side at the table's places and gaps, each part in the room left of it; centred on the band's
      // height where a part has grown taller than the table has it.
      const row = [];
      let x = 0;
      let fits = true;
      node.parts.forEach((part, i) => {
        if (i > 0) {
          const before = node.parts[i - 1];
          x = Math.max((part.left - node.left) * k, row[i - 1].x + row[i - 1].laid.width + (part.left - before.right) * k);
        }
        const laid = Lay(part, room - x, k, sizes);
        fits &&= x + laid.width <= room + 0.01;
        row.push({ laid, x, y: (part.top - node.top) * k, grew: laid.height > (part.bottom - part.top) * k + 0.01 });
      });
      if (fits) {
        const height = Math.max(...row.map((r) => r.y + r.laid.height));
        const grew = row.some((r) => r.grew);
        for (const r of row) Put(r.laid, r.x, grew ? (height - r.laid.height) / 2 : r.y);
        return out;
      }
      // One under another, centred on the widest.
      const stack = node.parts.map((part) => Lay(part, room, k, sizes));
      const width = Math.max(...stack.map((laid) => laid.width));
      let y = 0;
      for (const laid of stack) {
        Put(laid, (width - laid.width) / 2, y);
        y += laid.height + kGap;
      }
      out.asTable = false;
      return out;
    }
    // One under another with the table's gaps, each at its place across or, where that would not fit, centred.
    let y = 0;
    node.parts.forEach((part, i) => {
      if (i > 0) y = out.height + (part.top - node.parts[i - 1].bottom) * k;
      const laid = Lay(part, room, k, sizes);
      let x = (part.left - node.left) * k;
      if (x + laid.width > room + 0.01) {
        x = Math.max(0, (room - laid.width) / 2);
        out.asTable = false;
      }
      Put(laid, x, y);
    });
    return out;
  }

  // Arranges a window other than the main one on a small screen.
  function ArrangeWindow(form) {
    const root = document.documentElement;
    const ratio = window.devicePixelRatio || 1;
    form.style.setProperty('--form-scale', '1');
    const table = page.tables.windows.find((w) => w.name === form.id);
    if (!table) return;  // the error box: page.css
    form.classList.add('arranged');
    const client = form.querySelector('.client');
    const elements = new Map([...form.querySelectorAll('[data-control]')].map((e) => [e.dataset.control, e]));
    // The rows with what their texts take now, in the table's pixels: a label sized by its text as wide as the text
    // it shows (the table gives the room it has), and the least a line of text needs across (its text, padding and
    // frame, and the caret at the end).
    const rows = table.controls.map((c) => {
      const e = elements.get(c.name);
      if (c.type === 'label' && c.sizedByText) return { ...c, width: Math.max(c.width, e.offsetWidth) };
      if (c.type !== 'edit') return c;
      e.style.setProperty('--at-width', '0px');
      e.classList.add('relaid');
      return { ...c, needs: e.scrollWidth + 2 + 1 };
    });
    const needed = Math.max(kTouchPixels / Math.min(...rows.filter(Takes).map((c) => c.height)),
                            kTextPixels / Math.min(...rows.map((c) => (c.font || table.font).size)));
    const tree = Cut(Units({ ...table, controls: rows }, ''));
    const view = { width: root.clientWidth - 2 * kMargin - 2, height: root.clientHeight - 2 * kMargin - 2 };
    const caption = form.querySelector('.caption').offsetHeight;
    const sizes = new Map();
    // At scale k, with the table's margins round the controls where they fit as the table has them, else (or when
    // `tight`) the gap.
    // `beside`: the window's bands side by side.
    const Arrange = (k, tight = false, beside = false) => {
      const tableMargins = [tree.left * k, tree.top * k, (table.width - tree.right) * k, (table.height - tree.bottom) * k];
      const cut = beside ? { ...tree, beside: true } : tree;
      let margins = tableMargins;
      let laid = tight ? { asTable: false } : Lay(cut, view.width - margins[0] - margins[2], k, sizes);
      if (!laid.asTable) {
        margins = [kGap, kGap, kGap, kGap];
        laid = Lay(cut, view.width - 2 * kGap, k, sizes);
      }
      return { k, tight, beside, laid, margins, width: laid.width + margins[0] + margins[2],
               height: laid.height + margins[1] + margins[3] };
    };
    const TooTall = (a) => caption + a.height > view.height + 0.01;
    // Whole device pixels per pixel where the window fits across so, else the touch scale itself.
    let arranged = Arrange(Math.ceil(needed * ratio - 1e-6) / ratio);
    if (arranged.width > view.width + 0.01) arranged = Arrange(needed);
    // Too tall: the margins down to the gap, then the bands side by side where they fit across, then the scrolling
    // text shortened until the window fits the screen.
    if (TooTall(arranged)) arranged = Arrange(arranged.k, true);
    if (TooTall(arranged) && tree.parts && !tree.across) {
      const beside = Arrange(arranged.k, true, true);
      if (beside.width <= view.width + 0.01) arranged = beside;
    }
    const memo = rows.find((c) => c.type === 'memo');
    const over = caption + arranged.height - view.height;
    if (memo && over > 0.01) {
      const shown = arranged.laid.items.find((item) => item.unit.control === memo);
      const height = Math.max(4 * kTextPixels / shown.scale, (shown.size || memo).height - over / shown.scale);
      sizes.set(memo, { width: (shown.size || memo).width, height });
      arranged = Arrange(arranged.k, true, arranged.beside);
    }
    const Device = (n) => `${Math.round(n * ratio) / ratio}px`;
    const Place = (items, dx, dy) => {
      for (const { unit, x, y, scale: s, size, items: inside } of items) {
        for (const c of unit.group.members) {
          const e = elements.get(c.name);
          const at = unit.group.at.get(c);
          e.style.setProperty('--at-left', Device(dx + x + at.left * s));
          e.style.setProperty('--at-top', Device(dy + y + at.top * s));
          e.style.setProperty('--at-scale', String(s));
          e.classList.toggle('relaid', Boolean(size));
          if (size) {
            e.style.setProperty('--at-width', `${size.width}px`);
            e.style.setProperty('--at-height', `${size.height}px`);
          }
        }
        if (inside) Place(inside, 0, 0);
      }
    };
    Place(arranged.laid.items, arranged.margins[0], arranged.margins[1]);
    client.style.setProperty('--client-width', Device(arranged.width));
    client.style.setProperty('--client-height', Device(arranged.height));
    // A window that still does not fit is drawn smaller as a whole.
    const fits = Math.min(1, view.width / arranged.width, (view.height - caption) / arranged.height);
    if (fits < 1) form.style.setProperty('--form-scale', String(Whole(fits, ratio)));
  }

  function LeaveAroundTheBoard() {
    const root = document.documentElement;
    root.classList.remove('compact');
    for (const form of document.querySelectorAll('.form')) {
      form.style.removeProperty('--form-scale');
      form.classList.remove('arranged');
    }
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

  return { ShowWindow, ShowResult, LayOutWindows, ReportError, StartupError, ApplyScale };
};
