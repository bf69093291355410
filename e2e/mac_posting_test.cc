// A Macintosh posting: its archive member carries a MacBinary header, which
// the restoring run strips through hdrcut, keeping the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "e2e/posting_layouts.h"
#include "e2e/user_run.h"

namespace e2e {
namespace {

TEST(MacPosting, MemberLosesItsHeaderAndKeepsABackup) {
  UserRun user;
  const MacFile picture = macbinary_picture();
  const std::string& data = picture.data;
  const std::string& wrapped = picture.wrapped;
  user.drive().write_file("MAKE/PICTURE.BIN", wrapped);

  // The poster's side: an archive, and its ISH text for the Macintosh.
  ASSERT_EQ(user.tool("LHA.EXE", "MAKE", {"a", "MAC", "PICTURE.BIN"}).status, 0);
  test_support::ProgramOutcome ish = user.tool("ISH.COM", "MAKE", {"MAC.LZH", "/ma/s7/n/t0/@"});
  ASSERT_EQ(ish.status, 0) << ish.error;
  user.drive().write_file("READ/MAIL.TXT", "From: someone\r\n\r\n" + ish.output + "\r\n");
  // A file of the reader's own that matches the list pattern: the member
  // list must still come from the archive.
  user.drive().write_file("READ/OTHER.BIN", "mine");

  user.drive().make_directory("GOT");
  test_support::ProgramOutcome outcome =
      user.front_end("READ", {"MAIL.TXT"}, {"ZUVDIR=C:\\GOT", "HDRCUTARY=BIN"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(user.drive().read_file("GOT/PICTURE.BIN"), data);
  EXPECT_EQ(user.drive().read_file("GOT/PICTURE.000"), wrapped);
  EXPECT_FALSE(user.drive().exists("GOT/MAC.LZH"));
  EXPECT_EQ(user.drive().read_file("READ/OTHER.BIN"), "mine");
}

}  // namespace
}  // namespace e2e
