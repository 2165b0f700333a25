// Pellarin's loading path, shared by the page and its clip worker: a data file read no further than the desktop's
// bound for it, and what the page counted while loading (bytes read, frames made, pixels decoded, long tasks).
'use strict';

// The file's bytes, read no further than maxBytes, from `response` (a fetch's promise, a response or a file's
// name): {bytes, read, status, headers} when it came whole; {status, read: 0} when the server did not give it
// (status 0: no answer); {tooLarge: true, read} when it holds more than maxBytes; {tooSlow: 'slow' or 'stalled',
// read} when it came too slowly (kPellarinReadTime). A file whose Content-Length is too large is refused before a
// byte of it is read; one without is read until it passes the bound. The body is read into pieces of
// kPellarinReadPiece bytes where the browser allows it (a byte stream), so no more than a piece is taken past the
// bound, however much the network has buffered; elsewhere in whatever chunks the browser hands over.
const kPellarinReadPiece = 256 << 10;

// The time bound of every read: from `graceMs` after the request on, the body must have come at `minBytesPerSecond`
// on average, and never more than `stallMs` may pass without a byte. A slow but honest connection keeps to it
// easily (2G's worst, some 5 KB a second, brings the 60 KB strip in 12 s; at the bound itself, 1 KB a second, in
// a minute); a body that trickles (100 bytes a second) or stalls ends 15 s after the request, and an endless one
// that stalls after a fast start 20 s after its last byte.
const kPellarinReadTime = { graceMs: 15000, minBytesPerSecond: 1000, stallMs: 20000 };

async function PellarinReadBounded(response, maxBytes) {
  const started = performance.now();
  let answer;
  let waited;
  try {
    // An answer that does not come counts as a stall from the request on.
    const stall = new Promise((resolve) => { waited = setTimeout(resolve, kPellarinReadTime.stallMs, null); });
    answer = await Promise.race([typeof response === 'string' ? fetch(response) : response, stall]);
  } catch {
    return { status: 0, read: 0 };
  } finally {
    clearTimeout(waited);
  }
  if (!answer) return { tooSlow: 'stalled', read: 0 };
  if (!answer.ok) return { status: answer.status, read: 0 };
  const length = Number(answer.headers.get('Content-Length'));
  if (answer.headers.has('Content-Length') && Number.isFinite(length) && length > maxBytes) {
    answer.body.cancel();
    return { tooLarge: true, read: 0 };
  }
  if (!answer.body) return { bytes: new Uint8Array(0), read: 0, status: answer.status, headers: answer.headers };
  let reader;
  let ownBuffers = true;
  try {
    reader = answer.body.getReader({ mode: 'byob' });
  } catch {
    reader = answer.body.getReader();
    ownBuffers = false;
  }
  const chunks = [];
  let read = 0;
  // The time bound, checked every second: a read that breaks it is cancelled, which ends the read under way.
  let lastByte = performance.now();
  let tooSlow = null;
  const watch = setInterval(() => {
    const now = performance.now();
    if (now - lastByte > kPellarinReadTime.stallMs) tooSlow = 'stalled';
    else if (now - started > kPellarinReadTime.graceMs &&
             read < kPellarinReadTime.minBytesPerSecond * (now - started) / 1000) tooSlow = 'slow';
    if (tooSlow) {
      clearInterval(watch);
      reader.cancel().catch(() => {});
    }
  }, 1000);
  try {
    // With a byte stream, each read fills the rest of one piece, so the pieces hold no more than the file.
    let piece = null;
    let filled = 0;
    for (;;) {
      if (ownBuffers && !piece) {
        piece = new Uint8Array(kPellarinReadPiece);
        filled = 0;
      }
      const { done, value } = await (ownBuffers ? reader.read(piece.subarray(filled)) : reader.read());
      // A read takes the piece's buffer over and hands it back, filled a little further (at the end, as it was).
      if (ownBuffers && value) piece = new Uint8Array(value.buffer);
      if (tooSlow) return { tooSlow, read };
      if (done) break;
      read += value.length;
      lastByte = performance.now();
      if (read > maxBytes) {
        reader.cancel();
        return { tooLarge: true, read };
      }
      if (!ownBuffers) {
        chunks.push(value);
      } else if ((filled += value.length) === piece.length) {
        chunks.push(piece);
        piece = null;
      }
    }
    if (piece) chunks.push(piece.subarray(0, filled));
    const bytes = new Uint8Array(read);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return { bytes, read, status: answer.status, headers: answer.headers };
  } finally {
    clearInterval(watch);
  }
}

