// The readings as a property: one or two texts, brought into one of the
// forms they take on their way to people today (quoted, re-encoded, wrapped,
// numbered or stamped, flowed, UTF-16, a web page, on one line or with
// references, a mail body, wrapped inside) and damaged anywhere, before the
// form or after it. Whatever the readings try, every file that comes out is
// one of the originals byte for byte; a text that cannot be read gives no
// file.
//
// Input: a byte choosing the texts, a byte choosing the form, then damage
// as groups of four bytes (what, where, where, a value); a group whose
// first byte is odd past 0x80 damages the formed bytes instead of the lines.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "readings/degrade_for_tests.h"

namespace {

using namespace ish::readings::testing_forms;

struct Text {
  std::string name;
  std::string data;
  std::vector<std::string> lines;     // its ISH text
  std::vector<std::string> stranger;  // same name and packing, other bytes
};

std::vector<std::string> ish_lines(const std::string& data, const ish::Packing& packing, const std::string& name,
                                   int line_limit) {
  ish::EncodeOptions o;
  o.packing = &packing;
  o.name = name;
  o.line_limit = line_limit;
  ish::EncodeResult r = ish::encode(data, o);
  if (!r.ok) std::abort();
  return test_support::lines_of(r.text);
}

const std::vector<Text>& texts() {
  static const std::vector<Text> all = [] {
    const ish::Packing* packings[] = {&ish::jis7_packing(), &ish::jis8_packing(), &ish::shift_jis_packing(),
                                      &ish::non_kana_packing()};
    std::vector<Text> out;
    for (uint32_t k = 0; k < 4; ++k) {
      Text t;
      t.name = "T" + std::to_string(k) + ".BIN";
      t.data = test_support::pseudo_random(1500 + 611 * k, 40 + k);
      // One of them in volumes, so that joining is damaged too.
      t.lines = ish_lines(t.data, *packings[k], t.name, k == 2 ? 100 : 0);
      t.stranger = ish_lines(test_support::pseudo_random(t.data.size(), 90 + k), *packings[k], t.name, 0);
      out.push_back(std::move(t));
    }
    return out;
  }();
  return all;
}

std::string form(uint8_t which, const std::string& text) {
  switch (which % 21) {
    case 0: return text;
    case 1: return as_utf8(quoted(text, "> "));
    case 2: return wrapped(as_euc_jp(text), 60 + which / 16 % 16);
    case 3: return as_widened_iso_2022_jp(text);
    case 4: return as_web_page(text);
    case 5: return mail(text, "base64");
    case 6: return mail(text, "quoted-printable");
    case 7: return multipart_mail(text);
    case 8: return quoted(as_utf8(text), ": ");
    case 9: return numbered(text, which & 0x80 ? cat_n_numbers : clock_stamp);
    case 10: return quoted(numbered(text, date_stamp), "foo> ");
    case 11: return flowed(text, 60 + which / 12 % 21, which & 0x80 ? 1 : 0);
    case 12: return blank_line_after_each(wrapped(quoted(text, ">"), 60 + which / 12 % 21));
    case 13: return as_widened_iso_2022_jp(wrapped(text, 60 + which / 12 % 21));
    case 14: return as_utf16(quoted(text, "> "), false);
    case 15: return as_utf16(text, true);
    case 16: return as_one_line_web_page(text, which & 0x10 ? "<br />" : "</p><p>");
    case 17: return as_referenced_web_page(text);
    case 18: return as_one_line_web_page(text, "<BR>", as_referenced_web_page);
    case 19: return as_entity_web_page(text);
    default: return mail(wrapped(text, 60 + which / 16 % 16), which & 0x10 ? "base64" : "quoted-printable");
  }
}

void damage_lines(std::vector<std::string>& lines, const std::vector<std::string>& stranger, const uint8_t* op) {
  if (lines.empty()) return;
  const size_t at = (op[1] | op[2] << 8) % lines.size();
  std::string& line = lines[at];
  switch (op[0] % 7) {
    case 0:
      if (!line.empty()) line[op[3] % line.size()] = static_cast<char>(op[3] ^ op[2]);
      break;
    case 1: std::swap(line, lines[(at + op[3]) % lines.size()]); break;
    case 2: lines.erase(lines.begin() + static_cast<long>(at)); break;
    case 3: lines.insert(lines.begin() + static_cast<long>(at), std::string(line)); break;
    case 4: line = stranger[(at + op[3]) % stranger.size()]; break;
    case 5: lines.insert(lines.begin() + static_cast<long>(at), stranger[(at + op[3]) % stranger.size()]); break;
    default: line.resize(op[3] % (line.size() + 1)); break;
  }
}

void damage_bytes(std::string& bytes, const uint8_t* op) {
  if (bytes.empty()) return;
  const size_t at = (op[1] | op[2] << 8 | (op[0] & 0x0E) << 15) % bytes.size();
  if (op[0] & 0x10) bytes.erase(at, 1 + op[3] % 8);
  else bytes[at] = static_cast<char>(op[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  const std::vector<Text>& all = texts();
  const Text& first = all[input[0] % 4];
  const Text* second = (input[0] & 4) ? &all[(input[0] >> 3) % 4] : nullptr;

  std::vector<std::string> lines = first.lines;
  lines.insert(lines.begin(), "Chatter before the posting.");
  if (second) {
    lines.push_back("And another one:");
    lines.insert(lines.end(), second->lines.begin(), second->lines.end());
  }
  const uint8_t* op = input + 2;
  const uint8_t* end = input + size;
  std::vector<const uint8_t*> late;
  for (; end - op >= 4; op += 4) {
    if (op[0] >= 0x80 && (op[0] & 1)) late.push_back(op);
    else damage_lines(lines, (second && (op[0] & 0x40)) ? second->stranger : first.stranger, op);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  std::string formed = form(input[1], text);
  for (const uint8_t* o : late) damage_bytes(formed, o);

  for (const ish::RestoredText& r : ish::decode_texts(formed)) {
    if (r.status != ish::TextStatus::kRestored) {
      if (!r.data.empty()) std::abort();
      continue;
    }
    bool original = false;
    for (const Text& t : all) original = original || (r.data == t.data && ish::name83_from(t.name) == r.header.name83);
    if (!original) std::abort();
  }
  return 0;
}
