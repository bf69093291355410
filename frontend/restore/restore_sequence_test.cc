// The front end's whole run sequence on restoring runs, over MemoryDos: what
// the work log holds after its separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format_text.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "frontend/run/run_sequence.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using common::format_text;
using testing::dos_header;
using testing::ish_text;

// A run as TestRun starts it, with the restore directory D:\IN at hand.
struct SequenceRun : testing::TestRun {
  // ZUVDIR itself is left unset: a test that does not set it restores into the current directory,
  // C:\WORK.
  SequenceRun() {
    memory.add_drive('D');
    memory.add_directory("D:\\IN");
  }

  /// Runs the sequence as main does; a stop (exit status 1) leaves it by
  /// StopRun, which the tests expect or rule out.
  void start(const std::vector<std::string>& arguments) {
    run.arguments = arguments;
    run_sequence(run);
  }

  /// The work log after its separator line, CR LF as "\n".
  std::string lines_after_separator() const {
    // A log that was never written reads as empty and so ends in "<no separator>", which fails a
    // comparison visibly instead of passing for a log with no lines.
    std::string text = memory.file(testing::kWorkLog).value_or("");
    std::string lines;
    for (char c : text) {
      // Drops each CR, even one without an LF after it, so a stray CR would not show in these
      // comparisons.
      if (c != '\r') lines += c;
    }
    size_t at = lines.find(want::kSeparator);
    return at == std::string::npos ? "<no separator>" : lines.substr(at + std::string(want::kSeparator).size());
  }
};

TEST(RestoreSequence, MailWithAnArchiveForMsDos) {
  SequenceRun s;
  s.memory.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header("FOO.LZH")));
  // The whole sequence takes the restore directory from the environment, where the step tests
  // write settings.zuvdir directly.
  s.memory.set_environment("ZUVDIR", "D:\\IN");
  // The archive's place is fixed here rather than read from the command; the log comparison below
  // checks that the command names D:\IN.
  s.memory.on_program("ISH", [](dos::MemoryDos& dos, std::string_view) {
    dos.add_file("D:\\IN\\FOO.LZH", "archive");
    return 0;
  });
  s.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return 0; });
  EXPECT_NO_THROW(s.start({"C:\\TOOLS\\ZUV-ISH.EXE", "MAIL.TXT"}));
  EXPECT_EQ(s.lines_after_separator(),
            format_text(want::kIssued, {"ISH MAIL.TXT /r/m/o D:\\IN /@ > BA000000"}) +
                format_text(want::kIssuedNoBlank, {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}) +
                format_text(want::kDeleted, {"D:\\IN\\FOO.LZH"}) +
                format_text(want::kClosingClean, {"C:\\TOOLS\\ZUV-ISH.EXE"}));
  // No editor: only the two tools ran.
  EXPECT_EQ(s.memory.commands().size(), 2u);
}

TEST(RestoreSequence, ClashesOnlyReportAndCloseWithErrors) {
  for (const char* zuvdir : {"D:\\IN", ""}) {
    SCOPED_TRACE(zuvdir);
    SequenceRun s;
    // Used to build paths, so it has no backslash at its end; the form the message shows is made
    // separately below.
    std::string dir = *zuvdir ? zuvdir : "C:\\WORK";
    // B.LZH stands first in the mail but is reported second, since the clash list is sorted before
    // the report.
    s.memory.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header("B.LZH")) + ish_text(dos_header("A.TXT")));
    s.memory.add_file(dir + "\\A.TXT", "old");
    s.memory.add_file(dir + "\\B.LZH", "old");
    if (*zuvdir) s.memory.set_environment("ZUVDIR", zuvdir);
    s.memory.set_environment("MYEDITOR", "");
    EXPECT_NO_THROW(s.start({"C:\\TOOLS\\ZUV-ISH.EXE", "MAIL.TXT"}));
    // The message shows ZUVDIR as it was given, "D:\IN", but the current directory with its
    // closing backslash, "C:\WORK\".
    std::string shown = *zuvdir ? zuvdir : "C:\\WORK\\";
    std::string a = format_text(want::kMsg23, {shown, "A.TXT"});
    std::string b = format_text(want::kMsg23, {shown, "B.LZH"});
    EXPECT_EQ(s.lines_after_separator(), a + b + format_text(want::kClosingError, {"C:\\TOOLS\\ZUV-ISH.EXE"}));
    const std::string& console = s.memory.console_error_text();
    // Position 0 means the console output must begin with the clashes; text after them is allowed,
    // while the log above is compared whole.
    EXPECT_EQ(console.find("\a\a\a\a" + a + "\a\a" + b), 0u) << console;
  }
}

