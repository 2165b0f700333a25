// The page's photo: a picture of the player's own, chosen or dropped, judged by the core, decoded by the browser
// within the core's bounds, and its centre square cut into the strip behind the two faces for a new game.
'use strict';

// PellarinPagePhoto(page) is called once by the start-up (page.js) and takes the file button's and the page's drops
// from then on; a photo is used only while a game runs (page.running), with the core, tables and strip of `page`.
window.PellarinPagePhoto = (page) => {
  const $ = (id) => document.getElementById(id);
  const kPhotoJpeg = 1;

  // The photo judged by the core as pellarin-picture judges a photo (the whole file: its markers or chunks walked,
  // its scans and blocks counted), then decoded no larger than the core says: a JPEG at the reduced scale
  // pellarin-picture decodes it at, a PNG whole. {photo, close} to draw, or {refusal}, pellarin-picture's message,
  // or the page's own words when the browser cannot decode what the core passed.
  async function ReadPhoto(file) {
    const { core, counts } = page;
    const Refusal = () => ({ refusal: core.UTF8ToString(core._pellarin_photo_refusal(PellarinHandText(core, file.name))) });
    let verdict;
    if (file.size > core._pellarin_photo_max_file_bytes()) {
      core._pellarin_input(0);
      verdict = core._pellarin_check_photo(file.size);
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const at = core._pellarin_input(bytes.length);  // may grow the memory: HEAPU8 is taken after it
      core.HEAPU8.set(bytes, at);
      verdict = core._pellarin_check_photo(file.size);
      core._pellarin_input(0);
    }
    if (verdict !== 1) return Refusal();
    const width = core._pellarin_photo_width();
    const height = core._pellarin_photo_height();
    try {
      if (core._pellarin_photo_format() === kPhotoJpeg && typeof ImageDecoder !== 'undefined') {
        // Decoded at the size asked for: libjpeg's reduced scale, never the whole picture.
        const decoder = new ImageDecoder({ data: file.stream(), type: 'image/jpeg', desiredWidth: width,
                                           desiredHeight: height });
        const { image } = await decoder.decode();
        decoder.close();
        counts.photoPixelsDecoded = image.codedWidth * image.codedHeight;
        return { photo: image, width: image.displayWidth, height: image.displayHeight, close: () => image.close() };
      }
      const bitmap = await createImageBitmap(file, { resizeWidth: width, resizeHeight: height });
      counts.photoPixelsDecoded = width * height;
      return { photo: bitmap, width: bitmap.width, height: bitmap.height, close: () => bitmap.close() };
    } catch {
      core._pellarin_refuse_undecodable_photo();
      return Refusal();
    }
  }

  // The photo's centre square, scaled to the board, behind the strip's two faces: a new strip, a new game.
  async function UsePhoto(file) {
    const { core, tables, board } = page;
    if (!page.running || !file) return;
    const read = await ReadPhoto(file);
    if (read.refusal) {
      page.ReportError(tables.title, read.refusal, null);
      return;
    }
    const photo = { width: read.width, height: read.height };
    if (Math.min(photo.width, photo.height) < board.minimumPhotoSide) {
      read.close();
      page.ReportError(tables.title, `'${file.name}' is ${photo.width} x ${photo.height} pixels; the picture needs at least ` +
                  `${board.minimumPhotoSide} x ${board.minimumPhotoSide}`, null);
      return;
    }
    const at = core._pellarin_photo_square(photo.width, photo.height) >> 2;
    const [left, top, side] = core.HEAP32.slice(at, at + 3);
    const pictureSide = board.boardPixels;
    const tile = board.tilePixels;
    const picture = new OffscreenCanvas(pictureSide, pictureSide).getContext('2d');
    picture.fillStyle = '#fff';
    picture.fillRect(0, 0, pictureSide, pictureSide);
    picture.imageSmoothingQuality = 'high';
    picture.drawImage(read.photo, left, top, side, side, 0, 0, pictureSide, pictureSide);
    read.close();
    const tileCount = board.stripTiles;
    const composed = new OffscreenCanvas(tileCount * tile, tile).getContext('2d');
    composed.drawImage(page.strip, 0, 0, board.faceTiles * tile, tile, 0, 0, board.faceTiles * tile, tile);
    for (const [, pictureLeft, pictureTop, stripLeft] of tables.pieces) {
      composed.drawImage(picture.canvas, pictureLeft, pictureTop, tile, tile, stripLeft, 0, tile, tile);
    }
    page.strip = await createImageBitmap(composed.canvas);
    page.Turn(() => core._pellarin_start(tileCount));
    ShowPhotoTaken(file.name, picture.canvas);
  }

  // The line under the window names the photo now under the board, with a small copy of the picture it gives.
  function ShowPhotoTaken(name, picture) {
    $('photo-name').textContent = name;
    const thumb = $('photo-thumb').getContext('2d');
    thumb.imageSmoothingQuality = 'high';
    thumb.drawImage(picture, 0, 0, thumb.canvas.width, thumb.canvas.height);
    $('photo-taken').hidden = false;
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
};
