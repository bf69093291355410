// The ways texts are changed on their way to people today, made in tests
// from the project's own texts with converters that are not the ones under
// test: the C library's iconv for the character sets (its transliteration
// widens half-width kana as mail software did), and plain encoders for
// quoting, wrapping, web pages and mail bodies.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ish::readings::testing_forms {

/// Each line of `text` (LF-ended; a CR before the LF stays with the line)
/// through `change`, joined again with `end`.
inline std::string per_line(std::string_view text, const std::function<std::string(std::string_view)>& change,
                            std::string_view end = "\n") {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += change(line);
    out += end;
    if (lf == std::string_view::npos) break;
    at = lf + 1;
  }
  return out;
}

/// `text` converted by iconv; a byte that does not convert is kept as it is
/// (prose of a log may hold characters the target lacks; ISH lines never do).
inline std::string iconv_convert(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no converter)";
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(cd, &in, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += *in++;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buffer, static_cast<size_t>(dst - buffer));
  iconv_close(cd);
  return out;
}

inline std::string as_utf8(std::string_view cp932) { return iconv_convert(cp932, "UTF-8", "CP932"); }
inline std::string as_euc_jp(std::string_view cp932) { return iconv_convert(cp932, "EUC-JP", "CP932"); }

/// One line as ISO-2022-JP mail: half-width kana widened by iconv's
/// transliteration, and a kana with its voicing mark joined into one
/// character as mail software did (in JIS X 0208 the voiced kana follows its
/// plain one, the semi-voiced the voiced; ヴ stands apart); a mark that
/// joins nothing is written as the full-width mark.
inline std::string as_widened_iso_2022_jp_line(std::string_view cp932) {
  // The transliteration tables come with a locale.
  static const bool locale_set = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  (void)locale_set;
  static const int kVoiceable[] = {0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B, 0x3D,
                                   0x3F, 0x41, 0x44, 0x46, 0x48, 0x4F, 0x52, 0x55, 0x58, 0x5B};
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    const unsigned char b = static_cast<unsigned char>(cp932[i]);
    size_t length = 1;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) length = 2;
    const bool kana = b >= 0xA1 && b <= 0xDF;
    std::string wide = b == 0xDE ? "\x1b$B!+\x1b(B" : b == 0xDF ? "\x1b$B!,\x1b(B"
                       : iconv_convert(cp932.substr(i, length), kana ? "ISO-2022-JP//TRANSLIT" : "ISO-2022-JP", "CP932");
    i += length;
    const unsigned char mark = i < cp932.size() ? static_cast<unsigned char>(cp932[i]) : 0;
    if (kana && (mark == 0xDE || mark == 0xDF) && wide.size() == 8 && wide[3] == 0x25) {
      const int cell = static_cast<unsigned char>(wide[4]);
      bool joins = false;
      for (int v : kVoiceable) joins |= v == cell && (mark == 0xDE || cell >= 0x4F);
      if (joins) {
        wide[4] = static_cast<char>(cell + (mark == 0xDE ? 1 : 2));
        ++i;
      } else if (cell == 0x26 && mark == 0xDE) {
        wide[4] = 0x74;
        ++i;
      }
    }
    out += wide;
  }
  return out;
}

inline std::string as_widened_iso_2022_jp(std::string_view cp932) {
  return per_line(cp932, as_widened_iso_2022_jp_line);
}

/// Lines longer than `width` columns cut as mail software wraps them, never
/// inside a double-byte character.
inline std::string wrapped(std::string_view text, size_t width) {
  return per_line(text, [width](std::string_view line) {
    std::string out;
    size_t column = 0;
    for (size_t i = 0; i < line.size();) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      const size_t length = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
      if (column + length > width) {
        out += '\n';
        column = 0;
      }
      out.append(line.substr(i, length));
      column += length;
      i += length;
    }
    return out;
  });
}

inline std::string quoted(std::string_view text, std::string_view prefix) {
  return per_line(text, [prefix](std::string_view line) { return std::string(prefix) + std::string(line); });
}

