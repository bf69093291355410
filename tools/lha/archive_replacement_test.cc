// LHA a onto an archive that exists: the new archive takes the old one's
// place in one step, once its data is on the disk, so that a kill, an
// interrupt or a power loss at any moment finds the archive's name holding
// the old archive or the new one whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dos/memory/forwarding_dos.h"
#include "tools/lha/lha_command.h"

namespace lzh {
namespace {

constexpr char kArchive[] = "C:\\ARC.LZH";

int lha(dos::DosServices& dos, const std::vector<std::string>& arguments) {
  return run_lha(dos, arguments, [](std::string_view) { return true; });
}

// A folder with ARC.LZH holding A.TXT, and B.TXT to add.
void set_up(dos::MemoryDos& memory) {
  memory.add_file("C:\\A.TXT", "the first member, already packed");
  memory.add_file("C:\\B.TXT", std::string(5000, 'b'));
  ASSERT_EQ(lha(memory, {"a", "ARC.LZH", "A.TXT"}), kAllDone);
}

std::string archive_with_b_added() {
  dos::MemoryDos memory;
  set_up(memory);
  EXPECT_EQ(lha(memory, {"a", "ARC.LZH", "B.TXT"}), kAllDone);
  return memory.file(kArchive).value_or("");
}

bool has_temporary(const dos::MemoryDos& memory) {
  for (const std::string& path : memory.listing()) {
    if (path.find("LHA$") != std::string::npos) return true;
  }
  return false;
}

// Takes what the archive's name holds after each step that changes names:
// where a kill would leave it. A step may be made to fail.
class WatchingDos : public dos::ForwardingDos {
 public:
  explicit WatchingDos(dos::MemoryDos& inner) : ForwardingDos(inner) {}
  bool rename(std::string_view from, std::string_view to) override { return seen(inner_.rename(from, to)); }
  bool replace_file(std::string_view from, std::string_view to) override {
    if (replace_fails) {
      errno = EIO;
      return seen(false);
    }
    return seen(inner_.replace_file(from, to));
  }
  bool link_file(std::string_view from, std::string_view to) override { return seen(inner_.link_file(from, to)); }
  bool remove(std::string_view path) override { return seen(inner_.remove(path)); }

  bool replace_fails = false;
  std::vector<std::optional<std::string>> held;  // by the archive's name, after each step

 private:
  bool seen(bool result) {
    held.push_back(inner_.file(kArchive));
    return result;
  }
};

TEST(ArchiveReplacement, AtEveryStepTheNameHoldsTheOldOrTheNewArchive) {
  const std::string added = archive_with_b_added();
  dos::MemoryDos memory;
  set_up(memory);
  const std::string old = *memory.file(kArchive);
  ASSERT_NE(old, added);
  WatchingDos watching(memory);
  EXPECT_EQ(lha(watching, {"a", "ARC.LZH", "B.TXT"}), kAllDone) << memory.console_error_text();
  ASSERT_FALSE(watching.held.empty());
  for (size_t i = 0; i < watching.held.size(); ++i) {
    SCOPED_TRACE(i);
    const std::optional<std::string>& held = watching.held[i];
    ASSERT_TRUE(held.has_value()) << "no archive under its name after step " << i;
    EXPECT_TRUE(*held == old || *held == added) << held->size() << " bytes under the name";
  }
  EXPECT_EQ(memory.file(kArchive), added);
  EXPECT_FALSE(has_temporary(memory)) << "no temporary or .BAK file stays";
}

TEST(ArchiveReplacement, TheNewArchiveIsOnTheDiskBeforeItReplacesTheOld) {
  dos::MemoryDos memory;
  set_up(memory);
  const size_t before = memory.disk_steps().size();
  EXPECT_EQ(lha(memory, {"a", "ARC.LZH", "B.TXT"}), kAllDone);
  const std::vector<std::string> steps(memory.disk_steps().begin() + static_cast<long>(before),
                                       memory.disk_steps().end());
  EXPECT_EQ(steps, (std::vector<std::string>{"flush C:\\LHA$0000.TMP", "replace C:\\LHA$0000.TMP C:\\ARC.LZH"}));
}

struct FailedStep {
  const char* guards;
  bool flush_fails;
  bool replace_fails;
  std::string message;
};

// A failure at either step leaves the old archive under its name, nothing
// else behind, and a failure status with the reason.
TEST(ArchiveReplacement, AFailedFlushOrReplacementLeavesTheOldArchive) {
  const FailedStep cases[] = {
      {"the flush fails", true, false, "LHA: ARC.LZH: cannot write: " + std::string(std::strerror(EIO)) + ", left unchanged\n"},
      {"the replacement fails", false, true,
       "LHA: cannot replace ARC.LZH: " + std::string(std::strerror(EIO)) + ", left unchanged\n"},
  };
  for (const FailedStep& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos memory;
    set_up(memory);
    const std::string old = *memory.file(kArchive);
    const std::vector<std::string> listing = memory.listing();
    if (c.flush_fails) memory.fail_flushes();
    WatchingDos watching(memory);
    watching.replace_fails = c.replace_fails;
    EXPECT_EQ(lha(watching, {"a", "ARC.LZH", "B.TXT"}), kInputUnusable);
    EXPECT_EQ(memory.console_error_text(), c.message);
    EXPECT_EQ(memory.file(kArchive), old);
    EXPECT_EQ(memory.listing(), listing);
    EXPECT_TRUE(memory.interrupt_removals().empty());
    for (const std::optional<std::string>& held : watching.held) EXPECT_EQ(held, old);
  }
}

}  // namespace
}  // namespace lzh
