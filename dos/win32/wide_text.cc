/*
 * Converts between code page 932 bytes and UTF-16, and turns Windows error codes into errno
 * values. Both conversions copy ASCII directly and hand other characters to the system one by one,
 * so that their own loops decide what a bad one costs. Neither reports a loss; a caller that must
 * know converts back and compares, as WinDos::find does with file names.
 */
#include "dos/win32/wide_text.h"

#include <windows.h>

#include <cerrno>

#include "dos/dos_rules.h"

namespace dos::win32 {
namespace {

constexpr UINT kCodePage = 932;

}  // namespace

// One character at a time, so that a broken byte costs one '?' and never the
// rest of the text (the whole-text call would drop or merge such bytes).
std::wstring to_wide(std::string_view cp932) {
  std::wstring wide;
  wide.reserve(cp932.size());
  size_t i = 0;
  while (i < cp932.size()) {
    unsigned char byte = static_cast<unsigned char>(cp932[i]);
    if (byte < 0x80) {
      wide += static_cast<wchar_t>(byte);
      ++i;
      continue;
    }
    size_t length = char_length(cp932, i);
    wchar_t out[2];
    // The flag makes the call return 0 for an invalid sequence instead of putting in a replacement
    // of its own.
    int got = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, cp932.data() + i,
                                  static_cast<int>(length), out, 2);
    if (got == 1) {
      wide += out[0];
    } else {
      wide += L'?';
      if (length == 2) length = 1;  // the second byte may begin a character
    }
    i += length;
  }
  return wide;
}

std::string from_wide(std::wstring_view wide) {
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  size_t i = 0;
  while (i < wide.size()) {
    wchar_t c = wide[i];
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      ++i;
      continue;
    }
    // A surrogate pair goes in as one character, so U+1F600 (D83D DE00) costs one '?' and not two.
    size_t length = (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) ? 2 : 1;
    char out[4];
    BOOL defaulted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS the system could put in a similar-looking character and a path
    // would name another file.
    int got = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data() + i,
                                  static_cast<int>(length), out, sizeof out, nullptr, &defaulted);
    if (got > 0 && !defaulted) {
      bytes.append(out, static_cast<size_t>(got));
    } else {
      bytes += '?';
    }
    i += length;
  }
  return bytes;
}

// Several codes share one errno, and an unlisted code, even 0, gives EIO, so the result is never
// 0.
int errno_of_windows_error(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_NO_MORE_FILES: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MARKED_INVALID: return ENOEXEC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
  }
}

// The code is a parameter because a cleanup call such as CloseHandle can change GetLastError;
// callers that clean up first save it.
bool fail_with_windows_error(unsigned long code) {
  errno = errno_of_windows_error(code);
  return false;
}

}  // namespace dos::win32
