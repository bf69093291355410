// ISH.COM's driver over the in-memory DOS layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/encoder.h"
#include "ish/header_record.h"
#include "tools/ish/ish_command.h"
#include "ish/sha256_for_tests.h"
#include "ish/test_files.h"

namespace ish {
namespace {

using test_support::crlf;
using testing_support::fixture;
using testing_support::sha256_hex;

// The seconds are even on purpose: an MS-DOS time counts seconds in twos, so 56 comes back
// unchanged from a header where 57 could not.
constexpr int64_t kFixtureMtime = 827066096;  // 1996-03-17 12:34:56 UTC

// What one command line left behind: its exit status and the bytes sent to the sink. Messages are
// not here; they stay in the MemoryDos the run was given.
struct IshRun {
  int status;
  std::string output;
};

// The caller's `dos` is changed in place, so a test can look at its files afterwards or run a
// second command on the result of the first. The sink accepts everything, so the write-error exits
// are not reached through this helper.
IshRun run(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  IshRun r;
  // The text may arrive in several pieces; appending them makes the comparison independent of the
  // write buffer size.
  r.status = run_ish(dos, arguments, [&r](std::string_view bytes) {
    r.output.append(bytes);
    return true;
  });
  return r;
}

// The last name is taken as the destination because it is not an ordinary file, even with a switch
// after it. "/r/m" is split into two switches, and "/@" is accepted without effect.
TEST(IshRestore, ConferenceLogIntoADirectory) {
  dos::MemoryDos dos;
  dos.add_file("C:\\LOG\\CONF-LOG.TXT", test_support::sample_conference_log());
  dos.add_directory("C:\\OUT");
  IshRun r = run(dos, {"C:\\LOG\\CONF-LOG.TXT", "/r/m", "C:\\OUT", "/@"});
  EXPECT_EQ(r.status, 0) << dos.console_error_text();
  // The whole listing is compared, so a leftover ISHnnnn.$$$ would fail here as well as a missing
  // file.
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\LOG\\", "C:\\LOG\\CONF-LOG.TXT", "C:\\OUT\\",
                                                     "C:\\OUT\\GPL2.LZH", "C:\\OUT\\MEMO.TXT",
                                                     "C:\\OUT\\PLAYS.LZH"}));
  // For a missing file, value_or("") gives the digest of no bytes, which fails the comparison
  // instead of reading an empty optional.
  EXPECT_EQ(sha256_hex(dos.file("C:\\OUT\\GPL2.LZH").value_or("")),
            "7f10d0be69536733217e984e4ff81d8980f2df06822581d7c006257bfad34851");
  EXPECT_EQ(sha256_hex(dos.file("C:\\OUT\\PLAYS.LZH").value_or("")),
            "8bc9c2c20bf12d0fa50a8ffbfae5e2fc7af88f63fc3be894fa2aff633db37877");
  EXPECT_EQ(sha256_hex(dos.file("C:\\OUT\\MEMO.TXT").value_or("")),
            "52dcf610683ae7b07f31073b60e93ac02bf2540dc312753cf66ef706eb0dd7c6");
}

