// The scan finds headers in the forms people hold them today: quoted,
// re-encoded, escaped in a web page, inside a mail's encoded body. The forms
// are made with the C library's converters, which the Windows build lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/upper_sjis.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/restored_name.h"
#include "readings/degrade_for_tests.h"
#include "testing/test_data.h"

namespace frontend {
namespace {

using testing::dos_header;
using testing::ish_text;
using testing::RestoreHarness;
using testing::restore_rows;
namespace forms = ish::readings::testing_forms;

struct FormCase {
  const char* guards;
  std::string contents;
  std::string lzh;  // the restored name, in code page 932
};

// A text as people hold it today is found like a clean one, under its name
// in code page 932.
TEST(ScanInputs, HeadersInTheFormsPeopleHoldThem) {
  const std::string hyou = want::kHyou;  // 表, whose second byte is 0x5C
  const std::string name = "\xB1" + hyou + ".LZH";  // ｱ表.LZH
  const std::string text = ish_text(dos_header(name));
  const FormCase cases[] = {
      {"quoted \"> \"", forms::quoted(text, "> "), name},
      {"quoted \"| \"", forms::quoted(text, "| "), name},
      {"UTF-8", forms::as_utf8(text), name},
      {"EUC-JP", forms::as_euc_jp(text), name},
      {"ISO-2022-JP", forms::iconv_convert(ish_text(dos_header(hyou + ".LZH")), "ISO-2022-JP", "CP932"), hyou + ".LZH"},
      {"a web page", forms::as_web_page(text), name},
      {"a mail with a base64 body", forms::mail(text, "base64"), name},
      {"a mail with a quoted-printable body", forms::mail(text, "quoted-printable"), name},
      {"an mbox of two mails", forms::mail("hello\n", "7bit") + forms::mail(forms::as_utf8(text), "base64", "UTF-8"),
       name},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_file("C:\\WORK\\A.TXT", c.contents);
    scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
    EXPECT_TRUE(h.run.restore_mode);
    EXPECT_EQ(restore_rows(h.run), std::vector<std::string>{"A.TXT:0"});
    EXPECT_EQ(h.run.lists.lzh_list, std::vector<std::string>{c.lzh});
  }
}

// What the scan files follows the header records, as ISH.COM reads them:
// a text whose copies of the header record are quoted in different ways is
// still a text, and bare base64 lines without a mail around them are none.
TEST(ScanInputs, OtherFormsAreFiledWhereTheirRecordsRead) {
  const std::string text = ish_text(dos_header("FOO.LZH"));
  std::vector<std::string> lines = test_support::lines_of(text);
  const std::string quoted = "> " + lines[0] + "\n> " + lines[1] + "\n>> " + lines[2] + "\n> " + lines[3] + "\n";
  struct Case {
    const char* guards;
    std::string contents;
    bool restore_mode;
  };
  const Case cases[] = {
      {"one copy of the header record quoted differently", quoted, 1},
      {"body lines of a base64 mail without its header fields are only base64", forms::base64(text), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_file("C:\\WORK\\A.TXT", c.contents);
    scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
    EXPECT_EQ(h.run.restore_mode, c.restore_mode);
    EXPECT_EQ(h.run.lists.lzh_list.size(), static_cast<size_t>(c.restore_mode));
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

using testing::RestoreHarness;
namespace forms = ish::readings::testing_forms;

// The scan and ISH.COM read a log the same way: over the sample log and a
// log holding one text of each encoding, in the forms mail programs,
// editors and web pages leave, every text ISH.COM's decoder restores is
// filed by the scan, under the name ISH.COM writes.
std::string encoded(const std::string& data, const std::string& name, const ish::Packing& packing) {
  ish::EncodeOptions options;
  options.packing = &packing;
  options.name = name;
  options.line_end = "\r\n";
  ish::EncodeResult r = ish::encode(data, options);
  EXPECT_TRUE(r.ok) << r.reason;
  return r.text;
}

// One text of each encoding among lines of chat, one under a Japanese name
// whose second byte is 5C.
std::string log_of_four_encodings() {
  const std::string foo = test_support::testdata_file("ish/FOO.LZH");
  const std::string hyou = want::kHyou;
  const std::string chat = "\x82\xb1\x82\xea\x82\xcd\x94\xad\x8c\xbe\x82\xc5\x82\xb7.\r\nsee the file below\r\n";
  return chat + encoded(foo, "JIS7.LZH", ish::jis7_packing()) + chat +
         encoded(foo, "JIS8.LZH", ish::jis8_packing()) + chat +
         encoded(foo, "\xB1" + hyou + ".LZH", ish::shift_jis_packing()) + chat +
         encoded("memo text\r\n", "NONKANA.TXT", ish::non_kana_packing()) + chat;
}

struct Form {
  const char* label;
  std::function<std::string(const std::string&)> make;
};

std::string lf_only(const std::string& t) {
  return forms::per_line(t, [](std::string_view l) { return std::string(l); });
}
std::string cr_only(const std::string& t) {
  return forms::per_line(t, [](std::string_view l) { return std::string(l); }, "\r");
}

std::vector<Form> all_forms() {
  using namespace forms;
  return {
      {"as it was", [](const std::string& t) { return t; }},
      {"UTF-8", [](const std::string& t) { return as_utf8(t); }},
      {"EUC-JP", [](const std::string& t) { return as_euc_jp(t); }},
      {"ISO-2022-JP, kana widened", [](const std::string& t) { return as_widened_iso_2022_jp(t); }},
      {"LF alone", lf_only},
      {"CR alone", cr_only},
      {"quoted \"> \"", [](const std::string& t) { return quoted(t, "> "); }},
      {"quoted \"| \"", [](const std::string& t) { return quoted(t, "| "); }},
      {"quoted \"> > \"", [](const std::string& t) { return quoted(t, "> > "); }},
      {"wrapped at 72", [](const std::string& t) { return wrapped(t, 72); }},
      {"wrapped at 76", [](const std::string& t) { return wrapped(t, 76); }},
      {"web page", [](const std::string& t) { return as_web_page(t); }},
      {"EUC-JP web page", [](const std::string& t) { return as_euc_jp(as_web_page(t)); }},
      {"mail, quoted-printable", [](const std::string& t) { return mail(t, "quoted-printable"); }},
      {"mail, base64", [](const std::string& t) { return mail(t, "base64"); }},
      {"multipart mail, base64 part", [](const std::string& t) { return multipart_mail(t); }},
      {"UTF-8 mail, base64, quoted", [](const std::string& t) { return mail(as_utf8(quoted(t, "> ")), "base64", "UTF-8"); }},
      {"CR alone, quoted \">\"", [](const std::string& t) { return cr_only(quoted(t, ">")); }},
  };
}

// The names ISH.COM writes for the texts its decoder restores from `input`.
std::vector<std::string> restored_by_ish(const std::string& input) {
  std::vector<std::string> names;
  for (const ish::RestoredText& r : ish::decode_texts(input)) {
    if (r.status != ish::TextStatus::kRestored) continue;
    std::string reason;
    std::optional<std::string> name = ish::restored_name(r.header.name83, reason);
    if (!name) continue;
    common::upper_sjis_whole(*name);
    names.push_back(*name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> filed_by_scan(const std::string& input) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\LOG.TXT", input);
  scan_inputs(h.run, {"ZUV-ISH.EXE", "LOG.TXT"});
  std::vector<std::string> names;
  for (const RestoredText& t : h.run.lists.expected_files) names.push_back(t.restored_name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScanInputs, FilesEveryTextIshComRestoresInEveryForm) {
  const std::string hyou = want::kHyou;
  struct Log {
    const char* label;
    std::string text;
    std::vector<std::string> names;  // sorted
  };
  const Log logs[] = {
      {"the sample log", test_support::sample_conference_log(), {"GPL2.LZH", "MEMO.TXT", "PLAYS.LZH"}},
      {"four encodings", log_of_four_encodings(), {"JIS7.LZH", "JIS8.LZH", "NONKANA.TXT", "\xB1" + hyou + ".LZH"}},
  };
  for (const Log& log : logs) {
    for (const Form& f : all_forms()) {
      SCOPED_TRACE(std::string(log.label) + " / " + f.label);
      const std::string input = f.make(log.text);
      ASSERT_EQ(restored_by_ish(input), log.names) << "ISH.COM's decoder should read this form";
      EXPECT_EQ(filed_by_scan(input), log.names);
    }
  }
}

}  // namespace
}  // namespace frontend