inline std::string as_web_page(std::string_view text) {
  std::string body = per_line(text, [](std::string_view line) {
    std::string out;
    for (char c : line) {
      switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
      }
    }
    return out + "<br>";
  });
  return "<html><head><title>log</title></head><body>\n<p>\n" + body + "</p>\n</body></html>\n";
}

/// The text as Windows programs save "Unicode": UTF-16 with a byte order
/// mark, little-endian or big-endian.
inline std::string as_utf16(std::string_view cp932, bool big_endian) {
  const std::string bom = big_endian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  return bom + iconv_convert(cp932, big_endian ? "UTF-16BE" : "UTF-16LE", "CP932");
}

/// The characters of a code page 932 line: each one's code point and its
/// bytes (a character that does not convert has none: 0).
struct Character {
  uint32_t point;
  std::string_view bytes;
};
inline std::vector<Character> characters(std::string_view cp932) {
  std::vector<Character> out;
  for (size_t i = 0; i < cp932.size();) {
    const unsigned char b = static_cast<unsigned char>(cp932[i]);
    const size_t length = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < cp932.size() ? 2 : 1;
    const std::string wide = iconv_convert(cp932.substr(i, length), "UTF-32LE", "CP932");
    if (wide.size() == 4) {
      uint32_t v = 0;
      for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(wide[static_cast<size_t>(k)]);
      out.push_back({v, cp932.substr(i, length)});
    } else {
      out.push_back({0, cp932.substr(i, length)});
    }
    i += length;
  }
  return out;
}

/// A page that writes every sign and every non-ASCII character of its
/// text as a numeric character reference, in hex and in decimal by turns
/// ("&#x3C;", "&#60;", "&#12354;"); letters and digits stay.
inline std::string as_referenced_web_page(std::string_view text) {
  std::string body = per_line(text, [](std::string_view line) {
    std::string out;
    bool hex = true;
    for (const Character& ch : characters(line)) {
      const uint32_t c = ch.point;
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        out += static_cast<char>(c);
        continue;
      }
      char reference[24];
      std::snprintf(reference, sizeof reference, hex ? "&#x%X;" : "&#%u;", static_cast<unsigned>(c));
      out += reference;
      hex = !hex;
    }
    return out + "<br>";
  });
  return "<html><body>\n" + body + "</body></html>\n";
}

/// A page that writes every blank as "&nbsp;" and every sign it has a
/// name for as a named entity, as page generators with a table of entities
/// do; other characters are written as they are, in code page 932. 5C and
/// 7E are the yen sign and the overline, as Shift_JIS converters read them.
inline std::string as_entity_web_page(std::string_view text) {
  static const std::pair<uint32_t, const char*> kNames[] = {
      {' ', "nbsp"}, {'<', "lt"}, {'>', "gt"}, {'&', "amp"}, {'"', "quot"}, {'\'', "apos"},
      {0x5C, "yen"}, {0x7E, "oline"},
      {0xA7, "sect"}, {0xA8, "uml"}, {0xB0, "deg"}, {0xB1, "plusmn"}, {0xB4, "acute"}, {0xB6, "para"},
      {0xD7, "times"}, {0xF7, "divide"}, {0x391, "Alpha"}, {0x392, "Beta"}, {0x393, "Gamma"}, {0x394, "Delta"},
      {0x3A3, "Sigma"}, {0x3A9, "Omega"}, {0x3B1, "alpha"}, {0x3B2, "beta"}, {0x3B3, "gamma"}, {0x3B4, "delta"},
      {0x3BB, "lambda"}, {0x3BC, "mu"}, {0x3C0, "pi"}, {0x3C3, "sigma"}, {0x3C9, "omega"},
      {0x2018, "lsquo"}, {0x2019, "rsquo"}, {0x201C, "ldquo"}, {0x201D, "rdquo"}, {0x2020, "dagger"},
      {0x2021, "Dagger"}, {0x2025, "nldr"}, {0x2026, "hellip"}, {0x2030, "permil"}, {0x2032, "prime"},
      {0x2033, "Prime"}, {0x2190, "larr"}, {0x2191, "uarr"}, {0x2192, "rarr"}, {0x2193, "darr"},
      {0x21D2, "rArr"}, {0x21D4, "hArr"}, {0x2200, "forall"}, {0x2202, "part"}, {0x2203, "exist"},
      {0x2207, "nabla"}, {0x2208, "isin"}, {0x220B, "ni"}, {0x221A, "radic"}, {0x221D, "prop"},
      {0x221E, "infin"}, {0x2220, "ang"}, {0x2227, "and"}, {0x2228, "or"}, {0x2229, "cap"}, {0x222A, "cup"},
      {0x222B, "int"}, {0x2234, "there4"}, {0x2261, "equiv"}, {0x2282, "sub"}, {0x2283, "sup"},
      {0x2286, "sube"}, {0x2287, "supe"}, {0x2260, "ne"}, {0x2266, "lE"}, {0x2267, "gE"}, {0x25CB, "cir"},
  };
  std::string body = per_line(text, [](std::string_view line) {
    std::string out;
    for (const Character& ch : characters(line)) {
      const char* name = nullptr;
      for (const auto& [point, n] : kNames)
        if (point == ch.point) name = n;
      if (name) out += std::string("&") + name + ";";
      else out.append(ch.bytes);
    }
    return out + "<br>";
  });
  return "<html><body>\n" + body + "</body></html>\n";
}

