// Small helpers for the bytes tests work with: reading a host file whole,
// text-file line ends and lines, and repeatable noise that packs badly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// The bytes of a host file, or nullopt when it cannot be opened.
inline std::optional<std::string> read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// Everything written so far to a stream a test captures (a tmpfile).
inline std::string stream_text(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  return text;
}

/// The bytes of testdata/`relative` in the project. A missing file throws, so
/// the test that wanted it fails saying which file, instead of comparing
/// against nothing.
inline std::string testdata_file(const std::string& relative) {
  const std::string path = std::string(ZUV_TESTDATA_DIR) + "/" + relative;
  std::optional<std::string> bytes = read_host_file(path);
  if (!bytes) throw std::runtime_error("test data missing: " + path);
  return *bytes;
}

/// The conference log bundled as the project's sample (samples/CONF-LOG.TXT).
inline std::string sample_conference_log() {
  std::optional<std::string> bytes = read_host_file(std::string(ZUV_SOURCE_DIR) + "/samples/CONF-LOG.TXT");
  if (!bytes) throw std::runtime_error("sample log missing below " + std::string(ZUV_SOURCE_DIR));
  return *bytes;
}

/// A file the sample restores, with the SHA-256 of its bytes.
struct SampleFile {
  std::string name;
  std::string sha256;
};

/// The files the sample restores, as samples/expected.sha256 lists them (in
/// its order). A missing or empty list throws, so that no test checks
/// against nothing.
inline std::vector<SampleFile> sample_files() {
  const std::string path = std::string(ZUV_SOURCE_DIR) + "/samples/expected.sha256";
  std::istringstream in(read_host_file(path).value_or(""));
  std::vector<SampleFile> files;
  for (std::string digest, name; in >> digest >> name;) files.push_back({name, digest});
  if (files.empty()) throw std::runtime_error("no digests in " + path);
  return files;
}

/// `text` with every "\n" as CR LF, as a DOS text file holds it.
inline std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

/// The lines of `text` without their "\n"; bytes after the last "\n" are
/// left out.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

/// `size` bytes from a linear congruential generator started at `seed`: the
/// same bytes on every run and machine, with no runs that would pack well.
inline std::string pseudo_random(size_t size, uint32_t seed) {
  std::string data(size, '\0');
  for (char& c : data) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 23);
  }
  return data;
}

}  // namespace test_support
