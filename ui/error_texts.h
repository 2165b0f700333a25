// The errors a failed start-up reports, in plain C++: each kind's name, as the error box shows it, and its message.
#pragma once

#include <string>
#include <string_view>

namespace pellarin::ui::errors {

// The title of the box that reports a failed start-up.
inline constexpr std::string_view kStartupErrorTitle = "Application Error";

// The kinds, by the class names the forms' errors carry.
inline constexpr std::string_view kException = "Exception";
inline constexpr std::string_view kFileOpenError = "EFOpenError";          // a file that cannot be opened
inline constexpr std::string_view kJpegError = "EJPEG";                    // libjpeg's fatal errors
inline constexpr std::string_view kInvalidOperation = "EInvalidOperation";  // a picture smaller than one tile

// The messages.
inline std::string CannotOpenFile(std::string_view name) { return "Cannot open file " + std::string(name); }
inline constexpr std::string_view kCannotOpenClip = "Cannot open AVI";
inline constexpr std::string_view kInvalidImageSize = "Invalid image size";
// libjpeg's message code of a fatal error.
inline std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }

}  // namespace pellarin::ui::errors
