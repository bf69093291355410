// A fresh host folder for a test, to be mapped as a DOS drive, with byte-exact
// access to its files from the host side (the view a test checks the DOS
// layer or a program against).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class TempDrive {
 public:
  /// Creates an empty folder under the system's temporary directory.
  TempDrive();
  /// Removes the folder and everything in it, read-only files included. When
  /// the process's current directory lies inside, it moves out first.
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  /// The folder's absolute host path, without a trailing '/'.
  const std::string& host_dir() const { return host_dir_; }
  /// The host path of a relative path inside ('/' separated); "" gives the folder.
  std::string host(std::string_view relative) const;
  /// "C=<folder>", a DOSDRIVES entry mapping the folder as a drive.
  std::string drive_entry(char letter) const;

  /// Writes bytes exactly as given, creating missing folders on the way.
  void write_file(std::string_view relative, std::string_view bytes) const;
  /// The bytes of a file, or nullopt when it cannot be read.
  std::optional<std::string> read_file(std::string_view relative) const;
  void make_directory(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  /// The names in a folder inside, sorted by bytes ("." and ".." left out).
  std::vector<std::string> names(std::string_view relative = "") const;

 private:
  std::string host_dir_;
};

}  // namespace test_support
