// LHA.EXE under faults: a temporary name taken between looking and making,
// an interrupt, a full disk, no memory left, inputs that are no ordinary
// files. Each time nothing unfinished stays and the reason is reported.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <set>

#include "dos/memory/memory_dos.h"
#include "tools/lha/crafted_members.h"
#include "tools/lha/lha_command.h"

namespace lzh {
namespace {

using testing::level0_member;

// Every mode but the two reading ones counts as writing, kCreateNewBinary included, so
// FaultyDos::open can put its faults on written files and leave the reading of archives and inputs
// alone.
bool writes(dos::Mode mode) { return mode != dos::Mode::kReadBinary && mode != dos::Mode::kReadText; }

// A file whose writes fail once `budget` bytes went in (a full disk), or
// throw as an allocation failing part-way would.
class FaultyFile final : public dos::File {
 public:
  // Takes over the real file and its own copy of the budget: the limit counts for each opened
  // file, not for the disk as a whole.
  FaultyFile(std::unique_ptr<dos::File> inner, size_t budget, bool out_of_memory)
      : inner_(std::move(inner)), budget_(budget), out_of_memory_(out_of_memory) {}
  bool read_line(std::string& piece, size_t limit) override { return inner_->read_line(piece, limit); }
  int read_char() override { return inner_->read_char(); }
  size_t read(char* buffer, size_t size) override { return inner_->read(buffer, size); }
  bool read_failed() const override { return inner_->read_failed(); }
  // A piece goes in whole or not at all: with 500 bytes of budget left, a piece of 600 is refused
  // and none of it reaches the inner file. errno is set as a full disk would set it, because the
  // command's message is built from it. The memory fault comes first and throws on the very first
  // write.
  bool write(std::string_view bytes) override {
    if (out_of_memory_) throw std::bad_alloc();
    if (bytes.size() > budget_) {
      errno = ENOSPC;
      return false;
    }
    budget_ -= bytes.size();
    return inner_->write(bytes);
  }
  int64_t tell() override { return inner_->tell(); }
  bool seek(int64_t position) override { return inner_->seek(position); }
  bool flush_to_disk() override { return inner_->flush_to_disk(); }
  bool close() override { return inner_->close(); }

 private:
  std::unique_ptr<dos::File> inner_;
  size_t budget_;
  bool out_of_memory_;
};

// An in-memory DOS that can be told to fail and that records what the command did. With its fields
// left at their defaults it acts as MemoryDos does, apart from the recording.
class FaultyDos final : public dos::MemoryDos {
 public:
  std::unique_ptr<dos::File> open(std::string_view path, dos::Mode mode) override {
    // Noted before the attempt, so that a refused open, such as creating a name already taken, is
    // on record too.
    opens.emplace_back(path, mode);
    std::unique_ptr<dos::File> file = MemoryDos::open(path, mode);
    // A failed open is handed on as null, since there is no file to wrap. A budget of SIZE_MAX
    // means no limit, and without a memory fault either, the plain file is returned.
    if (!file || !writes(mode) || (budget == SIZE_MAX && !out_of_memory)) return file;
    return std::make_unique<FaultyFile>(std::move(file), budget, out_of_memory);
  }
  // Hides a path from this look only. The file is still there, so an open that insists on a new
  // file runs into it; that is the gap between looking and making.
  std::optional<uint8_t> attributes(std::string_view path) override {
    if (unseen.count(std::string(path)) != 0) {
      errno = ENOENT;
      return std::nullopt;
    }
    return MemoryDos::attributes(path);
  }
  bool rename(std::string_view from, std::string_view to) override {
    // Taken before the base class renames, while the file still has its temporary name: this is
    // what an interrupt at that moment would remove.
    registered_at_rename.push_back(interrupt_removals());
    return MemoryDos::rename(from, to);
  }

  std::vector<std::pair<std::string, dos::Mode>> opens;
  std::set<std::string> unseen;  // looked at, they seem missing: made by another run since
  std::vector<std::vector<std::string>> registered_at_rename;
  size_t budget = SIZE_MAX;
  bool out_of_memory = false;
};

// Runs one command line and returns its exit status. Passing the DOS by reference keeps the
// overrides of FaultyDos in effect.
int lha(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  return run_lha(dos, arguments, [](std::string_view) { return true; });
}

// Looks for the temporary prefix anywhere in the full path, so leftovers in any folder are found.
// `except` excuses one exact path, the file that belongs to the other run.
bool has_temporary(const dos::MemoryDos& dos, std::string_view except = "") {
  for (const std::string& path : dos.listing()) {
    if (path.find("LHA$") != std::string::npos && path != except) return true;
  }
  return false;
}

// 65670 bytes that repeat every 91 lines (1992 bytes). That is well inside the 8 KiB window, so
// the text packs small but is far longer than the budgets used below when it is extracted.
std::string some_text() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i % 91) + " of some text\r\n";
  return text;
}

