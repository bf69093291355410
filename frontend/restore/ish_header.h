// Recognising the header text line of an ISH text and taking the name it
// gives, and the check of a restored name. The name is outside input: it
// ends up in command texts and paths, so it is checked before anything is
// done with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr int16_t kOsMsDos = 0;
inline constexpr int16_t kOsMacintosh = 1;

/// The header's OS kind when the line is an ISH header text line (it holds
/// "<<< ", "use" and " lines ] >>>", and "for MS-DOS" or "Mac"), else
/// nullopt. Matches never begin on a Shift-JIS second byte. The scan asks
/// it of the lines ISH.COM's readings give, in whatever form the log holds
/// them.
std::optional<int16_t> is_ish_header(std::string_view line);

/// The name a header text line gives (the scan names a text whose records
/// do not read by it; a text it files is named by its header record), in
/// code page 932 as ish::readings::name_in_code_page gives it, upper-cased:
/// the second word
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
