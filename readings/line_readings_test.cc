// How LineReadings splits its input and what it offers, apart from the
// readings themselves (degraded_forms_test.cc holds those).
#include "readings/line_readings.h"

#include <gtest/gtest.h>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "readings/line_reader.h"
#include "readings/degrade_for_tests.h"
#include "ish/text_finder.h"
#include "ish/test_files.h"

namespace ish::readings {
namespace {

using ish::testing_support::crlf_ish_text;

std::string ish_text(const std::string& data, const Packing& p, const char* name = "FOO.LZH") {
  return crlf_ish_text(data, p, name);
}

// Restores what `input` holds, fed in pieces of `piece` bytes.
std::vector<std::string> restore_in_pieces(std::string_view input, size_t piece) {
  MemoryPieceStore store;
  TextFinder finder(store);
  LineReadings reader([&](std::string_view l) { return finder.line(l); }, [&] { return finder.texts_seen() - 1; },
                      [&] { return finder.in_text(); });
  for (size_t at = 0; at < input.size(); at += piece) reader.feed(input.substr(at, piece));
  reader.finish();
  finder.end();
  std::vector<std::string> files;
  for (RestoredText& r : finder.take_ready())
    if (r.status == TextStatus::kRestored) files.push_back(store.take(r.piece));
  return files;
}

TEST(LineReadings, PiecesOfAnySizeGiveTheSameFile) {
  const std::string data = test_support::testdata_file("ish/FOO.LZH");
  const std::string text = ish_text(data, shift_jis_packing());
  // CR line ends, UTF-8 and a quoting prefix: a piece boundary may fall
  // between CR and LF, inside a UTF-8 character or inside the prefix.
  const std::string forms[] = {
      text,
      testing_forms::as_utf8(testing_forms::quoted(text, "> ")),
      testing_forms::per_line(testing_forms::as_utf8(text), [](std::string_view l) { return std::string(l); }, "\r"),
      // UTF-16: a boundary inside the byte order mark, a code unit or a
      // CR LF; a web page on one line: inside a break tag or a reference.
      testing_forms::as_utf16(testing_forms::quoted(text, "> "), false),
      testing_forms::as_utf16(text, true),
      testing_forms::as_one_line_web_page(text, "<br />"),
      testing_forms::as_one_line_web_page(text, "</p><p>", testing_forms::as_referenced_web_page),
  };
  for (const std::string& form : forms) {
    for (size_t piece : {1u, 2u, 7u, 4096u, 1u << 20}) {
      SCOPED_TRACE(piece);
      std::vector<std::string> files = restore_in_pieces(form, piece);
      ASSERT_EQ(files.size(), 1u);
      EXPECT_TRUE(files[0] == data);
    }
  }
}

// Each line is first offered as LineReader gives it, so a clean text is
// read exactly as before; lines too short to be any ISH line are not
// offered at all.
TEST(LineReadings, FirstOffersAreTheLinesLineReaderGives) {
  const std::string w(60, 'w');
  const std::string input = "first" + w + "\r\n\r\nshort\n\t\x1b[32mtitle\x1b[m" + w + "\n" + std::string(5000, 'x') +
                            "\n\x01\x02\n" + "a\rb" + w + "\r\n  spaced  " + w + "\n" + std::string(3000, '\t') + "late" + w +
                            "\n" + std::string(5000, '\t') + "beyond the bytes kept for other readings" + w + "\nno end" + w;
  std::vector<std::string> expected;
  LineReader lines(input);
  for (std::string line; lines.next(line);)
    if (line.size() >= 60) expected.push_back(line);
  ASSERT_EQ(expected.size(), 8u);
  std::vector<std::string> offered;
  LineReadings reader(
      [&](std::string_view l) {
        offered.emplace_back(l);
        return true;  // taken: no other reading is tried
      },
      [] { return uint64_t{0}; });
  reader.feed(input);
  reader.finish();
  EXPECT_EQ(offered, expected);
}

TEST(LineReadings, ALongLineBeforeATextCostsNothingAndHidesNothing) {
  const std::string data = test_support::testdata_file("ish/rand1000.bin");
  const std::string input = std::string(3u << 20, 'q') + "\n" + testing_forms::as_utf8(ish_text(data, jis8_packing()));
  std::vector<std::string> files = restore_in_pieces(input, 1u << 16);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0] == data);
}

