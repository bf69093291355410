// The sample conference log as people hold it today, re-encoded by an
// editor, saved from a web page or received as mail, restored through the
// front end into its three files.
#include <gtest/gtest.h>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"
#include "readings/degrade_for_tests.h"

namespace e2e {
namespace {

namespace forms = ish::readings::testing_forms;

using test_support::sample_files;
using test_support::SampleFile;

// The log cut before the header lines of its second and third texts: one
// mail a text.
std::vector<std::string> log_in_three(const std::string& log) {
  // Both markers must be in the log, in this order: substr throws std::out_of_range when it starts
  // at npos, so a sample without one ends the test instead of being cut wrongly. With markers at
  // 1000 and 1800 the pieces are bytes 0 to 999, the next 800 bytes, and the rest.
  const size_t second = log.find("<<< PLAYS.LZH");
  const size_t third = log.find("<<< MEMO.TXT");
  return {log.substr(0, second), log.substr(second, third - second), log.substr(third)};
}

// Each mail takes another way through the decoder: quoted-printable, base64, and quoted-printable
// over ISO-2022-JP. The mails are joined with nothing between them, so what separates them has to
// come from forms::mail.
std::string mbox_of_three(const std::string& log) {
  std::vector<std::string> parts = log_in_three(log);
  return forms::mail(parts[0], "quoted-printable") + forms::mail(parts[1], "base64") +
         forms::mail(forms::as_widened_iso_2022_jp(parts[2]), "quoted-printable", "ISO-2022-JP");
}

// One way the log may have been changed before the user restores it.
struct LogForm {
  const char* label;
  // A plain function pointer, so a lambda given here cannot capture; widths and quote marks are
  // written inside each one.
  std::string (*make)(const std::string&);
};

// Nested calls apply from the inside out, and the order matters: in "quoted, then wrapped at 78"
// the wrapping sees lines that already carry their "> ".
const LogForm kForms[] = {
    {"UTF-8", [](const std::string& l) { return forms::as_utf8(l); }},
    {"EUC-JP", [](const std::string& l) { return forms::as_euc_jp(l); }},
    {"ISO-2022-JP, kana widened", [](const std::string& l) { return forms::as_widened_iso_2022_jp(l); }},
    {"a web page", [](const std::string& l) { return forms::as_web_page(l); }},
    {"an mbox of three mails", mbox_of_three},
    {"UTF-8, LF alone, quoted", [](const std::string& l) { return forms::as_utf8(forms::quoted(l, "> ")); }},
    {"wrapped at 60", [](const std::string& l) { return forms::wrapped(l, 60); }},
    {"quoted, then wrapped at 78", [](const std::string& l) { return forms::wrapped(forms::quoted(l, "> "), 78); }},
    {"wrapped at 72, then ISO-2022-JP",
     [](const std::string& l) { return forms::as_widened_iso_2022_jp(forms::wrapped(l, 72)); }},
    {"a blank line after every line", [](const std::string& l) { return forms::blank_line_after_each(l); }},
    {"numbered as cat -n numbers", [](const std::string& l) { return forms::numbered(l, forms::cat_n_numbers); }},
    {"numbered by an editor", [](const std::string& l) { return forms::numbered(l, forms::editor_numbers); }},
    {"time-stamped", [](const std::string& l) { return forms::numbered(l, forms::date_stamp); }},
    {"quoted with a name", [](const std::string& l) { return forms::quoted(l, "foo> "); }},
    {"quoted twice", [](const std::string& l) { return forms::quoted(l, ">> "); }},
    {"quoted with a bar", [](const std::string& l) { return forms::quoted(l, "| "); }},
    {"CR alone", [](const std::string& l) {
       std::string cr = l;
       // Dropping the LF of each CR LF pair leaves the CR as the line end: "a\r\nb\r\n" becomes
       // "a\rb\r".
       std::erase(cr, '\n');
       return cr;
     }},
    {"format=flowed mail", [](const std::string& l) { return forms::flowed_mail(l, 72); }},
    {"UTF-16 LE with its mark", [](const std::string& l) { return forms::as_utf16(l, false); }},
    {"UTF-16 BE with its mark", [](const std::string& l) { return forms::as_utf16(l, true); }},
    {"a web page on one line", [](const std::string& l) { return forms::as_one_line_web_page(l, "<br />"); }},
    {"a web page of character references", [](const std::string& l) { return forms::as_referenced_web_page(l); }},
    {"a web page of named entities", [](const std::string& l) { return forms::as_entity_web_page(l); }},
    {"a base64 mail body wrapped inside",
     [](const std::string& l) { return forms::mail(forms::wrapped(l, 72), "base64"); }},
};

// The ASSERT checks leave the whole test, so a form that fails one keeps the later forms from
// running; the EXPECT checks let the loop go on.
TEST(ReadForms, TheSampleLogInEachFormGivesItsThreeFiles) {
  const std::string log = test_support::sample_conference_log();
  for (const LogForm& form : kForms) {
    SCOPED_TRACE(form.label);
    // A new drive for each form, so that files restored from an earlier form cannot satisfy the
    // checks of this one.
    UserRun user;
    const std::string text = form.make(log);
    // A form that changed nothing would only repeat the test of the plain log.
    ASSERT_NE(text, log);
    user.drive().write_file("WORK/SAVED.TXT", text);
    user.drive().make_directory("OUT");
    // ZUVDIR sends the restored files to OUT, while the work log is still read from WORK.
    test_support::ProgramOutcome outcome = user.front_end("WORK", {"SAVED.TXT"}, {"ZUVDIR=C:\\OUT"});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    for (const SampleFile& file : sample_files()) {
      SCOPED_TRACE(file.name);
      // A file that was not restored has the hash "", so it fails here as a mismatch.
      EXPECT_EQ(user.sha256(std::string("OUT/") + file.name), file.sha256)
          << dos::cp932_to_utf8(work_log(user.drive(), "WORK"));
    }
    std::string work = work_log(user.drive(), "WORK");
    // The mark stands before numbered messages. It is converted first because the log is searched
    // as code page 932 bytes.
    EXPECT_EQ(work.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(work);
  }
}

// A log whose lines a mail program wrapped at 72 columns is restored, not
// taken for a file to post.
TEST(ReadForms, AWrappedLogIsRestoredNotPosted) {
  UserRun user;
  user.drive().write_file("WORK/CONF.LOG", forms::wrapped(test_support::sample_conference_log(), 72));
  test_support::ProgramOutcome outcome = user.front_end("WORK", {"CONF.LOG"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  // The whole folder is compared, not just the expected names: a posting made from the log, or an
  // archive left after unpacking, would be one name too many.
  EXPECT_EQ(user.drive().names("WORK"),
            (std::vector<std::string>{"CONF.LOG", "GPL-2", "LONG.TXT", "MEMO.TXT", "ZUV-ISH.LOG"}));
  for (const SampleFile& file : sample_files()) EXPECT_EQ(user.sha256(std::string("WORK/") + file.name), file.sha256);
  const std::string log = work_log(user.drive(), "WORK");
  const std::string clean_end =
      dos::utf8_to_cp932("C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\r\n");
  // The sizes are unsigned: for a log shorter than the ending, the subtraction below would wrap
  // and substr would throw.
  ASSERT_GE(log.size(), clean_end.size());
  EXPECT_EQ(log.substr(log.size() - clean_end.size()), clean_end) << dos::cp932_to_utf8(log);
}

}  // namespace
}  // namespace e2e
