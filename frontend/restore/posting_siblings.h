// The other files of a posting saved as separate files: the same main name
// with the extensions the front end gives volumes, in volume order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace frontend {

/// The place of a name's extension in volume order: 0 for .ISH, n for the
/// extension of volume n (any case); nullopt for other names.
std::optional<int> posting_volume(std::string_view name);

/// The ordinary files beside `path` that belong to its posting (main name
/// and a volume extension, any case), in volume order, `path` itself left
/// out.
std::vector<std::string> posting_siblings(dos::DosServices& dos, const std::string& path);

/// The posting a volume-named path belongs to, the same for all its files:
/// the directory and main name upper-cased; "" for other names.
std::string posting_key(std::string_view path);

}  // namespace frontend
