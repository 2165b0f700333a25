// The page's loading glue: where its files come from (fetched, or carried inside the one-file page), the clip and
// the strip loaded by the clip worker or by the page's own core, and what comes after the first board (the
// service worker, the manifest).
'use strict';

// PellarinPageLoading(page) is called first by the start-up (page.js), before the core starts; what it loads it
// counts in page.counts, and the one-file page's files are page.embedded (name -> base64).
window.PellarinPageLoading = (page) => {
  const $ = (id) => document.getElementById(id);
  const { embedded } = page;

  // A file that the page in one file carries (`embedded`), as bytes.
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

  const folder = new URL('.', location.href).href;

  // What PellarinLoadData gave: the clip's frames as ImageData, or its refusal (`error`), which stops the start
  // before the strip is loaded; the strip, or its refusal (`stripError`); the counts kept.
  function TakeData({ clip, strip }) {
    const { counts } = page;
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
    const { core, board } = page;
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
        const own = page.core || await PellarinCore();
        own._pellarin_refuse_unavailable(1, 0);
        resolve({ error: PellarinRefusal(own, folder) });
      };
    });
  }

  return { CoreOptions, OpenedAsFile, RegisterWorker, LinkManifest, LoadOwnData, LoadData };
};
