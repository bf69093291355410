// Writing archives: one member's header and data, and an archive with a
// member added or replaced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lzh {

/// A whole member (level-1 header, then the data packed the smallest way).
/// nullopt when the name does not fit a header or the data is 4 GiB or more.
std::optional<std::string> make_member(std::string_view name, std::string_view data, uint32_t dos_stamp);

/// The archive with `member` (from make_member, named `name`) added before
/// the end marker, or put in the place of a member of the same name without
/// directory (ASCII letters in any case). An empty `archive` is a new one.
/// Everything after the old end marker is dropped. False with a reason
/// when the old archive is not whole: it is never rewritten then.
bool add_member(std::string_view archive, std::string_view name, std::string_view member,
                std::string& result, std::string& reason);

}  // namespace lzh
