// ISH.COM over logs people hold in forms that need a reading of their own:
// saved as UTF-16, as a web page on one line or with every sign a
// reference or a named entity, or mailed in an encoded body inside which
// the text was wrapped. The sample conference log and a log of one text in
// each encoding, every file restored byte for byte.
#include <gtest/gtest.h>

#include <map>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "ish/sha256_for_tests.h"
#include "ish/test_files.h"
#include "readings/degrade_for_tests.h"
#include "testing/test_data.h"
#include "tools/ish/ish_command.h"

namespace ish {
namespace {

namespace forms = readings::testing_forms;
using testing_support::sha256_hex;

struct LogForm {
  const char* label;
  std::string (*make)(const std::string&);
};

const LogForm kForms[] = {
    {"UTF-16 LE with a byte order mark", [](const std::string& l) { return forms::as_utf16(l, false); }},
    {"UTF-16 BE with a byte order mark", [](const std::string& l) { return forms::as_utf16(l, true); }},
    {"web page on one line, <br />", [](const std::string& l) { return forms::as_one_line_web_page(l, "<br />"); }},
    {"web page on one line, <BR>", [](const std::string& l) { return forms::as_one_line_web_page(l, "<BR>"); }},
    {"web page on one line, </p><p>", [](const std::string& l) { return forms::as_one_line_web_page(l, "</p><p>"); }},
    {"every sign a numeric reference", [](const std::string& l) { return forms::as_referenced_web_page(l); }},
    {"every sign a numeric reference, on one line",
     [](const std::string& l) { return forms::as_one_line_web_page(l, "<br/>", forms::as_referenced_web_page); }},
    {"named entities, blanks as &nbsp;", [](const std::string& l) { return forms::as_entity_web_page(l); }},
    {"mail, base64, the text wrapped at 72",
     [](const std::string& l) { return forms::mail(forms::wrapped(l, 72), "base64"); }},
    {"mail, quoted-printable, the text wrapped at 72",
     [](const std::string& l) { return forms::mail(forms::wrapped(l, 72), "quoted-printable"); }},
};

// Restores `log` into C:\OUT and gives the files there by name.
std::map<std::string, std::string> restored(const std::string& log, int& status, std::string& errors) {
  dos::MemoryDos dos;
  dos.add_file("C:\\LOG\\SAVED.TXT", log);
  dos.add_directory("C:\\OUT");
  status = run_ish(dos, {"C:\\LOG\\SAVED.TXT", "/r", "C:\\OUT"}, [](std::string_view) { return true; });
  errors = dos.console_error_text();
  std::map<std::string, std::string> files;
  for (const std::string& entry : dos.listing())
    if (entry.rfind("C:\\OUT\\", 0) == 0 && entry.back() != '\\')
      files[entry.substr(7)] = dos.file(entry).value_or("");
  return files;
}

TEST(IshReadForms, TheSampleLogInEachFormGivesItsThreeFiles) {
  const std::string log = test_support::sample_conference_log();
  const std::map<std::string, std::string> expected = {
      {"GPL2.LZH", "7f10d0be69536733217e984e4ff81d8980f2df06822581d7c006257bfad34851"},
      {"PLAYS.LZH", "8bc9c2c20bf12d0fa50a8ffbfae5e2fc7af88f63fc3be894fa2aff633db37877"},
      {"MEMO.TXT", "52dcf610683ae7b07f31073b60e93ac02bf2540dc312753cf66ef706eb0dd7c6"},
  };
  for (const LogForm& form : kForms) {
    SCOPED_TRACE(form.label);
    const std::string text = form.make(log);
    ASSERT_NE(text, log);
    int status = -1;
    std::string errors;
    const std::map<std::string, std::string> files = restored(text, status, errors);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(files.size(), expected.size()) << errors;
    for (const auto& [name, sha] : expected) {
      auto at = files.find(name);
      if (at == files.end()) {
        ADD_FAILURE() << name << " not restored";
        continue;
      }
      EXPECT_EQ(sha256_hex(at->second), sha) << name;
    }
  }
}

TEST(IshReadForms, ALogOfOneTextInEachEncodingGivesEveryFile) {
  const Packing* packings[] = {&jis7_packing(), &jis8_packing(), &shift_jis_packing(), &non_kana_packing()};
  const char* names[] = {"SEVEN.BIN", "EIGHT.BIN", "SJIS.BIN", "NONKANA.BIN"};
  std::map<std::string, std::string> originals;
  // Chatter between the texts, in code page 932 as the log was written.
  std::string log = dos::utf8_to_cp932("今日のログです。\r\nファイルを載せます。\r\n");
  for (int k = 0; k < 4; ++k) {
    const std::string data = test_support::pseudo_random(4000 + 1500 * static_cast<size_t>(k), 31 + static_cast<uint32_t>(k));
    originals[names[k]] = data;
    log += testing_support::crlf_ish_text(data, *packings[k], names[k]);
    log += dos::utf8_to_cp932("以上です。よろしく。\r\n");
  }
  for (const LogForm& form : kForms) {
    SCOPED_TRACE(form.label);
    int status = -1;
    std::string errors;
    const std::map<std::string, std::string> files = restored(form.make(log), status, errors);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(files.size(), originals.size()) << errors;
    for (const auto& [name, data] : originals) {
      auto at = files.find(name);
      if (at == files.end()) {
        ADD_FAILURE() << name << " not restored";
        continue;
      }
      EXPECT_TRUE(at->second == data) << name << " differs";
    }
  }
}

}  // namespace
}  // namespace ish
