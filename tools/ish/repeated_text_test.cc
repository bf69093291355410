// ISH.COM on logs that hold the same texts many times: one file held per
// name, whatever the number of copies, one console line for the copies,
// and texts that only share a name still told apart by their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>

#include "dos/memory/forwarding_dos.h"
#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/crc.h"
#include "ish/encoder.h"
#include "tools/ish/ish_restore.h"
#include "ish/sha256_for_tests.h"

namespace ish {
namespace {

using test_support::lines_of;
using test_support::pseudo_random;
using testing_support::sha256_hex;

bool is_temporary(const std::string& path) { return path.find(".$$$") != std::string::npos; }

// Counts the temporary files made, and the most present at once.
class CountingDos : public dos::ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
    std::unique_ptr<dos::File> file = inner_.open(p, m);
    if (file && m == dos::Mode::kCreateNewBinary && is_temporary(std::string(p))) {
      ++made;
      std::vector<std::string> all = inner_.listing();
      most_held = std::max(most_held, static_cast<size_t>(std::count_if(all.begin(), all.end(), is_temporary)));
    }
    return file;
  }
  size_t made = 0;
  size_t most_held = 0;
};

// The digests the project publishes for its sample, by file name.
std::map<std::string, std::string> sample_digests() {
  std::map<std::string, std::string> digests;
  for (const test_support::SampleFile& file : test_support::sample_files()) digests[file.name] = file.sha256;
  return digests;
}

