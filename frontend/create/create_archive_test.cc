/*
 * Drives create_archive against an in-memory DOS and checks the exact commands it issues, the
 * origin it returns, the archive name it settles on and its reports. LHA is played by a handler
 * whose return value is the exit code and which makes no archive unless a test has it do so. Tests
 * set named_file_count and options_ended by hand, since create_archive reads them from the run and
 * does not count the names itself. The last part covers a single named .LZH, which is used in
 * place or copied, and the quoting done by command_word.
 */
#include <gtest/gtest.h>

#include "frontend/run/command_word.h"
#include "frontend/create/create_steps.h"
#include "frontend/create/create_test_support.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using test_support::crlf;
using testing::sjis;

// Entry 0 is the program's own path, as on a command line. create_archive starts at entry 1, so
// without it the first name would be skipped.
std::vector<std::string> names_of(std::initializer_list<const char*> words) {
  std::vector<std::string> names{"C:\\TOOLS\\ZUV-ISH.EXE"};
  for (const char* w : words) names.push_back(w);
  return names;
}

struct ArchiveCase {
  std::vector<const char*> names;
  int16_t named_file_count;
  const char* ishdir;
  bool options_ended;
  std::vector<const char*> commands;
  const char* archive_name;
  const char* guards;
};

// The archive takes its name from the first entry that is neither an option nor a directory. Names
// with signs that need replacing are brought to eight characters: "my file" becomes my_file_, and
// a+b;c=d.e is cut to a_b_c_d_. The name smile with its four-byte character would take nine bytes,
// so it is cut to smile and not filled. Only the archive's name changes; the file is passed to LHA
// under its own name. In the --x row options_ended is set, yet -o=FOO and @LIST are still passed
// over, because only an exact -- makes later entries names.
const ArchiveCase kArchiveCases[] = {
    {{"A.TXT", "B.DOC"}, 2, "", 0, {"LHA a A A.TXT", "LHA a A B.DOC"}, "A", "one command per file, in order"},
    {{"DOCS", "B.DOC"}, 1, "", 0, {"LHA a B B.DOC"}, "B", "a directory is passed over"},
    {{"A.TXT", "X.LZH"}, 2, "", 0, {"LHA a A A.TXT", "LHA a A X.LZH"}, "A", "an archive among others is packed"},
    {{"FOO.TXT"}, 1, "", 0, {"LHA a FOO FOO.TXT"}, "FOO", "one file that is no archive is packed"},
    {{"A.TXT"}, 1, "D:\\POST", 0, {"LHA a D:\\POST\\A A.TXT"}, "A", "the archive goes to the output directory"},
    {{"--", "A.TXT", "-B.TXT"}, 2, "", 1, {"LHA a --2 A A.TXT", "LHA a --2 A -B.TXT"}, "A",
     "after -- every entry is a name and LHA gets --2"},
    {{"--x", "-o=FOO", "@LIST", "A.TXT"}, 1, "", 1, {"LHA a --2 A A.TXT"}, "A",
     "an option that only begins with -- does not end the walk's options"},
    {{"my file.txt"}, 1, "", 0, {"LHA a my_file_ \"my file.txt\""}, "my_file_",
     "a name with a blank is quoted as one word; the archive's name has _ for it"},
    {{"A>B.TXT"}, 1, "", 0, {"LHA a A_B_____ \"A>B.TXT\""}, "A_B_____",
     "a name with > cannot start a redirection"},
    {{"a+b;c=d.e.TXT"}, 1, "", 0, {"LHA a a_b_c_d_ a+b;c=d.e.TXT"}, "a_b_c_d_",
     "every sign a DOS name cannot hold becomes _, a long main name is kept whole"},
    {{"smile😀.txt"}, 1, "", 0, {"LHA a smile smile😀.txt"}, "smile",
     "a name in the host's UTF-8 bytes is cut before a character that would not fit whole"},
};

TEST(CreateArchive, Commands) {
  for (const ArchiveCase& c : kArchiveCases) {
    SCOPED_TRACE(c.guards);
    CreateRun t;
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\POST");
    t.memory.add_directory("C:\\WORK\\DOCS");
    t.run.settings.ishdir = c.ishdir;
    t.run.named_file_count = c.named_file_count;
    t.run.options_ended = c.options_ended;
    // Exit code 0 for each call, so no report of a failed add gets into the log, which is compared
    // as a whole below.
    t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return 0; });
    std::vector<std::string> names{"C:\\TOOLS\\ZUV-ISH.EXE"};
    for (const char* n : c.names) names.push_back(n);
    EXPECT_EQ(create_archive(t.run, names), ArchiveOrigin::kPacked);
    std::vector<std::string> expected(c.commands.begin(), c.commands.end());
    EXPECT_EQ(t.memory.commands(), expected);
    EXPECT_EQ(t.run.archive.archive_name, c.archive_name);
    std::string log;
    for (const std::string& command : expected) log += command + sjis(" を発行しました.\n");
    EXPECT_EQ(t.log(), crlf(log));
  }
}

