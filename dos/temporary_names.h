// The rule every program follows when it numbers its temporary names
// (ISH0000.$$$, LHA$0000.TMP, HDRC0000.TMP, ...): a name that anything holds
// is passed over for the next number, whatever holds it.
#pragma once

#include <string_view>

#include "dos/dos_services.h"

namespace dos {

/// After an open of `path` in a create-new mode failed: true when the name
/// is held (a file, a folder, a device, a link, another run's temporary
/// file), so that the next number is tried; false for a failure that the
/// next name would meet as well (a folder that cannot be written, a full
/// disk). errno keeps the reason of the failed open either way.
bool temporary_name_is_held(DosServices& dos, std::string_view path);

}  // namespace dos