// Between texts most lines are passed over unread. Lines that only look
// like a start (a sign, markup, arrows) and texts in other forms right
// after such lines must still be read, wherever the pieces fed end.
TEST(LineReadings, LinesPassedOverBetweenTextsHideNoText) {
  const std::string chatter = testing_forms::iconv_convert(
      "会議室の発言です。ツールをありがとうございました! It works well here, really!\r\n"
      "! a line that begins with the sign of a header and runs on long enough\r\n"
      "#include <a line that begins with the other sign and is long enough>\r\n"
      "<p>markup that is long enough to be looked at by the reader, no text</p>\r\n"
      "<<< not a header, only arrows >>> and some words after them, long\r\n"
      "&lt;&lt;&lt; arrows of a web page, long enough to be looked at &gt;\r\n"
      "short line\r\n\r\n",
      "CP932", "UTF-8");
  std::string many;
  for (int i = 0; i < 300; ++i) many += chatter;
  const std::string a = test_support::pseudo_random(3000, 1);
  const std::string b = test_support::pseudo_random(3000, 2);
  const std::string c = test_support::pseudo_random(3000, 3);
  const std::string d = test_support::pseudo_random(3000, 4);
  const std::string e = test_support::pseudo_random(3000, 5);
  const auto in_tags = [](std::string_view l) { return "<tt>" + std::string(l) + "</tt>"; };
  const std::string input = many + ish_text(a, jis8_packing(), "A.BIN") + many +
                            testing_forms::quoted(ish_text(b, jis7_packing(), "B.BIN"), "> ") + many +
                            testing_forms::as_web_page(ish_text(c, jis8_packing(), "C.BIN")) + many +
                            testing_forms::per_line(ish_text(d, shift_jis_packing(), "D.BIN"),
                                                    [](std::string_view l) { return std::string(l); }) +
                            many + testing_forms::per_line(ish_text(e, jis7_packing(), "E.BIN"), in_tags) + many;
  for (size_t piece : {1u, 61u, 4096u, 1u << 20}) {
    SCOPED_TRACE(piece);
    std::vector<std::string> files = restore_in_pieces(input, piece);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_TRUE(files[0] == a);
    EXPECT_TRUE(files[1] == b);
    EXPECT_TRUE(files[2] == c);
    EXPECT_TRUE(files[3] == d);
    EXPECT_TRUE(files[4] == e);
  }
}

// A web page on one line that begins with words: the text behind its break
// tags starts with "&lt;" or, where every sign is a reference, "&#x3C;" and
// "&#x21;". Between texts such a line must not be passed over, short or
// longer than any line the other readings keep.
TEST(LineReadings, TextsBehindBreakTagsOnOneLineAreNotPassedOver) {
  const std::string chatter = testing_forms::iconv_convert(
      "会議室の発言です。ツールをありがとうございました!\r\nIt works well here, really, thank you all!\r\n",
      "CP932", "UTF-8");
  std::string many;
  for (int i = 0; i < 200; ++i) many += chatter;
  const std::string a = test_support::pseudo_random(20, 1);
  const std::string b = test_support::pseudo_random(30, 2);
  const std::string c = test_support::pseudo_random(4000, 3);
  const std::string d = test_support::pseudo_random(25, 4);
  const std::string e = test_support::pseudo_random(25, 5);
  auto page = [](const std::string& text, std::string (*form)(std::string_view),
                 std::string_view words = "Posted today, see below. ") {
    std::string line = testing_forms::as_one_line_web_page(text, "<br />", form);
    return std::string(words) + line.substr(line.find("<body>") + 6);
  };
  const std::string input = many + page(ish_text(a, jis7_packing(), "A.BIN"), nullptr) + many +
                            page(ish_text(b, jis7_packing(), "B.BIN"), testing_forms::as_referenced_web_page) + many +
                            page(ish_text(c, shift_jis_packing(), "C.BIN"), testing_forms::as_referenced_web_page) +
                            many + page(ish_text(d, jis8_packing(), "D.BIN"), testing_forms::as_entity_web_page) + many +
                            // Behind a chat's arrow, which is read as it stands where nothing else can make it count.
                            page(ish_text(e, jis7_packing(), "E.BIN"), nullptr, "HANDLE <<< posted today, see below >>> ") +
                            many;
  for (size_t piece : {1u, 61u, 4096u, 1u << 20}) {
    SCOPED_TRACE(piece);
    std::vector<std::string> files = restore_in_pieces(input, piece);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_TRUE(files[0] == a);
    EXPECT_TRUE(files[1] == b);
    EXPECT_TRUE(files[2] == c);
    EXPECT_TRUE(files[3] == d);
    EXPECT_TRUE(files[4] == e);
  }
}