// The extension is upper-cased in the branch for a single named file, where it is compared with
// .LZH; the command still carries Note.txt as it was typed. The prefix is put directly before LHA,
// so it has to end in a backslash.
TEST(CreateArchive, ToolPrefixAndSourcePartsAreKept) {
  CreateRun t;
  t.run.settings.lha_prefix = "C:\\TOOLS\\";
  t.run.named_file_count = 1;
  EXPECT_EQ(create_archive(t.run, names_of({"C:\\IN\\Note.txt"})), ArchiveOrigin::kPacked);
  EXPECT_EQ(t.memory.commands(), std::vector<std::string>{"C:\\TOOLS\\LHA a Note C:\\IN\\Note.txt"});
  const ArchiveState& a = t.run.archive;
  EXPECT_EQ(a.source_drive, "C:");
  EXPECT_EQ(a.source_dir, "\\IN\\");
  EXPECT_EQ(a.archive_name, "Note") << "the main name keeps its case";
  EXPECT_EQ(a.source_ext, ".TXT") << "a single named file has its extension upper-cased";
}

// The old A.ISH would clash with the posting, so the name moves to A01 before the first command.
// It is settled once: B.DOC goes into A01 too and causes no second notice.
TEST(CreateArchive, ClashGivesProvisionalNameAndReport) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\A.ISH", "old posting");
  t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return 0; });
  t.run.named_file_count = 2;
  create_archive(t.run, names_of({"A.TXT", "B.DOC"}));
  EXPECT_EQ(t.memory.commands(), (std::vector<std::string>{"LHA a A01 A.TXT", "LHA a A01 B.DOC"}));
  std::string notice = sjis("■22■ C:\\WORK\\ に同じ主ファイル名があるため仮ファイル名 A01 を作成しました.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + notice);
  EXPECT_EQ(t.log().substr(0, crlf(notice).size()), crlf(notice)) << "the notice comes before the commands";
}

TEST(CreateArchive, NoFreeNameStopsBeforeAnythingIsWritten) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\A.LZH", "x");
  // A.LZH occupies the plain name and these files occupy A01 to A99, so no provisional name is
  // left. The numbers are padded to two digits to match those names.
  for (int n = 1; n <= 99; ++n) t.memory.add_file("C:\\WORK\\A" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".ISH", "x");
  std::vector<std::string> before = t.memory.listing();
  t.run.named_file_count = 1;
  EXPECT_THROW(create_archive(t.run, names_of({"A.TXT"})), StopRun);
  EXPECT_TRUE(t.memory.commands().empty());
  EXPECT_NE(t.memory.console_error_text().find(sjis("■25■")), std::string::npos);
  // The stop comes before the archive counts as begun, so the cleanup in create_archive does not
  // run. If it did, it would delete the A.LZH that was there before the run.
  std::vector<std::string> after = t.memory.listing();
  EXPECT_EQ(after, before);
}

// A nonzero exit code does not stop the walk: C.TXT is still added after B.DOC fails. The result
// is kPacked all the same, so a caller must look at the incomplete mark and not only at the
// origin.
TEST(CreateArchive, AFailedAddMarksTheArchiveIncomplete) {
  CreateRun t;
  t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view text) {
    return text.find("B.DOC") != std::string_view::npos ? 2 : 0;
  });
  t.run.named_file_count = 3;
  EXPECT_EQ(create_archive(t.run, names_of({"A.TXT", "B.DOC", "C.TXT"})), ArchiveOrigin::kPacked);
  EXPECT_TRUE(t.run.archive.incomplete);
  EXPECT_EQ(t.memory.commands().size(), 3u) << "every file is still tried, each failure is shown";
  std::string text = sjis("LHA a A B.DOC が終了コード 2 で終わりました.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
  EXPECT_NE(t.log().find(crlf(text)), std::string::npos);
  EXPECT_TRUE(t.run.error_seen);
}

