// The code page conversions on Windows, through the system's own tables.
#include "dos/code_page.h"

#include <windows.h>

#include <string>

#include "dos/win32/wide_text.h"

namespace dos {
namespace {

std::string wide_to_utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

// UTF-8 one character at a time, so that a broken sequence gives one U+003F.
std::wstring utf8_to_wide(std::string_view text) {
  std::wstring wide;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (i + length > text.size()) length = text.size() - i;
    wchar_t out[2];
    int got = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + i,
                                  static_cast<int>(length), out, 2);
    if (got > 0) {
      wide.append(out, static_cast<size_t>(got));
    } else {
      wide += L'?';
      // The continuation bytes of the broken character go with it.
      size_t next = i + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      length = next - i;
    }
    i += length;
  }
  return wide;
}

}  // namespace

std::string cp932_to_utf8(std::string_view bytes) { return wide_to_utf8(win32::to_wide(bytes)); }

std::string utf8_to_cp932(std::string_view text) { return win32::from_wide(utf8_to_wide(text)); }

// A Windows console shows code page 932 itself (the layer sets its output
// code page), so texts never need UTF-8 on the way.
bool locale_is_utf8() { return false; }

}  // namespace dos