// One input holds an MS-DOS text and a Macintosh text. A text passed over by the filter is no
// failure: the status stays 0 in every row.
TEST(IshRestore, SystemSwitchesPickTheTexts) {
  struct FilterCase {
    std::vector<std::string> arguments;
    std::vector<std::string> files;
    const char* guards;
  };
  // /m and /ma overwrite the same filter field, which is why the last one wins: in the third row
  // /m is set first and /ma, glued to the file name, replaces it. No row names a directory, so the
  // files land beside the input.
  const FilterCase cases[] = {
      {{"C:\\IN.TXT", "/r/m"}, {"C:\\rand1000.bin"}, "/m: only the MS-DOS text"},
      {{"C:\\IN.TXT", "/r/ma"}, {"C:\\text.txt"}, "/ma: only the Macintosh text"},
      {{"/r/m", "C:\\IN.TXT/r/ma"}, {"C:\\text.txt"}, "the last of /m and /ma decides, glued switches"},
      {{"C:\\IN.TXT/R/MA/M"}, {"C:\\rand1000.bin"}, "upper case, last decides"},
      {{"C:\\IN.TXT", "/r"}, {"C:\\rand1000.bin", "C:\\text.txt"}, "neither: every text"},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN.TXT", "mail\n" + fixture("ish/rand1000.s7.ish") + "more mail\n" +
                                   fixture("ish/text.s7.ma-e-t10.ish"));
    IshRun r = run(dos, c.arguments);
    EXPECT_EQ(r.status, 0) << dos.console_error_text();
    std::vector<std::string> expected = c.files;
    expected.insert(expected.begin(), "C:\\IN.TXT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dos.listing(), expected);
  }
}

// The text carries the name in lower case and the file on disk has it in upper case; they must
// still count as the same name. The refusal gives status 1, not 2, since the input itself was
// usable.
TEST(IshRestore, ExistingFileIsNotReplaced) {
  dos::MemoryDos dos;
  dos.add_file("C:\\IN.ISH", fixture("ish/rand1000.s7.ish"));
  dos.add_file("C:\\OUT\\RAND1000.BIN", "mine");
  IshRun r = run(dos, {"C:\\IN.ISH", "/r", "C:\\OUT\\"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dos.file("C:\\OUT\\RAND1000.BIN"), "mine");
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\IN.ISH", "C:\\OUT\\", "C:\\OUT\\RAND1000.BIN"}))
      << "no temporary file left";
  EXPECT_NE(dos.console_error_text().find("already exists"), std::string::npos);
}

// A repeat of a text already restored in this run is accepted with status 0, while different
// contents under that name give 1. In both rows the file written first must stay as it was.
TEST(IshRestore, SecondCopyOfATextIsNoClash) {
  const std::string text = fixture("ish/rand1000.s7.ish");
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "rand1000.bin";
  const std::string other_text = encode("other bytes", o).text;
  struct CopyCase { std::string input; int status; const char* guards; };
  const CopyCase cases[] = {
      {text + "> quoted:\n" + text, 0, "the same text twice"},
      {text + other_text, 1, "a different text under the name just written"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN.TXT", c.input);
    EXPECT_EQ(run(dos, {"C:\\IN.TXT", "/r"}).status, c.status) << dos.console_error_text();
    EXPECT_EQ(dos.file("C:\\rand1000.bin"), fixture("ish/rand1000.bin"));
  }
}

// Three lines lost from one block are more than the check lines can make good. The text is then
// refused with status 1, and neither a partial file nor a temporary one may remain.
TEST(IshRestore, UnrepairableTextLeavesNothing) {
  std::string text = fixture("ish/FOO.ss.ish");
  // Three data lines of the first block.
  for (int i = 0; i < 3; ++i) {
    size_t line = 0;
    for (int skip = 0; skip < 6 + 2 * i; ++skip) line = text.find('\n', line) + 1;
    text.erase(line, text.find('\n', line) + 1 - line);
  }
  dos::MemoryDos dos;
  dos.add_file("C:\\IN.ISH", text);
  dos.add_directory("C:\\OUT");
  IshRun r = run(dos, {"C:\\IN.ISH", "/r", "C:\\OUT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\IN.ISH", "C:\\OUT\\"}));
  EXPECT_NE(dos.console_error_text().find("no file written"), std::string::npos);
}

// A text whose header record names a file with `name83`.
std::string text_named(const std::string& name83) {
  // Encodes a valid text first, then swaps the three header record copies after the header line
  // for ones with the wanted name. The size still matches the 7 data bytes, so the name is what
  // the tests vary.
  const std::string data = "payload";
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "X.TXT";
  o.title_every = 0;
  std::string text = encode(data, o).text;
  HeaderRecord h;
  h.size = static_cast<uint32_t>(data.size());
  // Eight characters of name and three of extension, padded with spaces and without a dot: "GOOD
  // TXT" stands for GOOD.TXT.
  h.name83 = name83;
  std::vector<uint8_t> record = make_header_record(h, jis7_packing());
  std::string line;
  jis7_packing().encode(record.data(), line);
  size_t first = text.find('\n') + 1;
  // The cut assumes that the old record lines are as long as the new one, which holds because both
  // use the jis7 packing, and that each ends in a single '\n'.
  return text.substr(0, first) + line + "\n" + line + "\n" + line + "\n" +
         text.substr(first + 3 * (line.size() + 1));
}

TEST(IshRestore, HostileNamesWriteNothingOutsideTheDestination) {
  // The literal with \x01 is split in two because a hex escape takes every hex digit that follows:
  // "\x01B" would be read as one character.
  const char* names[] = {"..\\X    TXT", "C:X     TXT", "A>B     TXT", ("A\x01" "B     TXT"),
                         "\\ROOT   TXT", "../UP   TXT"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN\\IN.ISH", text_named(name));
    // The destination lies one level down, so a file that escaped to C:\IN or to the root would
    // show up in the listing.
    dos.add_directory("C:\\IN\\OUT");
    IshRun r = run(dos, {"C:\\IN\\IN.ISH", "/r", "C:\\IN\\OUT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\IN\\", "C:\\IN\\IN.ISH", "C:\\IN\\OUT\\"}));
  }
  dos::MemoryDos dos;
  // The control for the loop above: built the same way, a plain name restores, so the refusals
  // come from the names and not from a badly made record. It also shows that the record's name is
  // used, as the header line still says X.TXT.
  dos.add_file("C:\\IN.ISH", text_named("GOOD    TXT"));
  EXPECT_EQ(run(dos, {"C:\\IN.ISH", "/r"}).status, 0) << "the same text with a plain name restores";
  EXPECT_EQ(dos.file("C:\\GOOD.TXT"), "payload");
}

