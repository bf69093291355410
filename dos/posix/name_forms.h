// File names between the host and the DOS programs. Linux names are bytes,
// and people write them in UTF-8; the programs speak code page 932. So, as
// Wine maps Unix names, a host name in UTF-8 that has a code page 932 form is
// presented in that form, and a name a program writes in code page 932 is
// stored in UTF-8. Every other name passes as its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos::posix {

/// True when names are converted: unless DOSNAMES is "raw" (any case), which
/// keeps every name byte for byte. The locale has no say: a name's form on
/// disk must not depend on the settings of whoever made or reads a posting,
/// or a posting made in one locale names a file that a restore in another
/// cannot find.
bool names_are_converted(std::optional<std::string_view> dos_names);

/// The DOS form of a host name or path (each piece between '/' on its own):
/// its code page 932 form when the piece is UTF-8 with non-ASCII characters that all have one, and converting
/// that form back gives the same text; else the bytes as they are. With
/// `convert` false, always the bytes.
std::string dos_form(std::string_view host_text, bool convert);

/// The host form of a DOS name or path: UTF-8 when the text holds non-ASCII
/// code page 932 characters that all convert and come back the same; else
/// the bytes as they are (also with `convert` false). A name stored in this
/// form is presented again as `dos_text` by dos_form.
std::string host_form(std::string_view dos_text, bool convert);

}  // namespace dos::posix
