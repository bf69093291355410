// Members assembled byte by byte for tests: headers that this tool never
// writes (level 0 with paths, level 2 as OS-9 LHa writes it, methods it
// does not decode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/lha/crc16.h"

namespace lzh::testing {

inline void put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

/// A member with a level-0 header, whose name field may hold any bytes
/// (other archivers put paths there). `data` is stored as given under
/// `method`; the CRC is that of `data`.
inline std::string level0_member(std::string_view name, std::string_view data, std::string_view method = "-lh0-") {
  std::string h;
  h.push_back(static_cast<char>(22 + name.size()));
  h.push_back(0);
  h += method;
  put32(h, static_cast<uint32_t>(data.size()));
  put32(h, static_cast<uint32_t>(data.size()));
  put32(h, 0x3C210000);
  h.push_back(0x20);
  h.push_back(0);
  h.push_back(static_cast<char>(name.size()));
  h += name;
  put16(h, crc16(data));
  unsigned sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = static_cast<char>(sum);
  return h + std::string(data);
}

/// A stored member with a level-2 header: extension 0x01 with the name and
/// no header CRC, from OS `os`. The stated total size leaves out the last
/// `uncounted` bytes of the header, which are `padding` zero bytes after
/// the extension chain's end.
inline std::string level2_member(std::string_view name, std::string_view data, char os, size_t padding,
                                 size_t uncounted) {
  std::string extensions;
  extensions.push_back(0x01);
  extensions += name;
  put16(extensions, 0);
  std::string h;
  put16(h, static_cast<uint32_t>(26 + extensions.size() + padding - uncounted));
  h += "-lh0-";
  put32(h, static_cast<uint32_t>(data.size()));
  put32(h, static_cast<uint32_t>(data.size()));
  put32(h, 1262304000);
  h.push_back(0x20);
  h.push_back(2);
  put16(h, crc16(data));
  h.push_back(os);
  put16(h, static_cast<uint32_t>(extensions.size()));
  h += extensions;
  h += std::string(padding, '\0');
  return h + std::string(data);
}

}  // namespace lzh::testing
