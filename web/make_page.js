// Writes the page (index.html) from its frame (web/index.html) and the windows' layout tables, as the built core
// hands them to the page: every control of every window made from its row, placed, sized, lettered and named.
// Run by the page's build with node: node make_page.js CORE FRAME OUT (CORE: the built pellarin-core.js).
'use strict';

const fs = require('fs');
const path = require('path');

const [coreFile, frameFile, outFile] = process.argv.slice(2);

const Escape = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');
const Attributes = (attributes) => Object.entries(attributes)
  .filter(([, value]) => value !== null && value !== undefined && value !== false)
  .map(([name, value]) => (value === true ? ` ${name}` : ` ${name}="${Escape(value)}"`)).join('');
const Style = (style) => Object.entries(style).map(([name, value]) => `${name}: ${value}`).join('; ');

function Page(tablesText, frame) {
  const tables = JSON.parse(tablesText);
  // The desktop draws the tables' Windows font names in their stand-ins (tables.fonts), the narrowed one condensed:
  // the page takes the stand-ins (--substitutes) and narrows that one's letters by their spacing (--narrow). Condensing
  // a letter to the stretch takes that share of its width away, about half an em for Liberation Sans's letters.
  const kMeanAdvanceEm = 0.5;
  const families = [...tables.fonts.standIns.map((family) => JSON.stringify(family)), 'sans-serif'];
  const narrowing = (1 - tables.fonts.narrowStretch / 100) * kMeanAdvanceEm;
  const rootStyle = Style({ '--substitutes': families.join(', '), '--narrow': `${-narrowing.toFixed(4)}em` });
  const Narrowed = (font) => font.name === tables.fonts.narrowed;
  const FontStyle = (font) => ({
    font: `${font.bold ? 'bold ' : ''}${font.size}px ${Narrowed(font) ? '' : `${JSON.stringify(font.name)}, `}var(--substitutes)`,
    'letter-spacing': Narrowed(font) ? 'var(--narrow)' : 'normal',
  });
  const board = tables.board;
  const px = (n) => `${n}px`;

  // Element ids: the main window's controls by their names; a numbered name (Label4) that another window numbers
  // controls of its type by too takes its window's short name before it (Win-Label4, About-Label1).
  const typesIn = (window) => new Set(window.controls.map((c) => c.type));
  const Id = (window, c) => {
    const shared = tables.windows.some((other) => other !== window && typesIn(other).has(c.type));
    if (window === tables.windows[0] || !/\d$/.test(c.name) || !shared) return c.name;
    return `${window.name === 'AboutBox' ? 'About' : window.name}-${c.name}`;
  };

  // A caption whose "&" marks the accelerator: the letter after it underlined.
  function Caption(text) {
    const at = text.indexOf('&');
    if (at < 0 || at + 1 >= text.length) return Escape(text);
    return `${Escape(text.slice(0, at))}<u>${Escape(text[at + 1])}</u>${Escape(text.slice(at + 2))}`;
  }

  // The board: the tiles' canvas, the 64 cells' buttons at their origins, the piece's box. The cells are in the
  // rows and cells of the grid the board's keys move through (board_keys.js): the rows and cells take no box, so
  // each button stays at its origin; each button ends with the box of the digit its key shows.
  function BoardInside() {
    const side = px(board.boardPixels);
    const cell = px(board.cellPixels);
    const buttons = tables.cells.map(([left, top], i) => `<div class="board-cell" role="gridcell">`
      + `<button class="cell" tabindex="-1" data-cell="${i + 1}"`
      + ` style="${Style({ left: px(left), top: px(top), width: cell, height: cell })}">`
      + '<span class="jump-key" aria-hidden="true"></span></button></div>');
    if (buttons.length !== board.side * board.side) throw new Error(`${buttons.length} cells on a board of side ${board.side}`);
    const rows = [];
    for (let row = 0; row < board.side; ++row) {
      rows.push(`<div class="board-row" role="row">${buttons.slice(row * board.side, (row + 1) * board.side).join('')}</div>`);
    }
    return `<canvas id="tiles" width="${board.boardPixels}" height="${board.boardPixels}"`
      + ` style="${Style({ width: side, height: side })}" aria-hidden="true"></canvas>`
      + `<div id="cells" style="${Style({ width: side, height: side })}">${rows.join('')}</div>`
      + `<div id="Animate1" role="img"${Attributes({ 'aria-label': tables.knightName })} hidden`
      + ` style="${Style({ width: cell, height: cell })}"><canvas id="Animate1-frames"></canvas></div>`;
  }

  // A dialog's first control to take the focus when it first opens: the first in its tab order, in a panel the
  // first in the panel's; the main window's focus is the start-up's (on Help).
  function FirstFocus(window, parent = '') {
    const order = window.controls.filter((c) => c.parent === parent && c.tabOrder >= 0)
      .sort((a, b) => a.tabOrder - b.tabOrder);
    for (const c of order) {
      const found = c.type === 'panel' ? FirstFocus(window, c.name) : c;
      if (found) return found;
    }
    return null;
  }

  function Control(window, c, inside, first) {
    const main = window === tables.windows[0];
    const style = { left: px(c.left), top: px(c.top) };
    if (!c.sizedByText) {
      style.width = px(c.width);
      if (!c.wordWrap) style.height = px(c.height);
    }
    const attributes = { id: Id(window, c), class: null, 'data-control': c.name };
    if (c.font) {
      Object.assign(style, FontStyle(c.font));
      if (c.font.color) style.color = c.font.color;
      attributes['data-font'] = c.font.name;
    }
    if (c.centred) style['text-align'] = 'center';
    if (c.wordWrap) style['white-space'] = 'normal';
    if (c.opaque) style.background = 'var(--face)';
    attributes.title = c.hint || null;
    if (c.accessibleName) {
      // A label's name is said before its caption (the score's, "Score: 0"); a picture's is its text.
      const name = c.type === 'label' ? c.accessibleName + c.text : c.accessibleName;
      attributes[c.type === 'image' ? 'alt' : 'aria-label'] = name;
    }
    attributes['aria-description'] = c.accessibleDescription || null;
    const Element = (tag, content = '', more = {}) => {
      const all = { ...attributes, ...more };
      const close = ['img', 'input'].includes(tag) ? '' : `${content}</${tag}>`;
      return `<${tag}${Attributes(all)} style="${Escape(Style(style))}">${close}`;
    };
    const siblings = window.controls.filter((o) => o.parent === c.parent);
    switch (c.type) {
      case 'bevel': return Element('div', '', { class: 'bevel' });
      case 'label': {
        // A label beside a field, on its line, is that field's label, on the field's baseline: its line box centred
        // on the field's, whose text is centred in the field, in the same font.
        const field = siblings.find((o) => o.type === 'edit' && o.left > c.left && o.top <= c.top
                                            && c.top < o.top + o.height);
        if (field) {
          style['line-height'] = px(2 * (field.top + field.height / 2 - c.top));
          return Element('label', Escape(c.text), { class: 'label', for: Id(window, field) });
        }
        // The label showing its window's caption is the window's heading. The main window's other labels (the score)
        // are read by its live region, which says the score with the cells after every turn.
        if (c.text === window.caption) return Element('h1', Escape(c.text), { class: 'label' });
        return Element('div', Escape(c.text), { class: 'label', 'aria-hidden': main ? 'true' : null });
      }
      case 'edit': return Element('input', '', { class: 'edit', value: c.text, readonly: true, 'data-first': first === c });
      case 'memo':
        // The parser drops a newline right after the opening tag: the one written here, not the text's own.
        return Element('textarea', `\n${Escape(tables.helpLines.join('\n'))}`, { class: 'memo', readonly: true });
      case 'bitbtn': {
        // A button of a kind draws its kind's glyph; the one of its own (Play) draws its own picture's size.
        const glyph = `<span class="glyph${c.kind === 'custom' ? ' own' : ''}"`
          + ` style="background-image: url(art/${Escape(c.picture)})"></span>`;
        return Element('button', `${glyph}<span class="text">${Caption(c.text)}</span>`, {
          class: `bitbtn${c.kind === 'ok' ? ' ok' : ''}`,
          'data-hide': c.kind === 'ok', 'data-default': c.kind === 'ok', 'data-close': c.kind === 'close',
          'data-first': first === c,
        });
      }
      case 'image': {
        const src = `art/${c.picture}`;
        // A picture that does something when clicked is a button; one centred in its box is drawn at its own size in
        // the middle; any other from the box's top-left corner, cut by the box.
        if (c.accessibleDescription) return Element('img', '', { src, role: 'button' });
        if (c.centrePicture) return Element('img', '', { src, alt: attributes.alt || '' });
        return Element('div', `<img src="${Escape(src)}" alt="">`, { class: 'about-picture' });
      }
      case 'panel':
        if (main) {
          return Element('div', BoardInside(), { role: 'group', tabindex: '-1' });
        }
        return Element('div', inside, { class: 'panel' });
      default: throw new Error(`no element for a control of type ${c.type}`);
    }
  }

  function Controls(window, parent) {
    const first = window === tables.windows[0] ? null : FirstFocus(window);
    return window.controls.filter((c) => c.parent === parent)
      .map((c) => `\n    ${Control(window, c, c.type === 'panel' ? Controls(window, c.name) : '', first)}`).join('');
  }

  let page = frame.replace('<html lang="en"', `<html lang="en" style="${Escape(rootStyle)}"`);
  for (const window of tables.windows) {
    const start = page.indexOf(`<section id="${window.name}"`);
    const end = page.indexOf('</section>', start);
    if (start < 0 || end < 0) throw new Error(`the page's frame has no section for ${window.name}`);
    let section = page.slice(start, end);
    const dialogLabels = window.controls.filter((c) => c.type === 'label' && !c.parent);
    if (window !== tables.windows[0] && dialogLabels.length) {
      // A dialog says the texts of its client area when it opens.
      section = section.replace('role="dialog"', `role="dialog" aria-describedby="${dialogLabels.map((c) => Id(window, c)).join(' ')}"`);
    }
    const clientStyle = Style({ width: px(window.width), height: px(window.height), ...FontStyle(window.font) });
    const parts = [`<span id="${window.name}-caption"></span>`, '<div class="client">', '<!-- controls -->'];
    for (const part of parts) {
      if (!section.includes(part)) throw new Error(`the section of ${window.name} has no ${part}`);
    }
    section = section.replace(parts[0], `<span id="${window.name}-caption">${Escape(window.caption)}</span>`)
      .replace(parts[1], `<div class="client" data-font="${Escape(window.font.name)}" style="${Escape(clientStyle)}">`)
      .replace(parts[2], Controls(window, ''));
    page = page.slice(0, start) + section + page.slice(end);
  }
  // The line under the main window is as wide as the window with its frame.
  page = page.replace('<p id="photo" class="outside"', `<p id="photo" class="outside" style="width: ${tables.windows[0].width + 2}px"`);
  // The tables themselves, as the core gave them, for the page's start-up, which reads them from here rather than
  // asking its core for them again once it is up ("<" written as its escape, so no text of them can end the element).
  if (!page.includes('</body>')) throw new Error("the page's frame has no </body>");
  return page.replace('</body>', () => `<script type="application/json" id="page-tables">${tablesText.replace(/</g, '\\u003c')}</script>\n</body>`);
}

(async () => {
  const PellarinCore = require(path.resolve(coreFile));
  const core = await PellarinCore({ wasmBinary: fs.readFileSync(coreFile.replace(/\.js$/, '.wasm')) });
  fs.writeFileSync(outFile, Page(core.UTF8ToString(core._pellarin_page_tables()), fs.readFileSync(frameFile, 'utf8')));
})().catch((error) => {
  console.error(`make_page: ${error.stack || error}`);
  process.exit(1);
});
