#include "frontend/run/work_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace frontend {

namespace {

// Candidates are tried in a fixed order; a run meets at most the work files
// that earlier runs left behind, so a thousand are plenty.
constexpr int kWorkFileCandidates = 1000;

}  // namespace

std::optional<std::string> create_work_file(dos::DosServices& dos) {
  std::string_view fixed = kWorkFileTemplate.substr(0, kWorkFileTemplate.find('X'));
  for (int n = 0; n < kWorkFileCandidates; ++n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", n);
    std::string name = std::string(fixed) + digits;
    // Made and registered in one step; a name held already is passed over.
    std::unique_ptr<dos::File> file = dos.create_removed_on_interrupt(name, dos::Mode::kCreateNewText);
    if (!file) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    file->close();
    return name;
  }
  return std::nullopt;
}

}  // namespace frontend
