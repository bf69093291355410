// What only the memory layer does: its set-up and inspection calls, the
// faults a test can put in (full files, bad spots, interrupts at a step,
// failing flushes and links), the disk steps it records and the programs it
// plays. What it shares with the host layers is in the contract suite
// (dos/layer_contract_*_test.cc).
#include "dos/memory/memory_dos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "dos/copy_blocks.h"
#include "dos/testing/file_bytes.h"

namespace dos {
namespace {

// Set-up takes names as written, inspection finds them as DOS does.
TEST(MemoryDosSetUp, AddFileTakesTheNameAsWrittenAndFileFindsItWithoutCase) {
  // Two twins that differ in case alone, each in a directory of its own spelling. The listing puts
  // capitals ahead of small letters, so C:\WORK comes before C:\Work. The name asked for matches
  // neither spelling exactly, and the twin listed first answers.
  MemoryDos dos;
  dos.add_file("C:\\Work\\zuv-ish.log", "lower");
  dos.add_file("C:\\WORK\\ZUV-ISH.LOG", "upper");
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\WORK\\", "C:\\WORK\\ZUV-ISH.LOG", "C:\\Work\\",
                                                     "C:\\Work\\zuv-ish.log"}));
  EXPECT_EQ(dos.file("c:\\work\\Zuv-Ish.Log"), "upper");
  EXPECT_TRUE(dos.exists("C:\\work"));
  EXPECT_FALSE(dos.exists("C:\\WORK\\NONE"));
}

TEST(MemoryDosFiles, ADeviceIsNoFile) {
  MemoryDos dos;
  dos.add_device("C:\\DEV\\NUL");
  // Cleared first, so that the ENXIO found below must come from this open.
  errno = 0;
  EXPECT_EQ(dos.open("C:\\DEV\\NUL", Mode::kReadBinary), nullptr);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_EQ(dos.entry_kind("C:\\dev\\nul"), EntryKind::kSpecial);
}

TEST(MemoryDosErrors, LastErrorTextIsTheCLibrarysText) {
  MemoryDos dos;
  dos.add_directory("C:\\DIR");
  // A missing file and a directory both refuse to open but for different reasons, and the text
  // must follow errno in each case. Nothing that could change errno may come between the open and
  // last_error_text.
  for (auto [path, error] : {std::pair{"C:\\MISSING.TXT", ENOENT}, std::pair{"C:\\DIR", EISDIR}}) {
    SCOPED_TRACE(path);
    errno = 0;
    EXPECT_EQ(dos.open(path, Mode::kReadBinary), nullptr);
    EXPECT_EQ(errno, error);
    EXPECT_EQ(dos.last_error_text(), std::strerror(error));
  }
}

TEST(MemoryDosWrite, SizeLimitFailsLikeAFullDisk) {
  MemoryDos dos;
  // The file does not exist yet, so this makes it, empty, with room for 4 bytes. Opening it for
  // writing afterwards must keep the limit: "ab" takes 2 bytes and leaves 2 for the next write.
  dos.limit_file_size("C:\\OUT.TXT", 4);
  std::unique_ptr<File> out = dos.open("C:\\OUT.TXT", Mode::kWriteText);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->write("ab"));
  errno = 0;
  EXPECT_FALSE(out->write("c\nd"));  // "c\r\nd": only "c\r" fits
  EXPECT_EQ(errno, EFBIG);
  // Closing reports failure too, so a program that looks at the result of close alone still learns
  // of the lost bytes.
  EXPECT_FALSE(out->close());
  EXPECT_EQ(dos.file("C:\\OUT.TXT"), "abc\r");
}

TEST(MemoryDosWrite, SizeLimitWhenMadeKeepsTheNameFreeUntilCreated) {
  MemoryDos dos;
  // Mode::kCreateNewBinary refuses a name already held, so limit_file_size, which makes the file
  // at once, would spoil the open below. The limit is set with the full path and met through the
  // relative "new.tmp", because both lead to the same entry.
  dos.limit_size_when_made("C:\\NEW.TMP", 2);
  EXPECT_FALSE(dos.exists("C:\\NEW.TMP"));
  std::unique_ptr<File> out = dos.open("new.tmp", Mode::kCreateNewBinary);
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(out->write("abc"));
  EXPECT_EQ(errno, EFBIG);
  out->close();
  // Two of the three bytes fit the limit of 2, and they stay in the file although the write
  // failed.
  EXPECT_EQ(dos.file("C:\\NEW.TMP"), "ab");
  std::unique_ptr<File> other = dos.open("C:\\OTHER.TMP", Mode::kCreateNewBinary);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->write("abc")) << "other names take no limit";
}

