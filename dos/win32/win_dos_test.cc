// What only the Windows layer does: the real attribute bits, cmd.exe and the
// project's COMMAND.COM as interpreters, the command line and its DOS
// wildcard matching, the removal table of the control handler.
#include <windows.h>

#include <gtest/gtest.h>

#include "dos/code_page.h"
#include "dos/dos_rules.h"
#include "dos/testing/host_layer_fixture.h"
#include "dos/win32/command_line.h"
#include "dos/win32/interrupt_cleanup.h"
#include "dos/win32/process.h"
#include "dos/win32/wide_text.h"
#include "testing/run_program.h"

namespace dos::win32 {
namespace {

using WinDosTest = HostLayerTest;

// Asks Windows directly, past the layer under test. For a missing file the call gives
// INVALID_FILE_ATTRIBUTES, which has all bits set, so the masked comparisons below fail instead of
// passing by accident.
DWORD real_bits(const std::string& host) { return GetFileAttributesW(to_wide(host).c_str()); }

std::string system_directory() {
  wchar_t buffer[MAX_PATH];
  UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  return from_wide({buffer, length});
}

TEST_F(WinDosTest, AttributesAreTheRealBits) {
  DosServices& dos = make_dos();
  c_.write_file("F.TXT", "f");
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", kHidden | kReadOnly));
  DWORD bits = real_bits(c_.host("F.TXT"));
  // The archive bit stays out of the mask because Windows may set it when the file is written.
  EXPECT_EQ(bits & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  // Set from outside, read by the layer.
  ASSERT_TRUE(SetFileAttributesW(to_wide(c_.host("F.TXT")).c_str(),
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  // SetFileAttributesW replaces the whole set, so the hidden and read-only bits from the first
  // step must be gone here.
  EXPECT_EQ(dos.attributes("C:\\F.TXT"), kSystem | kArchive);
  // Wine reports every file as archived; hidden, system and read-only go.
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", 0));
  // 0x07 covers read-only (1), hidden (2) and system (4); the archive bit (0x20) may remain.
  EXPECT_EQ(real_bits(c_.host("F.TXT")) & 0x07u, 0u);
}

TEST_F(WinDosTest, DeviceNamesAreNoFiles) {
  DosServices& dos = make_dos();
  // None of these is created first: the name alone decides, in either case and with or without an
  // extension.
  for (const char* name : {"C:\\NUL", "C:\\con.txt", "C:\\LPT1", "C:\\COM3.LOG"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos.entry_kind(name), EntryKind::kSpecial);
  }
  // The name only begins with CON, so a comparison by prefix would wrongly take it for a device.
  c_.write_file("CONTENT.TXT", "c");
  EXPECT_EQ(dos.entry_kind("C:\\CONTENT.TXT"), EntryKind::kFile);
}

TEST_F(WinDosTest, CmdExeRunsTheCommandsAsWritten) {
  DosServices& dos = make_dos({{"COMSPEC", system_directory() + "\\cmd.exe"}});
  c_.make_directory("MY DIR");
  c_.write_file("MY DIR/A B.TXT", "ab\r\n");
  // No blank stands before ">", since cmd.exe would write it as part of the text: "hello \r\n".
  EXPECT_EQ(dos.run_command("echo hello> OUT.TXT"), 0);
  EXPECT_EQ(c_.read_file("OUT.TXT"), "hello\r\n");
  // run_command puts one more pair of quotes round this text, which itself holds two quoted names.
  // With /S only the outer pair goes, so both names with blanks reach copy whole.
  EXPECT_EQ(dos.run_command("copy \"MY DIR\\A B.TXT\" \"MY DIR\\C D.TXT\" > NUL"), 0);
  EXPECT_EQ(c_.read_file("MY DIR/C D.TXT"), "ab\r\n");
  EXPECT_EQ(dos.run_command("exit 3"), 3);
  EXPECT_NE(dos.run_command("NO-SUCH-PROGRAM-HERE"), 0);
  // The front end's form: the folder unquoted, blanks and all.
  EXPECT_EQ(dos.run_command("cd MY DIR"), 0);
  EXPECT_EQ(dos.current_directory(), "C:\\MY DIR") << "the change stays in the caller";
  // run_command sets no folder for the child, which therefore starts in this process's current
  // directory. HERE.TXT landing in MY DIR shows that the change moved that directory too, not just
  // the layer's record of it.
  EXPECT_EQ(dos.run_command("echo here> HERE.TXT"), 0);
  EXPECT_TRUE(c_.exists("MY DIR/HERE.TXT"));
}

TEST_F(WinDosTest, ProjectCommandComTakesTheTextWhole) {
  DosServices& dos = make_dos({{"COMSPEC", test_support::program_path("COMMAND.COM")}});
  // The base name is not CMD.EXE, so the text follows /C without added quotes. The inner quotes,
  // both blanks and the unmatched wildcard must all come out as typed.
  EXPECT_EQ(dos.run_command("echo \"a  b\" *.X> OUT.TXT"), 0);
  EXPECT_EQ(c_.read_file("OUT.TXT"), "\"a  b\" *.X\r\n");
  errno = 0;
  DosServices& broken = make_dos({{"COMSPEC", "C:\\NONE\\COMMAND.COM"}});
  EXPECT_EQ(broken.run_command("echo x"), -1) << "a COMSPEC naming nothing is not searched around";
}

// The answer a lock of a killed run is judged by.
TEST_F(WinDosTest, AnEndedProcessIsGoneAndThisOneRuns) {
  DosServices& dos = make_dos();
  ProcessMark self = dos.this_process();
  EXPECT_EQ(self.id, static_cast<uint64_t>(GetCurrentProcessId()));
  EXPECT_FALSE(self.host.empty());
  EXPECT_TRUE(dos.process_may_run(self.id));
  // CreateProcessW may write into its command line, so it needs a modifiable buffer and not a
  // literal.
  std::wstring command = L"\"" + to_wide(system_directory() + "\\cmd.exe") + L"\" /c exit 0";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child));
  WaitForSingleObject(child.hProcess, INFINITE);
  // While a handle stays open the ended process is still known, by its exit code.
  EXPECT_FALSE(dos.process_may_run(child.dwProcessId)) << "ended, handle open";
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_FALSE(dos.process_may_run(child.dwProcessId)) << "ended and forgotten";
}

TEST(WinCommandLine, QuotedArgumentsComeBackThroughTheDosRules) {
  struct Case {
    const wchar_t* argument;
    const wchar_t* written;
  };
  // Each written form must split back into exactly one word. The empty argument needs its quotes
  // or it would vanish, and a backslash before the closing quote must not escape it.
  const Case cases[] = {
      {L"PLAIN.TXT", L"PLAIN.TXT"},
      {L"C:\\MY OUT\\", L"\"C:\\MY OUT\\\""},  // the last backslash stays one
      {L"", L"\"\""},
      {L"a\tb", L"\"a\tb\""},
      {L"\u8868.TXT", L"\u8868.TXT"},
  };
  for (const Case& c : cases) {
    std::wstring written = quote_argument(c.argument);
    EXPECT_EQ(written, c.written);
    std::vector<TailWord> words = split_command_tail(from_wide(written));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, from_wide(c.argument));
  }
  EXPECT_EQ(command_tail(L"\"C:\\A B\\X.EXE\"  one two"), L"one two");
  EXPECT_EQ(command_tail(L"X.EXE\t/C echo"), L"/C echo");
  EXPECT_EQ(command_tail(L"X.EXE"), L"");
}

TEST(WinCodePage, WideFormsRoundTrip) {
  // The second byte of each of the first three characters is 0x5C, the code of the backslash; the
  // half-width kana is a single byte.
  const std::string text = utf8_to_cp932("表ソ能 ｱ ABC");
  EXPECT_EQ(from_wide(to_wide(text)), text);
  EXPECT_EQ(to_wide(utf8_to_cp932("表")), L"\u8868");
  // The character takes two UTF-16 units but must give one '?', not two.
  EXPECT_EQ(from_wide(L"\U0001F600x"), "?x") << "a character outside code page 932";
  EXPECT_EQ(to_wide("a\x82"), L"a?") << "a lead byte at the end";
}

TEST(WinInterrupt, RegisteredFilesAreRemovedForgottenOnesKept) {
  test_support::TempDrive drive;
  drive.write_file("A.TMP", "a");
  drive.write_file("B.TMP", "b");
  std::wstring a = to_wide(drive.host("A.TMP"));
  std::wstring b = to_wide(drive.host("B.TMP"));
  ASSERT_TRUE(remove_on_interrupt(a));
  ASSERT_TRUE(remove_on_interrupt(b));
  forget_on_interrupt(b);
  // Called directly, so the undo runs without a real interrupt and the test can look at the
  // result.
  undo_for_interrupt();
  EXPECT_FALSE(drive.exists("A.TMP"));
  EXPECT_TRUE(drive.exists("B.TMP"));
  // The table belongs to no object and outlasts this test, so the path is taken out before the
  // next one.
  forget_on_interrupt(a);
}

TEST_F(WinDosTest, AnInterruptRemovesAFileStillBeingWritten) {
  DosServices& dos = make_dos();
  std::unique_ptr<File> file = dos.open("C:\\WORK0000.TMP", Mode::kCreateNewBinary);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write("partial"));
  ASSERT_TRUE(dos.remove_on_interrupt("C:\\WORK0000.TMP"));
  // Deleted while open (the system lets the name stand until the handle
  // closes, which the end of the process does).
  undo_for_interrupt();
  file->close();
  EXPECT_FALSE(c_.exists("WORK0000.TMP"));
  dos.forget_on_interrupt("C:\\WORK0000.TMP");
}

TEST_F(WinDosTest, AnInterruptTakesBackTheRenamesRemovesTheFilesAndAppendsTheLastLine) {
  DosServices& dos = make_dos();
  c_.write_file("RUN.LOG", "first\r\n");
  c_.write_file("USER.TXT", "the user's");
  std::unique_ptr<File> kept = dos.create_removed_on_interrupt("C:\\KEPT.TMP", Mode::kCreateNewText);
  ASSERT_TRUE(kept && kept->close());
  ASSERT_TRUE(dos.rename_undone_on_interrupt("C:\\KEPT.TMP", "C:\\KEPT.TXT"));
  // The rename is made final before the name is forgotten. The other way round, an interrupt in
  // between would rename the file back to KEPT.TMP with nothing left to remove it.
  dos.keep_renames_on_interrupt();
  dos.forget_on_interrupt("C:\\KEPT.TMP");
  // These two renames are never made final. The undo must first turn P1.TXT back into P1.TMP and
  // then remove it; removing first would find no P1.TMP and leave the partial file behind.
  for (const char* name : {"P1", "P2"}) {
    std::string temporary = std::string("C:\\") + name + ".TMP";
    std::unique_ptr<File> file = dos.create_removed_on_interrupt(temporary, Mode::kCreateNewText);
    ASSERT_TRUE(file && file->write("part") && file->close());
    ASSERT_TRUE(dos.rename_undone_on_interrupt(temporary, std::string("C:\\") + name + ".TXT"));
  }
  // The failed creation must not register the name either, or the undo would delete the user's
  // file, which is checked below.
  EXPECT_FALSE(dos.create_removed_on_interrupt("C:\\user.txt", Mode::kCreateNewBinary)) << "a name held";
  ASSERT_TRUE(dos.append_on_interrupt("C:\\RUN.LOG", "interrupted\n"));
  undo_for_interrupt();
  for (const char* name : {"P1.TXT", "P2.TXT", "P1.TMP", "P2.TMP"}) EXPECT_FALSE(c_.exists(name)) << name;
  EXPECT_TRUE(c_.exists("KEPT.TXT"));
  EXPECT_EQ(c_.read_file("USER.TXT"), "the user's");
  EXPECT_EQ(c_.read_file("RUN.LOG"), "first\r\ninterrupted\r\n");
}

// The probe prints its arguments after the start-up, one per line.
std::string probe_output(const test_support::TempDrive& drive, const std::wstring& tail) {
  WindowsChild child;
  child.program = to_wide(ZUV_START_UP_PROBE);
  child.command_line = L"ZUV-ISH.EXE " + tail;
  // This list replaces the whole environment, so a DOSDRIVES or PATH of the machine running the
  // tests cannot change the result.
  child.environment = std::vector<std::string>{"DOSDRIVES=C=" + drive.host_dir()};
  child.directory = drive.host_dir();
  // The output lies in the folder being matched, so a pattern such as *.* could list OUT.LST
  // itself.
  child.output_path = drive.host("OUT.LST");
  child.time_limit_seconds = 60;
  // A probe that hangs is ended after 60 seconds with kTimedOutStatus (142), and one that cannot
  // start gives -1; both read as failed.
  if (run_windows_child(child) != 0) return "<failed>";
  return drive.read_file("OUT.LST").value_or("<none>");
}

TEST(WinStartUp, UnquotedWildcardsAreMatchedAsDosDoes) {
  test_support::TempDrive drive;
  drive.write_file("B.TXT", "b");
  drive.write_file("A.TXT", "a");
  drive.write_file("SUB/C.TXT", "c");
  const std::string hyou = utf8_to_cp932("表.DAT");
  drive.write_file(hyou, "h");
  EXPECT_EQ(probe_output(drive, L"args *.TXT \"*.TXT\" SUB\\*.TXT NONE*.X"),
            "A.TXT\r\nB.TXT\r\n*.TXT\r\nSUB\\C.TXT\r\nNONE*.X\r\n");
  // If \" counted as an escaped quote, the second argument would be drawn into the first. The 0x5C
  // byte inside the kanji must not be taken for a folder separator.
  EXPECT_EQ(probe_output(drive, L"args \"C:\\MY DIR\\\" \u8868.*"),
            "C:\\MY DIR\\\r\n" + hyou + "\r\n");
  EXPECT_EQ(probe_output(drive, L"words *.TXT"), "*.TXT\r\n")
      << "a program that matches wildcards itself sees them";
}

}  // namespace
}  // namespace dos::win32
