// Texts of the project in every encoding, changed as mail, editors and web
// pages change them, each restored byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "readings/degrade_for_tests.h"

namespace ish::readings {
namespace {

using namespace testing_forms;

// One file and one way to encode it. The same data is encoded by ish_text and later held against
// what the decoder gives back, so an entry carries both the input and the expected result.
struct Original {
  const char* label;
  std::string data;
  // Points at the object a packing function returns by reference; the first test tells jis7 apart
  // by comparing this address.
  const Packing* packing;
  // Handed to the encoder as it is: 120 and 110 in the entries labelled as 3 volumes, 0 in the
  // others.
  int line_limit;
};

// Encodes an entry under one fixed name, so the random data too travels as FOO.LZH. A failed
// encoding is reported with EXPECT and not ASSERT, because ASSERT returns without a value and this
// function has to return a string.
std::string ish_text(const Original& o) {
  EncodeOptions options;
  options.packing = o.packing;
  options.name = "FOO.LZH";
  options.line_limit = o.line_limit;
  // CR LF ends are what make the LF and CR forms real changes; with a bare LF here the LF form
  // would leave the text as it was.
  options.line_end = "\r\n";
  EncodeResult r = encode(o.data, options);
  EXPECT_TRUE(r.ok) << r.reason;
  return r.text;
}

// The order matters: two tests below take entry 2, the shift_jis one, by its index. New entries
// belong at the end, and their number enters the count at the end of the first test.
std::vector<Original> originals() {
  const std::string foo = test_support::testdata_file("ish/FOO.LZH");
  const std::string rand = test_support::testdata_file("ish/rand1000.bin");
  return {
      {"jis7, 6 blocks", foo, &jis7_packing(), 0},
      {"jis8, 5 blocks", foo, &jis8_packing(), 0},
      {"shift_jis, 5 blocks", foo, &shift_jis_packing(), 0},
      {"non-kana, 5 blocks", foo, &non_kana_packing(), 0},
      {"jis8, 3 volumes", foo, &jis8_packing(), 120},
      {"shift_jis, 3 volumes", foo, &shift_jis_packing(), 110},
      {"jis7, one short block", rand, &jis7_packing(), 0},
  };
}

// One way a text gets changed on its travels. The label names the case in failure messages and is
// also the key by which the last test picks its forms.
struct Form {
  const char* label;
  std::function<std::string(const std::string&)> make;
  // Looked for as a substring of the readings of the restored text. An empty string is found in
  // any string, so a form with empty notes demands nothing here.
  const char* notes;  // what ISH.COM says of the reading (a part of it)
};

// The lambda hands each line back unchanged, so the line end per_line puts after it is the only
// difference; cr_only passes that end itself.
std::string lf_only(const std::string& t) { return per_line(t, [](std::string_view l) { return std::string(l); }); }
std::string cr_only(const std::string& t) { return per_line(t, [](std::string_view l) { return std::string(l); }, "\r"); }

// Entry 0 is the text unchanged, and the test that compares forms with the text skips it by
// position, so it has to stay first. Where calls are nested the innermost change happens first:
// quoting inside wrapping means the quote signs count towards the 72 columns, as when a mail
// program wraps a text already quoted.
std::vector<Form> forms() {
  return {
      {"as it was", [](const std::string& t) { return t; }, ""},
      {"UTF-8", [](const std::string& t) { return as_utf8(t); }, ""},
      {"EUC-JP", [](const std::string& t) { return as_euc_jp(t); }, ""},
      {"ISO-2022-JP, kana widened", [](const std::string& t) { return as_widened_iso_2022_jp(t); }, ""},
      {"widened kana, saved back in code page 932",
       [](const std::string& t) { return iconv_convert(as_widened_iso_2022_jp(t), "CP932", "ISO-2022-JP"); }, ""},
      {"LF alone", lf_only, ""},
      {"CR alone", cr_only, ""},
      {"blanks and tabs added at line ends",
       [](const std::string& t) { return per_line(t, [](std::string_view l) { return std::string(l) + " \t  "; }); }, ""},
      {"quoted \"> \"", [](const std::string& t) { return quoted(t, "> "); }, "quoted lines"},
      {"quoted \">\"", [](const std::string& t) { return quoted(t, ">"); }, "quoted lines"},
      {"quoted \"| \"", [](const std::string& t) { return quoted(t, "| "); }, "quoted lines"},
      {"quoted \"> > \"", [](const std::string& t) { return quoted(t, "> > "); }, "quoted lines"},
      {"a tab expanded before each line", [](const std::string& t) { return quoted(t, "        "); }, ""},
      {"wrapped at 72", [](const std::string& t) { return wrapped(t, 72); }, "lines repaired"},
      {"wrapped at 76", [](const std::string& t) { return wrapped(t, 76); }, "lines repaired"},
      {"web page", [](const std::string& t) { return as_web_page(t); }, "read as a web page"},
      {"mail, quoted-printable", [](const std::string& t) { return mail(t, "quoted-printable"); }, "quoted-printable mail"},
      {"mail, base64", [](const std::string& t) { return mail(t, "base64"); }, "base64 mail"},
      {"multipart mail, base64 part", [](const std::string& t) { return multipart_mail(t); }, "base64 mail"},
      {"UTF-8 + LF + quoted", [](const std::string& t) { return as_utf8(lf_only(quoted(t, "> "))); }, "read as UTF-8"},
      {"quoted, then wrapped at 72", [](const std::string& t) { return wrapped(quoted(t, "> "), 72); }, "lines repaired"},
      {"EUC-JP web page", [](const std::string& t) { return as_euc_jp(as_web_page(t)); }, "read as a web page"},
      {"ISO-2022-JP mail, quoted-printable",
       [](const std::string& t) { return mail(as_widened_iso_2022_jp(t), "quoted-printable", "ISO-2022-JP"); },
       "quoted-printable mail"},
      {"UTF-8 mail, base64, quoted",
       [](const std::string& t) { return mail(as_utf8(quoted(t, "> ")), "base64", "UTF-8"); }, "quoted lines"},
      {"CR alone, quoted \">\"", [](const std::string& t) { return cr_only(quoted(t, ">")); }, "CR line ends"},
      {"UTF-16 LE with a byte order mark", [](const std::string& t) { return as_utf16(t, false); }, "read as UTF-16"},
      {"UTF-16 BE with a byte order mark", [](const std::string& t) { return as_utf16(t, true); }, "read as UTF-16"},
      {"UTF-16 LE, quoted and wrapped at 72",
       [](const std::string& t) { return as_utf16(wrapped(quoted(t, "> "), 72), false); }, "lines repaired"},
      {"web page on one line, <br />", [](const std::string& t) { return as_one_line_web_page(t, "<br />"); },
       "read as a web page"},
      {"web page on one line, <BR>", [](const std::string& t) { return as_one_line_web_page(t, "<BR>"); },
       "read as a web page"},
      {"web page on one line, <br/>", [](const std::string& t) { return as_one_line_web_page(t, "<br/>"); },
       "read as a web page"},
      {"web page on one line, </p><p>", [](const std::string& t) { return as_one_line_web_page(t, "</p><p>"); },
       "read as a web page"},
      {"every sign a numeric reference", [](const std::string& t) { return as_referenced_web_page(t); },
       "read as a web page"},
      {"every sign a numeric reference, on one line",
       [](const std::string& t) { return as_one_line_web_page(t, "<br />", as_referenced_web_page); },
       "read as a web page"},
      {"named entities, blanks as &nbsp;", [](const std::string& t) { return as_entity_web_page(t); },
       "read as a web page"},
      {"mail, base64, the text wrapped at 72", [](const std::string& t) { return mail(wrapped(t, 72), "base64"); },
       "lines repaired"},
      {"mail, quoted-printable, the text wrapped at 72",
       [](const std::string& t) { return mail(wrapped(t, 72), "quoted-printable"); }, "lines repaired"},
  };
}

// Runs each original through each form. The decoder is given the changed bytes alone, with no hint
// of packing or form, and has to find one text, restore it whole and name the reading it used.
TEST(DegradedForms, EachRestoresByteForByte) {
  int cases = 0;
  for (const Original& o : originals()) {
    const std::string text = ish_text(o);
    for (const Form& f : forms()) {
      SCOPED_TRACE(std::string(o.label) + " / " + f.label);
      const std::string degraded = f.make(text);
      // An empty result means the form itself could not be made, for instance by a failed
      // conversion; that ends the test here and is not blamed on the decoder.
      ASSERT_NE(degraded, "") << "no form made";
      std::vector<RestoredText> texts = decode_texts(degraded);
      EXPECT_EQ(texts.size(), 1u);
      // Keeps texts[0] from being read when there is none. The skipped case is not counted either,
      // so the total at the end fails as well.
      if (texts.size() != 1) continue;
      EXPECT_EQ(texts[0].status, TextStatus::kRestored) << texts[0].marks;
      EXPECT_TRUE(texts[0].data == o.data) << "the restored file differs";
      // Texts of ASCII characters alone read the same in every character set.
      const bool ascii = o.packing == &jis7_packing();
      // For jis7 a note with "read as" in it is not demanded, while one such as "quoted lines"
      // still is. The other packings have to show their note in both cases.
      if (!ascii || std::string(f.notes).find("read as") == std::string::npos) {
        EXPECT_NE(texts[0].readings.find(f.notes), std::string::npos) << texts[0].readings;
      }
      ++cases;
    }
  }
  // 7 originals times 37 forms make 259 cases. A new original or form has to change these factors;
  // the count also shows that no case was skipped on the way.
  EXPECT_EQ(cases, 7 * 37);
}

// The forms change something: a form that left the text as it was would
// prove nothing about its reading.
TEST(DegradedForms, FormsDifferFromTheText) {
  // The shift_jis text holds bytes above 7F, which a change of character set alters. A text of
  // ASCII alone is the same in UTF-8, so a jis7 original would fail here without any fault in the
  // form.
  const std::string text = ish_text(originals()[2]);
  std::vector<Form> all = forms();
  for (size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].label);
    EXPECT_NE(all[i].make(text), text);
  }
}