TEST(RestoreSequence, NoFileOfTheUsersIsDeletedOrStripped) {
  struct Row {
    const char* guards;
    const char* zuvdir;
    const char* header_name;
    const char* users_file;  // must be there, unchanged, after the run
  } rows[] = {
      {"a name beginning like an archive's is no archive", "", "PHOTO.LZX", "C:\\WORK\\PHOTO.LZH"},
      {"a restore directory named like an archive", "C:\\IN.LZH", "MEMO.TXT", "C:\\IN.LZH\\MEMO.LZH"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    SequenceRun s;
    s.memory.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header(r.header_name)));
    // The user's file differs from the restored one in its extension alone, so it is no clash and
    // ISH still runs.
    s.memory.add_file(r.users_file, "the user's own");
    if (*r.zuvdir) s.memory.set_environment("ZUVDIR", r.zuvdir);
    std::string restored = std::string(*r.zuvdir ? r.zuvdir : "C:\\WORK") + "\\" + r.header_name;
    s.memory.on_program("ISH", [restored](dos::MemoryDos& dos, std::string_view) {
      dos.add_file(restored, "restored");
      return 0;
    });
    s.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return 0; });
    EXPECT_NO_THROW(s.start({"C:\\TOOLS\\ZUV-ISH.EXE", "MAIL.TXT"}));
    EXPECT_EQ(s.memory.file(r.users_file), "the user's own");
    EXPECT_EQ(s.memory.file(restored), "restored");
    // The one command is ISH; a second would mean that the restored file had been taken for an
    // archive.
    EXPECT_EQ(s.memory.commands().size(), 1u) << "nothing to unpack";
    // This relies on the ISH effect making the file: check_restored_files marks the run for a
    // filed text whose file is missing.
    EXPECT_FALSE(s.run.error_seen);
  }
}

TEST(RestoreSequence, ATextThatMadeNoFileClosesWithErrors) {
  SequenceRun s;
  s.memory.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header("MEMO.TXT")));
  // Answers 1 and makes no file, like a text that could not be repaired.
  s.memory.on_program("ISH", [](dos::MemoryDos&, std::string_view) { return 1; });
  s.memory.set_environment("MYEDITOR", "");
  EXPECT_NO_THROW(s.start({"C:\\TOOLS\\ZUV-ISH.EXE", "MAIL.TXT"}));
  std::string missing = format_text(want::kNotRestored, {"MAIL.TXT", "MEMO.TXT"});
  // The missing text is reported after the ISH command and before the closing line. MEMO.TXT is no
  // archive, so no LHA line comes between, and with ZUVDIR unset the command names no directory.
  EXPECT_EQ(s.lines_after_separator(), format_text(want::kIssued, {"ISH MAIL.TXT /r/m/o /@ > BA000000"}) + missing +
                                           format_text(want::kClosingError, {"C:\\TOOLS\\ZUV-ISH.EXE"}));
}

TEST(RestoreSequence, InputThatCannotBeOpenedStops) {
  SequenceRun s;
  // NONE.TXT was never added, so scan_one gets no file from open and stops the run before any text
  // is filed.
  EXPECT_THROW(s.start({"C:\\TOOLS\\ZUV-ISH.EXE", "NONE.TXT"}), StopRun);
  // The message is the last thing in the log: the stop leaves the sequence by an exception, so no
  // closing line follows. The separator is already there because it is written before the inputs
  // are scanned.
  EXPECT_EQ(s.lines_after_separator(), format_text(want::kMsg01, {"NONE.TXT", "ReadOpen argv"}));
}

}  // namespace
}  // namespace frontend
