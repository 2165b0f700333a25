// The detail words of a file check: what a clip, a PNG, a photo or a file read did wrong, as the error box's detail
// line, the page's box and pellarin-picture say it. Plain C++, for media/, the tools and the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "error_texts.h"

namespace pellarin::ui::file_details {

// ---- reading a file (media's ReadRegularFile and ReasonForErrno) ------------------------------------------------
inline constexpr char kNotFound[] = "not found";
inline constexpr char kPermissionDenied[] = "permission denied";
inline constexpr char kFolderNotFile[] = "a folder, not a file";
inline constexpr char kTooManySymbolicLinks[] = "too many symbolic links";
inline constexpr char kPathPartNotFolder[] = "a part of the path is not a folder";
inline constexpr char kNameTooLong[] = "the name is too long";
inline constexpr char kNoFileName[] = "no file name";
inline constexpr char kNameHoldsNul[] = "the name holds a NUL byte";
inline constexpr char kNotRegularFile[] = "not a regular file";
// The page's reason for a file its server would not give, by the HTTP status it answered with.
inline std::string ServerAnswered(std::int32_t http_status) { return "the server answered " + std::to_string(http_status); }

// ---- the parts of a clip a read can end inside ("clip ends inside the palette at offset 96") --------------------
inline constexpr char kRiffHeader[] = "the RIFF header";
inline constexpr char kChunkHeader[] = "a chunk header";
inline constexpr char kListType[] = "a list type";
inline constexpr char kMainHeaderChunk[] = "avih";
inline constexpr char kStreamHeaderChunk[] = "strh";
inline constexpr char kIndexChunk[] = "idx1";
inline constexpr char kIndexedChunk[] = "an indexed chunk";
inline constexpr char kStreamFormat[] = "the stream format";
inline constexpr char kPalette[] = "the palette";
// The headers whose frame counts are checked ("the main header claims 9000 frames, more than 4096").
inline constexpr char kMainHeader[] = "the main header";
inline constexpr char kVideoStreamHeader[] = "the video stream header";
// The parts of RLE8 data a frame can end inside.
inline constexpr char kRun[] = "a run";
inline constexpr char kEscape[] = "an escape";
inline constexpr char kSkip[] = "a skip";
inline constexpr char kAbsoluteGroup[] = "an absolute group";

// ---- why a clip cannot be read or played (media's ClipError) ----------------------------------------------------
inline std::string ClipEndsInside(const char* part, std::size_t at) {
  return std::string("clip ends inside ") + part + " at offset " + std::to_string(at);
}
inline std::string ChunkOverruns(const std::string& fourcc, std::size_t at, std::uint32_t size, std::size_t left) {
  return "chunk '" + fourcc + "' at offset " + std::to_string(at) + " claims " + std::to_string(size) + " bytes, only " +
         std::to_string(left) + " follow";
}
inline std::string ListWithoutType(std::size_t at) { return "list at offset " + std::to_string(at) + " has no type"; }
inline constexpr char kNotAvi[] = "not an AVI file";
inline std::string TruncatedRiff(std::uint32_t claimed, std::size_t following) {
  return "the file is truncated: its RIFF header claims " + std::to_string(claimed) + " bytes, " +
         std::to_string(following) + " follow";
}
inline constexpr char kNoHeaderList[] = "the clip has no header list";
inline constexpr char kNoMoviList[] = "the clip has no movi list";
inline constexpr char kNoFrames[] = "the clip has no frames";
inline constexpr char kMainHeaderTooShort[] = "main header 'avih' is too short";
inline std::string TooManyClaimedFrames(const char* header, std::uint32_t claimed, int max_frames) {
  return std::string(header) + " claims " + std::to_string(claimed) + " frames, more than " + std::to_string(max_frames);
}
inline std::string TooManyFrames(std::size_t max_frames) {
  return "the clip holds more than " + std::to_string(max_frames) + " frames";
}
inline constexpr char kNoFrameRate[] = "the clip has no frame rate";
inline constexpr char kFrameRateOutOfRange[] = "the clip's frame rate is out of range";
inline constexpr char kFormatNotBitmap[] = "the video stream's format is not a bitmap header";
inline std::string FrameSizeOutOfRange(std::int64_t width, std::int64_t height, int max_side) {
  return "frame size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range 1 to " +
         std::to_string(max_side);
}
inline std::string UnplayableFrames(int bits_per_pixel, const std::string& compression) {
  return "frames of " + std::to_string(bits_per_pixel) + " bits with compression '" + compression + "' cannot be played";
}
inline constexpr char kTopDownRle8[] = "an RLE8 bitmap cannot be top-down";
inline std::string PaletteTooLarge(std::uint32_t colours) {
  return "palette of " + std::to_string(colours) + " colours is too large";
}
inline std::string StreamWithoutHeader(int number) { return "stream " + std::to_string(number) + " has no header"; }
inline constexpr char kVideoWithoutFormat[] = "the video stream has no format";
inline constexpr char kNoMainHeader[] = "the clip has no main header";
inline constexpr char kNoVideoStream[] = "the clip has no video stream";
// Decoding `count` frames (each kept `copies` times) would pass the bound on decoded bytes.
inline std::string DecodingTooLarge(std::size_t count, int width, int height, std::size_t copies, std::size_t max_bytes) {
  return "decoding " + std::to_string(count) + " frames of " + std::to_string(width) + " x " + std::to_string(height) +
         (copies > 1 ? ", kept " + std::to_string(copies) + " times," : "") + " would take more than " +
         std::to_string(max_bytes) + " bytes";
}
// A fault inside one frame, numbered from 1: "frame 3: RLE8 skip leaves the picture".
inline std::string InFrame(std::size_t number, const std::string& fault) { return "frame " + std::to_string(number) + ": " + fault; }
inline constexpr char kNoMemoryForClip[] = "not enough memory for the clip";
inline std::string ShortUncompressedFrame(std::size_t bytes, std::size_t width, std::size_t height, int bits_per_pixel) {
  return "an uncompressed frame holds " + std::to_string(bytes) + " bytes, too few for " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels of " + std::to_string(bits_per_pixel) + " bits";
}
inline std::string Rle8EndsInside(const char* part) { return std::string("RLE8 data ends inside ") + part; }
inline constexpr char kRle8SkipLeaves[] = "RLE8 skip leaves the picture";
// The desktop's player, given a clip that was read: "clip 'pellarin.vid' has no frame to play".
inline std::string NoFrameToPlay(const std::string& clip_file) { return "clip '" + clip_file + "' has no frame to play"; }
inline std::string FrameOfWrongSizeIn(const std::string& clip_file) {
  return "clip '" + clip_file + "' has a frame of the wrong size";
}
// The page's overlay, made from a clip that was read.
inline constexpr char kClipWithoutFrames[] = "clip without frames";
inline constexpr char kFrameOfWrongSize[] = "frame of the wrong size";

// ---- why a clip cannot be written (pellarin-data's clip) --------------------------------------------------------
inline std::string CannotWriteSize(int width, int height) {
  return "cannot write a clip of " + std::to_string(width) + " x " + std::to_string(height);
}
inline constexpr char kCannotWriteWithoutFrames[] = "cannot write a clip without frames";
inline constexpr char kCannotWriteZeroDuration[] = "cannot write a clip with a frame duration of 0";
inline std::string WrongFramePixels(std::size_t index, std::size_t pixels, std::size_t wanted) {
  return "frame " + std::to_string(index) + " holds " + std::to_string(pixels) + " pixels, not " + std::to_string(wanted);
}

// ---- why a photo is refused (media's CheckPhoto and PNG walk, pellarin-picture's decoders, the page) -------------
inline constexpr char kEmptyFile[] = "the file is empty";
inline constexpr char kNotJpegOrPng[] = "not a JPEG or PNG picture";
// What libjpeg said of a JPEG it gave up on, to follow a reason: " (libjpeg: Bogus marker length)".
inline std::string LibjpegSaid(const std::string& message) { return " (libjpeg: " + message + ")"; }
// "the JPEG cannot be decoded", then what the decoder said: " (JPEG error #42)" or LibjpegSaid's words.
inline std::string JpegUndecodable(const std::string& said) { return "the JPEG cannot be decoded" + said; }
inline std::string JpegUndecodable(int library_code) { return JpegUndecodable(" (" + errors::JpegError(library_code) + ")"); }
// pellarin-picture's words for a JPEG libjpeg ran out of memory on, as every size refusal begins.
inline std::string JpegNeedsMoreMemory(long long width, long long height, std::int64_t max_decoder_bytes) {
  return errors::AtSize(width, height) + " the JPEG needs more than the " + errors::Megabytes(max_decoder_bytes) +
         " allowed to decode";
}
// What pellarin-picture's JPEG decoder says in libjpeg's place when the rows stop coming.
inline constexpr char kNoMoreRows[] = "no more rows";
// pellarin-picture's words for a PNG its decoder gave up on: "the PNG cannot be decoded (<why>)".
inline std::string PngUndecodable(const std::string& why) { return "the PNG cannot be decoded (" + why + ")"; }
inline constexpr char kQtNamesNoFormat[] = "Qt names no format for it";
inline std::string PngCannotBeReduced(long long width, long long height) {
  return errors::AtSize(width, height) + " the PNG cannot be reduced: out of memory";
}
// The page's words for a photo the check passed and its browser still could not decode.
inline constexpr char kBrowserCannotDecode[] = "the browser cannot decode it";
// "cannot read 'photo.png': <why>", the name already quoted.
inline std::string CannotReadPhoto(const std::string& quoted_name, const std::string& why) {
  return "cannot read " + quoted_name + ": " + why;
}

inline constexpr char kPngCutShort[] = "the PNG is cut short or damaged";
inline std::string PngBadHeader(const std::string& why) { return "the PNG's header is damaged: " + why; }
inline std::string PngHeaderSize(std::size_t bytes) { return "IHDR holds " + std::to_string(bytes) + " bytes, not 13"; }
inline constexpr char kNoPixels[] = "the picture has no pixels";
inline std::string PngTooLarge(long long width, long long height, std::uint32_t max_side) {
  return errors::AtSize(width, height) + " the PNG is wider or taller than the " + std::to_string(max_side) + " pixels a PNG may have";
}
inline std::string UnknownColourType(int colour_type) { return "colour type " + std::to_string(colour_type) + " is none of PNG's"; }
inline std::string DepthNotAllowed(int depth, int colour_type) {
  return std::to_string(depth) + " bits are not allowed for colour type " + std::to_string(colour_type);
}
inline std::string CompressionMethod(int method) { return "compression method " + std::to_string(method); }
inline std::string FilterMethod(int method) { return "filter method " + std::to_string(method); }
inline std::string InterlaceMethod(int method) { return "interlace method " + std::to_string(method); }
inline constexpr char kChunkTooLong[] = "the PNG is damaged: a chunk claims more than 2^31 bytes";
inline constexpr char kChunkTypeNotLetters[] = "the PNG is damaged: a chunk's type is not four letters";
// `type` as four letters; the words quote it.
inline std::string ChunkFailsCrc(const std::string& type) {
  return "the PNG is damaged: its chunk '" + type + "' fails its CRC check";
}
inline constexpr char kHeaderNotFirst[] = "the PNG is damaged: it does not begin with its header (IHDR)";
inline constexpr char kSecondHeader[] = "the PNG is damaged: it holds a second header (IHDR)";
inline constexpr char kPaletteRepeatedOrLate[] = "the PNG is damaged: its palette (PLTE) is repeated or late";
inline std::string PaletteBytes(std::uint32_t bytes) {
  return "the PNG is damaged: its palette holds " + std::to_string(bytes) + " bytes";
}
inline constexpr char kImageDataSplit[] = "the PNG is damaged: its image data (IDAT) is split by other chunks";
inline constexpr char kPaletteMissing[] = "the PNG is damaged: a palette picture without its palette (PLTE)";
inline constexpr char kNoImageData[] = "the PNG holds no image data (IDAT)";
inline std::string UnknownCriticalChunk(const std::string& type) {
  return "the PNG holds a critical chunk '" + type + "' that no PNG reader knows";
}
// pellarin-picture's check of a PNG's image data as it inflates it.
inline constexpr char kNoMemoryForImageData[] = "cannot check the PNG's image data: out of memory";
inline std::string UnknownRowFilter(std::int64_t row, int filter) {
  return "row " + std::to_string(row) + " has filter type " + std::to_string(filter) + ", which PNG has not";
}
inline constexpr char kImageDataTooLong[] = "its image data holds more bytes than its rows";
inline std::string ImageDataDamaged(const std::string& fault) { return "the PNG's image data is damaged: " + fault; }
inline std::string ImageDataInflateError(const std::string& zlib_words) {
  return "the PNG's image data is damaged (zlib: " + (zlib_words.empty() ? std::string("error") : zlib_words) + ")";
}
inline std::string ImageDataCutShort(std::int64_t bytes, std::int64_t row_bytes) {
  return std::string(kPngCutShort) + ": its image data holds " + std::to_string(bytes) + " of the " +
         std::to_string(row_bytes) + " bytes its rows need";
}

}  // namespace pellarin::ui::file_details
