// What the round trips of postings share on every host: the layouts a
// posting is made in, and a Japanese text long enough to need volumes.
#pragma once

#include <string>
#include <vector>

#include "dos/code_page.h"

namespace e2e {

/// 60 lines of Shift-JIS text with half-width kana and 0x5C second bytes.
inline std::string japanese_text() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += dos::utf8_to_cp932("これは投稿のテスト行です。ｶﾀｶﾅ、表示、ソフト ") + std::to_string(i) + "\r\n";
  }
  return text;
}

struct Layout {
  const char* name;
  std::vector<std::string> settings;
  bool one_file;  // one posting file expected
};

inline const Layout kLayouts[] = {
    {"single file", {"MAXLINES=3000"}, true},
    {"one file per volume", {"MAXLINES=100"}, false},
    {"all volumes in one NIFTERM file", {"MAXLINES=100", "MYTERM=NIFTERM"}, true},
    {"volumes split by ISH.COM", {"MAXLINES=100", "MULTIVOLIUM=ON"}, false},
};

}  // namespace e2e
