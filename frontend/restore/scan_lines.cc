#include "frontend/restore/scan_lines.h"

#include <vector>

namespace frontend {

bool ScanLines::next(std::string& line) {
  std::vector<std::string> out;
  while (decoded_.empty()) {
    if (ended_) return false;
    if (!file_.read_line(line, limit_)) {
      ended_ = true;
      mail_.finish(out);
    } else {
      std::string_view text = line;
      if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      mail_.line(text, out);
      // Other lines are the scan's as they stand; a line of an encoded body
      // only through what it decodes to.
      if (!mail_.last_line_encoded()) {
        for (std::string& d : out) decoded_.push_back(std::move(d) + "\n");
        if (decoded_.empty()) return true;
        decoded_.push_back(line);
        line = std::move(decoded_.front());
        decoded_.pop_front();
        return true;
      }
    }
    for (std::string& d : out) decoded_.push_back(std::move(d) + "\n");
    out.clear();
  }
  line = std::move(decoded_.front());
  decoded_.pop_front();
  return true;
}

}  // namespace frontend
