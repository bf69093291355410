// Settings that name host folders and programs, as a Linux user writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"

namespace e2e {
namespace {

// A saved log holding one posting of NOTE.TXT, made by the front end itself.
std::string posting_log(UserRun& user) {
  // ISHDIR sends the posting to POST, apart from the input and the run's log in SRC, so every name
  // found in POST can be joined into the saved log.
  user.drive().write_file("SRC/NOTE.TXT", "a note to restore\r\n");
  user.drive().make_directory("POST");
  test_support::ProgramOutcome made = user.front_end("SRC", {"NOTE.TXT"}, {"ISHDIR=C:\\POST"});
  // This is EXPECT because a fatal ASSERT returns without a value, which does not compile in a
  // function returning a string.
  EXPECT_EQ(made.status, 0) << made.error;
  std::string log = "saved\r\n";
  for (const std::string& posting : user.drive().names("POST")) {
    log += user.drive().read_file("POST/" + posting).value_or("") + "\r\n";
  }
  return log;
}

TEST(HostPaths, ZuvdirAsAHostFolderOutsideTheDrives) {
  enum class Source { kSettingsFile, kEnvironment };
  for (Source source : {Source::kSettingsFile, Source::kEnvironment}) {
    SCOPED_TRACE(source == Source::kSettingsFile ? "settings file" : "environment");
    UserRun user;
    user.drive().write_file("READ/SAVED.LOG", posting_log(user));
    // Only the host root (Z:) reaches this folder.
    test_support::TempDrive elsewhere;
    // The mixed case matters on a case-sensitive host: a path folded to IN would miss this folder.
    elsewhere.make_directory("In");
    std::vector<std::string> settings;
    if (source == Source::kSettingsFile) {
      user.drive().write_file("TOOLS/ZUV-ISH.DEF", "ZUVDIR=" + elsewhere.host("In") + "\r\n");
    } else {
      // In the settings file case this list stays empty, so each round passes ZUVDIR by one way
      // only.
      settings.push_back("ZUVDIR=" + elsewhere.host("In"));
    }
    test_support::ProgramOutcome restored = user.front_end("READ", {"SAVED.LOG"}, settings);
    ASSERT_EQ(restored.status, 0) << restored.error;
    EXPECT_EQ(elsewhere.read_file("In/NOTE.TXT"), "a note to restore\r\n")
        << dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    EXPECT_FALSE(user.drive().exists("READ/NOTE.TXT"));
  }
}

// An editor that records each argument and whether it names a file.
std::string recording_editor(test_support::TempDrive& bin, const std::string& name) {
  bin.write_file(name, "#!/bin/sh\nfor a in \"$@\"; do\n  if [ -f \"$a\" ]; then echo \"file $a\"; "
                       "else echo \"none $a\"; fi\ndone >> '" +
                           bin.host("calls") + "'\n");
  std::filesystem::permissions(bin.host(name), std::filesystem::perms::owner_all);
  return bin.host(name);
}

// A dot in the editor's name makes it no DOS program: it is a host program
// whatever it is called.
constexpr const char* kEditorNames[] = {"myedit", "edit.sh", "vim.basic"};

TEST(HostPaths, EditorOfAPostingGetsAHostPathThatExists) {
  for (const char* editor_name : kEditorNames) {
    SCOPED_TRACE(editor_name);
    UserRun user;
    test_support::TempDrive bin;
    std::string editor = recording_editor(bin, editor_name);
    user.drive().write_file("SRC/NOTE.TXT", "a note\r\n");
    user.drive().make_directory("Post");
    test_support::ProgramOutcome made =
        user.front_end("SRC", {"NOTE.TXT"}, {"ISHDIR=" + user.drive().host("Post"), "MYEDITOR=" + editor});
    ASSERT_EQ(made.status, 0) << made.error;
    std::vector<std::string> postings = user.drive().names("Post");
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_EQ(bin.read_file("calls").value_or(""), "file " + user.drive().host("Post/" + postings[0]) + "\n")
        << dos::cp932_to_utf8(work_log(user.drive(), "SRC"));
  }
}

TEST(HostPaths, EditorAfterErrorsGetsTheWorkLogByItsHostName) {
  for (const char* editor_name : kEditorNames) {
    SCOPED_TRACE(editor_name);
    UserRun user;
    test_support::TempDrive bin;
    std::string editor = recording_editor(bin, editor_name);
    user.drive().write_file("READ/SAVED.LOG", posting_log(user));
    // The file the posting holds is there already: a clash marks the run.
    user.drive().write_file("READ/NOTE.TXT", "mine\r\n");
    test_support::ProgramOutcome restored = user.front_end("READ", {"SAVED.LOG"}, {"MYEDITOR=" + editor});
    ASSERT_EQ(restored.status, 0) << restored.error;
    EXPECT_EQ(bin.read_file("calls").value_or(""), "file " + user.drive().host("READ/ZUV-ISH.LOG") + "\n")
        << dos::cp932_to_utf8(work_log(user.drive(), "READ"));
  }
}

TEST(HostPaths, SettingsFileBesideProgramsInALongFolderIsRead) {
  UserRun user;
  // Longer than any DOS path, as an install prefix on Linux may be.
  const std::string folder = "opt/zuv-ish-1.0-installed-under-a-long-prefix/share/dos-programs/bin";
  ASSERT_GT(folder.size(), 64u);
  user.drive().make_directory(folder);
  for (const char* name : {"ZUV-ISH.EXE", "COMMAND.COM", "ISH.COM", "LHA.EXE", "HDRCUT.EXE"}) {
    std::filesystem::copy_file(test_support::program_path(name), user.drive().host(folder + "/" + name));
  }
  user.drive().write_file(folder + "/ZUV-ISH.DEF", "ISHDIR=C:\\POST\r\n");
  user.drive().write_file("SRC/NOTE.TXT", "a note\r\n");
  user.drive().make_directory("POST");
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"NOTE.TXT"});
  call.program = user.drive().host(folder + "/ZUV-ISH.EXE");
  test_support::ProgramOutcome made = test_support::run_program(call);
  ASSERT_EQ(made.status, 0) << made.error;
  EXPECT_EQ(user.drive().names("POST").size(), 1u) << dos::cp932_to_utf8(work_log(user.drive(), "SRC"));
  EXPECT_TRUE(user.drive().names("SRC") == std::vector<std::string>({"NOTE.TXT", "ZUV-ISH.LOG"}))
      << dos::cp932_to_utf8(work_log(user.drive(), "SRC"));
}

}  // namespace
}  // namespace e2e
