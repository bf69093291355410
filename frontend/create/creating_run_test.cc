// The creating steps end to end, through final_report and its hand-off.
#include <gtest/gtest.h>

#include "frontend/create/create_steps.h"
#include "frontend/create/create_test_support.h"
#include "frontend/run/final_report.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using testing::sjis;

constexpr const char* kNotepad = "C:\\WINDOWS\\notepad.exe";

// Sets up a run that packs A.TXT and B.DOC into a five-line posting, far below the limit of 300
// lines, so it gets the single name A.ISH. The archive name is set here because some tests call
// final_report without create() and still need a name to open.
struct HandOffRun : CreateRun {
  HandOffRun() {
    run.settings.myeditor = kNotepad;
    run.settings.openfiles = 1;
    run.archive.archive_name = "A";
    memory.add_file("C:\\WORK\\A.TXT", "a");
    memory.add_file("C:\\WORK\\B.DOC", "b");
    testing::script_lha_add(memory);
    testing::script_ish_output(memory, testing::ish_text(5, 5));
  }
  void create() { encode(pack()); }
  // Kept apart from encode so that a test can change the disk between packing and encoding.
  ArchiveOrigin pack() {
    // Counts A.TXT and B.DOC only; names[0] is the program's own path, and create_archive packs
    // from names[1] on.
    run.named_file_count = 2;
    return create_archive(run, {"C:\\TOOLS\\ZUV-ISH.EXE", "A.TXT", "B.DOC"});
  }
  void encode(ArchiveOrigin origin) { run.posting_count = create_ish(run, origin); }
};

TEST(CreatingRun, CleanRunOpensThePosting) {
  HandOffRun t;
  t.create();
  final_report(t.run);
  // Stops the test here on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(t.memory.commands().empty());
  EXPECT_EQ(t.memory.commands().back(), std::string(kNotepad) + " A.ISH");
  EXPECT_FALSE(t.run.work_log) << "the log is closed before the editor starts";
}

TEST(CreatingRun, HandOffChoice) {
  struct Row {
    bool restore_mode;
    bool error_seen;
    const char* myeditor;
    int16_t openfiles;
    std::vector<std::string> commands;
    const char* guards;
  } rows[] = {
      {0, 0, kNotepad, 1, {std::string(kNotepad) + " A.ISH"}, "clean creating run: the posting"},
      {1, 0, kNotepad, 1, {}, "clean restoring run: nothing"},
      {1, 1, kNotepad, 1, {std::string(kNotepad) + " zuv-ish.log"}, "restoring run with errors: the log"},
      {0, 1, kNotepad, 1, {std::string(kNotepad) + " zuv-ish.log"}, "creating run with errors: the log"},
      {0, 1, "", 1, {}, "no editor: nothing"},
      {0, 0, kNotepad, 0, {}, "openfiles 0: no posting opened"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.guards);
    HandOffRun t;
    t.run.restore_mode = r.restore_mode;
    t.run.error_seen = r.error_seen;
    t.run.settings.myeditor = r.myeditor;
    t.run.settings.openfiles = r.openfiles;
    // Nothing is packed or encoded in these rows: the state is set by hand, and a count of 1 makes
    // open_in_editor choose the .ISH name.
    t.run.posting_count = 1;
    final_report(t.run);
    EXPECT_EQ(t.memory.commands(), r.commands);
  }
}

TEST(CreatingRun, FullDiskOffersTheLogInsteadOfThePosting) {
  HandOffRun t;
  ArchiveOrigin origin = t.pack();
  // The first line of the scripted text alone has 39 bytes, so a posting held to 20 cannot be
  // whole. The limit is set after packing, so only the encoding step meets it.
  t.memory.limit_file_size("C:\\WORK\\A.ISH", 20);
  t.encode(origin);
  EXPECT_TRUE(t.run.error_seen);
  final_report(t.run);
  EXPECT_EQ(t.memory.commands().back(), std::string(kNotepad) + " zuv-ish.log");
}

TEST(CreatingRun, MissingInterpreterAtFirstCommandEndsWithStatusOne) {
  HandOffRun t;
  t.memory.remove_interpreter();
  // Caught by hand rather than with EXPECT_THROW because the status inside StopRun is checked too.
  try {
    t.create();
    FAIL() << "the run went on without an interpreter";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  EXPECT_NE(t.memory.console_error_text().find(sjis("■11■")), std::string::npos);
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.ISH"));
}

}  // namespace
}  // namespace frontend