// One stored member and the zero byte that ends an archive.
const std::string kArchive = level0_member("M.TXT", "member data") + std::string(1, '\0');

TEST(Faults, TemporaryNamesAreNeverShared) {
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
    const char* taken;
    const char* made;
  };
  const Case cases[] = {
      {"adding", {"a", "NEW.LZH", "IN.TXT"}, "C:\\LHA$0000.TMP", "C:\\NEW.LZH"},
      {"extracting", {"e", "OLD.LZH", "OUT"}, "C:\\OUT\\LHA$0000.TMP", "C:\\OUT\\M.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    FaultyDos dos;
    dos.add_file("C:\\IN.TXT", some_text());
    dos.add_file("C:\\OLD.LZH", kArchive);
    dos.add_directory("C:\\OUT");
    // Another run made this name after it was looked at.
    dos.add_file(c.taken, "another run's data");
    // Now attributes() denies the file while creating it still fails, so the command must go on to
    // number 0001.
    dos.unseen.insert(c.taken);
    EXPECT_EQ(lha(dos, c.arguments), kAllDone) << dos.console_error_text();
    EXPECT_EQ(dos.file(c.taken), "another run's data");
    EXPECT_TRUE(dos.exists(c.made));
    EXPECT_FALSE(has_temporary(dos, c.taken));
    for (const auto& [path, mode] : dos.opens) {
      if (path.find("LHA$") != std::string::npos) {
        // Any other writing mode could open the other run's file and overwrite it. The refused
        // attempt at number 0000 is among the opens checked here.
        EXPECT_EQ(mode, dos::Mode::kCreateNewBinary) << path;
      }
    }
    // Until it took its final name the file was one an interrupt removes;
    // after that nothing is left registered.
    ASSERT_FALSE(dos.registered_at_rename.empty());
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ(dos.registered_at_rename.front().size(), 1u);
    EXPECT_NE(dos.registered_at_rename.front()[0].find("LHA$0001.TMP"), std::string::npos);
    EXPECT_TRUE(dos.interrupt_removals().empty());
  }
}

// A folder under a temporary name holds it as a file would: the next
// number is taken, and the folder is left alone.
TEST(Faults, FoldersUnderTemporaryNamesArePassedOver) {
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
    const char* folder;
    const char* made;
  };
  const Case cases[] = {
      {"adding to a new archive", {"a", "NEW.LZH", "IN.TXT"}, "C:\\LHA$0000.TMP", "C:\\NEW.LZH"},
      {"adding to an archive", {"a", "OLD.LZH", "IN.TXT"}, "C:\\LHA$0000.TMP", "C:\\OLD.LZH"},
      {"extracting", {"e", "OLD.LZH", "OUT"}, "C:\\OUT\\LHA$0000.TMP", "C:\\OUT\\M.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    // No faults are needed here: the folder is visible to every look from the start.
    dos::MemoryDos dos;
    dos.add_file("C:\\IN.TXT", some_text());
    dos.add_file("C:\\OLD.LZH", kArchive);
    dos.add_directory("C:\\OUT");
    dos.add_directory(c.folder);
    EXPECT_EQ(lha(dos, c.arguments), kAllDone) << dos.console_error_text();
    EXPECT_EQ(dos.console_error_text(), "");
    EXPECT_EQ(dos.entry_kind(c.folder), dos::EntryKind::kFolder);
    // A missing file is read as kArchive, so one comparison catches two failures: nothing was
    // made, or OLD.LZH was left as it was.
    EXPECT_NE(dos.file(c.made).value_or(kArchive), kArchive);
    // The temporary file that took the next number must have been renamed away, whichever of the
    // two folders it was made in.
    EXPECT_FALSE(dos.exists("C:\\LHA$0001.TMP"));
    EXPECT_FALSE(dos.exists("C:\\OUT\\LHA$0001.TMP"));
  }
}

