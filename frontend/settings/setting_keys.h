// The 24 settings keys, which are also the names of the environment
// variables, with the way each source prepares a value and the setter that
// applies it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "frontend/settings/setters.h"

namespace frontend {

/// What a source does to a value before its setter sees it.
enum class Preparation {
  kNone,
  kTrim,           // trim_value
  kUpper,          // upper_sjis, without its cut
  kUpperThenTrim,
  kTrimThenUpper,
};

/// Where a settings-file value ends: the key set stops at blanks, the
/// phrase set lets a value hold them.
enum class ValueSet { kKeySet, kPhraseSet };

struct SettingKey {
  std::string_view key;
  ValueSet file_value_set;
  Preparation file_preparation;
  Preparation environment_preparation;
  Setter file_setter;
  Setter environment_setter;
  bool keep_when_missing;  // a file line without a value leaves the field alone
};

/// The rows in the order the environment is read.
std::span<const SettingKey> setting_keys();

/// The row whose key equals the upper-cased key, or nullptr.
const SettingKey* find_setting_key(std::string_view key);

/// The directory and program keys (MYEDITOR, LOGDIR, ISHDIR, ZUVDIR,
/// MYTERM) may be given as host paths: a value that begins with '/' (after
/// blanks and tabs) becomes its DOS form, without the blanks around it, as
/// a name on the command line does; every other value comes back as it is.
/// Done before the preparation, which may upper-case the value and so lose
/// the case the host path has.
std::string host_path_as_dos(dos::DosServices& dos, const SettingKey& row, std::string_view value);

/// The value after the preparation, never cut: the setter decides what
/// a value too long for its field comes to.
std::string prepare_value(std::string_view value, Preparation preparation);

}  // namespace frontend