std::vector<std::string> sorted_lines(const std::string& console) {
  std::vector<std::string> lines = lines_of(console);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(RepeatedTexts, ALogOfManyCopiesHoldsOneFileAName) {
  constexpr int kCopies = 30;
  const std::string volumes_data = pseudo_random(200000, 33);
  EncodeOptions o;
  o.packing = &shift_jis_packing();
  o.name = "VOLUMES.BIN";
  o.line_limit = 1200;
  o.line_end = "\r\n";
  const std::string volumes = encode(volumes_data, o).text;
  struct Case {
    std::string before;  // ahead of the copies
    size_t made, most_held;
    const char* guards;
  };
  const Case cases[] = {
      {"", 3, 3, "the copies alone"},
      {volumes, 3 + 3 + 1, 3 + 3 + 1,
       "ahead of them a text in three volumes, which holds the outcomes back until the input ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::string log = c.before;
    for (int i = 0; i < kCopies; ++i) log += test_support::sample_conference_log();
    dos::MemoryDos memory;
    memory.add_file("C:\\LOG.TXT", log);
    memory.add_directory("C:\\OUT");
    CountingDos dos(memory);
    RestoreRequest request{"C:\\LOG.TXT", "C:\\OUT", OsFilter::kAll, 1 << 16};
    EXPECT_EQ(restore_texts(dos, request), 0) << memory.console_error_text();

    EXPECT_EQ(sha256_hex(memory.file("C:\\OUT\\MEMO.TXT").value_or("")), sample_digests()["MEMO.TXT"]);
    EXPECT_EQ(sha256_hex(memory.file("C:\\OUT\\GPL2.LZH").value_or("")),
              "7f10d0be69536733217e984e4ff81d8980f2df06822581d7c006257bfad34851");
    EXPECT_EQ(sha256_hex(memory.file("C:\\OUT\\PLAYS.LZH").value_or("")),
              "8bc9c2c20bf12d0fa50a8ffbfae5e2fc7af88f63fc3be894fa2aff633db37877");
    EXPECT_EQ(memory.file("C:\\OUT\\VOLUMES.BIN").has_value(), !c.before.empty());
    EXPECT_EQ(memory.listing().size(), c.before.empty() ? 5u : 6u) << "no temporary left";

    // A copy of a text whose file is held costs no temporary file at all.
    EXPECT_EQ(dos.made, c.made);
    EXPECT_EQ(dos.most_held, c.most_held);
    EXPECT_TRUE(memory.interrupt_removals().empty());

    // Each file: its own line, and one for all its copies.
    const std::vector<std::string> said = lines_of(memory.console_error_text());
    EXPECT_EQ(said.size(), c.before.empty() ? 6u : 7u) << memory.console_error_text();
    for (const char* name : {"GPL2.LZH", "PLAYS.LZH", "MEMO.TXT"}) {
      const std::string start = "ISH: " + std::string(name) + " : ";
      auto own = std::find_if(said.begin(), said.end(), [&](const std::string& l) {
        return l.rfind(start, 0) == 0 && l.size() > 10 && l.compare(l.size() - 10, 10, " Finished.") == 0;
      });
      ASSERT_NE(own, said.end()) << name;
      ASSERT_NE(own + 1, said.end()) << name;
      EXPECT_EQ(own[1], start + "the same text again (29 times), restored already.");
    }
  }
}

// Texts of one name and one size, stamped with a time: with the same time
// their header records are the same, byte for byte.
std::string text_of(const std::string& data, uint32_t dos_time) {
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "SAME.BIN";
  o.dos_time = dos_time;
  o.line_end = "\r\n";
  EncodeResult r = encode(data, o);
  EXPECT_TRUE(r.ok) << r.reason;
  return r.text;
}

// The header and a few lines: a text another text cuts short.
std::string cut(const std::string& text) {
  std::vector<std::string> lines = lines_of(text);
  std::string out;
  for (size_t i = 0; i < 8 && i < lines.size(); ++i) out += lines[i] + "\r\n";
  return out;
}

TEST(RepeatedTexts, TextsThatShareANameAreToldApartByTheirBytes) {
  const std::string x = pseudo_random(4000, 31), y = pseudo_random(4000, 32);
  // x with its last five bytes changed so that size and CRC-32 stay: CRC-32
  // is linear, and these five bytes have a CRC of 0 from a start of 0.
  std::string x_twin = x;
  const unsigned char neutral[] = {0x01, 0x96, 0x30, 0x07, 0x77};
  for (size_t i = 0; i < 5; ++i) x_twin[x.size() - 5 + i] ^= static_cast<char>(neutral[i]);
  ASSERT_EQ(ish::crc32(x_twin), ish::crc32(x));
  ASSERT_NE(x_twin, x);
  constexpr uint32_t kTime = 0x2C6F6000, kLater = 0x2C706000;
  const std::string ok = "ISH: SAME.BIN : oo Finished.";
  const std::string again = "ISH: SAME.BIN : the same text again, restored already.";
  const std::string clash = "ISH: SAME.BIN : file already exists. Skip it.";
  struct Case {
    std::vector<std::string> texts;
    std::optional<std::string> there;  // the file before the run
    int status;
    std::string file;                  // afterwards
    std::vector<std::string> said;     // in any order
    const char* guards;
  };
  const Case cases[] = {
      {{text_of(x, kTime), text_of(y, kTime), text_of(x, kTime), text_of(y, kTime)},
       std::nullopt, 1, x, {ok, again, clash, clash},
       "one header record, other bytes: the first restored, the other a clash"},
      {{text_of(x, kTime), text_of(y, kLater), text_of(y, kLater)}, std::nullopt, 1, x, {ok, clash, clash},
       "one name, other headers"},
      {{text_of(y, kLater), text_of(x, kTime)}, std::nullopt, 1, y, {ok, clash}, "the other one first"},
      {{text_of(x, kTime), text_of(x, kLater)}, std::nullopt, 0, x, {ok, again},
       "the same bytes with another time are the same text, as before"},
      {{cut(text_of(y, kLater)), text_of(x, kTime), text_of(x, kTime)}, std::nullopt, 1, x,
       {"ISH: SAME.BIN :  unexpected end of text, blocks 1 to 2 of 2 missing, no file written", ok, again},
       "a cut copy holds no file: the whole one after it is restored"},
      {{text_of(x, kTime), text_of(x, kTime), text_of(x, kTime)}, x, 0, x,
       {"ISH: SAME.BIN : the same text again (3 times), restored already."},
       "restored by an earlier command: one line for the three copies"},
      {{text_of(x, kTime), text_of(x, kTime)}, y, 1, y, {clash}, "another file there: one clash for the copies"},
      {{text_of(x, kTime)}, x_twin, 1, x_twin, {clash}, "a file of the same size and CRC-32, other bytes"},
      {{text_of(x, kTime)}, x, 0, x, {again}, "the same bytes there from an earlier run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos memory;
    std::string log;
    for (const std::string& t : c.texts) log += "a line of chatter\r\n" + t;
    memory.add_file("C:\\LOG.TXT", log);
    if (c.there) memory.add_file("C:\\SAME.BIN", *c.there);
    CountingDos dos(memory);
    EXPECT_EQ(restore_texts(dos, RestoreRequest{"C:\\LOG.TXT", "", OsFilter::kAll, 4096}), c.status);
    EXPECT_TRUE(memory.file("C:\\SAME.BIN") == c.file);
    std::vector<std::string> said = c.said;
    std::sort(said.begin(), said.end());
    EXPECT_EQ(sorted_lines(memory.console_error_text()), said);
    EXPECT_LE(dos.most_held, 1u);
    EXPECT_EQ(memory.listing().size(), 2u) << "the log and the file, no temporary";
  }
}

// A text that goes on in the next file of its posting has the files read
// again from the first: what the first reading held is gone by then, and
// the copies are told apart afresh.
TEST(RepeatedTexts, CopiesInAPostingReadAgainFromItsFiles) {
  const std::string x = pseudo_random(4000, 31), big = pseudo_random(30000, 34);
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "BIG.BIN";
  o.line_end = "\r\n";
  const std::vector<std::string> lines = lines_of(encode(big, o).text);
  std::string first = text_of(x, 1) + text_of(x, 1), second;
  for (size_t i = 0; i < lines.size(); ++i) (i < lines.size() / 2 ? first : second) += lines[i] + "\r\n";
  dos::MemoryDos memory;
  memory.add_file("C:\\IN\\P.ISH", first);
  memory.add_file("C:\\IN\\P.I01", second);
  memory.add_directory("C:\\OUT");
  CountingDos dos(memory);
  EXPECT_EQ(restore_texts(dos, RestoreRequest{"C:\\IN\\P.ISH", "C:\\OUT", OsFilter::kAll, 4096}), 0)
      << memory.console_error_text();
  EXPECT_TRUE(memory.file("C:\\OUT\\SAME.BIN") == x);
  EXPECT_TRUE(memory.file("C:\\OUT\\BIG.BIN") == big);
  const std::vector<std::string> said = lines_of(memory.console_error_text());
  ASSERT_EQ(said.size(), 3u) << memory.console_error_text();
  EXPECT_EQ(said[0], "ISH: SAME.BIN : oo Finished.");
  EXPECT_EQ(said[1], "ISH: SAME.BIN : the same text again, restored already.");
  EXPECT_EQ(said[2].rfind("ISH: BIG.BIN : ", 0), 0u) << said[2];
  EXPECT_LE(dos.most_held, 2u);
}

// The file held for a name cannot take it (the rename fails): a text of
// that name read meanwhile was not kept, and says so.
class FailingRenameDos : public dos::ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  bool rename(std::string_view, std::string_view) override {
    errno = EACCES;
    return false;
  }
  std::string last_error_text() override { return "Permission denied"; }
};

TEST(RepeatedTexts, AHeldFileThatCannotBeWrittenLeavesNoneOfItsName) {
  const std::string x = pseudo_random(4000, 31), y = pseudo_random(4000, 32);
  dos::MemoryDos memory;
  memory.add_file("C:\\LOG.TXT", text_of(x, 1) + text_of(x, 1) + text_of(y, 1));
  FailingRenameDos dos(memory);
  EXPECT_EQ(restore_texts(dos, RestoreRequest{"C:\\LOG.TXT", "", OsFilter::kAll, 4096}), 1);
  EXPECT_EQ(lines_of(memory.console_error_text()),
            (std::vector<std::string>{
                "ISH: SAME.BIN : cannot write (Permission denied)",
                "ISH: SAME.BIN : oo not kept, the earlier text of this name was not written, no file written"}));
  EXPECT_EQ(memory.listing(), std::vector<std::string>{"C:\\LOG.TXT"});
}

}  // namespace
}  // namespace ish
