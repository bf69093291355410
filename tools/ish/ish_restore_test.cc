// ISH.COM's restore through small buffers, and what it does when the disk
// fills, another run takes a name, memory runs out or the input is a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "dos/memory/forwarding_dos.h"
#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/encoder.h"
#include "tools/ish/ish_command.h"
#include "tools/ish/ish_restore.h"
#include "ish/test_files.h"

namespace ish {
namespace {

using ish::testing_support::crlf_ish_text;

using test_support::lines_of;
using test_support::pseudo_random;
using dos::ForwardingDos;

// The volumes of a multi-volume text, last first.
std::string reversed_volumes(const std::string& text) {
  std::vector<std::string> volumes;
  for (const std::string& l : lines_of(text)) {
    if (l.rfind("<<< ", 0) == 0 && l.find("Part") == std::string::npos) volumes.emplace_back();
    volumes.back() += l + "\r\n";
  }
  EXPECT_GE(volumes.size(), 3u);
  std::string out;
  for (size_t i = volumes.size(); i-- > 0;) out += "chatter between volumes\r\n" + volumes[i];
  return out;
}

// The console line on one file.
std::string line_about(const std::string& console, const std::string& name) {
  for (const std::string& l : lines_of(console))
    if (l.rfind("ISH: " + name + " : ", 0) == 0) return l;
  return "";
}

bool is_temporary(const std::string& path) { return path.find(".$$$") != std::string::npos; }

size_t temporaries(const dos::MemoryDos& dos) {
  std::vector<std::string> all = dos.listing();
  return static_cast<size_t>(std::count_if(all.begin(), all.end(), is_temporary));
}

struct Sample {
  std::string big = pseudo_random(3u << 20, 21);
  std::string multi = pseudo_random(1500000, 22);
  std::string small = pseudo_random(900, 23);
  std::string log = "From: someone\r\n" + crlf_ish_text(big, jis7_packing(), "BIG.BIN") +
                    std::string(5000, 'x') + "\r\n" +
                    reversed_volumes(crlf_ish_text(multi, shift_jis_packing(), "MULTI.BIN", 3000)) +
                    crlf_ish_text(small, non_kana_packing(), "SMALL.BIN") + "-- \r\n";
};

const Sample& sample() {
  static const Sample s;
  return s;
}

TEST(IshStreaming, AFewMegabytesThroughSmallBuffers) {
  for (size_t buffer : {size_t{1000}, size_t{4096}, size_t{1} << 18}) {
    SCOPED_TRACE(buffer);
    dos::MemoryDos dos;
    dos.add_file("C:\\LOG.TXT", sample().log);
    dos.add_directory("C:\\OUT");
    RestoreRequest request{"C:\\LOG.TXT", "C:\\OUT", OsFilter::kAll, buffer};
    EXPECT_EQ(restore_texts(dos, request), 0) << dos.console_error_text();
    EXPECT_EQ(dos.file("C:\\OUT\\BIG.BIN"), sample().big);
    EXPECT_EQ(dos.file("C:\\OUT\\MULTI.BIN"), sample().multi);
    EXPECT_EQ(dos.file("C:\\OUT\\SMALL.BIN"), sample().small);
    EXPECT_EQ(temporaries(dos), 0u);
    EXPECT_TRUE(dos.interrupt_removals().empty());
  }
}

// More cut texts than there are temporary names from the first one tried
// to ISH9999.$$$, then a whole one: the numbers come round to ISH0000.$$$.
TEST(IshStreaming, TemporaryNamesComeRoundAgain) {
  std::string log;
  for (int i = 0; i < 50; ++i) {
    std::vector<std::string> lines = lines_of(crlf_ish_text("x", jis7_packing(), "C" + std::to_string(i) + ".BIN"));
    for (size_t l = 0; l < 4; ++l) log += lines[l] + "\n";  // the header lines, no data
  }
  log += crlf_ish_text(sample().small, jis7_packing(), "SMALL.BIN");
  dos::MemoryDos dos;
  dos.add_file("C:\\LOG.TXT", log);
  RestoreRequest request{"C:\\LOG.TXT", "", OsFilter::kAll, 1 << 16};
  request.first_temporary_number = 9980;
  EXPECT_EQ(restore_texts(dos, request), 1);
  EXPECT_TRUE(dos.file("C:\\SMALL.BIN") == sample().small) << line_about(dos.console_error_text(), "SMALL.BIN");
  EXPECT_EQ(temporaries(dos), 0u);
}

// The disk fills while a temporary file is written: no final name, no
// temporary left, and the status says so.
class FullDiskDos : public ForwardingDos {
 public:
  FullDiskDos(dos::MemoryDos& inner, size_t limit) : ForwardingDos(inner), limit_(limit) {}
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
    std::unique_ptr<dos::File> file = inner_.open(p, m);
    if (file && m == dos::Mode::kCreateNewBinary) inner_.limit_file_size(p, limit_);
    return file;
  }

