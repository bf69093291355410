// Real faults under the front end and the programs it starts: a full disk
// (a file size limit on the whole process tree), runs killed or interrupted
// part-way, and two runs in one folder at once. Each case asserts that
// nothing was lost and that a failure was reported: either the result is
// whole and restores to the original bytes, or the console shows a report,
// and no file under a final name is cut short.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

const std::string kData = test_support::pseudo_random(20000, 4711);

struct Layout {
  const char* name;
  std::vector<std::string> settings;
};

const Layout kLayouts[] = {
    {"single file", {"MAXLINES=3000"}},
    {"one file per volume", {"MAXLINES=100"}},
    {"NIFTERM", {"MAXLINES=100", "MYTERM=NIFTERM"}},
    {"MULTIVOLIUM", {"MAXLINES=100", "MULTIVOLIUM=ON"}},
};

bool reported(const test_support::ProgramOutcome& outcome) {
  return outcome.error.find('\a') != std::string::npos;
}

bool is_posting_name(const std::string& name, const std::string& main) {
  return name.size() == main.size() + 4 && name.starts_with(main + ".I");
}

std::vector<std::string> postings(test_support::TempDrive& drive, const std::string& dir,
                                  const std::string& main) {
  std::vector<std::string> found;
  for (const std::string& name : drive.names(dir)) {
    if (is_posting_name(name, main)) found.push_back(name);
  }
  return found;
}

// The front end's own files that must never stay after a run that ended
// by itself or by an interrupt: the work file, the temporary posting
// files, the lock and the intermediate archive.
std::vector<std::string> leftovers(test_support::TempDrive& drive, const std::string& dir,
                                   const std::string& archive) {
  std::vector<std::string> found;
  for (const std::string& name : drive.names(dir)) {
    if (name.starts_with("BA") || name.starts_with("ZUVI") || name == "ZUV-ISH.LCK" || name == archive) {
      found.push_back(name);
    }
  }
  return found;
}

// Every posting file under its final name is whole: it ends with the end
// line, as every volume does.
void expect_whole_files(test_support::TempDrive& drive, const std::string& dir, const std::string& main) {
  for (const std::string& name : postings(drive, dir, main)) {
    std::string bytes = drive.read_file(dir + "/" + name).value_or("");
    EXPECT_TRUE(bytes.ends_with("/POST\r\n")) << name << " is cut short (" << bytes.size() << " bytes)";
  }
}

// The reader saves every posting file into one log and restores it.
std::optional<std::string> restore_postings(UserRun& user, const std::string& post_dir, const std::string& main,
                                            const std::string& restored_name) {
  std::string log = "saved log\r\n";
  for (const std::string& name : postings(user.drive(), post_dir, main)) {
    log += user.drive().read_file(post_dir + "/" + name).value_or("") + "\r\n";
  }
  user.drive().write_file("READ/SAVED.LOG", log);
  user.drive().make_directory("GOT");
  user.front_end("READ", {"SAVED.LOG"}, {"ZUVDIR=C:\\GOT"});
  return user.drive().read_file("GOT/" + restored_name);
}

TEST(FullDisk, PostingInEveryLayoutIsWholeOrReported) {
  const uint64_t limits[] = {1000, 4000, 15000, 24000, 40000, 400000};
  for (const Layout& layout : kLayouts) {
    int reported_runs = 0;
    int whole_runs = 0;
    for (uint64_t limit : limits) {
      SCOPED_TRACE(std::string(layout.name) + ", limit " + std::to_string(limit));
      UserRun user;
      user.drive().write_file("SRC/DATA.BIN", kData);
      user.drive().make_directory("POST");
      test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"DATA.BIN"}, layout.settings);
      call.environment.push_back("ISHDIR=C:\\POST");
      call.file_size_limit = limit;
      test_support::ProgramOutcome outcome = test_support::run_program(call);
      EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.status << outcome.error;
      expect_whole_files(user.drive(), "POST", "DATA");
      EXPECT_EQ(leftovers(user.drive(), "SRC", "DATA.LZH"), std::vector<std::string>{});
      EXPECT_EQ(leftovers(user.drive(), "POST", "DATA.LZH"), std::vector<std::string>{});
      std::vector<std::string> made = postings(user.drive(), "POST", "DATA");
      reported_runs += reported(outcome);
      whole_runs += !made.empty();
      if (!reported(outcome)) {
        ASSERT_FALSE(made.empty()) << "an unreported run made no posting: " << dos::cp932_to_utf8(outcome.error);
      }
      if (!made.empty()) {
        std::optional<std::string> got = restore_postings(user, "POST", "DATA", "DATA.BIN");
        ASSERT_TRUE(got.has_value()) << "a posting that looks whole does not restore";
        EXPECT_TRUE(*got == kData);
      }
    }
    // The table reaches both ends: some limits stop the run, others do not.
    EXPECT_GT(reported_runs, 0) << layout.name;
    EXPECT_GT(whole_runs, 0) << layout.name;
  }
}

