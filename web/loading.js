// Pellarin's loading path, shared by the page and its clip worker: a data file read no further than the desktop's
// bound for it, and what the page counted while loading (bytes read, frames made, pixels decoded, long tasks).
'use strict';

// The file's bytes, read no further than maxBytes, from `response` (a fetch's promise or a file's name):
// {bytes, read} when it came whole; {status, read: 0} when the server did not give it (status 0: no answer);
// {tooLarge: true, read} when it holds more than maxBytes. A file whose Content-Length is too large is refused
// before a byte of it is read; one without is read until it passes the bound.
async function PellarinReadBounded(response, maxBytes) {
  let answer;
  try {
    answer = await (typeof response === 'string' ? fetch(response) : response);
  } catch {
    return { status: 0, read: 0 };
  }
  if (!answer.ok) return { status: answer.status, read: 0 };
  const length = Number(answer.headers.get('Content-Length'));
  if (answer.headers.has('Content-Length') && Number.isFinite(length) && length > maxBytes) {
    answer.body.cancel();
    return { tooLarge: true, read: 0 };
  }
  const reader = answer.body.getReader();
  const chunks = [];
  let read = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    read += value.length;
    if (read > maxBytes) {
      reader.cancel();
      return { tooLarge: true, read };
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(read);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return { bytes, read };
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
