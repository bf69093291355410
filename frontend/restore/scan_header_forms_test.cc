// The scan finds headers in the forms people hold them today: quoted,
// re-encoded, escaped in a web page, inside a mail's encoded body. The forms
// are made with the C library's converters, which the Windows build lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "readings/degrade_for_tests.h"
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
      {"a quoted web page in UTF-8", forms::as_utf8(forms::as_web_page(forms::quoted(text, "> "))), name},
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
    EXPECT_EQ(h.run.restore_mode, 1);
    EXPECT_EQ(restore_rows(h.run), std::vector<std::string>{"A.TXT:0"});
    EXPECT_EQ(h.run.lists.lzh_list, std::vector<std::string>{c.lzh});
  }
}

TEST(ScanInputs, OtherFormsStillNeedThreeEqualMarks) {
  const std::string text = ish_text(dos_header("FOO.LZH"));
  std::vector<std::string> lines = test_support::lines_of(text);
  // The quoting of one mark line differs: the marks are not three equal lines.
  const std::string quoted = "> " + lines[0] + "\n> " + lines[1] + "\n>> " + lines[2] + "\n> " + lines[3] + "\n";
  const std::string base64_lines = forms::base64(text);
  const std::string cases[] = {
      quoted,
      // Body lines of a base64 mail without the mail's header fields are only
      // base64: nothing to find.
      base64_lines,
  };
  for (const std::string& contents : cases) {
    RestoreHarness h;
    h.dos.add_file("C:\\WORK\\A.TXT", contents);
    scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
    EXPECT_EQ(h.run.restore_mode, 0) << contents;
  }
}

}  // namespace
}  // namespace frontend