TEST(IshCreate, WritesTheFixtureTextsWithCrLf) {
  struct CreateCase {
    const char* original;
    std::vector<std::string> arguments;
    std::string expected;
  };
  // /n, /m and /t50 repeat the defaults, and /s means /s7. With /MV300 both volumes go to the same
  // output, one after the other, hence the joined fixtures.
  const CreateCase cases[] = {
      {"ish/FOO.LZH", {"C:\\FOO.LZH", "/n/ss/t50/@"}, fixture("ish/FOO.ss.ish")},
      {"ish/FOO.LZH", {"C:\\FOO.LZH", "/n/ss/m/MV300/t50/@"},
       fixture("ish/FOO.ss.mv300.i01") + fixture("ish/FOO.ss.mv300.i02")},
      {"ish/text.txt", {"C:\\text.txt/s7/ma/e/t10"}, fixture("ish/text.s7.ma-e-t10.ish")},
      {"ish/rand1000.bin", {"C:\\rand1000.bin", "/s8"}, fixture("ish/rand1000.s8.ish")},
      {"ish/rand1000.bin", {"C:\\rand1000.bin", "/SN"}, fixture("ish/rand1000.sn.ish")},
      {"ish/rand1000.bin", {"C:\\rand1000.bin", "/s"}, fixture("ish/rand1000.s7.ish")},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    dos::MemoryDos dos;
    // Cuts glued switches off the name: "C:\text.txt/s7/ma/e/t10" gives "C:\text.txt". Without a
    // '/' find returns npos and the whole argument is kept.
    std::string name = c.arguments[0].substr(0, c.arguments[0].find('/'));
    // The modification time goes into the header, so it has to be the one the fixtures were made
    // with. The driver converts it with localtime, so the host's time zone matters too.
    dos.add_file(name, fixture(c.original), 0, kFixtureMtime);
    IshRun r = run(dos, c.arguments);
    EXPECT_EQ(r.status, 0) << dos.console_error_text();
    EXPECT_EQ(r.output, crlf(c.expected));
  }
}

