// The error kinds the forms layer raises: Exception and its kinds, each with its class name, message and detail.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "error_texts.h"

namespace forms {

// The message is the error's own short text ("Cannot open file graphics"); the detail, which may be empty,
// says for a person where and why: the full path of the folder a file was read from and what went wrong.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}
  std::string Message() const { return what(); }
  const std::string& Detail() const { return detail_; }
  // Lets a caller that knows more fill in a detail the raiser could not give, then rethrow.
  void SetDetail(std::string detail) {
    detail_ = std::move(detail);
    folder_.clear();
    reason_.clear();
  }
  // The detail for the file `path` that failed: FileDetail(path, reason), with the folder and the reason also
  // kept apart, so that a box can show the folder's name its own way (Folder(), FileReason()).
  Exception& AboutFile(const std::string& path, const std::string& reason);
  // The full path of the folder of the file that failed, empty when the detail is about no file.
  const std::string& Folder() const { return folder_; }
  const std::string& FileReason() const { return reason_; }
  virtual const char* ClassName() const { return pellarin::ui::errors::kException.data(); }

 private:
  std::string detail_;
  std::string folder_;
  std::string reason_;
};

// The detail for a file that failed: "In the folder <full path of the folder holding path>: <reason>"
// (pellarin::ui::errors::FolderDetail, the detail's form, over the folder's full path).
std::string FileDetail(const std::string& path, const std::string& reason);

// The kinds' names and messages live in ui/error_texts.h, which the page shows too.
#define FORMS_ERROR_KIND(Name, kind)                                      \
  class Name : public Exception {                                         \
   public:                                                                \
    using Exception::Exception;                                           \
    const char* ClassName() const override { return kind.data(); }        \
  };

FORMS_ERROR_KIND(EFOpenError, pellarin::ui::errors::kFileOpenError)            // a file that cannot be opened
FORMS_ERROR_KIND(EJPEG, pellarin::ui::errors::kJpegError)                      // libjpeg's fatal errors: "JPEG error #%d"
FORMS_ERROR_KIND(EInvalidOperation, pellarin::ui::errors::kInvalidOperation)  // e.g. "Invalid image size"

#undef FORMS_ERROR_KIND

}  // namespace forms
