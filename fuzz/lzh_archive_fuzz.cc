// LZH archives of any bytes: the project's reader (listing, each member's
// data through its decoder) and LHA.EXE's list and extract commands over an
// in-memory drive. Extraction writes only into its folder, and each file
// it leaves there holds the whole data of a member that decoded with its
// length and CRC checked: never a cut or damaged one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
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

// The data of every member that decoded whole; nullopt when one was too
// long to keep.
std::optional<std::vector<std::string>> sound_members(std::string_view archive) {
  std::vector<std::string> sound;
  lzh::ArchiveListing listing = lzh::list_archive(archive);
  for (const lzh::MemberEntry& member : listing.members) {
    if (member.data_offset > archive.size()) std::abort();
    if (member.kind != lzh::MemberKind::kFile) continue;
    std::string data;
    lzh::DataResult result = lzh::member_data(archive, member, [&](std::string_view piece) {
      if (data.size() + piece.size() > kOutputLimit) return false;
      data += piece;
      return true;
    });
    if (result == lzh::DataResult::kWriteFailed) return std::nullopt;
    if (result == lzh::DataResult::kOk) sound.push_back(std::move(data));
  }
  return sound;
}

int lha(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  return lzh::run_lha(dos, arguments, [](std::string_view) { return true; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view archive = fuzz::as_text(data, size);
  std::optional<std::vector<std::string>> sound = sound_members(archive);

  dos::MemoryDos dos;
  dos.add_directory("C:\\WORK");
  dos.add_directory("C:\\OUT");
  dos.set_current("C:\\WORK");
  dos.add_file("C:\\WORK\\IN.LZH", archive);
  lha(dos, {"l", "-n1", "IN.LZH"});
  lha(dos, {"l", "-n1", "IN.LZH", "*.TXT"});
  lha(dos, {"e", "IN.LZH", "C:\\OUT\\"});

  for (const std::string& entry : dos.listing()) {
    if (entry == "C:\\" || entry == "C:\\WORK\\" || entry == "C:\\WORK\\IN.LZH" || entry == "C:\\OUT\\") continue;
    if (!entry.starts_with("C:\\OUT\\")) std::abort();
    if (!sound || entry.ends_with('\\')) continue;
    std::optional<std::string> contents = dos.file(entry);
    if (!contents || std::find(sound->begin(), sound->end(), *contents) == sound->end()) std::abort();
  }
  if (dos.file("C:\\WORK\\IN.LZH") != archive) std::abort();
  return 0;
}
