// A failed load of the game's data files as it is reported (the desktop's error box raises it through the forms
// layer, the page's core hands the same to the page), and the reasons it gives a person. The kinds and messages
// are ui/error_texts.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace media {

// A refusal as the error box gives it: the kind (one of ui/error_texts.h's, "EJPEG"), the message, and the
// reason for a person (the box's detail without the folder it names).
struct LoadError {
  LoadError() = default;
  LoadError(std::string_view kind_name, std::string message_text, std::string reason_text)
      : kind(kind_name), message(std::move(message_text)), reason(std::move(reason_text)) {}
  std::string kind;
  std::string message;
  std::string reason;
};

// ---- reasons ------------------------------------------------------------------------------------------------
// ReadRegularFile's words for a file over its bound: "larger than 4194304 bytes".
std::string FileTooLargeReason(std::size_t max_bytes);
// The page's reasons for a file that came too slowly: at fewer than `min_bytes_per_second` on average once
// `grace_seconds` had passed, or with no byte for `stall_seconds`.
std::string TooSlowReason(int min_bytes_per_second, int grace_seconds);
std::string StalledReason(int stall_seconds);
// "cannot read picture 'graphics': <why>" and "picture 'graphics' cannot be decoded: <why>".
std::string UnreadPictureReason(const std::string& file, const std::string& why);
std::string UndecodedPictureReason(const std::string& file, const std::string& why);
// "picture 'graphics' is 39 x 40 pixels, smaller than one tile of 40 x 40".
std::string SmallPictureReason(const std::string& file, int width, int height, int tile_width, int tile_height);
// "cannot read clip 'pellarin.vid': <why>" and "clip 'pellarin.vid': <why>".
std::string UnreadClipReason(const std::string& path, const std::string& why);
std::string UndecodedClipReason(const std::string& path, const std::string& why);
// The box's detail: "In the folder <folder>: <reason>".
std::string FolderDetail(const std::string& folder, const std::string& reason);

}  // namespace media
