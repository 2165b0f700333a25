// The detail line of an error about a file: the full path of its folder and the reason it failed.
#include "errors.h"

#include <filesystem>
#include <system_error>

namespace forms {

std::string FileDetail(const std::string& path, const std::string& reason) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  // absolute() fails only when the working directory itself is gone; say so instead of a path.
  const std::string folder = error ? std::string("(the working folder, which cannot be named: ") + error.message() + ")"
                                   : full.parent_path().string();
  return media::FolderDetail(folder, reason);
}

}  // namespace forms
