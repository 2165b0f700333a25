// Pellarin's clip worker: reads the piece's clip within the desktop's file bound and prepares its frames with the
// game core within the desktop overlay's budget, then loads the strip as the page would (read within its bound,
// surveyed by the core, decoded by the browser), so that neither file holds up the page's main thread.
'use strict';

importScripts('loading.js', 'pellarin-core.js');

// Starts as soon as it is loaded, beside the page's own core, and needs nothing from the page: the files' names
// come from its own core's tables, the folder the errors name is the page's, which is the worker's own. Out: what
// PellarinLoadData gives, the clip's frames and the strip handed over without a copy.
(async () => {
  const folder = new URL('.', self.location.href).href;
  const core = await PellarinCore();
  const { board } = JSON.parse(core.UTF8ToString(core._pellarin_page_tables()));
  const strip = fetch(board.stripFile);
  strip.catch(() => {});
  const result = await PellarinLoadData(core, board.clipFile, strip, folder, board.tilePixels);
  const handed = result.clip.frames.map((frame) => frame.buffer);
  if (result.strip && result.strip.strip) handed.push(result.strip.strip);
  self.postMessage(result, handed);
})();
