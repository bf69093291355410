/*
 * Answers questions about a path through the DOS services: two tests ask whether a find-first
 * returns anything, the third reads the attributes.
 */
#include "common/file_tests.h"

#include <cstdint>
#include <optional>

namespace common {

bool file_exists(dos::DosServices& dos, std::string_view path) {
  return !dos.find(path, 0).empty();
}

bool dir_exists(dos::DosServices& dos, std::string_view path) {
  return !dos.find(path, dos::kDirectory).empty();
}

bool is_directory(dos::DosServices& dos, std::string_view path) {
  std::optional<uint8_t> attributes = dos.attributes(path);
  // A path without attributes counts as no directory.
  return attributes && (*attributes & dos::kDirectory) != 0;
}

}  // namespace common