 private:
  size_t limit_;
};

TEST(IshStreaming, AFullDiskLeavesNoFile) {
  struct Case {
    size_t limit;
    const char* guards;
  };
  const Case cases[] = {
      {0, "the first write fails"},
      {300000, "a write part-way fails"},
      {500000, "the small text and the volumes fit, the joined volumes do not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos memory;
    memory.add_file("C:\\LOG.TXT", sample().log);
    memory.add_directory("C:\\OUT");
    FullDiskDos full(memory, c.limit);
    RestoreRequest request{"C:\\LOG.TXT", "C:\\OUT", OsFilter::kAll, 4096};
    EXPECT_EQ(restore_texts(full, request), 1);
    EXPECT_FALSE(memory.exists("C:\\OUT\\BIG.BIN"));
    EXPECT_FALSE(memory.exists("C:\\OUT\\MULTI.BIN"));
    EXPECT_EQ(memory.exists("C:\\OUT\\SMALL.BIN"), c.limit > 900);
    for (const char* name : {"BIG.BIN", "MULTI.BIN"}) {
      std::string said = line_about(memory.console_error_text(), name);
      EXPECT_NE(said.find("cannot write (File too large), no file written"), std::string::npos) << said;
    }
    EXPECT_EQ(temporaries(memory), 0u);
    EXPECT_TRUE(memory.interrupt_removals().empty());
  }
}

// A restore folder the user may not write: every create there fails with
// EACCES, and the message gives that reason, not the probe's that follows.
class ReadOnlyFolderDos : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
    if (m == dos::Mode::kCreateNewBinary && p.starts_with("C:\\OUT\\")) {
      errno = EACCES;
      return nullptr;
    }
    return inner_.open(p, m);
  }
};

TEST(IshStreaming, AFolderThatCannotBeWrittenIsNamedForThatReason) {
  dos::MemoryDos memory;
  memory.add_file("C:\\IN.TXT", crlf_ish_text(sample().small, jis7_packing(), "SMALL.BIN"));
  memory.add_directory("C:\\OUT");
  ReadOnlyFolderDos read_only(memory);
  RestoreRequest request{"C:\\IN.TXT", "C:\\OUT", OsFilter::kAll, 4096};
  EXPECT_EQ(restore_texts(read_only, request), 1);
  std::string said = line_about(memory.console_error_text(), "SMALL.BIN");
  EXPECT_NE(said.find("cannot write (" + std::string(std::strerror(EACCES)) + ")"), std::string::npos) << said;
  EXPECT_EQ(temporaries(memory), 0u);
}

// Another run creates the temporary name just after this run found it
// free: the name must not be shared, and each name is registered for an
// interrupt while it is unfinished.
class RacingDos : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  // Whichever comes first, a look at the name or the creating open, the
  // other run gets there before.
  std::optional<uint8_t> attributes(std::string_view p) override {
    race(p);
    return inner_.attributes(p);
  }
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
    if (m != dos::Mode::kReadBinary) race(p);
    return inner_.open(p, m);
  }
  bool rename(std::string_view from, std::string_view to) override {
    registered_at_rename.push_back(inner_.interrupt_removals());
    return inner_.rename(from, to);
  }
  std::vector<std::vector<std::string>> registered_at_rename;
  std::string other;

 private:
  void race(std::string_view p) {
    if (!other.empty() || !is_temporary(std::string(p)) || inner_.exists(p)) return;
    inner_.add_file(p, "the other run's data");
    other = std::string(p);
  }
};

TEST(IshStreaming, TemporaryNamesAreTakenWholeAndRegistered) {
  dos::MemoryDos memory;
  memory.add_file("C:\\IN.TXT", crlf_ish_text(sample().small, jis7_packing(), "SMALL.BIN"));
  RacingDos racing(memory);
  EXPECT_EQ(run_ish(racing, {"C:\\IN.TXT", "/r"}, nullptr), 0) << memory.console_error_text();
  EXPECT_EQ(memory.file("C:\\SMALL.BIN"), sample().small);
  ASSERT_FALSE(racing.other.empty());
  EXPECT_EQ(memory.file(racing.other), "the other run's data");
  ASSERT_EQ(racing.registered_at_rename.size(), 1u);
  ASSERT_EQ(racing.registered_at_rename[0].size(), 1u);
  EXPECT_TRUE(is_temporary(racing.registered_at_rename[0][0]));
  EXPECT_NE(racing.registered_at_rename[0][0], racing.other);
  EXPECT_TRUE(memory.interrupt_removals().empty()) << "forgotten once renamed";
}

