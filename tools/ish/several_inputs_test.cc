// ISH.COM given several files in one command: the pieces of a posting
// captured in several logs, read as one stream of lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "tools/ish/ish_command.h"
#include "tools/ish/posting_for_tests.h"

namespace ish {
namespace {

using ish::testing_support::posting;

struct IshRun {
  int status;
  std::string console;
  std::string outcomes;
};

IshRun run(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  const size_t before = dos.console_error_text().size();
  std::string out;
  int status = run_ish(dos, arguments, [&out](std::string_view bytes) {
    out += bytes;
    return true;
  });
  return {status, dos.console_error_text().substr(before), out};
}

std::string chatter(size_t k) {
  return "From: someone\r\nSubject: day " + std::to_string(k + 1) + "\r\n\r\nSee you tomorrow.\r\n";
}

std::string log_name(size_t k) { return "C:\\LOGS\\LOG" + std::to_string(k + 1) + ".TXT"; }

// The logs hold the pieces their lists name, with chatter around each.
struct Arrangement {
  const char* name;
  std::vector<std::vector<size_t>> logs;  // piece numbers, from 0
  std::vector<size_t> named;              // the logs, in the order named
};

std::vector<Arrangement> arrangements(size_t n) {
  std::vector<Arrangement> out;
  Arrangement in_order{"in order", {}, {}};
  for (size_t k = 0; k < n; ++k) {
    in_order.logs.push_back({k});
    in_order.named.push_back(k);
  }
  out.push_back(in_order);
  Arrangement reverse = in_order;
  reverse.name = "in reverse";
  std::reverse(reverse.named.begin(), reverse.named.end());
  out.push_back(reverse);
  Arrangement copied = in_order;
  copied.name = "a log saved twice";
  copied.logs.push_back({1});
  copied.named.insert(copied.named.begin() + 2, n);
  out.push_back(copied);
  Arrangement two{"two pieces a log, newest first", {}, {}};
  for (size_t k = 0; k < n; k += 2) {
    two.logs.push_back(k + 1 < n ? std::vector<size_t>{k, k + 1} : std::vector<size_t>{k});
    two.named.insert(two.named.begin(), two.logs.size() - 1);
  }
  out.push_back(two);
  return out;
}

void add_logs(dos::MemoryDos& dos, const std::vector<std::string>& pieces, const Arrangement& a) {
  for (size_t log = 0; log < a.logs.size(); ++log) {
    std::string text = chatter(log);
    for (size_t piece : a.logs[log]) text += pieces[piece] + chatter(log);
    // A copy of a log is the same file under another name.
    if (log == pieces.size() && a.logs[log].size() == 1) text = dos.file(log_name(a.logs[log][0])).value_or("");
    dos.add_file(log_name(log), text);
  }
}

std::vector<std::string> arguments_for(const Arrangement& a) {
  std::vector<std::string> arguments;
  for (size_t log : a.named) arguments.push_back(log_name(log));
  arguments.insert(arguments.end(), {"/r/o", "C:\\OUT", "/@"});
  return arguments;
}

struct Layout {
  bool volumes;
  size_t files;
  const char* name;
};

const Layout kLayouts[] = {{false, 4, "one text cut into files"},
                           {true, 0, "a volume a file"},
                           {true, 4, "volumes cut across files"}};

TEST(IshSeveralInputs, APostingSpreadOverLogsRestoresAsOne) {
  const std::string data = test_support::pseudo_random(60000, 91);
  for (const Layout& layout : kLayouts) {
    const std::vector<std::string> pieces = posting(data, layout.volumes, layout.files);
    ASSERT_GE(pieces.size(), 3u);
    for (const Arrangement& a : arrangements(pieces.size())) {
      SCOPED_TRACE(std::string(layout.name) + ", " + a.name);
      dos::MemoryDos dos;
      dos.add_directory("C:\\OUT");
      dos.add_directory("C:\\LOGS");
      add_logs(dos, pieces, a);
      IshRun r = run(dos, arguments_for(a));
      EXPECT_EQ(r.status, 0) << r.console;
      EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data) << r.console;
      EXPECT_EQ(r.outcomes, "RESTORED\tBIG.LZH\r\n");
    }
  }
}

TEST(IshSeveralInputs, AVolumeCapturedInTwoLogsIsTakenOnce) {
  const std::string data = test_support::pseudo_random(60000, 92);
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "volumes cut across files" : "a volume a file");
    const std::vector<std::string> pieces = posting(data, true, cut ? 4 : 0);
    ASSERT_GE(pieces.size(), 3u);
    // Monday's log, and one of Monday's and Tuesday's.
    Arrangement overlap{"overlapping logs", {{0}, {1}, {1, 2}}, {0, 1, 2}};
    for (size_t k = 3; k < pieces.size(); ++k) {
      overlap.logs.push_back({k});
      overlap.named.push_back(k);
    }
    dos::MemoryDos dos;
    dos.add_directory("C:\\OUT");
    dos.add_directory("C:\\LOGS");
    add_logs(dos, pieces, overlap);
    IshRun r = run(dos, arguments_for(overlap));
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data) << r.console;
  }
}

