// Whole runs interrupted (Ctrl-C, a hang-up, a termination request) at each
// of their steps in turn: whatever the step, the run leaves no lock, no part
// of a posting under its final names, no restored archive it had not yet
// unpacked, and a work log that ends with a closing line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/run/run_sequence.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"
#include "ish/encoder.h"

namespace frontend {
namespace {

using testing::kProgram;
using testing::kWorkLog;
using testing::sjis;
using testing::TestRun;
using testing::with_program;

void run_to_end(TestRun& t) {
  try {
    run_sequence(t.run);
  } catch (const StopRun&) {
  }
}

// A file written through the layer, so that its making is a step of the run
// (a program's own writing, where an interrupt can come).
void write_through(dos::MemoryDos& m, const std::string& path, std::string_view contents) {
  std::unique_ptr<dos::File> file = m.open(path, dos::Mode::kWriteBinary);
  if (file) {
    file->write(contents);
    file->close();
  }
}

std::string last_line(const std::string& log) {
  if (log.size() < 2) return log;
  size_t start = log.rfind("\r\n", log.size() - 3);
  return start == std::string::npos ? log : log.substr(start + 2);
}

const std::string kInterrupted = sjis(std::string(kProgram) + " 処理中に *** 中断 *** を受けて終了しました.\r\n");
const std::string kClean = sjis(std::string(kProgram) + " はエラーを検知せず(たぶん正常に)終了しました.\r\n");
const std::string kError = sjis(std::string(kProgram) + " 処理中に *** エラー *** を検出しました.\r\n");

// An interrupted run's log is empty (made, not yet written), or ends with
// the closing line of an interrupted run or, once final_report wrote its
// own, with one of those.
void expect_closed_log(const dos::MemoryDos& memory) {
  std::string log = memory.file(kWorkLog).value_or("");
  if (log.empty()) return;
  std::string last = last_line(log);
  EXPECT_TRUE(last == kInterrupted || last == kClean || last == kError) << log;
}

// Runs `set_up` and the run once to count its steps, then again with an
// interrupt at each of them, and hands every interrupted memory to `check`.
void interrupt_at_every_step(const std::vector<std::string>& words, const std::function<void(TestRun&)>& set_up,
                             const std::function<void(TestRun&, size_t)>& check) {
  size_t steps = 0;
  {
    TestRun t(with_program(words));
    set_up(t);
    run_to_end(t);
    steps = t.memory.steps();
    ASSERT_GT(steps, 10u);
  }
  for (size_t step = 1; step <= steps; ++step) {
    SCOPED_TRACE("interrupted at step " + std::to_string(step));
    TestRun t(with_program(words));
    set_up(t);
    t.memory.interrupt_at_step(step);
    run_to_end(t);
    ASSERT_TRUE(t.memory.interrupted());
    for (const std::string& entry : t.memory.listing()) {
      EXPECT_FALSE(entry.ends_with("ZUV-ISH.LCK")) << "a lock stops every later run";
    }
    expect_closed_log(t.memory);
    check(t, step);
  }
}

// ISH.COM writes a text of 30 lines; with MAXLINES=10 the posting has four
// volumes.
void script_posting(TestRun& t) {
  t.memory.set_environment("MAXLINES", "10");
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  t.memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    write_through(m, "C:\\WORK\\A.LZH", "-lh5-");
    return 0;
  });
  t.memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view text) {
    std::string ish = "[ 30 lines\r\n";
    for (int i = 1; i < 30; ++i) ish += "ISH" + std::to_string(i) + "\r\n";
    write_through(m, "C:\\WORK\\" + testing::redirect_target(text), ish);
    return 0;
  });
}

std::vector<std::string> left_in_work(const dos::MemoryDos& memory) {
  std::vector<std::string> left;
  for (const std::string& entry : memory.listing()) {
    if (!entry.starts_with("C:\\WORK\\") || entry == "C:\\WORK\\" || entry == kWorkLog ||
        entry == "C:\\WORK\\A.TXT") {
      continue;
    }
    left.push_back(entry);
  }
  return left;
}