// The core's refusal of a data file that `got` (what PellarinReadBounded gave) did not bring whole: too large, too
// slow, or not given.
function PellarinRefuseUnread(core, file, got) {
  if (got.tooLarge) core._pellarin_refuse_too_large(file);
  else if (got.tooSlow) {
    core._pellarin_refuse_too_slow(file, kPellarinReadTime.minBytesPerSecond, kPellarinReadTime.graceMs / 1000,
                                   kPellarinReadTime.stallMs / 1000, got.tooSlow === 'stalled' ? 1 : 0);
  } else core._pellarin_refuse_unavailable(file, got.status);
}

// Hands `text` to the core as a C string in its input buffer; returns its address.
function PellarinHandText(core, text) {
  const size = core.lengthBytesUTF8(text) + 1;
  const at = core._pellarin_input(size);
  core.stringToUTF8(text, at, size);
  return at;
}

// The core's last refusal as the error box shows it, its detail naming `folder`.
function PellarinRefusal(core, folder) {
  const kind = core.UTF8ToString(core._pellarin_error_kind());
  const message = core.UTF8ToString(core._pellarin_error_message());
  const detail = core.UTF8ToString(core._pellarin_error_detail(PellarinHandText(core, folder)));
  return { kind, message, detail };
}

// The clip read within the desktop's file bound from `response` and its frames prepared by `core` within the
// overlay's budget: the frames (side × side RGBA each) and their duration, or the refusal, and what was counted.
// The clip worker runs it off the page's main thread; the one-file page, which can start no worker, on it.
async function PellarinDecodeClip(core, response, folder) {
  const kClip = 1;  // the clip, among the core's data files
  const got = await PellarinReadBounded(response, core._pellarin_max_file_bytes(kClip));
  const result = { read: got.read, frames: [], frameMs: 0, side: 0, frameBytesRead: 0, budgetedBytes: 0, error: null };
  let opened = false;
  if (got.bytes) {
    const at = core._pellarin_input(got.bytes.length);  // may grow the memory: HEAPU8 is taken after it
    core.HEAPU8.set(got.bytes, at);
    opened = core._pellarin_open_clip() === 1;
    result.frameBytesRead = core._pellarin_clip_frame_bytes_read();
    result.budgetedBytes = core._pellarin_clip_budgeted_bytes();
  } else {
    PellarinRefuseUnread(core, kClip, got);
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
  return result;
}

// The strip read within the desktop's file bound from `response`, checked by `core` as the desktop's decoder would
// refuse it, and only then decoded by the browser: the strip (an ImageBitmap of tiles `tilePixels` high at least),
// or the refusal, and what was counted.
async function PellarinLoadStrip(core, response, folder, tilePixels) {
  const kStrip = 0;  // the strip, among the core's data files
  const got = await PellarinReadBounded(response, core._pellarin_max_file_bytes(kStrip));
  const result = { read: got.read, scans: 0, blocks: 0, pixelsDecoded: 0, strip: null, error: null };
  if (!got.bytes) {
    PellarinRefuseUnread(core, kStrip, got);
    result.error = PellarinRefusal(core, folder);
    return result;
  }
  const at = core._pellarin_input(got.bytes.length);  // may grow the memory: HEAPU8 is taken after it
  core.HEAPU8.set(got.bytes, at);
  const within = core._pellarin_check_strip();
  result.scans = core._pellarin_strip_scans();
  result.blocks = core._pellarin_strip_blocks();
  if (!within) {
    result.error = PellarinRefusal(core, folder);
    return result;
  }
  let decoded;
  try {
    decoded = await createImageBitmap(new Blob([got.bytes], { type: 'image/jpeg' }));
  } catch {
    core._pellarin_refuse_undecodable_strip();
    result.error = PellarinRefusal(core, folder);
    return result;
  }
  result.pixelsDecoded = decoded.width * decoded.height;
  if (decoded.width < tilePixels || decoded.height < tilePixels) {
    decoded.close();
    core._pellarin_refuse_small_strip(decoded.width, decoded.height);
    result.error = PellarinRefusal(core, folder);
    return result;
  }
  result.strip = decoded;
  return result;
}

// The two data files as the desktop program loads them: the clip first, and the strip only once the clip has
// opened (`stripResponse` may be under way meanwhile; its body is read then). {clip, strip}: what
// PellarinDecodeClip and PellarinLoadStrip gave, strip null after a refused clip.
async function PellarinLoadData(core, clipResponse, stripResponse, folder, tilePixels) {
  const clip = await PellarinDecodeClip(core, clipResponse, folder);
  const strip = clip.error ? null : await PellarinLoadStrip(core, stripResponse, folder, tilePixels);
  return { clip, strip };
}
