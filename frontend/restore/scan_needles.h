// The byte strings the scan looks for in whole blocks before it splits any
// line: a piece that holds none of them is passed over unexamined.
#pragma once

#include <array>
#include <string_view>

namespace frontend {

/// Every line that is_ish_header accepts holds at least one of these. A new
/// form of header (quoted, HTML-escaped, ...) adds its own opening here, or
/// the scan never shows it such a line.
/// Quoted, re-encoded (UTF-8, EUC-JP, ISO-2022-JP) headers keep the ASCII
/// opening; a web page escapes it.
inline constexpr std::array<std::string_view, 2> kHeaderNeedles = {"<<< ", "&lt;&lt;&lt; "};

/// The header needles and what every mark line holds ("!!!"): what the scan
/// looks for while a header is pending.
inline constexpr std::array<std::string_view, kHeaderNeedles.size() + 1> kHeaderOrMarkNeedles = [] {
  std::array<std::string_view, kHeaderNeedles.size() + 1> all{};
  for (size_t i = 0; i < kHeaderNeedles.size(); ++i) all[i] = kHeaderNeedles[i];
  all[kHeaderNeedles.size()] = "!!!";
  return all;
}();

}  // namespace frontend