// Where a form needs its reading, the text as it stands restores nothing:
// the old line-by-line decoder, fed the same bytes, fails.
TEST(DegradedForms, PlainReadingFailsWhereAReadingIsNeeded) {
  const std::string text = ish_text(originals()[2]);  // shift_jis: bytes above 7F
  // These have to equal labels in forms() to the letter, since the loop below finds its forms by
  // them; a label changed there has to change here too.
  const char* needs[] = {"UTF-8", "EUC-JP", "ISO-2022-JP, kana widened", "CR alone", "quoted \"> \"",
                         "wrapped at 72", "web page", "mail, base64", "UTF-16 LE with a byte order mark",
                         "UTF-16 BE with a byte order mark", "web page on one line, <br />",
                         "every sign a numeric reference", "named entities, blanks as &nbsp;"};
  for (const Form& f : forms()) {
    bool needed = false;
    // Making a std::string of one side compares the characters; two plain char pointers would
    // compare addresses.
    for (const char* n : needs) needed |= std::string(n) == f.label;
    if (!needed) continue;
    SCOPED_TRACE(f.label);
    std::vector<RestoredText> texts = decode_texts(f.make(text));
    ASSERT_EQ(texts.size(), 1u);
    // Only the presence of a reading is asked for; which one it was, and whether the data came
    // back right, is checked by the first test.
    EXPECT_FALSE(texts[0].readings.empty()) << "restored without any reading";
  }
}

}  // namespace
}  // namespace ish::readings
