// The detail line of an error about a file: the full path of its folder and the reason it failed, also kept apart.
#include "errors.h"

#include <filesystem>
#include <system_error>

#include "load_errors.h"
#include "error_texts.h"

namespace forms {

namespace {

// The full path of the folder holding path.
std::string FolderOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  // absolute() fails only when the working directory itself is gone; say so instead of a path.
  return error ? std::string("(the working folder, which cannot be named: ") + error.message() + ")"
               : full.parent_path().string();
}

}  // namespace

std::string FileDetail(const std::string& path, const std::string& reason) {
  return pellarin::ui::errors::FolderDetail(FolderOf(path), reason);
}

Exception& Exception::AboutFile(const std::string& path, const std::string& reason) {
  folder_ = FolderOf(path);
  reason_ = reason;
  detail_ = pellarin::ui::errors::FolderDetail(folder_, reason_);
  return *this;
}

}  // namespace forms
