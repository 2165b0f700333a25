// Pellarin's clip worker: reads the piece's clip within the desktop's file bound and prepares its frames with the
// game core within the desktop overlay's budget, so that no clip decoding runs on the page's main thread.
'use strict';

importScripts('loading.js', 'pellarin-core.js');

// {folder} in; out: what PellarinDecodeClip gives, its frames handed over without a copy. The worker is started
// beside the page's own core, so it takes the clip's name from its own core's tables.
self.onmessage = async (event) => {
  const { folder } = event.data;
  const core = await PellarinCore();
  const file = JSON.parse(core.UTF8ToString(core._pellarin_page_tables())).board.clipFile;
  const result = await PellarinDecodeClip(core, file, folder);
  self.postMessage(result, result.frames.map((frame) => frame.buffer));
};
