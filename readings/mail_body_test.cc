/*
 * Feeds whole mails and mbox texts to one MailBody a line at a time and compares the decoded lines
 * that come out. The cases go from a single quoted-printable or base64 body to nested parts,
 * several mails in one input, input that is no mail, and a decoded line beyond kLineLimit.
 */
#include "readings/mail_body.h"

#include <gtest/gtest.h>

#include "readings/degrade_for_tests.h"

namespace ish::readings {
namespace {

std::vector<std::string> decoded_lines(std::string_view input) {
  MailBody mail;
  std::vector<std::string> out;
  // The empty string returned goes unused; the result is what line() appends to `out`.
  testing_forms::per_line(input, [&](std::string_view line) {
    mail.line(line, out);
    return std::string();
  });
  // Gives a last line without a line end, such as the "end" of the base64 test.
  mail.finish(out);
  return out;
}

// The "=" that ends the first body line joins it to the next. Blanks before a line end go, but one
// written as =20 stays, so "second=20" gives "second ".
TEST(MailBody, QuotedPrintableSoftBreaksJoinAndCodesDecode) {
  const std::string mail =
      "From: a@example.net\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
      "!!S=3D\"=\r\nab=82=A0  \r\nsecond=20\r\n";
  EXPECT_EQ(decoded_lines(mail), (std::vector<std::string>{"!!S=\"ab\x82\xA0", "second "}));
}

TEST(MailBody, Base64BodyGivesItsLinesAcrossLineBreaks) {
  const std::string body = "line one\r\nline two is longer than one base64 line of the mail body, much longer\nend";
  const std::string mail = "Subject: x\nContent-Transfer-Encoding: BASE64\n\n" + testing_forms::base64(body);
  EXPECT_EQ(decoded_lines(mail),
            (std::vector<std::string>{"line one", "line two is longer than one base64 line of the mail body, much longer",
                                      "end"}));
}

// "epilogue=3D" would come out as "epilogue=" if a part's coding outlived the closing boundary.
// The part after "--in ner--" names no coding and must not take over base64 from the part before
// it.
TEST(MailBody, MultipartGivesOnlyEncodedPartsAndNestedOnes) {
  const std::string mail =
      "Content-Type: multipart/mixed;\n boundary=outer\n\npreamble\n"
      "--outer\nContent-Transfer-Encoding: quoted-printable\n\nfirst=3D\n"
      "--outer\nContent-Type: multipart/alternative; boundary=\"in ner\"\n\n"
      "--in ner\nContent-Transfer-Encoding: base64\n\n" + testing_forms::base64("inner\n") +
      "--in ner--\n--outer\n\nplain part\n--outer--\nepilogue=3D\n";
  EXPECT_EQ(decoded_lines(mail), (std::vector<std::string>{"first=", "inner"}));
}

TEST(MailBody, MboxMailsEachHaveTheirOwnCoding) {
  const std::string mbox = testing_forms::mail("one\n", "base64") + testing_forms::mail("two=\n", "quoted-printable") +
                           testing_forms::mail("three\n", "7bit") + testing_forms::mail("four\n", "base64");
  EXPECT_EQ(decoded_lines(mbox), (std::vector<std::string>{"one", "two=", "four"}));
}

// The first line is no header field, which settles the matter: the header and body after it come
// too late to count.
TEST(MailBody, OtherInputGivesNothing) {
  MailBody mail;
  std::vector<std::string> out;
  mail.line("<<< FOO.LZH for MS-DOS ( use jis7 ish ) [ 8 lines ] >>>", out);
  mail.line("Content-Transfer-Encoding: base64", out);
  mail.line("", out);
  mail.line("bGluZQ==", out);
  mail.finish(out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(mail.is_mail());
}

// Of the 100000 bytes 4096 are kept; "ok" shows that the dropping ends with the line.
TEST(MailBody, ALongDecodedLineIsCutNotGrown) {
  const std::string mail = "Content-Transfer-Encoding: base64\n\n" + testing_forms::base64(std::string(100000, 'x') + "\nok\n");
  std::vector<std::string> lines = decoded_lines(mail);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), MailBody::kLineLimit);
  EXPECT_EQ(lines[1], "ok");
}

}  // namespace
}  // namespace ish::readings