TEST(IshStreaming, AnInterruptRemovesTheUnfinishedFiles) {
  // Interrupted while the third piece is begun: the volumes kept so far are
  // registered, and the interrupt leaves only the input.
  class InterruptingDos : public ForwardingDos {
   public:
    using ForwardingDos::ForwardingDos;
    std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
      if (m == dos::Mode::kCreateNewBinary && ++creates_ == 3) {
        for (const std::string& path : inner_.interrupt_removals()) registered.push_back("C:\\" + path);
        for (const std::string& path : inner_.listing())
          if (is_temporary(path)) held.push_back(path);
        inner_.interrupt();
        after = inner_.listing();
        throw std::bad_alloc();  // the process would end here
      }
      return inner_.open(p, m);
    }
    std::vector<std::string> registered, held, after;

   private:
    int creates_ = 0;
  };
  dos::MemoryDos memory;
  memory.add_file("C:\\LOG.TXT", reversed_volumes(crlf_ish_text(sample().multi, jis8_packing(), "M.BIN", 3000)));
  InterruptingDos dos(memory);
  run_ish(dos, {"C:\\LOG.TXT", "/r"}, nullptr);
  EXPECT_EQ(dos.held.size(), 2u);
  std::sort(dos.registered.begin(), dos.registered.end());
  EXPECT_EQ(dos.registered, dos.held);
  EXPECT_EQ(dos.after, std::vector<std::string>{"C:\\LOG.TXT"});
}

// Memory runs out part-way: a clear message, status 2, no file and no
// temporary file left.
class ShortOfMemoryDos : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  bool rename(std::string_view, std::string_view) override { throw std::bad_alloc(); }
};

TEST(IshStreaming, OutOfMemoryIsAClearFailure) {
  dos::MemoryDos memory;
  memory.add_file("C:\\IN.TXT", crlf_ish_text(sample().small, jis7_packing(), "SMALL.BIN"));
  ShortOfMemoryDos dos(memory);
  EXPECT_EQ(run_ish(dos, {"C:\\IN.TXT", "/r"}, nullptr), 2);
  EXPECT_EQ(memory.console_error_text(), "ISH: out of memory\n");
  EXPECT_EQ(memory.listing(), std::vector<std::string>{"C:\\IN.TXT"});
  EXPECT_TRUE(memory.interrupt_removals().empty());
}

TEST(IshStreaming, InputsThatAreNoFilesAreRefused) {
  const char* const inputs[] = {"Z:\\DEV\\ZERO", "C:\\FIFO"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    dos::MemoryDos memory;
    memory.add_drive('Z');
    memory.add_device(input);
    memory.add_file("C:\\A.LZH", "archive");
    for (const char* mode : {"/r", "/s7"}) {
      std::string output;
      int status = run_ish(memory, {input, mode}, [&output](std::string_view b) {
        output.append(b);
        return true;
      });
      EXPECT_EQ(status, 2);
      EXPECT_EQ(output, "");
    }
    EXPECT_EQ(memory.console_error_text(), "ISH: " + std::string(input) + " is not an ordinary file\n" +
                                               "ISH: " + std::string(input) + " is not an ordinary file\n");
  }
}

// An interrupt at any step, the creating of a piece file included, leaves
// no piece file behind: each is made and registered in one step.
TEST(IshStreaming, AnInterruptAtAnyStepLeavesNoPieceFile) {
  auto set_up = [](dos::MemoryDos& memory) {
    memory.add_file("C:\\LOG.TXT", reversed_volumes(crlf_ish_text(sample().multi, jis8_packing(), "M.BIN", 3000)));
  };
  dos::MemoryDos whole;
  set_up(whole);
  ASSERT_EQ(run_ish(whole, {"C:\\LOG.TXT", "/r"}, nullptr), 0) << whole.console_error_text();
  ASSERT_TRUE(whole.exists("C:\\M.BIN"));
  for (size_t step = 1; step <= whole.steps(); ++step) {
    SCOPED_TRACE(step);
    dos::MemoryDos memory;
    set_up(memory);
    memory.interrupt_at_step(step);
    run_ish(memory, {"C:\\LOG.TXT", "/r"}, nullptr);
    ASSERT_TRUE(memory.interrupted());
    EXPECT_EQ(temporaries(memory), 0u);
  }
}

}  // namespace
}  // namespace ish
