#include "tools/lha/crc16.h"

#include <array>
#include <cstring>

namespace lzh {
namespace {

// Eight tables: table k gives the CRC of a byte followed by k zero bytes,
// so eight bytes are folded in with eight lookups and no dependency between
// them (stored members of many megabytes are checked at memory speed).
using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables make_tables() {
  Tables tables{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
    tables[0][i] = static_cast<uint16_t>(value);
  }
  for (size_t k = 1; k < tables.size(); ++k) {
    for (unsigned i = 0; i < 256; ++i) {
      const uint16_t before = tables[k - 1][i];
      tables[k][i] = static_cast<uint16_t>((before >> 8) ^ tables[0][before & 0xFF]);
    }
  }
  return tables;
}

constexpr Tables kTables = make_tables();

}  // namespace

uint16_t crc16_update(uint16_t crc, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const unsigned a = (crc ^ p[0]) & 0xFF;
    const unsigned b = ((crc >> 8) ^ p[1]) & 0xFF;
    crc = static_cast<uint16_t>(kTables[7][a] ^ kTables[6][b] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
                                kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
  }
  for (; n > 0; --n, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF]);
  return crc;
}

}  // namespace lzh
