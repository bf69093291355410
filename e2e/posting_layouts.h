// What the round trips of postings share on every host: the layouts a
// posting is made in, a Japanese text long enough to need volumes, and a
// Macintosh file.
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

/// A Macintosh file as posted: data behind a 128-byte MacBinary header.
struct MacFile {
  std::string data;
  std::string wrapped;  // the header, then the data
};

inline MacFile macbinary_picture() {
  std::string header(128, '\0');
  header[1] = 9;
  header.replace(2, 9, "PICTURE.B");
  MacFile file;
  for (int i = 0; i < 3000; ++i) file.data += static_cast<char>(i * 7);
  file.wrapped = header + file.data;
  return file;
}

}  // namespace e2e