/// A page whose whole text stands on one line: the lines escaped as
/// as_web_page does, joined by `tag` ("<br />", "<BR>", "</p><p>").
inline std::string as_one_line_web_page(std::string_view text, std::string_view tag,
                                        std::string (*page)(std::string_view) = nullptr) {
  std::string lines = page ? page(text) : as_web_page(text);
  // The page's own line ends become the tag (the page makers end each line
  // with "<br>" and a line end).
  std::string out;
  size_t at = 0;
  for (size_t br = lines.find("<br>\n"); br != std::string::npos; at = br + 5, br = lines.find("<br>\n", at)) {
    out.append(lines, at, br - at);
    out += tag;
  }
  out.append(lines, at, std::string::npos);
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out + "\n";
}

inline std::string quoted_printable(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  return per_line(text, [](std::string_view line) {
    std::string out;
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      std::string piece;
      if (b == '=' || b >= 0x7F || b < 0x20 || (b == ' ' && i + 1 == line.size())) {
        piece = {'=', kHex[b >> 4], kHex[b & 15]};
      } else {
        piece = std::string(1, static_cast<char>(b));
      }
      if (column + piece.size() > 75) {
        out += "=\r\n";
        column = 0;
      }
      out += piece;
      column += piece.size();
    }
    return out;
  }, "\r\n");
}

inline std::string base64(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    if ((column += 4) == 76) {
      out += "\r\n";
      column = 0;
    }
  }
  if (column != 0) out += "\r\n";
  return out;
}

/// An empty line after every line, as some editors and log viewers save.
inline std::string blank_line_after_each(std::string_view text) {
  return per_line(text, [](std::string_view line) { return std::string(line) + "\n"; });
}

/// Each line behind a prefix that grows with its number (from 1), as log
/// viewers and editors put line numbers or time stamps before lines.
inline std::string numbered(std::string_view text, const std::function<std::string(int)>& prefix) {
  int n = 0;
  return per_line(text, [&](std::string_view line) { return prefix(++n) + std::string(line); });
}

