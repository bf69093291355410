#include "ish/restored_name.h"

#include <array>
#include <cstring>

#include "ish/header_record.h"
#include "readings/name_in_code_page.h"

namespace ish {
namespace {

// Replaces a lead byte whose partner would fall outside its part.
void fix_cut_characters(std::string& field) {
  for (size_t i = 0; i < 8; ++i) {
    if (!is_name_lead_byte(static_cast<unsigned char>(field[i]))) continue;
    if (i == 7) {
      field[7] = '_';
      field[8] = '_';
    }
    ++i;
  }
  for (size_t i = 8; i < 11; ++i) {
    if (!is_name_lead_byte(static_cast<unsigned char>(field[i]))) continue;
    if (i == 10) field[10] = '_';
    ++i;
  }
}

std::string part_until_space(std::string_view part, bool keep_first) {
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == ' ' && !(keep_first && i == 0)) break;
    out.push_back(part[i]);
  }
  return out;
}

bool is_device(std::string_view base) {
  constexpr std::array<const char*, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "$"};
  std::string upper;
  for (char c : base) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  for (const char* d : kDevices)
    if (upper == d) return true;
  return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) &&
         upper[3] >= '1' && upper[3] <= '9';
}

// A byte that can stand second in a two-byte character.
bool is_trail_byte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The first byte that keeps `name` from being a plain file name, or 0.
const char* bad_byte_reason(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (is_name_lead_byte(b)) {
      // A lead byte before a byte that cannot follow it is no character:
      // a program reading the name by characters would take the next
      // byte ('>', '\', '.') for itself.
      if (i + 1 == name.size() || !is_trail_byte(static_cast<unsigned char>(name[i + 1])))
        return "a broken two-byte character";
      ++i;  // a trail byte may be 5C or 7C and is still part of a character
      continue;
    }
    if (b < 0x20 || b == 0x7F) return "a control byte";
    if (std::strchr("<>|\"*?/\\:", b) != nullptr) return "a character DOS names cannot hold";
    if (b == ' ') return "a space";
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> restored_name(std::string_view name83, std::string& reason) {
  if (name83.size() != 11) {
    reason = "no name";
    return std::nullopt;
  }
  std::string field(name83);
  fix_cut_characters(field);
  std::string base = part_until_space(std::string_view(field).substr(0, 8), true);
  std::string ext = field[8] == ' ' ? std::string() : part_until_space(std::string_view(field).substr(8), false);
  if (base.empty() || base[0] == ' ') {
    reason = "no base name";
    return std::nullopt;
  }
  if (base.find('.') != std::string::npos || ext.find('.') != std::string::npos) {
    reason = "a dot or a directory part";
    return std::nullopt;
  }
  // Read as the front end reads the header line, before the checks: the
  // code page 932 form of a UTF-8 name may hold a sign (U+00A5 is 5C).
  std::string name = readings::name_in_code_page(ext.empty() ? base : base + "." + ext);
  if (const char* why = bad_byte_reason(name)) {
    reason = why;
    return std::nullopt;
  }
  if (is_device(base)) {
    reason = "a device name";
    return std::nullopt;
  }
  return name;
}

}  // namespace ish
