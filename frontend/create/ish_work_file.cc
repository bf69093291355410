#include "frontend/create/ish_work_file.h"

#include <cstdio>

#include "frontend/settings/setters.h"

namespace frontend {

namespace {

// Candidates are tried in a fixed order; a run meets at most the work files
// that earlier runs left behind, so a thousand are plenty.
constexpr int kWorkFileCandidates = 1000;

}  // namespace

std::optional<std::string> make_work_file_name(dos::DosServices& dos) {
  std::string_view fixed = kWorkFileTemplate.substr(0, kWorkFileTemplate.find('X'));
  for (int n = 0; n < kWorkFileCandidates; ++n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", n);
    std::string name = std::string(fixed) + digits;
    if (!dos.attributes(name)) return name;
  }
  return std::nullopt;
}

int16_t number_after(std::string_view line, std::string_view marker) {
  size_t at = line.find(marker);
  if (at == std::string_view::npos) return 0;
  // Reading starts right after the first character of the marker, as the
  // blanks that follow are skipped anyway.
  return read_setting_number(line.substr(at + 1));
}

int16_t divided_volume_count(int16_t ish_line_count, int16_t maxlines) {
  // 32767 lines at one line a volume would give 32768, which wraps to a
  // negative count and would stand in the NIFTERM titles.
  int count = 1 + ish_line_count / (maxlines - 1);
  return static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
}

}  // namespace frontend
