// The C functions of the page's photo path: a player's photo judged as pellarin-picture judges it, by
// media::CheckPhoto over the whole file (JPEG or PNG only; file size, pixels, scans, decoding work and memory),
// the size the page decodes it at, and the refusal's words.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "error_texts.h"
#include "file_detail_texts.h"
#include "shown_text.h"
#include "load_errors.h"
#include "photo_check.h"
#include "photo_limits.h"

std::vector<std::uint8_t>& InputBytes();  // load_checks.cpp

namespace {

enum PhotoVerdict : std::int32_t { kRefused = 0, kDecode = 1 };

std::string reason;  // why the last photo was refused, without its name
std::string text;
media::PhotoCheck check;

PhotoVerdict Refuse(std::string why) {
  reason = std::move(why);
  return kRefused;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double pellarin_photo_max_file_bytes() {
  return static_cast<double>(media::kPhotoLimits.max_file_bytes);
}

// Checks the photo whose bytes are all in the input buffer, of `file_bytes` in all (a file over the bound is
// refused unread, the buffer empty): 1 to decode it at pellarin_photo_width() × pellarin_photo_height(), 0 refused.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_check_photo(double file_bytes) {
  check = {};
  reason.clear();
  if (file_bytes > static_cast<double>(media::kPhotoLimits.max_file_bytes))
    return Refuse(pellarin::ui::errors::FileTooLargeReason(media::kPhotoLimits.max_file_bytes));
  check = media::CheckPhoto(InputBytes());
  if (check.refusal) return Refuse(*check.refusal);
  return kDecode;
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_format() { return static_cast<std::int32_t>(check.format); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_width() { return static_cast<std::int32_t>(check.decode_width); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_height() { return static_cast<std::int32_t>(check.decode_height); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_scans() { return check.jpeg.work.scans; }

// The refusal of a photo that passed the check but that the browser could not decode.
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_undecodable_photo() { reason = pellarin::ui::file_details::kBrowserCannotDecode; }

// pellarin-picture's message for the refused photo named by the C string `name`: "cannot read 'name': <reason>",
// the name escaped as the game shows names.
EMSCRIPTEN_KEEPALIVE const char* pellarin_photo_refusal(const char* name) {
  text = pellarin::ui::file_details::CannotReadPhoto("'" + pellarin::ui::ShownText(name, pellarin::ui::TextUse::kTerminal) + "'", reason);
  return text.c_str();
}

}  // extern "C"
