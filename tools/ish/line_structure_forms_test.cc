// Logs whose line structure was changed on the way: lines hard-wrapped at
// any width a mail program or an editor uses (after quoting, and before a
// conversion to ISO-2022-JP), an empty line after every line, the line
// numbers and time stamps of log viewers and editors, a quoting name, and
// format=flowed mail. Each file of the sample log, and of a log holding one
// text of each encoding, restored byte for byte by the decoder and by
// ISH.COM.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/sha256_for_tests.h"
#include "ish/test_files.h"
#include "readings/degrade_for_tests.h"
#include "tools/ish/ish_restore.h"

namespace ish {
namespace {

using namespace readings::testing_forms;
using testing_support::sha256_hex;

struct Log {
  const char* label;
  std::string text;
  std::set<std::string> digests;  // of the files it holds
};

Log sample_log() {
  return {"the sample log",
          test_support::sample_conference_log(),
          {"52dcf610683ae7b07f31073b60e93ac02bf2540dc312753cf66ef706eb0dd7c6",    // MEMO.TXT
           "7f10d0be69536733217e984e4ff81d8980f2df06822581d7c006257bfad34851",    // GPL2.LZH
           "8bc9c2c20bf12d0fa50a8ffbfae5e2fc7af88f63fc3be894fa2aff633db37877"}};  // PLAYS.LZH
}

// One text of each encoding, chatter before, between and after them, and a
// text in volumes.
Log four_encodings_log() {
  const Packing* packings[] = {&jis7_packing(), &jis8_packing(), &shift_jis_packing(), &non_kana_packing()};
  Log log{"a log of the four encodings and volumes", "From the conference, the postings of the week:\r\n", {}};
  int k = 0;
  for (const Packing* p : packings) {
    const std::string data =
        test_support::pseudo_random(7000 + 1313 * static_cast<size_t>(k), 40 + static_cast<uint32_t>(k));
    log.digests.insert(sha256_hex(data));
    log.text += testing_support::crlf_ish_text(data, *p, "POST" + std::to_string(k) + ".BIN");
    log.text += iconv_convert("これで全部です。 (that is all for this one)\r\n\r\n", "CP932", "UTF-8");
    ++k;
  }
  // And a text in volumes, each a text of its own.
  const std::string volumes = test_support::pseudo_random(20000, 47);
  log.digests.insert(sha256_hex(volumes));
  log.text += testing_support::crlf_ish_text(volumes, jis8_packing(), "VOLUMES.BIN", 120);
  return log;
}

struct Form {
  std::string label;
  std::function<std::string(const std::string&)> make;
};

std::vector<Form> forms() {
  std::vector<Form> all;
  // Every width: each cuts the 78- and 79-character lines at another place,
  // 78 leaves the last character of a 79-character line alone (a '>', ':'
  // or '|' among them), 79 and 80 the last of a quoted one.
  for (size_t width = 60; width <= 80; ++width)
    all.push_back({"wrapped at " + std::to_string(width), [width](const std::string& t) { return wrapped(t, width); }});
  for (size_t width : {60, 66, 72, 76, 78, 79, 80})
    all.push_back({"quoted \"> \", then wrapped at " + std::to_string(width),
                   [width](const std::string& t) { return wrapped(quoted(t, "> "), width); }});
  all.push_back({"quoted \">\", then wrapped at 79", [](const std::string& t) { return wrapped(quoted(t, ">"), 79); }});
  all.push_back({"quoted \"> > \", then wrapped at 80",
                 [](const std::string& t) { return wrapped(quoted(t, "> > "), 80); }});
  for (size_t width : {60, 72, 78})
    all.push_back({"wrapped at " + std::to_string(width) + ", then ISO-2022-JP",
                   [width](const std::string& t) { return as_widened_iso_2022_jp(wrapped(t, width)); }});
  all.push_back({"an empty line after every line", [](const std::string& t) { return blank_line_after_each(t); }});
  all.push_back({"an empty line after every line, CR alone",
                 [](const std::string& t) {
                   return per_line(blank_line_after_each(t), [](std::string_view l) { return std::string(l); }, "\r");
                 }});
  all.push_back({"wrapped at 72, then an empty line after every line",
                 [](const std::string& t) { return blank_line_after_each(wrapped(t, 72)); }});
  all.push_back({"wrapped at 72, an empty line after every line, then quoted \"> \"",
                 [](const std::string& t) { return quoted(blank_line_after_each(wrapped(t, 72)), "> "); }});
  all.push_back({"editor's line numbers \"0001: \"", [](const std::string& t) { return numbered(t, editor_numbers); }});
  all.push_back({"cat -n", [](const std::string& t) { return numbered(t, cat_n_numbers); }});
  all.push_back({"time stamps \"[12:34:56] \"", [](const std::string& t) { return numbered(t, clock_stamp); }});
  all.push_back({"time stamps \"[2026-12-01 12:34] \"", [](const std::string& t) { return numbered(t, date_stamp); }});
  all.push_back({"a quoting name \"foo> \"", [](const std::string& t) { return quoted(t, "foo> "); }});
  all.push_back({"time stamps, then quoted \"> \"",
                 [](const std::string& t) { return quoted(numbered(t, clock_stamp), "> "); }});
  all.push_back({"format=flowed at 72", [](const std::string& t) { return flowed(t, 72); }});
  all.push_back({"format=flowed at 78", [](const std::string& t) { return flowed(t, 78); }});
  all.push_back({"format=flowed at 66, quoted", [](const std::string& t) { return flowed(t, 66, 1); }});
  all.push_back({"format=flowed at 61, quoted twice", [](const std::string& t) { return flowed(t, 61, 2); }});
  all.push_back({"format=flowed at 76, in a saved mail", [](const std::string& t) { return flowed_mail(t, 76); }});
  return all;
}

std::set<std::string> decoded_digests(const std::string& input) {
  std::set<std::string> digests;
  for (const RestoredText& r : decode_texts(input)) {
    EXPECT_EQ(r.status, TextStatus::kRestored) << r.marks;
    if (r.status == TextStatus::kRestored) digests.insert(sha256_hex(r.data));
  }
  return digests;
}

std::set<std::string> ish_com_digests(const std::string& input) {
  dos::MemoryDos dos;
  dos.add_file("C:\\LOG.TXT", input);
  dos.add_directory("C:\\OUT");
  RestoreRequest request{"C:\\LOG.TXT", "C:\\OUT", OsFilter::kAll, 1 << 16};
  EXPECT_EQ(restore_texts(dos, request), 0) << dos.console_error_text();
  std::set<std::string> digests;
  for (const std::string& path : dos.listing())
    if (path.rfind("C:\\OUT\\", 0) == 0 && path.back() != '\\') digests.insert(sha256_hex(dos.file(path).value_or("")));
  return digests;
}

TEST(LineStructureForms, EveryFileRestoresByteForByte) {
  int cases = 0;
  for (const Log& log : {sample_log(), four_encodings_log()}) {
    for (const Form& f : forms()) {
      SCOPED_TRACE(std::string(log.label) + " / " + f.label);
      const std::string changed = f.make(log.text);
      ASSERT_NE(changed, log.text) << "the form changed nothing";
      EXPECT_EQ(decoded_digests(changed), log.digests) << "the decoder";
      EXPECT_EQ(ish_com_digests(changed), log.digests) << "ISH.COM";
      ++cases;
    }
  }
  EXPECT_EQ(cases, 2 * 48);
}

// The table reaches the case where a wrapped line's carried piece is a
// quoting sign alone, which reads as an empty quoted line.
TEST(LineStructureForms, TheWidthsCarryQuotingSignsAlone) {
  for (const char* sign : {">", ":", "|"}) {
    SCOPED_TRACE(sign);
    int carried = 0;
    for (const Log& log : {sample_log(), four_encodings_log()})
      for (const std::string& line : test_support::lines_of(wrapped(log.text, 78))) carried += line == sign;
    EXPECT_GT(carried, 0);
  }
}

}  // namespace
}  // namespace ish
