// The error kinds the forms layer raises: Exception and its kinds, each with its class name and message.
#pragma once

#include <stdexcept>
#include <string>

namespace forms {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
  virtual const char* ClassName() const { return "Exception"; }
};

#define FORMS_ERROR_KIND(Name)                                            \
  class Name : public Exception {                                         \
   public:                                                                \
    using Exception::Exception;                                           \
    const char* ClassName() const override { return #Name; }              \
  };

FORMS_ERROR_KIND(EFOpenError)        // a file that cannot be opened
FORMS_ERROR_KIND(EJPEG)              // libjpeg's fatal errors: "JPEG error #%d"
FORMS_ERROR_KIND(EInvalidOperation)  // e.g. "Invalid image size"

#undef FORMS_ERROR_KIND

}  // namespace forms