/// "0001: ", an editor's line numbers.
inline std::string editor_numbers(int n) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d: ", n);
  return s;
}
/// The right-aligned number and tab of cat -n.
inline std::string cat_n_numbers(int n) {
  char s[32];
  std::snprintf(s, sizeof s, "%6d\t", n);
  return s;
}
/// "[12:34:56] ", a time of day a second a line.
inline std::string clock_stamp(int n) {
  const int t = 12 * 3600 + 34 * 60 + n;
  char s[32];
  std::snprintf(s, sizeof s, "[%02d:%02d:%02d] ", t / 3600 % 24, t / 60 % 60, t % 60);
  return s;
}
/// "[2026-12-01 12:34] ", a date and a time of day a minute a line.
inline std::string date_stamp(int n) {
  const int t = 12 * 60 + 34 + n;
  char s[40];
  std::snprintf(s, sizeof s, "[2026-12-%02d %02d:%02d] ", 1 + t / 1440 % 28, t / 60 % 24, t % 60);
  return s;
}

/// format=flowed text (RFC 3676) with DelSp=yes: a line longer than `width`
/// is cut into pieces that end in a blank (a soft line break, the blank not
/// part of the text), and a piece beginning with a blank, '>' or "From " is
/// stuffed with one blank. With `depth` > 0 the lines were quoted that deep
/// ('>' signs and the blank after them).
inline std::string flowed(std::string_view text, size_t width, int depth = 0) {
  return per_line(text, [width, depth](std::string_view line) {
    const std::string quote = depth > 0 ? std::string(static_cast<size_t>(depth), '>') + " " : "";
    auto stuffed = [&](std::string_view piece) {
      const bool stuff = depth == 0 && !piece.empty() &&
                         (piece[0] == ' ' || piece[0] == '>' || piece.substr(0, 5) == "From ");
      return quote + (stuff ? " " : "") + std::string(piece);
    };
    std::string out;
    // Room for the quote, a stuffing blank and the soft break's blank.
    const size_t room = width - quote.size() - 2;
    size_t at = 0;
    while (line.size() - at > room + 1) {
      // Not between the bytes of a double-byte character.
      size_t length = 0;
      while (length < room) {
        const unsigned char b = static_cast<unsigned char>(line[at + length]);
        const size_t size = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (length + size > room) break;
        length += size;
      }
      out += stuffed(line.substr(at, length)) + " \n";
      at += length;
    }
    return out + stuffed(line.substr(at));
  });
}

/// A saved mail whose body is format=flowed with DelSp=yes, sent as it is.
inline std::string flowed_mail(std::string_view text, size_t width) {
  return "From: someone@example.net\n"
         "Subject: the posting\n"
         "MIME-Version: 1.0\n"
         "Content-Type: text/plain; charset=Shift_JIS; format=flowed; delsp=yes\n"
         "Content-Transfer-Encoding: 8bit\n\n" +
         flowed(text, width) + "\n";
}

/// One mail of an mbox file carrying `body` (already in `charset`).
inline std::string mail(std::string_view body, std::string_view coding, std::string_view charset = "Shift_JIS") {
  std::string out =
      "From someone@example.net Sat Mar 16 12:00:00 1996\n"
      "From: someone@example.net\n"
      "Subject: the posting\n"
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain;\n charset=\"" + std::string(charset) + "\"\n"
      "Content-Transfer-Encoding: " + std::string(coding) + "\n\n";
  out += coding == "base64" ? base64(body) : coding == "quoted-printable" ? quoted_printable(body) : std::string(body);
  return out + "\n";
}

/// A multipart mail: a short text part, then `body` as a base64 attachment.
inline std::string multipart_mail(std::string_view body) {
  return "From: someone@example.net\n"
         "Subject: two parts\n"
         "MIME-Version: 1.0\n"
         "Content-Type: multipart/mixed; boundary=\"=_cut here_\"\n\n"
         "This is a multi-part message.\n"
         "--=_cut here_\n"
         "Content-Type: text/plain; charset=us-ascii\n\n"
         "The posting is attached.\n"
         "--=_cut here_\n"
         "Content-Type: text/plain; charset=Shift_JIS; name=\"post.txt\"\n"
         "Content-Transfer-Encoding: base64\n\n" +
         base64(body) + "--=_cut here_--\nepilogue\n";
}

}  // namespace ish::readings::testing_forms
