// The files of one posting saved as separate files: the main name with the
// extensions volumes are given (.ISH, .I01 to .I99, then .ia0 to .ip0 for
// volumes 100 to 250), in any case, in volume order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace common {

/// Where the name after the last separator (\ / :) of a DOS path starts; a
/// 0x5C second byte is no separator.
size_t name_start(std::string_view path);

/// The place in volume order of a file name's extension: 0 for .ISH, 1 to
/// 250 for the volume extensions, nullopt for any other name.
std::optional<int> volume_order(std::string_view name);

/// The ordinary files beside `path` (itself included, when it is one) whose
/// main name is that of `path` and whose extension is a volume extension,
/// in volume order. Two names for one place (BIG.I01 and big.i01 on a host
/// that tells case) both come, in the host's order.
std::vector<std::string> posting_files(dos::DosServices& dos, const std::string& path);

}  // namespace common
