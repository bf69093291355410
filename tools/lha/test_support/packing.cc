/*
 * Runs data through write_member in memory, then keeps only the packed bytes and the method it
 * chose.
 */
#include "tools/lha/test_support/packing.h"

#include "tools/lha/archive_writer.h"
#include "tools/lha/member_header.h"

namespace lzh {
namespace {

constexpr Packing kPackings[] = {{"-lh0-"}, {"-lh5-"}};

}  // namespace

// The result points into the static table, so it never dangles.
const Packing* packing_for(std::string_view method) {
  for (const Packing& p : kPackings) {
    if (method == p.method) return &p;
  }
  return nullptr;
}

PackedData pack_smallest(std::string_view data) {
  MemorySource source(data);
  MemoryTarget target;
  const WrittenMember member = write_member("DATA", 0, data.size(), source, target);
  const std::string& bytes = target.bytes();
  // Counted back from the end, whatever precedes the data: 60 bytes with packed_size 20 give 40.
  const size_t data_start = bytes.size() - static_cast<size_t>(member.packed_size);
  return {packing_for(member.method), bytes.substr(data_start)};
}

}  // namespace lzh
