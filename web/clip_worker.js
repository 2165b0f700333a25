// Pellarin's clip worker: reads the piece's clip within the desktop's file bound and prepares its frames with the
// game core within the desktop overlay's budget, so that no clip decoding runs on the page's main thread.
'use strict';

importScripts('loading.js', 'pellarin-core.js');

const kClip = 1;  // the clip, among the core's data files

// {file, folder} in; out: the frames (side × side RGBA each) and their duration, or the refusal, and what was counted.
self.onmessage = async (event) => {
  const { file, folder } = event.data;
  const core = await PellarinCore();
  const got = await PellarinReadBounded(file, core._pellarin_max_file_bytes(kClip));
  const result = { read: got.read, frames: [], frameMs: 0, frameBytesRead: 0, budgetedBytes: 0, error: null };
  let opened = false;
  if (got.bytes) {
    const at = core._pellarin_input(got.bytes.length);  // may grow the memory: HEAPU8 is taken after it
    core.HEAPU8.set(got.bytes, at);
    opened = core._pellarin_open_clip() === 1;
    result.frameBytesRead = core._pellarin_clip_frame_bytes_read();
    result.budgetedBytes = core._pellarin_clip_budgeted_bytes();
  } else if (got.tooLarge) {
    core._pellarin_refuse_too_large(kClip);
  } else {
    core._pellarin_refuse_unavailable(kClip, got.status);
  }
  if (opened) {
    result.frameMs = core._pellarin_clip_frame_ms();
    result.side = core._pellarin_clip_frame_side();
    for (let i = 0; i < core._pellarin_clip_frames(); ++i) {
      const at = core._pellarin_clip_frame(i);
      result.frames.push(core.HEAPU8.slice(at, at + result.side * result.side * 4));
    }
  } else {
    result.error = PellarinRefusal(core, folder);
  }
  self.postMessage(result, result.frames.map((frame) => frame.buffer));
};