// An ISH line may hold a break tag itself ("<p>" is three jis7 characters):
// where no piece of it is taken, it is read whole, also as either piece of
// a wrapped line, and also where it is longer than the bytes kept of a line
// (the finder reads an ISH line from the line's start).
TEST(LineReadings, ALineThatHoldsABreakTagItselfIsStillReadWhole) {
  const std::string line = std::string(50, 'a') + "<p>" + std::string(30, 'b');
  const std::string longer = std::string(60, 'a') + "<p>" + std::string(40, 'b');
  const struct {
    std::string input;
    std::string line;
  } cases[] = {
      {line + "\n", line},
      {line.substr(0, 45) + "\n" + line.substr(45) + "\n", line},
      {line.substr(0, 60) + "\n" + line.substr(60) + "\n", line},
      {longer + "\n", longer.substr(0, kLineKeep)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    int taken = 0;
    LineReadings reader(
        [&](std::string_view l) {
          taken += l == c.line;
          return l == c.line;
        },
        [] { return uint64_t{0}; });
    reader.feed(c.input);
    reader.finish();
    EXPECT_EQ(taken, 1);
  }
}

// A mail body in quoted-printable whose text was wrapped: a line is given
// both by the body's lines as they stand and by the decoded body, and is
// taken once; a block's last check line offered twice ended the next
// block too.
TEST(LineReadings, AWrappedLineOfAnEncodedMailBodyIsTakenOnce) {
  const std::string data = test_support::testdata_file("ish/FOO.LZH");
  const std::string text = ish_text(data, jis7_packing());
  // And a mail body that holds every line twice.
  std::string doubled;
  for (const std::string& line : test_support::lines_of(text)) doubled += line + "\n" + line + "\n";
  for (const std::string& input :
       {testing_forms::mail(testing_forms::wrapped(text, 72), "quoted-printable"), testing_forms::mail(doubled, "8bit")}) {
    std::vector<std::string> files = restore_in_pieces(input, 1u << 16);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0] == data);
  }
}

TEST(LineReadings, NotesBelongToTheTextThatNeededThem) {
  const std::string a = test_support::pseudo_random(3000, 1);
  const std::string b = test_support::pseudo_random(3000, 2);
  const std::string input = ish_text(a, jis8_packing(), "A.BIN") +
                            testing_forms::wrapped(testing_forms::as_euc_jp(ish_text(b, jis8_packing(), "B.BIN")), 72);
  std::vector<RestoredText> texts = decode_texts(input);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].readings, "");
  EXPECT_TRUE(texts[0].data == a);
  EXPECT_EQ(texts[1].readings.substr(0, 15), "read as EUC-JP,");
  EXPECT_NE(texts[1].readings.find("lines repaired"), std::string::npos) << texts[1].readings;
  EXPECT_TRUE(texts[1].data == b);
}

TEST(LineReadings, DescribeNamesEveryReading) {
  EXPECT_EQ(describe({}), "");
  EXPECT_EQ(describe({kUtf8 | kQuoted, 3}), "read as UTF-8, quoted lines, 3 lines repaired");
  EXPECT_EQ(describe({kIso2022Jp | kNarrowedKana | kQuotedPrintable, 1}),
            "read as ISO-2022-JP, widened kana narrowed, quoted-printable mail, 1 line repaired");
  EXPECT_EQ(describe({kHtml | kCrLineEnds | kBase64 | kEucJp, 0}),
            "read as EUC-JP, read as a web page, base64 mail, CR line ends");
  EXPECT_EQ(describe({kUtf16 | kHtml, 0}), "read as a web page, read as UTF-16");
}

}  // namespace
}  // namespace ish::readings