// LHA keeps members by name without the folder, so a second file of the same name would replace
// the first. Such an entry is reported, gets no command and marks the archive incomplete. In the
// last row both spellings lead to the same file, so nothing can be lost: both commands are issued
// and no report is made.
TEST(CreateArchive, FilesOfOneMemberNameAreNotMerged) {
  struct Row {
    std::vector<const char*> names;
    std::vector<std::string> commands;
    std::string report;  // UTF-8, "" for none
    const char* guards;
  } rows[] = {
      {{"A.TXT", "a.txt", "B.DOC"}, {"LHA a A A.TXT", "LHA a A B.DOC"},
       "a.txt は A.TXT と同名ファイルになるため書庫に加えませんでした.\n", "twins differing in case"},
      {{"A.TXT", "SUB\\A.TXT"}, {"LHA a A A.TXT"},
       "SUB\\A.TXT は A.TXT と同名ファイルになるため書庫に加えませんでした.\n", "one name in two folders"},
      {{"A.TXT", "C:\\WORK\\A.TXT"}, {"LHA a A A.TXT", "LHA a A C:\\WORK\\A.TXT"}, "",
       "one file named twice"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    CreateRun t;
    // The files must exist, and A.TXT and a.txt must be two separate entries, because the check
    // asks the drive whether two names mean the same file.
    t.memory.add_file("C:\\WORK\\A.TXT", "upper");
    t.memory.add_file("C:\\WORK\\a.txt", "lower");
    t.memory.add_file("C:\\WORK\\SUB\\A.TXT", "in a folder");
    t.memory.add_file("C:\\WORK\\B.DOC", "b");
    t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return 0; });
    t.run.named_file_count = static_cast<int16_t>(r.names.size());
    std::vector<std::string> names{"C:\\TOOLS\\ZUV-ISH.EXE"};
    names.insert(names.end(), r.names.begin(), r.names.end());
    EXPECT_EQ(create_archive(t.run, names), ArchiveOrigin::kPacked);
    EXPECT_EQ(t.memory.commands(), r.commands);
    const bool refused = !r.report.empty();
    EXPECT_EQ(t.run.archive.incomplete, refused) << "no posting of an archive that lacks a file";
    EXPECT_EQ(t.run.error_seen, refused);
    EXPECT_EQ(t.memory.console_error_text(), refused ? "\a\a" + sjis(r.report) : "");
    if (refused) {
      EXPECT_NE(t.log().find(crlf(sjis(r.report))), std::string::npos);
    }
  }
}

TEST(CreateArchive, AStopPartWayRemovesTheArchiveBegun) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\KEEP.LZH", "the user's");
  // The first call succeeds, leaves a partial archive and takes the interpreter away, so the stop
  // comes at the second file, when the archive already counts as begun. Only that archive, A.LZH,
  // may be removed.
  t.memory.on_program("LHA", [](dos::MemoryDos& dos, std::string_view) {
    dos.add_file("C:\\WORK\\A.LZH", "begun");
    dos.remove_interpreter();  // the next file's command cannot start: ■11■
    return 0;
  });
  t.run.named_file_count = 2;
  EXPECT_THROW(create_archive(t.run, names_of({"A.TXT", "B.DOC"})), StopRun);
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\KEEP.LZH"));
  // Once removed, the archive must also leave the interrupt list; otherwise a later interrupt
  // could delete another file made under that name.
  EXPECT_TRUE(t.memory.interrupt_removals().empty());
}

TEST(CreateArchive, MissingInterpreterStopsWithReport11) {
  CreateRun t;
  t.memory.remove_interpreter();
  t.run.named_file_count = 2;
  EXPECT_THROW(create_archive(t.run, names_of({"A.TXT", "B.DOC"})), StopRun);
  // The command is recorded even though it could not be started, so the count is 1 and not 0.
  EXPECT_EQ(t.memory.commands().size(), 1u) << "the first command stops the run";
  std::string console = t.memory.console_error_text();
  std::string head = "\a\a" + sjis("■11■ LHA.EXE が見つかりません. (圧縮時): ");
  // Only the head is compared, since the system's error text follows it on the console. The log
  // has the command in that place and can be compared in full.
  EXPECT_EQ(console.substr(0, head.size()), head);
  EXPECT_EQ(console.back(), '\n');
  EXPECT_EQ(t.log(), crlf(sjis("■11■ LHA.EXE が見つかりません. LHA a A A.TXT\n")));
}

