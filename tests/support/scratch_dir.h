// A test's own folder under the system's temporary directory, removed with all it holds when the test is done.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pellarin::test_support {

class ScratchDir {
 public:
  // Creates a fresh folder named pellarin-<tag>-XXXXXX; throws std::runtime_error when it cannot.
  explicit ScratchDir(const std::string& tag = "test");
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // Removes the folder and everything in it, unless Keep() was called.
  ~ScratchDir();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names in the folder, sorted (no "." or "..").
  std::vector<std::string> Names() const;
  // Leaves the folder in place at destruction (for looking at a failed test's files).
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace pellarin::test_support
