// The four ways an ISH text turns a record into a line of characters. Each
// is one Packing row of a const table; the rest of the codec only sees this
// narrow type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ish {

struct Packing {
  const char* name;        // as the header text line shows it: "jis7", ...
  uint8_t type_code;       // header record byte 11
  uint8_t unit_code;       // header record byte 10
  int record_length;       // L: bytes of a data record
  int line_length;         // characters of a data line
  bool jis8_header;        // the header record is a 69-byte jis8 line
  /// Appends the characters of one record of record_length bytes.
  void (*encode)(const uint8_t* record, std::string& out);
  /// Fills record_length bytes from the first line_length characters;
  /// false when a character or a group value is outside the packing.
  bool (*decode)(std::string_view line, uint8_t* record);
};

/// The four packings.
const Packing& jis7_packing();
const Packing& jis8_packing();
const Packing& shift_jis_packing();
const Packing& non_kana_packing();

/// The packing a header's type code selects, or nullptr.
const Packing* packing_for_type(uint8_t type_code);

/// The packing of the header record line for texts of `packing`.
inline const Packing& header_packing(const Packing& packing) {
  return packing.jis8_header ? jis8_packing() : jis7_packing();
}

/// Data bytes per line (D) and the side of the check square (n).
inline int data_bytes(const Packing& p) { return p.record_length - 3; }
inline int square_size(const Packing& p) { return p.record_length - 2; }

}  // namespace ish
