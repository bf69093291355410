#include "frontend/create/provisional_name.h"

#include <cstdio>

#include "common/format_text.h"
#include "common/sjis.h"
#include "common/whole_characters.h"
#include "frontend/run/messages.h"

namespace frontend {

namespace {

constexpr int kLastCandidate = 99;

bool is_letter_or_digit(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

// Only ordinary files count: a directory named FOO.ISH is no clash, and a
// search that fails (a missing drive) finds a free name.
bool pattern_taken(RunState& run, const std::string& pattern) {
  return !run.dos.find(pattern, 0).empty();
}

bool archive_taken(RunState& run, std::string_view archive_name) {
  return pattern_taken(run, output_prefix(run) + std::string(archive_name) + ".LZH");
}

bool posting_taken(RunState& run, std::string_view archive_name) {
  return pattern_taken(run, output_prefix(run) + std::string(archive_name) + ".I*");
}

// The split test looks at the bytes as they stand now, so after a first cut
// before byte 5 the digits written there make later candidates cut after it.
bool cut_would_split(const std::string& name) {
  return name.size() >= 6 && common::is_lead_byte(static_cast<unsigned char>(name[4])) &&
         common::is_second_byte(static_cast<unsigned char>(name[5]));
}

void write_candidate(std::string& name, size_t length, int n) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", n);
  size_t keep = length;
  if (length >= 6) keep = cut_would_split(name) ? 4 : 5;
  // A name in the host's UTF-8 bytes (one with a character code page 932
  // lacks) must not lose part of a character either.
  if (common::is_multibyte_utf8(name)) keep = common::whole_characters_within(name, keep);
  name.resize(keep);
  name += digits;
  if (length == kMainNameLength) name.resize(kMainNameLength, '_');
}

// Signs a DOS file name cannot hold. A name made of them would not survive
// the reader's restore (ISH.COM and LHA.EXE refuse or change it), so the
// archive and posting names get "_" in their place.
bool dos_cannot_hold(unsigned char b) {
  return b < 0x20 || b == 0x7F || std::string_view(" \"*+,./:;<=>?[\\]|").find(static_cast<char>(b)) != std::string_view::npos;
}

void replace_unholdable(std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (common::is_lead_byte(b) && i + 1 < name.size() &&
        common::is_second_byte(static_cast<unsigned char>(name[i + 1]))) {
      ++i;  // a double-byte character stays whole, its second byte too
      continue;
    }
    if (dos_cannot_hold(b)) name[i] = '_';
  }
}

}  // namespace

size_t fill_archive_name(std::string& archive_name) {
  replace_unholdable(archive_name);
  for (char c : archive_name) {
    if (!is_letter_or_digit(static_cast<unsigned char>(c))) {
      if (archive_name.size() < kMainNameLength) archive_name.resize(kMainNameLength, '_');
      return kMainNameLength;
    }
  }
  return archive_name.size();
}

std::string output_prefix(const RunState& run) {
  if (run.settings.ishdir.empty()) return "";
  return run.settings.ishdir.str() + "\\";
}

int check_archive_clash(RunState& run, std::string& archive_name) {
  size_t length = fill_archive_name(archive_name);
  if (!archive_taken(run, archive_name) && !posting_taken(run, archive_name)) return 0;
  make_provisional_name(run, archive_name, length);
  return 1;
}

int check_posting_clash(RunState& run, std::string& archive_name) {
  size_t length = fill_archive_name(archive_name);
  if (!posting_taken(run, archive_name)) return 0;
  make_provisional_name(run, archive_name, length);
  return 1;
}

void make_provisional_name(RunState& run, std::string& archive_name, size_t length) {
  for (int n = 1; n <= kLastCandidate; ++n) {
    write_candidate(archive_name, length, n);
    if (!archive_taken(run, archive_name) && !posting_taken(run, archive_name)) return;
  }
  std::string text(kMsg25);
  stop_with(run, kMsg25Kind, text, text);
}

void report_provisional_name(RunState& run, int flag, std::string_view archive_name,
                             std::string_view directory_text) {
  if (flag == 0) return;
  std::string text = common::format_text(kMsg22, {directory_text, archive_name});
  report(run, kMsg22Kind, text, text);
}

}  // namespace frontend
