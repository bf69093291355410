// A posting of BIG.LZH as a poster saves it in separate files, for the tests
// of ISH.COM that read it back from them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ish/encoder.h"
#include "ish/test_files.h"
#include "testing/test_data.h"

namespace ish::testing_support {

inline std::string encoded(const std::string& data, int line_limit) {
  return crlf_ish_text(data, shift_jis_packing(), "BIG.LZH", line_limit);
}

// The posting as separate files: one text cut into `files` pieces of lines
// (each file with a title line of its own, as a posting's files have), a
// multi-volume text cut the same way (volumes then begin inside files), or
// with `files` 0 a multi-volume text with one volume a file.
inline std::vector<std::string> posting(const std::string& data, bool volumes, size_t files) {
  std::vector<std::string> out;
  if (volumes && files == 0) {
    const std::string text = encoded(data, 400);
    size_t at = 0;
    while (at < text.size()) {
      size_t next = text.find("<<< ", text.find('\n', text.find(">>>", at)) + 1);
      // A volume's header line and its Part line stay together.
      while (next != std::string::npos && text.compare(next, 9, "<<< Part ") == 0) next = text.find("<<< ", next + 1);
      out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
      if (next == std::string::npos) break;
      at = next;
    }
    return out;
  }
  std::vector<std::string> lines = test_support::lines_of(encoded(data, volumes ? 400 : 0));
  const size_t per = (lines.size() + files - 1) / files;
  for (size_t f = 0; f * per < lines.size(); ++f) {
    std::string file = "--- posting, file " + std::to_string(f + 1) + " ---\r\n";
    for (size_t i = f * per; i < std::min(lines.size(), (f + 1) * per); ++i) file += lines[i] + "\n";
    out.push_back(file);
  }
  return out;
}

}  // namespace ish::testing_support