// The entry is checked before a name is derived from it or a clash is looked for, so the report
// shows it exactly as given and no command is issued.
TEST(CreateArchive, NameWithDoubleQuoteIsRefused) {
  CreateRun t;
  t.run.named_file_count = 1;
  EXPECT_THROW(create_archive(t.run, names_of({"A\"B.TXT"})), StopRun);
  EXPECT_TRUE(t.memory.commands().empty());
  std::string text = sjis("A\"B.TXT は二重引用符を含むためコマンドに渡せません.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
  EXPECT_EQ(t.log(), crlf(text));
}

// The single named archive: used where it lies, or copied on a clash.
struct SingleCase {
  const char* name;
  std::vector<const char*> files;
  const char* ishdir;
  ArchiveOrigin origin;
  std::vector<const char*> commands;
  const char* archive_name;
  const char* guards;
};

// A clash is looked for in the output directory, not beside the archive: C:\DL\FOO.LZH is copied
// because of D:\POST\FOO.ISH. An existing FOO.LZH does not count here, as it is the named archive
// itself. In the last row the name is filled to MY-A____ for the posting, but without a clash that
// alone causes no copy.
const SingleCase kSingleCases[] = {
    {"FOO.lzh", {}, "", ArchiveOrigin::kNamedArchive, {}, "FOO", "no clash: encoded where it lies, any case of .LZH"},
    {"FOO.LZH", {"C:\\WORK\\FOO.LZH"}, "", ArchiveOrigin::kNamedArchive, {}, "FOO", "its own archive is no clash"},
    {"FOO.LZH", {"C:\\WORK\\FOO.ISH"}, "", ArchiveOrigin::kCopiedArchive, {"COPY FOO.LZH FOO01.LZH"}, "FOO01", "clash: copied"},
    {"C:\\DL\\FOO.LZH", {"D:\\POST\\FOO.ISH"}, "D:\\POST", ArchiveOrigin::kCopiedArchive, {"COPY C:\\DL\\FOO.LZH D:\\POST\\FOO01.LZH"}, "FOO01",
     "copied into the output directory"},
    {"MY-A.LZH", {}, "", ArchiveOrigin::kNamedArchive, {}, "MY-A____", "filled without clash, still no copy"},
};

TEST(CreateArchive, SingleArchive) {
  for (const SingleCase& c : kSingleCases) {
    SCOPED_TRACE(c.guards);
    CreateRun t;
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\POST");
    t.memory.add_file("C:\\DL\\FOO.LZH", "archive");
    for (const char* f : c.files) t.memory.add_file(f, "x");
    t.run.settings.ishdir = c.ishdir;
    // The count must be 1 for this path; with more names an .LZH is packed like any other file.
    t.run.named_file_count = 1;
    EXPECT_EQ(create_archive(t.run, names_of({c.name})), c.origin);
    EXPECT_EQ(t.run.archive.archive_origin, c.origin);
    std::vector<std::string> expected(c.commands.begin(), c.commands.end());
    EXPECT_EQ(t.memory.commands(), expected);
    EXPECT_EQ(t.run.archive.archive_name, c.archive_name);
    std::string log = t.log();
    EXPECT_EQ(log.find("COPY"), std::string::npos) << "the copy command is not logged";
    EXPECT_EQ(log.empty(), c.origin == ArchiveOrigin::kNamedArchive) << "only the ■22■ notice reaches the log";
  }
}

TEST(CreateArchive, CopyWithoutInterpreterStopsWithReport10) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\FOO.ISH", "x");
  t.memory.remove_interpreter();
  t.run.named_file_count = 1;
  EXPECT_THROW(create_archive(t.run, names_of({"FOO.LZH"})), StopRun);
  std::string head = "\a\a" + sjis("■10■ LZH リネームコピーに失敗しました: ");
  // Searched for rather than compared from the start, because the notice about the provisional
  // name is printed before the COPY is tried.
  EXPECT_NE(t.memory.console_error_text().find(head), std::string::npos);
  EXPECT_NE(t.log().find(crlf(sjis("■10■ COPY FOO.LZH FOO01.LZH に失敗しました.\n"))), std::string::npos);
}

// Blank, tab, |, < and > would split a word or start a redirection, so a word holding one is put
// in quotes as a whole, drive and folder included. A double quote inside the text would end the
// quoting early, so such a text gives no word at all.
TEST(CommandWord, QuotesOnlyWhatNeedsIt) {
  struct Row {
    const char* text;
    std::optional<std::string> word;
  } rows[] = {
      {"A.TXT", "A.TXT"},
      {"C:\\MY DIR\\A.TXT", "\"C:\\MY DIR\\A.TXT\""},
      {"A|B", "\"A|B\""},
      {"A<B", "\"A<B\""},
      {"A\tB", "\"A\tB\""},
      {"A\"B", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(command_word(r.text), r.word);
  }
}

}  // namespace
}  // namespace frontend
