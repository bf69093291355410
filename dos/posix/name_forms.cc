#include "dos/posix/name_forms.h"

#include <iconv.h>

#include <cerrno>

namespace dos::posix {
namespace {

bool all_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The whole text converted, or nullopt when any byte does not convert: a
// name must never be changed by a guess.
std::optional<std::string> convert_exactly(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string result;
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char buffer[256];
  bool complete = true;
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    result.append(buffer, static_cast<size_t>(out - buffer));
    if (done != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    complete = false;
    break;
  }
  iconv_close(cd);
  if (!complete) return std::nullopt;
  return result;
}

// Converted only where the way back gives the same bytes, so that a name
// read, written and read again stays one name (code page 932 has a few
// characters with two codes).
std::string round_trip_form(std::string_view text, const char* to, const char* from) {
  if (all_ascii(text)) return std::string(text);
  std::optional<std::string> there = convert_exactly(text, to, from);
  if (!there) return std::string(text);
  std::optional<std::string> back = convert_exactly(*there, from, to);
  if (!back || *back != text) return std::string(text);
  return *there;
}

}  // namespace

bool names_are_converted(std::optional<std::string_view> dos_names) {
  if (!dos_names) return true;
  std::string lower;
  for (char c : *dos_names) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower != "raw";
}

// Piece by piece between '/': a host path may join folders named in UTF-8
// with ones named in raw bytes, and '/' is never part of a character in
// either.
std::string dos_form(std::string_view host_text, bool convert) {
  if (!convert || all_ascii(host_text)) return std::string(host_text);
  std::string result;
  size_t start = 0;
  while (true) {
    size_t slash = host_text.find('/', start);
    std::string_view piece = host_text.substr(start, slash == std::string_view::npos ? slash : slash - start);
    result += round_trip_form(piece, "CP932", "UTF-8");
    if (slash == std::string_view::npos) break;
    result += '/';
    start = slash + 1;
  }
  return result;
}

std::string host_form(std::string_view dos_text, bool convert) {
  if (!convert) return std::string(dos_text);
  return round_trip_form(dos_text, "UTF-8", "CP932");
}

}  // namespace dos::posix
