#include "common/file_tests.h"

namespace common {

bool file_exists(dos::DosServices& dos, std::string_view path) {
  return !dos.find(path, 0).empty();
}

bool dir_exists(dos::DosServices& dos, std::string_view path) {
  return !dos.find(path, dos::kDirectory).empty();
}

}  // namespace common
