/*
 * Two functions are checked against tables of cases: one turns a DOSDRIVES value into a list of
 * drives, the other places an absolute host path on one of them. A row holds its input, the
 * expected result flattened to text, and the rule it guards, which SCOPED_TRACE prints when the
 * row fails. The lookups use drive lists built by hand, so they do not depend on the parser.
 */
#include "dos/posix/drive_table.h"

#include <gtest/gtest.h>

namespace dos::posix {
namespace {

std::string describe(const std::vector<DriveMapping>& drives) {
  std::string text;
  // The braces build a two-character string from the letter and '='; parentheses would take the
  // letter as a repeat count.
  for (const DriveMapping& drive : drives) text += std::string{drive.letter, '='} + drive.host_dir + ";";
  return text;
}

struct DrivesCase {
  const char* value;  // nullptr: unset
  const char* drives;
  const char* guards;
};
// The directories do not exist, so they are taken as written.
constexpr DrivesCase kDrivesCases[] = {
    {nullptr, "C=/;Z=/;", "unset: C: and Z: are the host root"},
    {"", "C=/;Z=/;", "empty: as unset"},
    {"C=/;D=/srv/none-here", "C=/;D=/srv/none-here;Z=/;", "Z: added as the host root"},
    {"c=/x-none;z=/y-none", "C=/x-none;Z=/y-none;", "lower-case letters, Z: given"},
    {"D=/srv/none-here/", "D=/srv/none-here;Z=/;", "trailing slash dropped"},
    {"D=relative;E=;=/x;;F=/f-none", "F=/f-none;Z=/;", "malformed entries passed over"},
    {"D=/a-none;d=/b-none", "D=/b-none;Z=/;", "the later entry for a letter wins"},
};

TEST(ParseDosDrives, Cases) {
  for (const DrivesCase& c : kDrivesCases) {
    SCOPED_TRACE(c.guards);
    std::optional<std::string_view> value;
    // A string_view must not be built from a null pointer, so the optional stays empty for an
    // unset variable.
    if (c.value != nullptr) value = c.value;
    EXPECT_EQ(describe(parse_dos_drives(value)), c.drives);
  }
}

struct LocateCase {
  const char* host;
  bool found;
  char letter;
  const char* rest;  // components joined by '|'
  const char* guards;
};
constexpr LocateCase kLocateCases[] = {
    {"/srv/in/mail", true, 'D', "mail", "the longer directory wins"},
    {"/srv/in", true, 'D', "", "the drive's own directory is its root"},
    {"/srv/inbox/x", true, 'C', "srv|inbox|x", "a prefix must end at a '/'"},
    {"/srv/in/a/b/", true, 'D', "a|b", "trailing slash ignored"},
    {"/", true, 'C', "", "host root"},
};

TEST(LocateHostPath, Cases) {
  std::vector<DriveMapping> drives = {{'C', "/"}, {'D', "/srv/in"}};
  for (const LocateCase& c : kLocateCases) {
    SCOPED_TRACE(c.guards);
    std::optional<HostLocation> location = locate_host_path(drives, c.host);
    // ASSERT, because the lines below dereference the optional.
    ASSERT_EQ(location.has_value(), c.found);
    EXPECT_EQ(location->letter, c.letter);
    std::string rest;
    for (const std::string& part : location->components) rest += (rest.empty() ? "" : "|") + part;
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(LocateHostPath, OutsideEveryDrive) {
  std::vector<DriveMapping> drives = {{'D', "/srv/in"}};
  EXPECT_FALSE(locate_host_path(drives, "/srv/other").has_value());
}

}  // namespace
}  // namespace dos::posix
