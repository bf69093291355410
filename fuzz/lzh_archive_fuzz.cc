// LZH archives of any bytes: the project's reader (listing, each member's
// data through its decoder) and LHA.EXE's list and extract commands over an
// in-memory drive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "fuzz/fuzz_input.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/lha_command.h"

namespace {

// A member that claims more data than its decoder gives is damaged; this
// bounds the work on one that claims gigabytes.
constexpr size_t kOutputLimit = size_t{64} << 20;

void read_every_member(std::string_view archive) {
  lzh::ArchiveListing listing = lzh::list_archive(archive);
  for (const lzh::MemberEntry& member : listing.members) {
    if (member.data_offset > archive.size()) std::abort();
    if (member.kind != lzh::MemberKind::kFile) continue;
    size_t total = 0;
    lzh::member_data(archive, member, [&](std::string_view piece) {
      total += piece.size();
      return total <= kOutputLimit;
    });
  }
}

int lha(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  return lzh::run_lha(dos, arguments, [](std::string_view) { return true; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view archive = fuzz::as_text(data, size);
  read_every_member(archive);

  dos::MemoryDos dos;
  dos.add_directory("C:\\WORK");
  dos.add_directory("C:\\OUT");
  dos.set_current("C:\\WORK");
  dos.add_file("C:\\WORK\\IN.LZH", archive);
  lha(dos, {"l", "-n1", "IN.LZH"});
  lha(dos, {"l", "-n1", "IN.LZH", "*.TXT"});
  lha(dos, {"e", "IN.LZH", "C:\\OUT\\"});
  // Extraction writes only into its folder: every other entry is as it was.
  for (const std::string& entry : dos.listing()) {
    if (entry.rfind("C:\\OUT\\", 0) != 0 && entry != "C:\\WORK\\" && entry != "C:\\WORK\\IN.LZH" &&
        entry != "C:\\OUT\\") {
      std::abort();
    }
  }
  if (dos.file("C:\\WORK\\IN.LZH") != archive) std::abort();
  return 0;
}
