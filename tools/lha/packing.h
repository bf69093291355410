// The ways this tool packs a member's data: stored (-lh0-) and compressed
// (-lh5-), each behind the same narrow type and picked from one table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lzh {

struct Packing {
  const char* method;  // the five bytes of the header, "-lh5-"
  /// The packed data when it comes to fewer than `limit` bytes, else
  /// nothing; a packing may give up as soon as it knows it cannot win.
  std::optional<std::string> (*pack_below)(std::string_view data, size_t limit);
};

/// The data packed the smallest way: -lh5- when that is smaller than the
/// data itself, otherwise (empty data included) -lh0-.
struct PackedData {
  const Packing* packing;
  std::string bytes;
};
PackedData pack_smallest(std::string_view data);

/// The packing for a method name, or nullptr.
const Packing* packing_for(std::string_view method);

}  // namespace lzh
