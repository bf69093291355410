// Recognising the header line of an ISH text and taking the restored file
// name from it. The name is outside input: it ends up in command texts and
// paths, so it is checked before anything is done with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr int16_t kOsMsDos = 0;
inline constexpr int16_t kOsMacintosh = 1;

/// The header's OS kind when the line is an ISH header line (it holds
/// "<<< ", "use" and " lines ] >>>", and "for MS-DOS" or "Mac"), else
/// nullopt. Matches never begin on a Shift-JIS second byte. The line may
/// also be such a line as people hold it today: quoted ("> <<< ..."), in
/// UTF-8, EUC-JP or ISO-2022-JP, or from a web page ("&lt;&lt;&lt; ...").
/// Every form holds "<<< " or "&lt;&lt;&lt; " as it stands, so a line
/// with neither is no header line in any form.
std::optional<int16_t> is_ish_header(std::string_view line);

/// How a header line was written, so that the lines after it are read the
/// same way: the quoting prefix before its "<<< ", and whether it came from
/// a web page.
struct HeaderForm {
  std::string prefix;
  bool html = false;
};

/// The header line in code page 932 with markup undone, when `line` is a
/// header line in one of the forms is_ish_header accepts (and `form`, when
/// given, says which); nullopt otherwise.
std::optional<std::string> ish_header_text(std::string_view line, HeaderForm* form = nullptr);

/// A line after a header line as that header's form gives it: markup
/// undone for a web page, the quoting prefix taken off where the line has
/// it.
std::string in_header_form(std::string_view line, const HeaderForm& form);

/// The restored name of a header line, in code page 932 as
/// ish::readings::name_in_code_page gives it, upper-cased: the second word
/// of the line when it begins with "<", else the second word after its
/// first "<".
/// Words are separated by blanks, tabs and newlines. nullopt when there is
/// no such word.
std::optional<std::string> take_restored_name(std::string_view header);

/// Why a restored name cannot be used as a plain file name.
enum class NameFault { kNone, kDrive, kSeparator, kDotName, kControl, kForbidden, kBrokenCharacter };

/// kNone for a plain file name: no drive, no '\' or '/', not "." or "..", no
/// control byte, none of < > | " * ? :. Shift-JIS second bytes are part of
/// their character and never count as such signs; a lead byte without a
/// valid second byte after it is kBrokenCharacter.
NameFault check_plain_name(std::string_view name);

}  // namespace frontend
