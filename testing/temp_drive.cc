/*
 * Makes a uniquely named folder, gives tests byte-exact access to it, and removes it in the
 * destructor. All methods build on host_dir_, which the constructor sets once: host() joins a
 * relative path to it, and host_fs_path turns the result into a path for the file calls. The
 * destructor must leave the folder, then unlock its entries, then delete, in that order.
 */
#include "testing/temp_drive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "testing/host_fs_path.h"

namespace fs = std::filesystem;

namespace test_support {
namespace {

std::string fresh_name() {
  std::random_device random;
  std::ostringstream name;
  name << "zuv-drive-" << std::hex << random() << random();
  return name.str();
}

}  // namespace

TempDrive::TempDrive() {
  // canonical resolves links in the temporary path, so host_dir_ can be compared as text with
  // current_path in the destructor.
  fs::path base = fs::canonical(fs::temp_directory_path());
  // create_directory reports false for a name that exists already, so a
  // clash with another test's folder is retried, never shared.
  for (;;) {
    fs::path candidate = base / fresh_name();
    if (fs::create_directory(candidate)) {
      host_dir_ = host_string(candidate);
      return;
    }
  }
}

TempDrive::~TempDrive() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  if (!error && host_string(here).rfind(host_dir_, 0) == 0) {
    fs::current_path(fs::temp_directory_path(), error);
  }
  // remove_all needs the folders writable, whatever a test did to them.
  for (auto it = fs::recursive_directory_iterator(host_fs_path(host_dir_), error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error)) {
      // The next increment opens this folder, so the rights must be added before it for the walk
      // to get inside.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  // Windows refuses to remove a read-only file: the bit goes first.
  for (auto it = fs::recursive_directory_iterator(host_fs_path(host_dir_), error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
  }
  error.clear();
  // The overload with an error code reports a failed removal there instead of throwing from the
  // destructor.
  fs::remove_all(host_fs_path(host_dir_), error);
}

std::string TempDrive::host(std::string_view relative) const {
  if (relative.empty()) return host_dir_;
  return host_dir_ + "/" + std::string(relative);
}

std::string TempDrive::drive_entry(char letter) const { return std::string{letter, '='} + host_dir_; }

void TempDrive::write_file(std::string_view relative, std::string_view bytes) const {
  fs::path path = host_fs_path(host(relative));
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> TempDrive::read_file(std::string_view relative) const {
  std::ifstream in(host_fs_path(host(relative)), std::ios::binary);
  // Only a failed open gives nullopt; an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDrive::make_directory(std::string_view relative) const {
  fs::create_directories(host_fs_path(host(relative)));
}

bool TempDrive::exists(std::string_view relative) const {
  std::error_code error;
  // symlink_status looks at the entry itself, so a link whose target is gone still exists here.
  return fs::exists(fs::symlink_status(host_fs_path(host(relative)), error));
}

std::vector<std::string> TempDrive::names(std::string_view relative) const {
  std::vector<std::string> result;
  std::error_code error;
  // With an error code, a folder that cannot be opened yields the end iterator, and so an empty
  // list.
  for (const fs::directory_entry& entry : fs::directory_iterator(host_fs_path(host(relative)), error)) {
    result.push_back(host_string(entry.path().filename()));
  }
  // Directory order is unspecified, so tests could not compare the list unsorted.
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace test_support