// 表 ends in the byte 0x5C: neither the header name taken from a path nor a
// path joined onto a directory may treat that second byte as a '\'.
TEST(IshCommand, DoubleByteNamesEndingIn5CStayWhole) {
  const std::string hyo = dos::utf8_to_cp932("表");
  dos::MemoryDos dos;
  dos.add_file("C:\\DATA\\" + hyo + ".LZH", "hello\r\n", 0, kFixtureMtime);
  IshRun created = run(dos, {"C:\\DATA\\" + hyo + ".LZH", "/s"});
  ASSERT_EQ(created.status, 0) << dos.console_error_text();
  // A split at the second byte would leave ".LZH" as the name in the header line.
  EXPECT_EQ(created.output.substr(0, created.output.find(" for ")), "<<< " + hyo + ".LZH");

  dos.add_file("C:\\IN.TXT", created.output);
  dos.add_directory("C:\\" + hyo);
  // Here the directory ends in 5Ch. If that byte passed for a separator, the join would add none
  // and the file would end up in the root with both names run together.
  IshRun restored = run(dos, {"C:\\IN.TXT", "/r", "C:\\" + hyo});
  EXPECT_EQ(restored.status, 0) << dos.console_error_text();
  EXPECT_EQ(dos.file("C:\\" + hyo + "\\" + hyo + ".LZH"), "hello\r\n");
}

// The time of each restored file, by name; -1 where find-first sees none.
int64_t restored_time(dos::MemoryDos& dos, const std::string& path) {
  std::vector<dos::FoundEntry> found = dos.find(path, 0);
  return found.size() == 1 ? found[0].mtime : -1;
}

// Every row must give the same UTC time, whatever the packing, system, volume order or zone of its
// text.
TEST(IshRestore, RestoredFilesKeepThePostersTime) {
  EncodeOptions tokyo;
  tokyo.packing = &jis7_packing();
  tokyo.name = "TOKYO.TXT";
  tokyo.dos_time = dos_time_from(1996, 3, 17, 21, 34, 56);
  // Seconds west are negative for a zone to the east: 9 hours are 32400 seconds, and 21:34:56 plus
  // -32400 seconds is 12:34:56 UTC.
  tokyo.zone_west = -32400;
  const EncodeResult tokyo_text = encode("posted in Tokyo\r\n", tokyo);
  ASSERT_TRUE(tokyo_text.ok) << tokyo_text.reason;
  struct TimeCase {
    std::string input;
    const char* restored;
    const char* guards;
  };
  const TimeCase cases[] = {
      {fixture("ish/FOO.ss.ish"), "C:\\OUT\\FOO.LZH", "shift_jis text, zone 0"},
      {fixture("ish/rand1000.s8.ish"), "C:\\OUT\\rand1000.bin", "jis8 text"},
      {fixture("ish/FOO.ss.mv300.i02") + fixture("ish/FOO.ss.mv300.i01"), "C:\\OUT\\FOO.LZH",
       "two volumes, the second first"},
      {fixture("ish/text.s7.ma-e-t10.ish"), "C:\\OUT\\text.txt", "a Macintosh text"},
      {fixture("ish/FOO.ss.del1.ish"), "C:\\OUT\\FOO.LZH", "a repaired text"},
      {tokyo_text.text, "C:\\OUT\\TOKYO.TXT", "21:34:56 in Tokyo is 12:34:56 UTC"},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN.TXT", c.input);
    dos.add_directory("C:\\OUT");
    IshRun r = run(dos, {"C:\\IN.TXT", "/r", "C:\\OUT"});
    EXPECT_EQ(r.status, 0) << dos.console_error_text();
    EXPECT_EQ(restored_time(dos, c.restored), kFixtureMtime);
    EXPECT_EQ(dos.console_error_text().find("time stamp"), std::string::npos) << dos.console_error_text();
  }
}

