// Build tool: turns a header template whose texts are written in UTF-8 into a
// header whose texts are code page 932 bytes, so that the sources stay
// readable and every compiler sees plain escaped bytes.
//
// Lines of the form   TEXT(kName, "text" "more text")   become
//   inline constexpr char kName[] = "...";
// every other line is copied as it is.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool to_cp932(const std::string& utf8, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buffer(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* dst = buffer.data();
  size_t out_left = buffer.size();
  size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  out.assign(buffer.data(), buffer.size() - out_left);
  return true;
}

// Reads the C string literals of `args` (escapes \n \t \r \a \\ \") into one text.
bool read_literals(const std::string& args, size_t pos, std::string& text) {
  for (;;) {
    while (pos < args.size() && (args[pos] == ' ' || args[pos] == '\t')) ++pos;
    if (pos >= args.size() || args[pos] == ')') return true;
    if (args[pos] != '"') return false;
    ++pos;
    while (pos < args.size() && args[pos] != '"') {
      char c = args[pos++];
      if (c == '\\' && pos < args.size()) {
        char e = args[pos++];
        switch (e) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'r': c = '\r'; break;
          case 'a': c = '\a'; break;
          default: c = e; break;
        }
      }
      text += c;
    }
    if (pos >= args.size()) return false;
    ++pos;
  }
}

std::string escape(const std::string& bytes) {
  std::string out;
  char octal[8];
  for (unsigned char b : bytes) {
    if (b == '\\' || b == '"' || b < 0x20 || b >= 0x7F) {
      std::snprintf(octal, sizeof octal, "\\%03o", b);
      out += octal;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sjis_texts INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << argv[1] << ": cannot read\n";
    return 2;
  }
  std::ostringstream out;
  out << "// Generated from " << argv[1] << "; edit that file.\n";
  std::string line;
  int number = 0;
  while (std::getline(input, line)) {
    ++number;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 5, "TEXT(") != 0) {
      out << line << '\n';
      continue;
    }
    size_t comma = line.find(',', start);
    std::string name = line.substr(start + 5, comma - start - 5);
    std::string text, bytes;
    if (comma == std::string::npos || !read_literals(line, comma + 1, text) ||
        !to_cp932(text, bytes)) {
      std::cerr << argv[1] << ":" << number << ": bad TEXT line or text not in code page 932\n";
      return 1;
    }
    out << line.substr(0, start) << "inline constexpr char " << name << "[] = \"" << escape(bytes)
        << "\";\n";
  }
  std::ofstream output(argv[2], std::ios::binary);
  output << out.str();
  return output ? 0 : 1;
}
