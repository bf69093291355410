#include "dos/code_page.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>

namespace dos {
namespace {

// Converts with iconv; input that does not convert (or is incomplete at the
// end) becomes '?' and the conversion goes on after it, so no input is lost
// silently and none is read past its end.
// skip_whole_character: a UTF-8 sequence that does not convert is passed over
// with its continuation bytes, so that one character gives one '?'.
std::string convert(std::string_view bytes, const char* to, const char* from,
                    bool skip_whole_character) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  std::string result;
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char buffer[256];
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    result.append(buffer, static_cast<size_t>(out - buffer));
    if (done != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    result += '?';
    do {
      ++in;
      --in_left;
    } while (skip_whole_character && in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
  }
  iconv_close(cd);
  return result;
}

bool names_utf8(const char* text) {
  if (text == nullptr) return false;
  std::string lower;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != '-') lower += c;
  }
  return lower == "utf8" || lower.find(".utf8") != std::string::npos;
}

}  // namespace

std::string cp932_to_utf8(std::string_view bytes) { return convert(bytes, "UTF-8", "CP932", false); }

std::string utf8_to_cp932(std::string_view text) { return convert(text, "CP932", "UTF-8", true); }

// The locale the environment names for characters, as newlocale picks it:
// the first of these that is set and not empty; nullptr when none is.
const char* named_character_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// A name that says UTF-8 answers at once: a locale of that name uses it,
// and one that is not installed is taken by its name anyway, so loading the
// locale (and the alias file read for a name not installed) would only
// cost time at every program start. Otherwise a locale object of our own
// tells, which leaves the process's locale (and with it the language of
// strerror) untouched; when the environment names a locale that is not
// installed, its name still tells what the terminal expects.
bool locale_is_utf8() {
  const char* named = named_character_locale();
  if (named != nullptr && names_utf8(named)) return true;
  locale_t own = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (own != static_cast<locale_t>(0)) {
    bool utf8 = names_utf8(nl_langinfo_l(CODESET, own));
    freelocale(own);
    return utf8;
  }
  return named != nullptr && names_utf8(named);
}

}  // namespace dos
