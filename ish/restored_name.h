// The file name a header record's 8.3 field gives on restore. The field is
// outside input: anything that is not a plain DOS file name is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ish {

/// "BASE.EXT" from the 11-byte field (a space ends each part; a two-byte
/// character cut by its field's end becomes '_'), in code page 932 as
/// readings::name_in_code_page gives it, or nullopt with `reason`
/// set when the name holds a drive, a directory part, a dot, a control
/// byte, one of < > | " * ? / \ :, starts with a space, or names a device.
std::optional<std::string> restored_name(std::string_view name83, std::string& reason);

}  // namespace ish