// Each way of reading gives the bytes before the bad spot, then reports the
// failure apart from the end of the file.
TEST(MemoryDosRead, FailureAfterCountIsNotTheEnd) {
  // One way of reading a file that turns bad after `count` bytes: what it must give, and whether
  // read_failed() holds at the end. The count is in stored bytes, so in text mode 6 covers
  // "0123\r\n" and gives five characters. With 7 the line cut short, "5", is still handed over
  // before the failure. The text file holds 11 bytes, so a count of 20 is never reached.
  struct Row {
    const char* how;
    Mode mode;
    size_t count;
    const char* expected;
    bool fails;
  } rows[] = {
      {"read", Mode::kReadBinary, 4, "0123", true},
      {"read", Mode::kReadBinary, 0, "", true},
      {"read", Mode::kReadBinary, 10, "0123456789", false},  // exactly the file: its end
      {"read_char", Mode::kReadBinary, 4, "0123", true},
      {"read_char", Mode::kReadText, 6, "0123\n", true},  // the dropped "\r" counts too
      {"read_line", Mode::kReadText, 7, "0123\n5", true},
      {"read_line", Mode::kReadText, 20, "0123\n56789", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.how) + " count " + std::to_string(row.count));
    MemoryDos dos;
    bool text = row.mode == Mode::kReadText;
    dos.add_file("C:\\F.DAT", text ? "0123\r\n56789" : "0123456789");
    dos.fail_reads_after("C:\\F.DAT", row.count);
    std::unique_ptr<File> f = dos.open("C:\\F.DAT", row.mode);
    ASSERT_NE(f, nullptr);
    std::string got;
    std::string how = row.how;
    if (how == "read") {
      // Three bytes at a time, so a count of 4 falls inside the second read: that one gives a
      // single byte, and the next gives 0 and ends the loop.
      char buffer[3];
      for (size_t n; (n = f->read(buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    } else if (how == "read_char") {
      for (int c; (c = f->read_char()) >= 0;) got += static_cast<char>(c);
    } else {
      for (std::string piece; f->read_line(piece, 100);) got += piece;
    }
    EXPECT_EQ(got, row.expected);
    // Cleared after the reading has ended, so EIO has to be set by read_failed() itself. A caller
    // may thus ask for the reason late, when other calls have changed errno.
    errno = 0;
    EXPECT_EQ(f->read_failed(), row.fails);
    if (row.fails) {
      EXPECT_EQ(errno, EIO);
    }
  }
}

TEST(MemoryDosRead, FailureStaysAndOtherFilesReadOn) {
  MemoryDos dos;
  dos.add_file("C:\\BAD.DAT", "abcdef");
  dos.add_file("C:\\GOOD.DAT", "abcdef");
  dos.fail_reads_after("C:\\BAD.DAT", 2);
  // Set on a name that does not exist, which must neither fail nor create it, unlike
  // limit_file_size.
  dos.fail_reads_after("C:\\NONE.DAT", 2);
  EXPECT_FALSE(dos.exists("C:\\NONE.DAT")) << "the hook makes no file";
  std::unique_ptr<File> bad = dos.open("C:\\BAD.DAT", Mode::kReadBinary);
  ASSERT_NE(bad, nullptr);
  char buffer[8];
  // Asks for 8 bytes and gets the 2 before the bad spot: a short read, with the failure told by
  // read_failed() alone.
  EXPECT_EQ(bad->read(buffer, sizeof buffer), 2u);
  EXPECT_TRUE(bad->read_failed());
  // Seeking back makes the first 2 bytes readable again but does not clear the failure, so a
  // program that checks once at the end still sees it.
  ASSERT_TRUE(bad->seek(0));
  EXPECT_EQ(bad->read(buffer, 2), 2u) << "the good part still reads";
  EXPECT_TRUE(bad->read_failed()) << "a failure is not forgotten";
  EXPECT_EQ(read_all(dos, "C:\\GOOD.DAT", Mode::kReadBinary), "abcdef");
  std::unique_ptr<File> good = dos.open("C:\\GOOD.DAT", Mode::kReadBinary);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->read(buffer, sizeof buffer), 6u);
  // The good file ends with the same 0 that a failed read gives, and read_failed() is what tells
  // the two apart.
  EXPECT_EQ(good->read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(good->read_failed());
}

// As the POSIX layer shows a dot name (the hosts' own marks are out of the
// contract), and the attributes and time add_file gives.
TEST(MemoryDosFind, ADotNameIsHiddenAndSetUpGivesAttributesAndTime) {
  // Each file differs in one point: plain with a time, hidden by attribute, system, and hidden by
  // its dot name alone (its attributes are given as 0).
  MemoryDos dos;
  dos.add_file("C:\\W\\FOO.ISH", "12345", 0, 100);
  dos.add_file("C:\\W\\HID.ISH", "", kHidden);
  dos.add_file("C:\\W\\SYS.ISH", "", kSystem | kDirectory);
  dos.add_file("C:\\W\\.hidden.ISH", "");
  dos.add_directory("C:\\W\\.dir");
  std::vector<std::string> names;
  // The mask asks for hidden entries and directories but not for system files, so SYS.ISH is left
  // out, while the plain FOO.ISH comes without being asked for.
  for (const FoundEntry& found : dos.find("C:\\W\\*.*", kHidden | kDirectory)) names.push_back(found.name);
  EXPECT_EQ(names, (std::vector<std::string>{".dir", ".hidden.ISH", "FOO.ISH", "HID.ISH"}));
  EXPECT_EQ(dos.attributes("C:\\W\\.HIDDEN.ISH"), kHidden);
  EXPECT_EQ(dos.attributes("C:\\W\\.DIR"), kDirectory | kHidden);
  // The kDirectory bit given to add_file is masked off, so the entry stays a file with kSystem
  // alone.
  EXPECT_EQ(dos.attributes("C:\\W\\SYS.ISH"), kSystem) << "set-up makes no folder of a file";
  EXPECT_EQ(dos.find("C:\\W\\FOO.ISH", 0).at(0).mtime, 100);
}

TEST(MemoryDosCurrent, ADirectoryThatFailsCannotBeRead) {
  MemoryDos dos;
  dos.add_directory("C:\\WORK");
  // Given in small letters, while current_directory() below answers with the name as stored,
  // "C:\WORK".
  dos.set_current("C:\\work");
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  dos.fail_current_directory();
  errno = 0;
  EXPECT_EQ(dos.current_directory(), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
}

// The disk steps a replacement and a link leave, and the refusal of a file
// open on either side, the strictest host's rule (Windows).
TEST(MemoryDosReplace, RecordsTheStepAndRefusesAnOpenFile) {
  MemoryDos dos;
  dos.add_file("C:\\NEW.TMP", "new");
  dos.add_file("C:\\old.lzh", "old");
  // The target is asked for in capitals and stored as "old.lzh". The replacement keeps the stored
  // spelling, and the recorded step shows it as well.
  EXPECT_TRUE(dos.replace_file("C:\\NEW.TMP", "C:\\OLD.LZH"));
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\old.lzh"}));
  dos.add_file("C:\\A.TMP", "a");
  // Each pass holds one side open, first the source and then the target, and the handle closes at
  // the end of the pass. Both must be refused with EACCES, and both files must keep their
  // contents.
  for (const char* open_one : {"C:\\A.TMP", "C:\\OLD.LZH"}) {
    SCOPED_TRACE(open_one);
    std::unique_ptr<File> open = dos.open(open_one, Mode::kReadBinary);
    ASSERT_TRUE(open);
    errno = 0;
    EXPECT_FALSE(dos.replace_file("C:\\A.TMP", "C:\\OLD.LZH"));
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_EQ(dos.file("C:\\A.TMP"), "a");
  EXPECT_EQ(dos.file("C:\\old.lzh"), "new");
  // One step for three attempts: the two refused replacements leave no trace in the record.
  EXPECT_EQ(dos.disk_steps(), (std::vector<std::string>{"replace C:\\NEW.TMP C:\\old.lzh"}));
}

TEST(MemoryDosLink, RecordsTheStepAndFailsLikeAFileSystemWithoutLinks) {
  MemoryDos dos;
  dos.add_file("C:\\PIC.BIN", "as it was");
  dos.add_file("C:\\CUT.TMP", "cut");
  // The link comes before the replacement, so the old contents get a second name before C:\PIC.BIN
  // is taken over. The record keeps that order, which is what decides what is left after a power
  // loss.
  ASSERT_TRUE(dos.link_file("C:\\PIC.BIN", "C:\\PIC.000"));
  ASSERT_TRUE(dos.replace_file("C:\\CUT.TMP", "C:\\PIC.BIN"));
  dos.fail_links();
  errno = 0;
  // Refused with ENOTSUP, leaving neither the new name nor a third entry in the disk steps.
  EXPECT_FALSE(dos.link_file("C:\\PIC.BIN", "C:\\PIC.001"));
  EXPECT_EQ(errno, ENOTSUP);
  EXPECT_FALSE(dos.exists("C:\\PIC.001"));
  EXPECT_EQ(dos.disk_steps(),
            (std::vector<std::string>{"link C:\\PIC.BIN C:\\PIC.000", "replace C:\\CUT.TMP C:\\PIC.BIN"}));
}

TEST(MemoryDosFlush, RecordedInOrderWithRenamesAndRemovals) {
  MemoryDos dos;
  std::unique_ptr<File> file = dos.open("C:\\A.TMP", Mode::kCreateNewBinary);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("data"));
  EXPECT_TRUE(file->flush_to_disk());
  EXPECT_TRUE(file->close());
  EXPECT_TRUE(dos.rename("C:\\A.TMP", "C:\\a.txt"));
  EXPECT_TRUE(dos.remove("C:\\A.TXT"));
  // Each step carries the name the file had at that moment, as stored: the flush says A.TMP, and
  // the removal asked for as A.TXT says a.txt. The write and the close are not recorded.
  EXPECT_EQ(dos.disk_steps(), (std::vector<std::string>{"flush C:\\A.TMP", "rename C:\\A.TMP C:\\a.txt",
                                                         "remove C:\\a.txt"}));
  dos.fail_flushes();
  std::unique_ptr<File> failing = dos.open("C:\\B.TMP", Mode::kCreateNewBinary);
  ASSERT_TRUE(failing);
  errno = 0;
  EXPECT_FALSE(failing->flush_to_disk());
  EXPECT_EQ(errno, EIO);
  // Creating C:\B.TMP is no disk step either, so the count stays at the 3 from before.
  EXPECT_EQ(dos.disk_steps().size(), 3u) << "a failed flush is no step";
}

TEST(MemoryDosRunCommand, RecordsAndPerformsBuiltIns) {
  MemoryDos dos;
  dos.add_drive('D');
  dos.add_directory("D:\\FILES");
  // The length is passed because the literal starts with a NUL, which would otherwise end it at
  // once. With CR LF and 0x1A in it too, a copy made through text mode would not come out the
  // same.
  dos.add_file("C:\\SRC.BIN", std::string("\x00\r\n\x1A", 4));
  struct Step {
    const char* text;
    int status;
  };
  const Step steps[] = {
      {"echo *** log *** >ZUV-ISH.LOG", 0},
      {"echo ERROR:x.>>ZUV-ISH.LOG", 0},
      {"COPY C:\\SRC.BIN D:\\FILES", 0},
      {"D:", 0},
      {"cd D:\\FILES", 0},
      {"NOSUCH /X", 1},
      {"COPY C:\\NONE.BIN D:\\", 1},
      {"Q:", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(dos.run_command(s.text), s.status);
  }
  // The blank before '>' belongs to the text of the first line. The second has none there, and
  // ">>" adds to the file rather than starting it again.
  EXPECT_EQ(dos.file("C:\\ZUV-ISH.LOG"), "*** log *** \r\nERROR:x.\r\n");
  EXPECT_EQ(dos.file("D:\\FILES\\SRC.BIN"), std::string("\x00\r\n\x1A", 4));
  EXPECT_EQ(dos.current_directory(), "D:\\FILES");
  // Failed commands are recorded like the others, so index 5 is the sixth text, which no program
  // took.
  ASSERT_EQ(dos.commands().size(), std::size(steps));
  EXPECT_EQ(dos.commands()[5], "NOSUCH /X");
}

TEST(MemoryDosRunCommand, EffectsByProgramWord) {
  MemoryDos dos;
  std::vector<std::string> seen;
  // The key "ISH" takes both "C:\TOOLS\ish.com ..." and "ISH A.LZH ...", since the directory,
  // extension and case are removed before the lookup. The effect gets the text untouched, with its
  // trailing blank and its "> BA1", and no file is made from that redirection.
  dos.on_program("ISH", [&seen](MemoryDos& d, std::string_view text) {
    seen.emplace_back(text);
    d.add_file("C:\\OUT.LZH", "made");
    return 3;
  });
  dos.on_program("ECHO", [](MemoryDos&, std::string_view) { return 7; });
  EXPECT_EQ(dos.run_command("C:\\TOOLS\\ish.com MAIL.TXT /r/m D:\\IN /@ "), 3);
  EXPECT_EQ(dos.run_command("ISH A.LZH /n > BA1"), 3);
  EXPECT_EQ(dos.run_command("echo x > F"), 7);  // the test's effect wins over the built-in
  EXPECT_FALSE(dos.exists("C:\\F"));
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\TOOLS\\ish.com MAIL.TXT /r/m D:\\IN /@ ",
                                            "ISH A.LZH /n > BA1"}));
  EXPECT_EQ(dos.file("C:\\OUT.LZH"), "made");
  dos.remove_interpreter();
  EXPECT_EQ(dos.run_command("ISH X"), -1);
  // Four texts are recorded but only two were seen: the ECHO went to its own effect, and the last
  // one was recorded without anything being run.
  EXPECT_EQ(dos.commands().size(), 4u);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(MemoryDosRunCommand, EchoForms) {
  struct Case {
    const char* text;
    const char* file;
    const char* guards;
  };
  // After ECHO one separator goes, either a blank or a dot. Of the two blanks in the third text
  // one is thus left at the start of the line, and "echo." gives an empty line where "ECHO" alone
  // reports its state.
  const Case cases[] = {
      {"ECHO>F", "ECHO is on\r\n", "ECHO alone"},
      {"echo.>F", "\r\n", "echo. gives an empty line"},
      {"ECHO  two blanks>F", " two blanks\r\n", "only one separator goes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    MemoryDos dos;
    EXPECT_EQ(dos.run_command(c.text), 0);
    EXPECT_EQ(dos.file("C:\\F"), c.file);
  }
  MemoryDos dos;
  EXPECT_EQ(dos.run_command("echo on screen"), 0);
  EXPECT_EQ(dos.run_command("echo off"), 0);
  EXPECT_EQ(dos.run_command("cd"), 0);
  // "echo on screen" prints its text and is not taken for the switch "echo on", whereas "echo off"
  // prints nothing. The plain "cd" prints the current directory. The console keeps a bare "\n"
  // where a file would get "\r\n".
  EXPECT_EQ(dos.console_output_text(), "on screen\nC:\\\n");
}

TEST(MemoryDosRunProgram, RecordsAndCallsTheEffect) {
  MemoryDos dos;
  dos.add_file("C:\\BIN\\LHA.EXE", "");
  int calls = 0;
  // Returning the number of calls shows in one value that the effect ran, that it ran once, and
  // that its status comes back unchanged.
  dos.on_program("LHA", [&calls](MemoryDos&, std::string_view) { return ++calls; });
  ProgramRun run;
  run.program = "C:\\BIN\\LHA.EXE";
  run.arguments = {"l", "A.LZH"};
  EXPECT_EQ(dos.run_program(run), 1);
  EXPECT_EQ(dos.commands(), (std::vector<std::string>{"C:\\BIN\\LHA.EXE l A.LZH"}));
  // No effect has the word NONE, so the file decides, and it does not exist. The result is -1 and
  // not the 1 that run_command gives for an unknown program.
  run.program = "C:\\BIN\\NONE.EXE";
  EXPECT_EQ(dos.run_program(run), -1);
}

TEST(MemoryDosRunProgram, AnInProcessProgramGetsTheWholeRunBeforeATextEffect) {
  MemoryDos dos;
  dos.add_file("C:\\BIN\\ISH.COM", "");
  std::vector<ProgramRun> seen;
  // Registered for the same word with another status, so a 4 below shows that the effect taking
  // the whole run was chosen and this one left out.
  dos.on_program("ISH", [](MemoryDos&, std::string_view) { return 9; });
  dos.on_program_run("ISH", [&seen](MemoryDos&, const ProgramRun& run) {
    seen.push_back(run);
    return 4;
  });
  ProgramRun run;
  run.program = "C:\\BIN\\ISH.COM";
  run.arguments = {"A.LZH", "/n"};
  run.command_tail = " A.LZH /n";
  run.output_path = "BA1";
  run.append_output = true;
  EXPECT_EQ(dos.run_program(run), 4);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].arguments, run.arguments);
  EXPECT_EQ(seen[0].command_tail, run.command_tail);
  EXPECT_EQ(seen[0].output_path, "BA1");
  EXPECT_TRUE(seen[0].append_output);
  // The recorded text is made from the program and its arguments. The output path BA1 and the
  // append flag are seen only in the run itself.
  EXPECT_EQ(dos.commands(), (std::vector<std::string>{"C:\\BIN\\ISH.COM A.LZH /n"}));
}

TEST(MemoryDosRunCommand, AnInterpreterTakesWhatNoEffectTakes) {
  MemoryDos dos;
  dos.add_directory("C:\\WORK");
  std::vector<std::string> seen;
  // Stands in for a whole interpreter. The LHA effect still comes before it, and so do cds, so
  // `seen` must hold just the two texts that neither of those takes, among them an ECHO the
  // built-in would otherwise have performed.
  dos.set_interpreter([&seen](MemoryDos&, std::string_view text) {
    seen.emplace_back(text);
    return 5;
  });
  dos.on_program("LHA", [](MemoryDos&, std::string_view) { return 2; });
  EXPECT_EQ(dos.run_command("echo x > F"), 5);  // not the built-in ECHO
  EXPECT_FALSE(dos.exists("C:\\F"));
  EXPECT_EQ(dos.run_command("NOSUCH /X"), 5);
  EXPECT_EQ(dos.run_command("LHA e A.LZH"), 2);
  EXPECT_EQ(dos.run_command("cd \\WORK"), 0);  // still the layer's own
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  EXPECT_EQ(seen, (std::vector<std::string>{"echo x > F", "NOSUCH /X"}));
  dos.remove_interpreter();
  EXPECT_EQ(dos.run_command("NOSUCH"), -1);
}

// A big input left in a host file: the same bytes through every kind of
// read as a file held in memory, across the pieces it is read in.
TEST(MemoryDosOutsideFile, ReadsAsAFileInMemoryAndTheFirstWriteTakesItIn) {
  std::string bytes;
  // Grows line by line until it passes 300000 bytes, so that the reading has to cross from one
  // piece of the host file to the next many times.
  for (int i = 0; bytes.size() < 300000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  // In text mode the 0x1A ends the file, so what follows may show up only in binary reads, in
  // file() and in the size.
  bytes += "\x1A after the end mark";
  // The process id in the name keeps two runs of the test at the same time from sharing a host
  // file.
  const std::string host = ::testing::TempDir() + "memory_dos_outside_" + std::to_string(::getpid());
  {
    std::FILE* out = std::fopen(host.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    std::fclose(out);
  }
  MemoryDos dos;
  ASSERT_TRUE(dos.add_outside_file("C:\\IN\\BIG.LOG", host));
  EXPECT_FALSE(dos.add_outside_file("C:\\IN\\NONE.LOG", host + ".missing"));
  EXPECT_FALSE(dos.exists("C:\\IN\\NONE.LOG"));
  std::vector<FoundEntry> found = dos.find("C:\\IN\\BIG.LOG", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].size, bytes.size());

  MemoryDos held;
  held.add_file("C:\\IN\\BIG.LOG", bytes);
  // The file held in memory goes through the same checks as the outside one, so a difference
  // between the two points at the reading in pieces.
  for (MemoryDos* layer : {&held, &dos}) {
    SCOPED_TRACE(layer == &dos ? "outside" : "in memory");
    std::unique_ptr<File> text = layer->open("C:\\IN\\BIG.LOG", Mode::kReadText);
    ASSERT_NE(text, nullptr);
    std::string lines, piece;
    while (text->read_line(piece, 100)) lines += piece;
    // What a text read must give: the bytes up to the end mark, without their CRs.
    std::string expected = bytes.substr(0, bytes.find('\x1A'));
    std::erase(expected, '\r');
    EXPECT_EQ(lines, expected);
    std::unique_ptr<File> text_blocks = layer->open("C:\\IN\\BIG.LOG", Mode::kReadText);
    std::string read_text;
    char block[7777];
    for (size_t got; (got = text_blocks->read(block, sizeof block)) > 0;) read_text.append(block, got);
    EXPECT_EQ(read_text, expected);
    std::unique_ptr<File> binary = layer->open("C:\\IN\\BIG.LOG", Mode::kReadBinary);
    // A seek into the middle, after which the binary read must go on to the true end, past the
    // 0x1A.
    ASSERT_TRUE(binary->seek(70001));
    std::string tail;
    char buffer[5000];
    for (size_t got; (got = binary->read(buffer, sizeof buffer)) > 0;) tail.append(buffer, got);
    EXPECT_EQ(tail, bytes.substr(70001));
    EXPECT_FALSE(binary->read_failed());
  }
  EXPECT_EQ(dos.file("C:\\IN\\BIG.LOG"), bytes);
  {
    std::unique_ptr<File> append = dos.open("C:\\IN\\BIG.LOG", Mode::kAppendBinary);
    ASSERT_NE(append, nullptr);
    // This first write brings the host file's bytes into the store. Without that the file would
    // hold "X" alone or still depend on the host file removed below.
    EXPECT_TRUE(append->write("X"));
  }
  EXPECT_EQ(dos.file("C:\\IN\\BIG.LOG"), bytes + "X");
  std::remove(host.c_str());  // taken in: the host file is no longer read
  EXPECT_EQ(dos.file("C:\\IN\\BIG.LOG"), bytes + "X");

  // A host file that goes away under a file held outside is a read error.
  const std::string gone = host + ".gone";
  std::FILE* out = std::fopen(gone.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("abc", out);
  std::fclose(out);
  ASSERT_TRUE(dos.add_outside_file("C:\\GONE.TXT", gone));
  // Removed only after add_outside_file, which needs the host file for its size. The entry
  // therefore still exists and opens, and the loss shows up first in the read.
  std::remove(gone.c_str());
  std::unique_ptr<File> reader = dos.open("C:\\GONE.TXT", Mode::kReadBinary);
  ASSERT_NE(reader, nullptr);
  char small[8];
  EXPECT_EQ(reader->read(small, 3), 0u);
  EXPECT_TRUE(reader->read_failed());
  // The entry is there, but its bytes cannot be had, so file() gives nullopt and not an empty
  // string, which would look like a file of no length.
  EXPECT_EQ(dos.file("C:\\GONE.TXT"), std::nullopt);
}

TEST(MemoryDosServices, EnvironmentSetUpHostPathsAndExecutables) {
  MemoryDos dos;
  dos.set_environment("PATH", "/usr/bin:/bin");
  EXPECT_EQ(dos.environment("PATH"), "/usr/bin:/bin");
  dos.unset_environment("PATH");
  EXPECT_EQ(dos.environment("PATH"), std::nullopt);

  // No drive has a host directory yet, so neither direction can be translated.
  EXPECT_EQ(dos.dos_path("/tmp/x"), std::nullopt);
  EXPECT_EQ(dos.host_path("C:\\X"), std::nullopt);
  dos.add_drive('D');
  // C: covers the whole host and D: one directory inside it, so a path under /srv/in lies under
  // both, and the longer directory wins. "/srv/inbox" merely starts with the same letters and is
  // not inside /srv/in, so it falls to C:. The slash at the end of "/srv/in/" must make no
  // difference.
  dos.set_host_directory('C', "/");
  dos.set_host_directory('D', "/srv/in/");
  EXPECT_EQ(dos.dos_path("/srv/in/mail/A.TXT"), "D:\\mail\\A.TXT");
  EXPECT_EQ(dos.dos_path("/srv/in"), "D:\\");
  EXPECT_EQ(dos.dos_path("/srv/inbox"), "C:\\srv\\inbox");
  EXPECT_EQ(dos.host_path("D:\\mail\\A.TXT"), "/srv/in/mail/A.TXT");
  EXPECT_EQ(dos.host_path("C:\\usr"), "/usr");

  // Empty files, so their extension alone decides. The three names added further down have no
  // extension, and there the first bytes decide.
  dos.add_file("C:\\BIN\\ISH.COM", "");
  dos.add_file("C:\\BIN\\LHA.exe", "");
  dos.add_file("C:\\BIN\\README.TXT", "");
  EXPECT_TRUE(dos.is_executable("C:\\BIN\\ISH.COM"));
  EXPECT_TRUE(dos.is_executable("C:\\BIN\\lha.EXE"));
  EXPECT_FALSE(dos.is_executable("C:\\BIN\\README.TXT"));
  EXPECT_FALSE(dos.is_executable("C:\\BIN\\NONE.COM"));
  // The literal is split because a hex escape takes in every hex digit that follows: in "\x7FELF"
  // the E would become part of the number.
  dos.add_file("C:\\BIN\\vim",
               "\x7F"
               "ELF...");
  dos.add_file("C:\\BIN\\script", "#!/bin/sh\n");
  dos.add_file("C:\\BIN\\data", "plain");
  EXPECT_TRUE(dos.is_executable("C:\\BIN\\vim"));
  EXPECT_TRUE(dos.is_executable("C:\\BIN\\script"));
  EXPECT_FALSE(dos.is_executable("C:\\BIN\\data"));
}

}  // namespace
}  // namespace dos

namespace dos {
namespace {

// Bytes that show a block copied twice, left out or put in the wrong place. i * 7 alone would
// repeat every 256 bytes; the second term moves it on by one every 251. Byte 0 is 0, while byte
// 256 is 1792 + 1 = 1793, which leaves 1 in eight bits.
std::string counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(MemoryDosCopyTail, TellsWhichSideFailed) {
  const std::string source = counting(kCopyBlockSize * 2 + 300);
  // Both kinds of failure make copy_file_tail return false, and read_failed() on the source tells
  // which side it was. The write limit counts the 4 bytes of "head" already in the target, so
  // kCopyBlockSize + 5 leaves room for kCopyBlockSize + 1 copied bytes. The read limit counts from
  // the start of the source, so with offset 128 the bad spot comes after kCopyBlockSize - 111
  // bytes of the copy.
  struct Row {
    const char* guards;
    int64_t offset;
    std::optional<size_t> write_limit;  // of the target
    std::optional<size_t> read_limit;   // of the source
    bool copied;
    bool read_failed;
  } rows[] = {
      {"past a header, over several blocks", 128, std::nullopt, std::nullopt, true, false},
      {"a full disk is a failed write", 128, kCopyBlockSize + 5, std::nullopt, false, false},
      {"a bad spot is a failed read", 128, std::nullopt, kCopyBlockSize + 17, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.guards);
    MemoryDos dos;
    dos.add_file("C:\\FROM.BIN", source);
    if (row.read_limit) dos.fail_reads_after("C:\\FROM.BIN", *row.read_limit);
    std::unique_ptr<File> from = dos.open("C:\\FROM.BIN", Mode::kReadBinary);
    std::unique_ptr<File> to = dos.open("C:\\TO.BIN", Mode::kCreateNewBinary);
    ASSERT_TRUE(from && to);
    // Set after the open, because limit_file_size would make the file itself and
    // Mode::kCreateNewBinary would then refuse the name.
    if (row.write_limit) dos.limit_file_size("C:\\TO.BIN", *row.write_limit);
    // What stands before the copy in the target stays, and the source's
    // reading position is its own.
    ASSERT_TRUE(to->write("head"));
    char first[3];
    ASSERT_EQ(from->read(first, sizeof first), 3u);
    EXPECT_EQ(dos.copy_file_tail(*from, row.offset, *to), row.copied);
    EXPECT_EQ(from->read_failed(), row.read_failed);
    if (row.copied) {
      // Held to the source's length, so that an offset past its end would mean an empty tail;
      // substr throws on a start beyond the end.
      size_t start = std::min(source.size(), static_cast<size_t>(row.offset));
      EXPECT_TRUE(dos.file("C:\\TO.BIN") == "head" + source.substr(start));
      // Three bytes were read before the copy, so the next must be source[3]: the copy started at
      // its own offset and left the reading position alone.
      ASSERT_EQ(from->read(first, 1), 1u);
      EXPECT_EQ(first[0], source[3]);
    }
  }
}

// The model of an interrupt: at the chosen step, the registered renames are
// taken back (the latest first), the registered files removed and the text
// appended; what the program does after no longer reaches the files shown.
TEST(MemoryDosInterrupt, AtAChosenStepUndoesWhatWasRegisteredAndKeepsTheFilesAsLeft) {
  MemoryDos dos;
  dos.add_file("C:\\RUN.LOG", "first\r\n");
  dos.add_file("C:\\USER.TXT", "the user's");
  // Counted from here, and add_file above is set-up, not a step. At step 8 B.TXT goes back to
  // B.TMP and A.TXT to A.TMP, both are then removed, and the line is added to RUN.LOG.
  dos.interrupt_at_step(8);
  std::unique_ptr<File> a = dos.create_removed_on_interrupt("A.TMP", Mode::kCreateNewBinary);  // 1
  std::unique_ptr<File> b = dos.create_removed_on_interrupt("B.TMP", Mode::kCreateNewBinary);  // 2
  ASSERT_TRUE(a && b);
  // Refused because the name is held, and so not registered either: the user's file must outlive
  // the interrupt. The refused call still counts as a step.
  EXPECT_FALSE(dos.create_removed_on_interrupt("user.txt", Mode::kCreateNewBinary));  // 3, a name held
  EXPECT_TRUE(dos.rename_undone_on_interrupt("A.TMP", "A.TXT"));                     // 4
  EXPECT_TRUE(dos.rename_undone_on_interrupt("B.TMP", "B.TXT"));                     // 5
  EXPECT_TRUE(dos.append_on_interrupt("RUN.LOG", "interrupted\n"));                   // 6
  EXPECT_EQ(dos.steps(), 6u);
  EXPECT_FALSE(dos.interrupted());
  EXPECT_TRUE(dos.rename("USER.TXT", "MINE.TXT"));  // 7
  // Still returns true, because the program goes on in the live store after the interrupt. The
  // files shown keep MINE.TXT: the rename at step 7 was a plain one, so it is not taken back, and
  // this removal came too late.
  EXPECT_TRUE(dos.remove("MINE.TXT"));              // 8: meets the interrupt first
  EXPECT_TRUE(dos.interrupted());
  // Goes into the live store, so it is missing from the listing and is gone for good once
  // start_afresh puts the files set aside back.
  dos.add_file("C:\\LATER.TXT", "after the end");
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\MINE.TXT", "C:\\RUN.LOG"}));
  EXPECT_EQ(dos.file("C:\\RUN.LOG"), "first\r\ninterrupted\r\n");
  dos.start_afresh();
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\MINE.TXT", "C:\\RUN.LOG"}));
  EXPECT_TRUE(dos.interrupt_removals().empty());
}

TEST(MemoryDosInterrupt, KeptRenamesStandAndForgottenFilesStay) {
  MemoryDos dos;
  std::unique_ptr<File> a = dos.create_removed_on_interrupt("A.TMP", Mode::kCreateNewText);
  ASSERT_TRUE(a);
  ASSERT_TRUE(dos.rename_undone_on_interrupt("A.TMP", "A.TXT"));
  dos.keep_renames_on_interrupt();
  // Forgotten under the name it was registered with, although the file is called A.TXT by now.
  // Since the rename is kept as well, the interrupt has B.TMP alone left to remove.
  dos.forget_on_interrupt("A.TMP");
  std::unique_ptr<File> b = dos.create_removed_on_interrupt("B.TMP", Mode::kCreateNewText);
  ASSERT_TRUE(b);
  EXPECT_TRUE(dos.interrupt_renames().empty());
  dos.interrupt();
  EXPECT_EQ(dos.listing(), std::vector<std::string>{"C:\\A.TXT"});
}


// Where no current directory can be had, a relative path is refused rather
// than guessed at (a root or another directory could be written instead);
// absolute paths still work, and a cd makes the directory known again.
TEST(MemoryDosCurrent, AnUnreadableOrOverlongDirectoryRefusesRelativePaths) {
  // Each of the five parts adds a backslash and 60 letters, so the path is 2 + 5 * 61 = 307
  // characters long.
  std::string deep = "C:";  // "C:" and five components of 61 bytes: past DOS's 255
  for (char c = 'A'; c < 'F'; ++c) deep += "\\" + std::string(60, c);
  struct Row {
    const char* guards;
    std::string dir;
    bool unreadable;
    int error;
  } rows[] = {
      {"the directory cannot be read", "C:\\WORK", true, ENOENT},
      {"longer than DOS hands out", deep, false, ENAMETOOLONG},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.guards);
    MemoryDos dos;
    dos.add_file(row.dir + "\\A.TXT", "a");
    // A second A.TXT in the root catches a wrong guess: if the relative name fell back to C:\, the
    // open below would succeed instead of failing.
    dos.add_file("C:\\A.TXT", "root");
    dos.set_current(row.dir);
    if (row.unreadable) dos.fail_current_directory();
    errno = 0;
    EXPECT_EQ(dos.current_directory(), std::nullopt);
    EXPECT_EQ(errno, row.error);
    errno = 0;
    EXPECT_EQ(dos.open("A.TXT", Mode::kReadBinary), nullptr);
    // The relative open gives ENOENT in both rows, also where current_directory() reported
    // ENAMETOOLONG.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(write_file(dos, "NEW.TXT", Mode::kWriteBinary, "x"));
    EXPECT_FALSE(dos.exists(row.dir + "\\NEW.TXT"));
    EXPECT_EQ(read_all(dos, row.dir + "\\A.TXT", Mode::kReadBinary), "a");
    // The path is absolute, so it can be resolved without a current directory. Afterwards relative
    // names work again, even in the directory that is too long to be handed out.
    ASSERT_TRUE(dos.change_directory(row.dir));
    EXPECT_EQ(read_all(dos, "A.TXT", Mode::kReadBinary), "a");
  }
}

TEST(MemoryDosCurrent, ADriveWhoseDirectoryHasGoneIsAtItsRoot) {
  MemoryDos dos;
  dos.add_drive('D');
  dos.add_directory("D:\\FILES");
  // C: stays the current drive here, and only the directory remembered for D: changes. After the
  // rename that directory no longer exists, and switching to D: must land in the root, not in a
  // missing path.
  ASSERT_TRUE(dos.change_directory("D:\\FILES"));
  ASSERT_TRUE(dos.rename("D:\\FILES", "D:\\MOVED"));
  ASSERT_TRUE(dos.change_drive('D'));
  EXPECT_EQ(dos.current_directory(), "D:\\");
}

// The interrupt undoes what the registered names named when registered,
// wherever the program's current directory has gone since.
TEST(MemoryDosInterrupt, UndoesWhatTheNamesNamedWhenRegistered) {
  MemoryDos dos;
  dos.add_directory("C:\\WORK");
  dos.add_file("C:\\WORK\\B.TMP", "mine");
  // Carries the same short name as the file registered below and sits in the directory the program
  // moves to, so an interrupt that looked names up afresh would remove this one.
  dos.add_file("C:\\OTHER\\A.TMP", "another's");
  dos.set_current("C:\\WORK");
  std::unique_ptr<File> made = dos.create_removed_on_interrupt("A.TMP", Mode::kCreateNewBinary);
  ASSERT_TRUE(made);
  ASSERT_TRUE(dos.rename_undone_on_interrupt("B.TMP", "B.TXT"));
  errno = 0;
  // The drive does not exist, so nothing is registered: the list below holds A.TMP alone, and the
  // later interrupt has no log to write.
  EXPECT_FALSE(dos.remove_on_interrupt("Q:\\X.TMP")) << "no such drive";
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.append_on_interrupt("Q:\\RUN.LOG", "interrupted\n"));
  EXPECT_EQ(dos.interrupt_removals(), std::vector<std::string>{"A.TMP"}) << "as given";
  EXPECT_EQ(dos.interrupt_renames(),
            (std::vector<std::pair<std::string, std::string>>{{"C:\\WORK\\B.TMP", "C:\\WORK\\B.TXT"}}))
      << "in full as stored";
  ASSERT_TRUE(dos.change_directory("C:\\OTHER"));
  dos.interrupt();
  // C:\WORK\A.TMP is gone and B.TXT is called B.TMP again, both in C:\WORK, although the program
  // stood in C:\OTHER when the interrupt came.
  EXPECT_EQ(dos.listing(),
            (std::vector<std::string>{"C:\\OTHER\\", "C:\\OTHER\\A.TMP", "C:\\WORK\\", "C:\\WORK\\B.TMP"}));
  EXPECT_EQ(dos.file("C:\\WORK\\B.TMP"), "mine");
  EXPECT_EQ(dos.file("C:\\OTHER\\A.TMP"), "another's");
  EXPECT_TRUE(dos.interrupt_removals().empty());
}

// Every DosServices call from outside is one step (last_error_text, which
// only reads errno, is none); what run_command does itself is part of its
// step, and an effect's calls are steps of their own.
TEST(MemoryDosSteps, EachCallFromOutsideIsOneStep) {
  MemoryDos dos;
  dos.add_drive('D');
  dos.add_file("C:\\A.TXT", "a");
  dos.add_file("C:\\FROM.BIN", "from");
  dos.add_file("C:\\BIN\\LHA.EXE", "");
  // Makes two calls, so running ISH comes to three steps in the table: one for run_command and one
  // for each call of the effect.
  dos.on_program("ISH", [](MemoryDos& d, std::string_view) {
    d.entry_kind("C:\\A.TXT");
    d.console_output("made\n");
    return 0;
  });
  // Opened before the table runs, so the row for copy_file_tail measures the copy without the two
  // opens.
  std::unique_ptr<File> from = dos.open("C:\\FROM.BIN", Mode::kReadBinary);
  std::unique_ptr<File> to = dos.open("C:\\TO.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(from && to);
  ProgramRun lha;
  lha.program = "C:\\BIN\\LHA.EXE";
  struct Row {
    const char* call;
    size_t steps;
    std::function<void()> make;
  };
  // The rows run in order and depend on one another. The link makes LINK.TXT, replace_file puts it
  // over A.TXT, and the renamed B.TXT is then removed, so rows that need A.TXT come before these.
  // Later change_drive leaves D: current until "C:" goes back, and the COPY needs the DIR made
  // earlier and the E.TXT written just before it.
  const Row rows[] = {
      {"open", 1, [&] { dos.open("C:\\A.TXT", Mode::kReadBinary); }},
      {"attributes", 1, [&] { dos.attributes("C:\\A.TXT"); }},
      {"set_attributes", 1, [&] { dos.set_attributes("C:\\A.TXT", 0); }},
      {"entry_kind", 1, [&] { dos.entry_kind("C:\\A.TXT"); }},
      {"set_modification_time", 1, [&] { dos.set_modification_time("C:\\A.TXT", 1); }},
      {"copy_file_tail", 1, [&] { dos.copy_file_tail(*from, 0, *to); }},
      {"find", 1, [&] { dos.find("C:\\*.*", 0); }},
      {"make_directory", 1, [&] { dos.make_directory("C:\\DIR"); }},
      {"link_file", 1, [&] { EXPECT_TRUE(dos.link_file("C:\\A.TXT", "C:\\LINK.TXT")); }},
      {"replace_file", 1, [&] { EXPECT_TRUE(dos.replace_file("C:\\LINK.TXT", "C:\\A.TXT")); }},
      {"rename", 1, [&] { EXPECT_TRUE(dos.rename("C:\\A.TXT", "C:\\B.TXT")); }},
      {"remove", 1, [&] { EXPECT_TRUE(dos.remove("C:\\B.TXT")); }},
      {"same_entry", 1, [&] { EXPECT_TRUE(dos.same_entry("C:\\DIR", "c:\\dir")); }},
      {"create_removed_on_interrupt", 1,
       [&] { EXPECT_TRUE(dos.create_removed_on_interrupt("C:\\T.TMP", Mode::kCreateNewBinary)); }},
      {"rename_undone_on_interrupt", 1,
       [&] { EXPECT_TRUE(dos.rename_undone_on_interrupt("C:\\T.TMP", "C:\\T.TXT")); }},
      {"keep_renames_on_interrupt", 1, [&] { dos.keep_renames_on_interrupt(); }},
      {"remove_on_interrupt", 1, [&] { dos.remove_on_interrupt("C:\\T.TXT"); }},
      {"forget_on_interrupt", 1, [&] { dos.forget_on_interrupt("C:\\T.TXT"); }},
      {"append_on_interrupt", 1, [&] { dos.append_on_interrupt("C:\\RUN.LOG", "x\n"); }},
      {"current_directory", 1, [&] { dos.current_directory(); }},
      {"change_drive", 1, [&] { dos.change_drive('D'); }},
      {"change_directory", 1, [&] { dos.change_directory("C:\\DIR"); }},
      {"host_path", 1, [&] { dos.host_path("C:\\A.TXT"); }},
      {"dos_path", 1, [&] { dos.dos_path("/tmp"); }},
      {"environment", 1, [&] { dos.environment("PATH"); }},
      {"run_command, a drive change", 1, [&] { EXPECT_EQ(dos.run_command("C:"), 0); }},
      {"run_command, a cd", 1, [&] { EXPECT_EQ(dos.run_command("cd \\"), 0); }},
      {"run_command, ECHO", 1, [&] { EXPECT_EQ(dos.run_command("echo x>C:\\E.TXT"), 0); }},
      {"run_command, COPY", 1, [&] { EXPECT_EQ(dos.run_command("COPY C:\\E.TXT C:\\DIR"), 0); }},
      {"run_command, an effect with two calls", 3, [&] { EXPECT_EQ(dos.run_command("ISH /X"), 0); }},
      {"run_program", 1, [&] { EXPECT_EQ(dos.run_program(lha), 0); }},
      {"is_executable", 1, [&] { EXPECT_TRUE(dos.is_executable("C:\\BIN\\LHA.EXE")); }},
      {"this_process", 1, [&] { dos.this_process(); }},
      {"process_may_run", 1, [&] { dos.process_may_run(7); }},
      {"console_error", 1, [&] { dos.console_error("e\n"); }},
      {"console_output", 1, [&] { dos.console_output("o\n"); }},
      {"console_error_is_terminal", 1, [&] { dos.console_error_is_terminal(); }},
      {"last_error_text", 0, [&] { dos.last_error_text(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    // The counter runs on from row to row, so each row is judged by the difference. Reading it
    // with steps() is not a step itself.
    const size_t before = dos.steps();
    row.make();
    EXPECT_EQ(dos.steps() - before, row.steps);
  }
  // Shows that the ECHO and the COPY in the table did their work and were not merely counted.
  EXPECT_EQ(dos.file("C:\\DIR\\E.TXT"), "x\r\n");
}

}  // namespace
}  // namespace dos
