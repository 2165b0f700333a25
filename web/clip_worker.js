// Pellarin's clip worker: reads the piece's clip within the desktop's file bound and prepares its frames with the
// game core within the desktop overlay's budget, so that no clip decoding runs on the page's main thread.
'use strict';

importScripts('loading.js', 'pellarin-core.js');

// {file, folder} in; out: what PellarinDecodeClip gives, its frames handed over without a copy.
self.onmessage = async (event) => {
  const { file, folder } = event.data;
  const core = await PellarinCore();
  const result = await PellarinDecodeClip(core, file, folder);
  self.postMessage(result, result.frames.map((frame) => frame.buffer));
};