// 60,500 bytes of text that LHA.EXE packs into about 2.6 KB: a limit
// between the two lets ISH.COM restore the archive and fails its unpacking.
std::string packable_text() {
  std::string text;
  for (int i = 0; i < 1100; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "line %05d of a text that packs well, again and again\r\n", i);
    text += line;
  }
  return text;
}

TEST(FullDisk, RestoreIsExactOrReportedAndTheArchiveStaysUntilUnpacked) {
  const std::string text = packable_text();
  UserRun maker;
  maker.drive().write_file("SRC/TEXT.TXT", text);
  ASSERT_EQ(maker.front_end("SRC", {"TEXT.TXT"}, {"MAXLINES=3000"}).status, 0);
  std::string posting = maker.drive().read_file("SRC/TEXT.ISH").value_or("");
  ASSERT_FALSE(posting.empty());
  struct Row {
    uint64_t limit;
    bool restored;      // TEXT.TXT is there, exact
    bool archive_kept;  // the restored TEXT.LZH stays as the only copy
  } rows[] = {
      {1000, false, false},   // not even the archive fits
      {10000, false, true},   // the archive fits, its member does not
      {100000, true, false},  // everything fits: the archive goes
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("limit " + std::to_string(r.limit));
    UserRun user;
    user.drive().write_file("READ/MAIL.TXT", "Subject: text\r\n\r\n" + posting);
    user.drive().make_directory("GOT");
    test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "READ", {"MAIL.TXT"}, {"ZUVDIR=C:\\GOT"});
    call.file_size_limit = r.limit;
    test_support::ProgramOutcome outcome = test_support::run_program(call);
    std::optional<std::string> got = user.drive().read_file("GOT/TEXT.TXT");
    EXPECT_EQ(got.has_value(), r.restored);
    if (got) {
      EXPECT_TRUE(*got == text) << "a restored file under its name is exact";
    }
    EXPECT_EQ(reported(outcome), !r.restored) << dos::cp932_to_utf8(outcome.error);
    EXPECT_EQ(user.drive().exists("GOT/TEXT.LZH"), r.archive_kept);
    if (r.archive_kept) {
      // What stayed is the whole archive: unpacked without a limit, it gives the text.
      test_support::ProgramOutcome again = user.tool("LHA.EXE", "GOT", {"e", "TEXT.LZH"});
      EXPECT_EQ(again.status, 0) << again.error;
      EXPECT_TRUE(user.drive().read_file("GOT/TEXT.TXT") == text);
    }
  }
}

// Runs the front end under timeout(1), which sends `signal` to the whole
// process group (the front end, COMMAND.COM and the tool it runs) after
// `seconds`.
test_support::ProgramOutcome run_interrupted(UserRun& user, const std::string& signal, const std::string& seconds,
                                             const std::vector<std::string>& settings) {
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"BIG.BIN"}, settings);
  std::vector<std::string> arguments = {"-s", signal, seconds, call.program};
  arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
  call.program = "/usr/bin/timeout";
  call.arguments = arguments;
  return test_support::run_program(call);
}

// Large enough for a run of about half a second here, so that the moments
// below fall into the packing, the encoding and the writing of volumes.
const std::string kBig = test_support::pseudo_random(8000000, 99);