// A log that caught the start of a posting and later the whole of it: the
// text begins again at its header.
TEST(IshSeveralInputs, APostingCaughtInPartAndThenWholeIsRestored) {
  const std::string data = test_support::pseudo_random(60000, 96);
  std::string other = test_support::pseudo_random(60000, 97);
  for (const Layout& layout : kLayouts) {
    for (bool same : {true, false}) {
      SCOPED_TRACE(std::string(layout.name) + (same ? ", the same text" : ", another text of the same header"));
      const std::vector<std::string> first = posting(same ? data : other, layout.volumes, layout.files);
      const std::vector<std::string> whole = posting(data, layout.volumes, layout.files);
      std::string full;
      for (const std::string& piece : whole) full += piece;
      dos::MemoryDos dos;
      dos.add_directory("C:\\OUT");
      dos.add_directory("C:\\LOGS");
      // One log: a second reading in another order would hide the fault.
      dos.add_file(log_name(0), chatter(0) + first[0] + chatter(0) + full + chatter(1));
      IshRun r = run(dos, {log_name(0), "/r/o", "C:\\OUT"});
      EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data) << r.console;
      EXPECT_NE(r.outcomes.find("RESTORED\tBIG.LZH\r\n"), std::string::npos) << r.outcomes;
    }
  }
}

TEST(IshSeveralInputs, APieceMissingIsNamed) {
  const std::string data = test_support::pseudo_random(60000, 93);
  struct Case {
    Layout layout;
    const char* said;
  };
  // A text cut into files has no volume numbers: the lines after the gap
  // are taken for the block's next ones, which then cannot be repaired.
  const Case cases[] = {{kLayouts[0], "block 4 lost <4>"},
                        {kLayouts[1], "; missing 2)"},
                        {kLayouts[2], "; volumes missing: 1, 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.name);
    const std::vector<std::string> pieces = posting(data, c.layout.volumes, c.layout.files);
    Arrangement a{"piece 2 missing", {}, {}};
    for (size_t k = 0; k < pieces.size(); ++k) {
      a.logs.push_back(k == 1 ? std::vector<size_t>{} : std::vector<size_t>{k});
      a.named.push_back(k);
    }
    dos::MemoryDos dos;
    dos.add_directory("C:\\OUT");
    dos.add_directory("C:\\LOGS");
    add_logs(dos, pieces, a);
    IshRun r = run(dos, arguments_for(a));
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_FALSE(dos.file("C:\\OUT\\BIG.LZH").has_value());
    EXPECT_NE(r.console.find(c.said), std::string::npos) << r.console;
    EXPECT_EQ(r.outcomes.rfind("FAILED\tBIG.LZH\t", 0), 0u) << r.outcomes;
    EXPECT_NE(r.outcomes.find(c.said), std::string::npos) << r.outcomes;
  }
}

// Two postings of one name, their pieces mixed over the logs: whatever is
// written is one of them whole, and the other is a clash, never a mixture.
TEST(IshSeveralInputs, TwoPostingsOfOneNameAreNeverMixed) {
  const std::string first = test_support::pseudo_random(60000, 94);
  std::string second = first;
  second[30000] = static_cast<char>(second[30000] ^ 0x40);  // same size, one byte else
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const std::vector<std::string> a = posting(first, layout.volumes, layout.files);
    const std::vector<std::string> b = posting(second, layout.volumes, layout.files);
    ASSERT_EQ(a.size(), b.size());
    dos::MemoryDos dos;
    dos.add_directory("C:\\OUT");
    dos.add_directory("C:\\LOGS");
    std::vector<std::string> arguments;
    for (size_t k = 0; k < a.size(); ++k) {
      // Each log holds a piece of each, in turn one first and the other.
      dos.add_file(log_name(k), k % 2 == 0 ? a[k] + chatter(k) + b[k] : b[k] + chatter(k) + a[k]);
      arguments.push_back(log_name(k));
    }
    arguments.insert(arguments.end(), {"/r/o", "C:\\OUT"});
    IshRun r = run(dos, arguments);
    std::optional<std::string> got = dos.file("C:\\OUT\\BIG.LZH");
    if (got) {
      EXPECT_TRUE(*got == first || *got == second) << "a mixture of the two";
    }
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_EQ(dos.listing().size(), 2 + a.size() + (got ? 1 : 0)) << "no temporary file left";
  }
}

TEST(IshSeveralInputs, TheLastNameIsTheDirectoryUnlessItIsAFile) {
  const std::string data = test_support::pseudo_random(3000, 95);
  const std::string text = ish::testing_support::encoded(data, 0);
  dos::MemoryDos dos;
  dos.add_directory("C:\\OUT");
  dos.add_file("C:\\A.TXT", "chatter only\r\n");
  dos.add_file("C:\\B.TXT", text);
  IshRun into_current = run(dos, {"C:\\A.TXT", "C:\\B.TXT", "/r"});
  EXPECT_EQ(into_current.status, 0) << into_current.console;
  EXPECT_TRUE(dos.file("C:\\BIG.LZH") == data);
  IshRun into_out = run(dos, {"C:\\B.TXT", "C:\\A.TXT", "C:\\OUT", "/r"});
  EXPECT_EQ(into_out.status, 0) << into_out.console;
  EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data);
  EXPECT_EQ(into_out.outcomes, "") << "outcome lines only when asked for";
}

}  // namespace
}  // namespace ish
