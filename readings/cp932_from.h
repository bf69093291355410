// Turning a line that a later program re-encoded back into the code page 932
// bytes it was written in. Every character an ISH line can hold has one exact
// code page 932 form, so a conversion that succeeds gives the line's own
// bytes; one that meets anything without such a form fails instead of
// guessing.
#pragma once

#include <string>
#include <string_view>

namespace ish::readings {

/// Appends the code page 932 form of UTF-8 `text`; false (out unspecified)
/// when it is not valid UTF-8 or holds a character code page 932 lacks.
/// U+00A5 and U+203E count as 5C and 7E, as Shift_JIS converters give them.
bool cp932_from_utf8(std::string_view text, std::string& out);

/// The same for EUC-JP (JIS X 0208 pairs and 8E half-width kana).
bool cp932_from_euc_jp(std::string_view text, std::string& out);

/// The same for one line of ISO-2022-JP: it starts in ASCII, and escape
/// sequences switch to JIS X 0208 (ESC $ @, ESC $ B), to ASCII or Roman
/// (ESC ( B, ESC ( J) and to half-width kana (ESC ( I, or SO ... SI).
bool cp932_from_iso_2022_jp(std::string_view text, std::string& out);

/// Mail software widens half-width kana into full-width ones ("ｶﾞ" became
/// "ガ"); this maps every full-width katakana and kana sign back to its
/// half-width bytes, splitting voiced and semi-voiced kana into two. Other
/// characters are copied. True when anything was changed.
bool narrow_widened_kana(std::string_view cp932, std::string& out);

}  // namespace ish::readings
