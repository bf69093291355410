// The one reading of a restored file's name that ISH.COM (from the header
// record) and the front end (from the header line) share, so that the file
// one writes is the file the other looks for. A posting made where names
// were not converted carries its host's UTF-8 bytes, while the front end
// reads a header line that is UTF-8 as UTF-8: both take such a name in its
// code page 932 form.
#pragma once

#include <string>
#include <string_view>

namespace ish::readings {

/// The code page 932 form of a name that is UTF-8 with characters beyond
/// ASCII, all of which have one; any other name as it stands.
std::string name_in_code_page(std::string_view name);

}  // namespace ish::readings
