// The front end's one settings record: filled at start from the defaults, the
// settings file and the environment, and only read after the work log echo.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace frontend {

using PathText = common::FixedText<256>;
using OptionText = common::FixedText<80>;

struct Settings {
  // Paths.
  PathText current_dir;      // "C:\WORK\" or "C:\", always ending in '\'
  PathText settings_source;  // "-o=" name, then the settings path, "既定値" or "環境変数"
  PathText zuvdir;
  PathText ishdir;
  PathText logdir;
  PathText log_path;
  PathText myeditor;
  PathText myterm;
  PathText lha_prefix;
  PathText ish_prefix;
  PathText hdrcut_prefix;

  // Options and phrases.
  OptionText commandlines;
  OptionText ext;
  OptionText decode;
  OptionText osname;
  OptionText encode;
  OptionText escseq;
  common::FixedText<160> ishmarklines;
  OptionText multivolium;
  OptionText multivolume_option;
  OptionText prefix;
  OptionText postfix;
  OptionText starttag;
  OptionText endtag;
  OptionText mailtotag;
  OptionText mailfromtag;
  OptionText inettag;
  OptionText hdrcutary;

  // Numbers.
  int16_t maxlines = 300;
  int16_t openfiles = 0;
  int16_t mail_mode = 0;
  int16_t internet_mode = 0;
};

}  // namespace frontend