// Runs the front end in its own process group (under timeout(1), started
// through sh so that its process id is known), and sends `signal` to the
// whole group `delay_ms` after the first posting file (final or temporary)
// appears in POST: the moment when volumes are being written.
test_support::ProgramOutcome run_until_volumes(UserRun& user, const std::string& signal, int delay_ms,
                                               const std::vector<std::string>& settings) {
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"BIG.BIN"}, settings);
  std::vector<std::string> arguments = {"-c", "echo $$ > \"$0\"; exec /usr/bin/timeout 60 \"$@\"",
                                        user.drive().host("RUN.PID"), call.program};
  arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
  call.program = "/bin/sh";
  call.arguments = arguments;
  test_support::ProgramOutcome outcome;
  std::atomic<bool> done = false;
  std::thread runner([&] {
    outcome = test_support::run_program(call);
    done = true;
  });
  for (int waited = 0; waited < 30000 && !done; ++waited) {
    bool writing = false;
    for (const std::string& name : user.drive().names("POST")) {
      writing = writing || name.starts_with("ZUVI") || name.starts_with("BIG.I");
    }
    std::string pid = user.drive().read_file("RUN.PID").value_or("");
    if (writing && !pid.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      // The shell's own kill: the whole group, by its id.
      test_support::ProgramCall kill;
      kill.program = "/bin/sh";
      kill.arguments = {"-c", "kill -s " + signal + " -- -" + pid.substr(0, pid.find('\n'))};
      test_support::run_program(kill);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  runner.join();
  return outcome;
}

TEST(Interrupted, KilledWhileWritingVolumes) {
  const int delays[] = {0, 2, 5, 10, 20};
  int killed = 0;
  for (int delay : delays) {
    SCOPED_TRACE("SIGKILL " + std::to_string(delay) + " ms into the volumes");
    UserRun user;
    user.drive().write_file("SRC/BIG.BIN", kBig);
    user.drive().make_directory("POST");
    test_support::ProgramOutcome outcome =
        run_until_volumes(user, "KILL", delay, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
    killed += outcome.status == 128 + 9;
    expect_whole_files(user.drive(), "POST", "BIG");
  }
  EXPECT_GT(killed, 0);
}

TEST(Interrupted, InterruptedWhileWritingVolumesLeavesNoTemporaryFile) {
  const int delays[] = {0, 5, 20};
  for (int delay : delays) {
    SCOPED_TRACE("SIGINT " + std::to_string(delay) + " ms into the volumes");
    UserRun user;
    user.drive().write_file("SRC/BIG.BIN", kBig);
    user.drive().make_directory("POST");
    test_support::ProgramOutcome outcome =
        run_until_volumes(user, "INT", delay, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
    expect_whole_files(user.drive(), "POST", "BIG");
    if (outcome.status != 0) {
      EXPECT_EQ(leftovers(user.drive(), "SRC", "BIG.LZH"), std::vector<std::string>{});
      EXPECT_EQ(leftovers(user.drive(), "POST", "BIG.LZH"), std::vector<std::string>{});
    }
  }
}

TEST(Interrupted, AKilledPostingRunLeavesNoCutFileUnderAFinalName) {
  const char* moments[] = {"0.02", "0.06", "0.12", "0.2", "0.3", "0.4", "0.55"};
  int killed = 0;
  for (const char* moment : moments) {
    SCOPED_TRACE(std::string("SIGKILL after ") + moment + " s");
    UserRun user;
    user.drive().write_file("SRC/BIG.BIN", kBig);
    user.drive().make_directory("POST");
    test_support::ProgramOutcome outcome = run_interrupted(user, "KILL", moment, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
    expect_whole_files(user.drive(), "POST", "BIG");
    killed += outcome.status == 128 + 9;
    if (outcome.status == 0) {
      std::optional<std::string> got = restore_postings(user, "POST", "BIG", "BIG.BIN");
      ASSERT_TRUE(got.has_value());
      EXPECT_TRUE(*got == kBig);
    }
  }
  EXPECT_GT(killed, 0) << "no moment fell inside a run";
}

TEST(Interrupted, AnInterruptedRunLeavesNoTemporaryFile) {
  const char* moments[] = {"0.02", "0.06", "0.12", "0.2", "0.3", "0.45"};
  int interrupted = 0;
  for (const char* moment : moments) {
    SCOPED_TRACE(std::string("SIGINT after ") + moment + " s");
    UserRun user;
    user.drive().write_file("SRC/BIG.BIN", kBig);
    user.drive().make_directory("POST");
    test_support::ProgramOutcome outcome = run_interrupted(user, "INT", moment, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
    expect_whole_files(user.drive(), "POST", "BIG");
    EXPECT_EQ(leftovers(user.drive(), "SRC", "BIG.LZH"), std::vector<std::string>{});
    EXPECT_EQ(leftovers(user.drive(), "POST", "BIG.LZH"), std::vector<std::string>{});
    EXPECT_TRUE(user.drive().read_file("SRC/BIG.BIN") == kBig) << "the input is untouched";
    interrupted += outcome.status != 0;
  }
  EXPECT_GT(interrupted, 0) << "no moment fell inside a run";
}

TEST(TwoRuns, InOneFolderAtOnceNeitherMixesNorLoses) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    UserRun user;
    const std::string a = test_support::pseudo_random(150000, 1 + round);
    const std::string b = test_support::pseudo_random(150000, 100 + round);
    user.drive().write_file("SRC/A.BIN", a);
    user.drive().write_file("SRC/B.BIN", b);
    test_support::ProgramCall call_a = user.call("ZUV-ISH.EXE", "SRC", {"A.BIN"}, {"MAXLINES=300"});
    test_support::ProgramCall call_b = user.call("ZUV-ISH.EXE", "SRC", {"B.BIN"}, {"MAXLINES=300"});
    test_support::ProgramOutcome outcome_a;
    test_support::ProgramOutcome outcome_b;
    std::thread first([&] { outcome_a = test_support::run_program(call_a); });
    std::thread second([&] { outcome_b = test_support::run_program(call_b); });
    first.join();
    second.join();
    const std::pair<const test_support::ProgramOutcome*, std::pair<std::string, const std::string*>> runs[] = {
        {&outcome_a, {"A", &a}}, {&outcome_b, {"B", &b}}};
    int finished = 0;
    for (const auto& [outcome, what] : runs) {
      SCOPED_TRACE(what.first);
      expect_whole_files(user.drive(), "SRC", what.first);
      if (outcome->status == 0 && !reported(*outcome)) {
        ++finished;
        UserRun reader;
        for (const std::string& name : postings(user.drive(), "SRC", what.first)) {
          reader.drive().write_file("POST/" + name, user.drive().read_file("SRC/" + name).value_or(""));
        }
        std::optional<std::string> got = restore_postings(reader, "POST", what.first, what.first + ".BIN");
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(*got == *what.second) << "the posting holds its own run's data";
      } else {
        // The run that found the folder held said so, naming the lock.
        EXPECT_EQ(outcome->status, 1);
        EXPECT_NE(outcome->error.find("ZUV-ISH.LCK"), std::string::npos) << dos::cp932_to_utf8(outcome->error);
        EXPECT_EQ(postings(user.drive(), "SRC", what.first), std::vector<std::string>{});
      }
    }
    EXPECT_GE(finished, 1);
    EXPECT_EQ(leftovers(user.drive(), "SRC", "A.LZH"), std::vector<std::string>{});
    EXPECT_FALSE(user.drive().exists("SRC/B.LZH"));
  }
}

// The killed run's process is gone: the next run takes its locks over,
// says so in its work log, and leaves no lock of its own.
TEST(TwoRuns, ALockLeftByAKilledRunIsTakenOverByTheNextRun) {
  UserRun user;
  user.drive().write_file("SRC/BIG.BIN", kBig);
  user.drive().make_directory("POST");
  test_support::ProgramOutcome killed = run_until_volumes(user, "KILL", 0, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
  ASSERT_EQ(killed.status, 128 + 9);
  ASSERT_TRUE(user.drive().exists("SRC/ZUV-ISH.LCK"));
  ASSERT_TRUE(user.drive().exists("POST/ZUV-ISH.LCK"));
  // What else the killed run left is not the lock's business.
  for (const std::string& name : user.drive().names("POST")) {
    if (name.starts_with("ZUVI") || name == "BIG.LZH") std::filesystem::remove(user.drive().host("POST/" + name));
  }
  for (const std::string& name : user.drive().names("SRC")) {
    if (name.starts_with("BA")) std::filesystem::remove(user.drive().host("SRC/" + name));
  }
  test_support::ProgramOutcome again = user.front_end("SRC", {"BIG.BIN"}, {"MAXLINES=3000", "ISHDIR=C:\\POST"});
  EXPECT_EQ(again.status, 0) << again.error;
  EXPECT_FALSE(reported(again)) << dos::cp932_to_utf8(again.error);
  std::string log = dos::cp932_to_utf8(user.drive().read_file("SRC/ZUV-ISH.LOG").value_or(""));
  for (const char* lock : {"C:\\SRC\\ZUV-ISH.LCK", "C:\\POST\\ZUV-ISH.LCK"}) {
    EXPECT_NE(log.find(std::string("ロックファイル ") + lock + " は終了したプロセス "), std::string::npos) << log;
  }
  EXPECT_FALSE(user.drive().exists("SRC/ZUV-ISH.LCK"));
  EXPECT_FALSE(user.drive().exists("POST/ZUV-ISH.LCK"));
  expect_whole_files(user.drive(), "POST", "BIG");
  std::optional<std::string> got = restore_postings(user, "POST", "BIG", "BIG.BIN");
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(*got == kBig);
  EXPECT_EQ(leftovers(user.drive(), "POST", "BIG.LZH"), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