TEST(IshRestore, AFileLeftInPlaceKeepsItsOwnTime) {
  dos::MemoryDos dos;
  dos.add_file("C:\\IN.TXT", fixture("ish/rand1000.s7.ish"));
  // A time of 100 cannot be mistaken for the poster's, so a stamp put on the refused name would be
  // seen.
  dos.add_file("C:\\OUT\\RAND1000.BIN", "older", 0, 100);
  IshRun r = run(dos, {"C:\\IN.TXT", "/r", "C:\\OUT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dos.file("C:\\OUT\\RAND1000.BIN"), "older");
  EXPECT_EQ(restored_time(dos, "C:\\OUT\\RAND1000.BIN"), 100);
}

// An input that fails to read part-way is unusable as a whole: neither the
// texts found in its first part are restored nor is an ISH text made of it.
TEST(IshCommand, ReadErrorIsNoShorterInput) {
  const std::string log = test_support::sample_conference_log();
  struct ReadErrorCase {
    std::vector<std::string> arguments;
    const char* input;
    std::string contents;
    size_t good_bytes;
  };
  // With all but the last byte readable, the log must still be refused whole. The two creates fail
  // in the first pass, which sums the file before any text goes out, so the output stays empty.
  const ReadErrorCase cases[] = {
      {{"C:\\LOG\\CONF-LOG.TXT", "/r", "C:\\OUT"}, "C:\\LOG\\CONF-LOG.TXT", log, log.size() - 1},
      {{"C:\\LOG\\CONF-LOG.TXT", "/r", "C:\\OUT"}, "C:\\LOG\\CONF-LOG.TXT", log, log.size() / 2},
      {{"C:\\LOG\\FOO.LZH", "/s7"}, "C:\\LOG\\FOO.LZH", fixture("ish/FOO.LZH"), 100},
      {{"C:\\LOG\\FOO.LZH", "/s7"}, "C:\\LOG\\FOO.LZH", fixture("ish/FOO.LZH"), 0},
  };
  for (const ReadErrorCase& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " after " + std::to_string(c.good_bytes));
    dos::MemoryDos dos;
    dos.add_file(c.input, c.contents, 0, kFixtureMtime);
    dos.add_directory("C:\\OUT");
    dos.fail_reads_after(c.input, c.good_bytes);
    IshRun r = run(dos, c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\LOG\\", std::string(c.input), "C:\\OUT\\"}));
    // The exact text is compared, so a second message, such as one about finding no ISH text,
    // would fail too.
    EXPECT_EQ(dos.console_error_text(), "ISH: cannot read " + std::string(c.input) + "\n");
  }
}

TEST(IshCommand, UnusableCommandLines) {
  struct BadCase { std::vector<std::string> arguments; const char* guards; };
  // The rows fail at different stages. /x, /s9 and the empty switch are refused while parsing; /t1
  // parses as a number and is refused when the encoding is planned; the missing files fail on
  // opening, and the last input is read but holds no text.
  const BadCase cases[] = {
      {{"C:\\A.LZH", "/x"}, "unknown switch"},
      {{"C:\\A.LZH", "/t1"}, "a title after every line"},
      {{"C:\\A.LZH", "/s9"}, "no such encoding"},
      {{"C:\\A.LZH", "//"}, "an empty switch"},
      {{"/s7"}, "no archive"},
      {{"C:\\NONE.LZH", "/s7"}, "archive missing"},
      {{"C:\\NONE.TXT", "/r"}, "input missing"},
      {{"C:\\A.LZH", "/r"}, "no ISH text in the input"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\A.LZH", "not an ISH text\n");
    IshRun r = run(dos, c.arguments);
    EXPECT_EQ(r.status, 2);
    // Usage and error messages must not reach standard output, where the ISH text would go.
    EXPECT_TRUE(r.output.empty());
    EXPECT_FALSE(dos.console_error_text().empty());
  }
}

}  // namespace
}  // namespace ish
