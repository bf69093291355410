// Random damage over texts in their degraded forms: whatever the readings
// try, a file that comes out is the original byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "readings/degrade_for_tests.h"
#include "ish/test_files.h"

namespace ish::readings {
namespace {

using ish::testing_support::crlf_ish_text;

using namespace testing_forms;

struct Corpus {
  std::map<std::string, std::string> originals;  // by the restored name
  std::vector<std::string> texts;                // ISH texts, CR LF
  std::vector<std::string> others;               // texts of other files, for lines from elsewhere
};

Corpus corpus() {
  Corpus c;
  const Packing* packings[] = {&jis7_packing(), &jis8_packing(), &shift_jis_packing(), &non_kana_packing()};
  int k = 0;
  for (const Packing* p : packings) {
    const std::string name = "T" + std::to_string(k) + ".BIN";
    const std::string data = test_support::pseudo_random(9000 + 977 * static_cast<size_t>(k), 100 + static_cast<uint32_t>(k));
    c.originals[name] = data;
    c.texts.push_back(crlf_ish_text(data, *p, name, k == 1 ? 90 : 0));
    // The same name and packing, other bytes: its lines fit the text's
    // blocks by number and only their CRCs tell them apart.
    c.others.push_back(crlf_ish_text(test_support::pseudo_random(data.size(), 900 + static_cast<uint32_t>(k)), *p, name));
    ++k;
  }
  return c;
}

std::vector<std::string> split(const std::string& text) { return test_support::lines_of(text); }

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(NoFalseRestore, RandomDamageNeverGivesAWrongFile) {
  const Corpus c = corpus();
  const std::function<std::string(const std::string&)> forms[] = {
      [](const std::string& t) { return t; },
      [](const std::string& t) { return as_utf8(quoted(t, "> ")); },
      [](const std::string& t) { return wrapped(as_euc_jp(t), 72); },
      [](const std::string& t) { return as_widened_iso_2022_jp(t); },
      [](const std::string& t) { return as_web_page(t); },
      // Line structure: a carried piece of one character, empty lines
      // between the pieces, line numbers, time stamps, flowed pieces.
      [](const std::string& t) { return wrapped(t, 78); },
      [](const std::string& t) { return blank_line_after_each(wrapped(quoted(t, "> "), 66)); },
      [](const std::string& t) { return numbered(t, cat_n_numbers); },
      [](const std::string& t) { return quoted(numbered(t, date_stamp), "foo> "); },
      [](const std::string& t) { return flowed(t, 72); },
      [](const std::string& t) { return as_widened_iso_2022_jp(wrapped(t, 60)); },
      // Encodings: UTF-16, web pages on one line or with references,
      // mail bodies wrapped inside.
      [](const std::string& t) { return as_utf16(quoted(t, "> "), false); },
      [](const std::string& t) { return as_utf16(t, true); },
      [](const std::string& t) { return as_one_line_web_page(t, "<br />"); },
      [](const std::string& t) { return as_referenced_web_page(t); },
      [](const std::string& t) { return as_one_line_web_page(t, "</p><p>", as_referenced_web_page); },
      [](const std::string& t) { return as_entity_web_page(t); },
      [](const std::string& t) { return mail(wrapped(t, 72), "base64"); },
      [](const std::string& t) { return mail(wrapped(t, 72), "quoted-printable"); },
  };
  std::mt19937 random(20261220);
  int cases = 0, restored = 0, refused = 0;
  for (size_t t = 0; t < c.texts.size(); ++t) {
    const std::vector<std::string> other = split(c.others[t]);
    for (int round = 0; round < 114; ++round) {
      std::vector<std::string> lines = split(c.texts[t]);
      const int kind = round % 3;
      const int count = 1 + static_cast<int>(random() % 6);
      for (int n = 0; n < count; ++n) {
        const size_t at = 1 + random() % (lines.size() - 1);
        if (kind == 0) {  // bytes changed
          std::string& line = lines[at];
          if (line.size() < 2) continue;
          line[random() % (line.size() - 1)] = static_cast<char>(0x21 + random() % 0x5E);
        } else if (kind == 1) {  // lines swapped
          std::swap(lines[at], lines[1 + random() % (lines.size() - 1)]);
        } else {  // a line of another text in place of one, or added
          const std::string& stranger = other[1 + random() % (other.size() - 1)];
          if (random() % 2) lines[at] = stranger;
          else lines.insert(lines.begin() + static_cast<long>(at), stranger);
        }
      }
      const std::string input = forms[static_cast<size_t>(round) % std::size(forms)](joined(lines));
      for (const RestoredText& r : decode_texts(input)) {
        if (r.status != TextStatus::kRestored) {
          ++refused;
          continue;
        }
        ++restored;
        const std::string name = r.header.name83.substr(0, 2) + ".BIN";
        auto original = c.originals.find(name);
        ASSERT_NE(original, c.originals.end()) << r.header.name83;
        ASSERT_TRUE(r.data == original->second) << "a wrong file from text " << t << " round " << round;
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 456);
  // Both outcomes occur, so the damage is neither all harmless nor all fatal.
  EXPECT_GT(restored, 0);
  EXPECT_GT(refused, 0);
  std::printf("no-false-restore: %d damaged inputs, %d files restored byte-exact, %d texts refused, 0 wrong\n", cases,
              restored, refused);
}

}  // namespace
}  // namespace ish::readings
