// A failed load of the game's data files as it is reported (the desktop's error box raises it through the forms
// layer, the page's core hands the same to the page). Its kinds, messages and reasons are ui/error_texts.h's.
#pragma once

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

}  // namespace media