TEST(Interrupt, APostingIsWholeOrNotThereAtEveryStep) {
  std::vector<std::string> posting;
  {
    TestRun t(with_program({"A.TXT"}));
    script_posting(t);
    run_to_end(t);
    posting = left_in_work(t.memory);
    ASSERT_EQ(posting, (std::vector<std::string>{"C:\\WORK\\A.I01", "C:\\WORK\\A.I02", "C:\\WORK\\A.I03",
                                                 "C:\\WORK\\A.I04"}))
        << t.memory.console_error_text();
  }
  size_t whole = 0;
  interrupt_at_every_step({"A.TXT"}, script_posting, [&](TestRun& t, size_t) {
    std::vector<std::string> left = left_in_work(t.memory);
    if (left == posting) {
      ++whole;
      return;
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "no part of a posting, no intermediate file";
  });
  EXPECT_GT(whole, 0u) << "a late interrupt leaves the posting made";
}

TEST(Interrupt, TheLogNamesTheCommandTheRunWasInterruptedIn) {
  // Interrupted while ISH.COM writes the text: the log ends with the
  // command's line and the closing line.
  TestRun t(with_program({"A.TXT"}));
  script_posting(t);
  t.memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view) {
    m.interrupt_at_step(1);
    m.entry_kind("C:\\WORK\\A.TXT");
    return 0;
  });
  run_to_end(t);
  ASSERT_TRUE(t.memory.interrupted());
  std::string log = t.memory.file(kWorkLog).value_or("");
  std::string tail = sjis(" を発行しました.\r\n") + kInterrupted;
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
  size_t line = log.rfind("\r\n", log.size() - tail.size()) + 2;
  EXPECT_TRUE(log.substr(line).starts_with("ISH A.LZH ")) << log.substr(line);
  EXPECT_EQ(left_in_work(t.memory), std::vector<std::string>{});
}

// A log with one ISH text of an archive; ISH.COM restores it, LHA.EXE
// unpacks its one member.
void script_restore(TestRun& t) {
  ish::EncodeOptions options;
  options.packing = &ish::shift_jis_packing();
  options.name = "A.LZH";
  options.line_end = "\r\n";
  t.memory.add_file("C:\\WORK\\MAIL.TXT", ish::encode("-lh5- archive", options).text);
  t.memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view) {
    // As ISH.COM: a name held already is not written over.
    if (m.entry_kind("C:\\WORK\\A.LZH") == dos::EntryKind::kMissing) {
      write_through(m, "C:\\WORK\\A.LZH", "-lh5- archive");
    }
    return 0;
  });
  t.memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    if (m.entry_kind("C:\\WORK\\MEMBER.TXT") == dos::EntryKind::kMissing) {
      write_through(m, "C:\\WORK\\MEMBER.TXT", "member");
    }
    return 0;
  });
}

TEST(Interrupt, ARestoreLeavesNoArchiveItHasNotUnpackedAndARerunFinishesTheJob) {
  const std::string clash = sjis("同名ファイルがあるので復元しませんでした");
  {
    TestRun t(with_program({"MAIL.TXT"}));
    script_restore(t);
    run_to_end(t);
    ASSERT_EQ(t.memory.file("C:\\WORK\\MEMBER.TXT"), "member") << t.memory.console_error_text();
    ASSERT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
  }
  interrupt_at_every_step({"MAIL.TXT"}, script_restore, [&](TestRun& t, size_t) {
    EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH")) << "restored and not unpacked";
    // The rerun, on the disk as the interrupt left it.
    t.memory.start_afresh();
    RunState rerun(t.memory);
    rerun.arguments = with_program({"MAIL.TXT"});
    rerun.response_list.assign(1, std::string());
    try {
      run_sequence(rerun);
    } catch (const StopRun&) {
      ADD_FAILURE() << "the rerun stopped";
    }
    EXPECT_EQ(t.memory.file("C:\\WORK\\MEMBER.TXT"), "member");
    EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
    EXPECT_EQ(t.memory.console_error_text().find(clash), std::string::npos) << "no clash in the rerun";
    EXPECT_EQ(last_line(t.memory.file(kWorkLog).value_or("")), kClean);
  });
}

TEST(Interrupt, AFileOfTheUsersNamedAsTheArchiveIsNeverRemoved) {
  // A.LZH was there before the run: the text clashes, and an interrupt at
  // any step leaves the user's file as it was.
  auto set_up = [](TestRun& t) {
    script_restore(t);
    t.memory.add_file("C:\\WORK\\A.LZH", "the user's own");
  };
  interrupt_at_every_step({"MAIL.TXT"}, set_up, [](TestRun& t, size_t) {
    EXPECT_EQ(t.memory.file("C:\\WORK\\A.LZH"), "the user's own");
  });
}

}  // namespace
}  // namespace frontend
