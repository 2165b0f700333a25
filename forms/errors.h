// The error kinds the forms layer raises: Exception and its kinds, each with its class name, message and detail.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "load_errors.h"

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
  void SetDetail(std::string detail) { detail_ = std::move(detail); }
  virtual const char* ClassName() const { return media::error_kind::Exception; }

 private:
  std::string detail_;
};

// The detail for a file that failed: "In the folder <full path of the folder holding path>: <reason>".
std::string FileDetail(const std::string& path, const std::string& reason);

#define FORMS_ERROR_KIND(Name)                                            \
  class Name : public Exception {                                         \
   public:                                                                \
    using Exception::Exception;                                           \
    const char* ClassName() const override { return media::error_kind::Name; }       \
  };

FORMS_ERROR_KIND(EFOpenError)        // a file that cannot be opened
FORMS_ERROR_KIND(EJPEG)              // libjpeg's fatal errors: "JPEG error #%d"
FORMS_ERROR_KIND(EInvalidOperation)  // e.g. "Invalid image size"

#undef FORMS_ERROR_KIND

}  // namespace forms
