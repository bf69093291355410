// Member names are outside input: reducing a stored name to a plain file
// name that cannot lead out of the destination folder.
#pragma once

#include <string>
#include <string_view>

namespace lzh {

/// A plain file name, or why the member is refused (name empty then).
struct NameCheck {
  std::string name;
  std::string refusal;
};

/// The file name of a member without its directory part. stored_name is the
/// header's name: a base-header name may carry a relative directory part
/// ('\' or '/' outside Shift-JIS double-byte characters), which is dropped;
/// a name from the name extension may not. directory holds the directory
/// extension (0xFF after each part). An absolute path ("\\SUB\\X.TXT") gives
/// its last part like a relative one. A name in UTF-8 is taken in code page
/// 932 as ish::readings::name_in_code_page gives it. Refused: a drive, a
/// ".." part anywhere, an empty name, "." , control bytes and the characters
/// DOS names cannot hold (< > | " * ? / \ :).
NameCheck plain_member_name(std::string_view stored_name, bool name_from_extension,
                            std::string_view directory);

}  // namespace lzh
