// Names from header records are outside input.
#include <gtest/gtest.h>

#include "ish/restored_name.h"

namespace ish {
namespace {

struct NameCase {
  std::string field;     // the 11-byte 8.3 field
  const char* expected;  // nullptr: refused
  const char* guards;
};

// A lead byte fares by its place. At index 7 its partner would lie in the extension, so bytes 7
// and 8 both become '_' (ABCDEFG_._XT); after "AB" it stays, meets the dot once the parts are
// joined, and is refused. Literals are split where a hex escape would swallow the next letter,
// since B and E are hex digits.
const NameCase kNames[] = {
    {"FOO     LZH", "FOO.LZH", "plain"},
    {"NOEXT      ", "NOEXT", "no extension, no dot"},
    {"AB CD   TXT", "AB.TXT", "a space ends the base"},
    {"lower   gz ", "lower.gz", "case kept"},
    {"\x95\\      TXT", "\x95\\.TXT", "a 5C trail byte is part of a character"},
    {"ABCDEFG\x82TXT", "ABCDEFG_._XT", "a lead byte cut by the base's end"},
    {"AB      TX\x82", "AB.TX_", "a lead byte cut by the extension's end"},
    {"..\\X    TXT", nullptr, "parent directory"},
    {"\\EVIL   TXT", nullptr, "root directory"},
    {"../EVIL TXT", nullptr, "slash"},
    {"C:X     TXT", nullptr, "drive"},
    {"A>B     TXT", nullptr, "redirection character"},
    {"A*      TXT", nullptr, "wildcard"},
    {std::string("A\x01") + "B     TXT", nullptr, "control byte"},
    {"A\x7f      TXT", nullptr, "delete byte"},
    {"        pro", nullptr, "empty base"},
    {"A.B     TXT", nullptr, "a dot inside the base"},
    {"CON     TXT", nullptr, "device name"},
    {"lpt1       ", nullptr, "device name in lower case"},
    {"A\x81>B    TXT", nullptr, "a lead byte before '>', which is no second byte"},
    {"A\x81\x1f     TXT", nullptr, "a lead byte before a control byte"},
    {"AB\x82     TXT", nullptr, "a lead byte before the dot"},
    {"AB      T\x82 ", nullptr, "a lead byte ending the name"},
    {"A\x81\x7f     TXT", nullptr, "a lead byte before DEL"},
    {"\x81\x40\xe0\xfc    TXT", "\x81\x40\xe0\xfc.TXT", "the lowest and highest second bytes"},
    {"\xE3\x83\xA1\xE3\x83\xA2__LZH", "\x83\x81\x83\x82__.LZH",
     "a name in UTF-8 bytes is read in code page 932, as the front end reads the header line"},
    {"\xC2\xA5" "EVIL  TXT", nullptr, "U+00A5 in UTF-8 is 5C in code page 932: checked after the reading"},
};

TEST(RestoredName, Cases) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.guards);
    // A miscounted literal would be refused as "no name" and let a nullptr row pass for the wrong
    // reason.
    ASSERT_EQ(c.field.size(), 11u);
    // Fresh for each row, so that a reason left by an earlier refusal cannot satisfy the check
    // below.
    std::string reason;
    std::optional<std::string> name = restored_name(c.field, reason);
    if (c.expected == nullptr) {
      // The streamed *name is evaluated only when the check fails, which is when name holds a
      // value.
      EXPECT_FALSE(name) << *name;
      EXPECT_FALSE(reason.empty());
    } else {
      ASSERT_TRUE(name) << reason;
      EXPECT_EQ(*name, c.expected);
    }
  }
}

}  // namespace
}  // namespace ish