TEST(Faults, FullDiskAndNoMemoryLeaveNothingHalfWritten) {
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
    size_t budget;
    bool out_of_memory;
    // The statuses differ by command: a member that cannot be written counts as refused in
    // extract_file, while a failed add, and running out of memory in either command, ends with
    // kInputUnusable.
    int status;
    std::string message;
  };
  // Asked of the C library, as the wording differs between platforms.
  const std::string no_space = std::strerror(ENOSPC);
  const Case cases[] = {
      {"adding on a full disk", {"a", "OLD.LZH", "IN.TXT"}, 300, false, kInputUnusable,
       "OLD.LZH: cannot write: " + no_space},
      {"extracting on a full disk", {"e", "BIG.LZH", "OUT"}, 2000, false, kSomethingRefused,
       "OUT\\IN.TXT: cannot write: " + no_space},
      {"adding without memory", {"a", "OLD.LZH", "IN.TXT"}, SIZE_MAX, true, kInputUnusable, "out of memory"},
      {"extracting without memory", {"e", "BIG.LZH", "OUT"}, SIZE_MAX, true, kInputUnusable, "out of memory"},
  };
  // An archive holding the text, made without faults.
  dos::MemoryDos maker;
  maker.add_file("C:\\IN.TXT", some_text());
  ASSERT_EQ(lha(maker, {"a", "BIG.LZH", "IN.TXT"}), kAllDone);
  const std::string big = *maker.file("C:\\BIG.LZH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    FaultyDos dos;
    dos.add_file("C:\\IN.TXT", some_text());
    dos.add_file("C:\\OLD.LZH", kArchive);
    dos.add_file("C:\\BIG.LZH", big);
    dos.add_directory("C:\\OUT");
    // Taken after the set-up and before the run, so an equal listing afterwards means that neither
    // a temporary file nor a target was left.
    const std::vector<std::string> before = dos.listing();
    dos.budget = c.budget;
    dos.out_of_memory = c.out_of_memory;
    EXPECT_EQ(lha(dos, c.arguments), c.status);
    EXPECT_NE(dos.console_error_text().find(c.message), std::string::npos) << dos.console_error_text();
    EXPECT_EQ(dos.listing(), before) << "no temporary file, no cut file";
    // The listing holds paths, not contents, so the old archive is also compared byte by byte.
    EXPECT_EQ(dos.file("C:\\OLD.LZH"), kArchive);
    // This holds for the exception too: unwinding must take the temporary file off the interrupt
    // list as well as delete it.
    EXPECT_TRUE(dos.interrupt_removals().empty());
  }
}

TEST(Faults, InputsThatAreNoOrdinaryFilesAreRefused) {
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
  };
  // The device stands in each place where a command reads its input: as the file to add and as the
  // archive itself.
  const Case cases[] = {
      {"file to add", {"a", "NEW.LZH", "FIFO"}},
      {"archive to extract", {"e", "FIFO"}},
      {"archive to list", {"l", "-n1", "FIFO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_device("C:\\FIFO");
    EXPECT_EQ(lha(dos, c.arguments), kInputUnusable);
    EXPECT_NE(dos.console_error_text().find("FIFO: not an ordinary file"), std::string::npos)
        << dos.console_error_text();
    // Matters for the adding case: the input must be refused before an archive is put in place.
    EXPECT_FALSE(dos.exists("C:\\NEW.LZH"));
    EXPECT_FALSE(has_temporary(dos));
  }
}

// An interrupt at any step, the creating of a temporary file included,
// leaves no temporary file behind: each is made and registered in one step.
TEST(Faults, AnInterruptAtAnyStepLeavesNoTemporaryFile) {
  const std::vector<std::vector<std::string>> commands = {{"a", "NEW.LZH", "IN.TXT"}, {"e", "OLD.LZH", "OUT"}};
  for (const std::vector<std::string>& arguments : commands) {
    SCOPED_TRACE(arguments[0]);
    // Shared by the counting run and the interrupted ones: step numbers mean the same in both only
    // if they start from the same files.
    auto set_up = [](dos::MemoryDos& dos) {
      dos.add_file("C:\\IN.TXT", some_text());
      dos.add_file("C:\\OLD.LZH", kArchive);
      dos.add_directory("C:\\OUT");
    };
    // An undisturbed run that shows how many steps the command takes. If it took 12, the loop
    // below makes 12 fresh runs, interrupted at steps 1 to 12.
    dos::MemoryDos whole;
    set_up(whole);
    ASSERT_EQ(lha(whole, arguments), kAllDone) << whole.console_error_text();
    for (size_t step = 1; step <= whole.steps(); ++step) {
      SCOPED_TRACE(step);
      dos::MemoryDos dos;
      set_up(dos);
      dos.interrupt_at_step(step);
      // The status is not checked, as it may depend on where the interrupt fell.
      lha(dos, arguments);
      // Without this a run that was never interrupted would pass and prove nothing.
      ASSERT_TRUE(dos.interrupted());
      // Finished files are not looked at: an interrupt after the rename may rightly find the
      // target in place.
      EXPECT_FALSE(has_temporary(dos));
    }
  }
}

}  // namespace
}  // namespace lzh
