/*
 * Joins every settings key to the way its value is prepared and to the setter that stores it. A
 * settings-file line is looked up with find_setting_key, its value goes through host_path_as_dos
 * and then prepare_value, and the result is given to the row's setter. The file and the
 * environment share the rows but have their own preparation and setter columns, so one key can be
 * treated differently by source. A new key that names a path also has to be added to the list in
 * host_path_as_dos.
 */
#include "frontend/settings/setting_keys.h"

#include <optional>
#include <string>

#include "common/trim_value.h"
#include "common/upper_sjis.h"

namespace frontend {

namespace {

using enum Preparation;
using enum ValueSet;

// The environment reads these rows top to bottom, which is why MAXLINES
// follows ENCODE and MULTIVOLIUM follows both.
constexpr SettingKey kSettingKeys[] = {
    {"MYEDITOR", kKeySet, kNone, kTrim, set_myeditor, set_myeditor, false},
    {"LOGDIR", kKeySet, kTrim, kTrim, set_logdir, set_logdir, false},
    {"ISHDIR", kKeySet, kUpperThenTrim, kTrimThenUpper, set_ishdir, copy_ishdir, false},
    {"ZUVDIR", kKeySet, kUpperThenTrim, kTrimThenUpper, set_zuvdir, copy_zuvdir, false},
    {"MYTERM", kKeySet, kNone, kTrim, set_myterm, set_myterm, false},
    {"COMMANDLINES", kKeySet, kNone, kNone, set_commandlines, set_commandlines, false},
    {"OPENFILES", kKeySet, kNone, kNone, set_openfiles, set_openfiles, false},
    {"EXT", kKeySet, kUpper, kTrimThenUpper, copy_ext, copy_ext, false},
    {"PREFIX", kPhraseSet, kNone, kNone, copy_prefix, copy_prefix, false},
    {"POSTFIX", kPhraseSet, kNone, kNone, copy_postfix, copy_postfix, false},
    {"SUFFIX", kPhraseSet, kNone, kNone, copy_postfix, copy_postfix, false},
    {"ENDTAG", kKeySet, kNone, kNone, set_endtag, set_endtag, false},
    {"STARTTAG", kKeySet, kNone, kNone, set_starttag, set_starttag, false},
    {"MAILTOTAG", kKeySet, kNone, kNone, set_mailtotag, set_mailtotag, false},
    {"MAILFROMTAG", kKeySet, kNone, kNone, set_mailfromtag, set_mailfromtag, false},
    {"INETTAG", kKeySet, kNone, kNone, set_inettag, set_inettag, false},
    {"DECODE", kKeySet, kNone, kNone, set_decode, set_decode, false},
    {"ENCODE", kPhraseSet, kNone, kNone, set_encode, set_encode, false},
    {"MAXLINES", kKeySet, kNone, kNone, set_maxlines, set_maxlines, false},
    {"OSNAME", kKeySet, kNone, kNone, set_osname, set_osname, true},
    {"MULTIVOLIUM", kKeySet, kNone, kNone, set_multivolium, set_multivolium, false},
    {"ESCSEQ", kKeySet, kNone, kNone, set_escseq, set_escseq, false},
    {"ISHMARKLINES", kKeySet, kNone, kNone, set_ishmarklines, set_ishmarklines, true},
    {"HDRCUTARY", kKeySet, kNone, kNone, set_hdrcutary, set_hdrcutary, false},
};

}  // namespace

// The span views a constant array with static storage, so it and pointers into it stay valid for
// the whole run.
std::span<const SettingKey> setting_keys() { return kSettingKeys; }

// The comparison is exact and case-sensitive, so the caller upper-cases the key first. "PREFIXES"
// and "PREFI" both give nullptr, as neither equals "PREFIX".
const SettingKey* find_setting_key(std::string_view key) {
  for (const SettingKey& row : kSettingKeys) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

std::string host_path_as_dos(dos::DosServices& dos, const SettingKey& row, std::string_view value) {
  static constexpr std::string_view kPathKeys[] = {"MYEDITOR", "LOGDIR", "ISHDIR", "ZUVDIR", "MYTERM"};
  bool path_key = false;
  for (std::string_view key : kPathKeys) path_key = path_key || key == row.key;
  size_t start = value.find_first_not_of(" \t");
  // The npos test has to come before value[start]: an empty or all-blank value has no first
  // character to look at.
  if (!path_key || start == std::string_view::npos || value[start] != '/') return std::string(value);
  // A non-blank character is known to exist by now, so end is valid. For "  /tmp/x " start is 2
  // and end is 7, which gives the 6 characters "/tmp/x".
  size_t end = value.find_last_not_of(" \t");
  std::optional<std::string> dos_form = dos.dos_path(value.substr(start, end + 1 - start));
  // Without a DOS form the original text goes on, blanks included, and the setter decides about
  // it.
  return dos_form ? *dos_form : std::string(value);
}

std::string prepare_value(std::string_view value, Preparation preparation) {
  std::string text(value);
  switch (preparation) {
    case kNone:
      break;
    case kTrim:
      common::trim_value(text);
      break;
    // Upper-cased whole: a cut here would hand the setter another name than
    // the one given, and the setter could no longer refuse it as too long.
    case kUpper:
      common::upper_sjis_whole(text);
      break;
    case kUpperThenTrim:
      // Both helpers change text in place, so the nested call reads from the inside out:
      // "c:\work\" becomes "C:\WORK\" and then "C:\WORK".
      common::trim_value(common::upper_sjis_whole(text));
      break;
    case kTrimThenUpper:
      common::upper_sjis_whole(common::trim_value(text));
      break;
  }
  return text;
}

}  // namespace frontend
