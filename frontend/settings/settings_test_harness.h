// Shared by the settings tests: a front end started as C:\TOOLS\ZUV-ISH.EXE
// over MemoryDos, with the defaults written, and a way to name the fields
// of Settings in tables of expected values.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "frontend/run/run_state.h"
#include "frontend/settings/defaults.h"
#include "frontend/settings/environment.h"
#include "frontend/settings/settings_file.h"

namespace frontend {

inline constexpr const char* kProgramPath = "C:\\TOOLS\\ZUV-ISH.EXE";
inline constexpr const char* kSettingsPath = "C:\\TOOLS\\ZUV-ISH.DEF";

/// One expected field: its name as Settings spells it, and its text (numbers
/// as decimal text).
struct FieldValue {
  const char* field;
  std::string value;
};

/// The named field as text; fails the test for an unknown name.
inline std::string field_text(const Settings& s, std::string_view field) {
  using Reader = std::function<std::string(const Settings&)>;
  struct Row {
    std::string_view name;
    Reader read;
  };
  const Row rows[] = {
      {"settings_source", [](const Settings& x) { return x.settings_source.str(); }},
      {"zuvdir", [](const Settings& x) { return x.zuvdir.str(); }},
      {"ishdir", [](const Settings& x) { return x.ishdir.str(); }},
      {"logdir", [](const Settings& x) { return x.logdir.str(); }},
      {"log_path", [](const Settings& x) { return x.log_path.str(); }},
      {"myeditor", [](const Settings& x) { return x.myeditor.str(); }},
      {"myterm", [](const Settings& x) { return x.myterm.str(); }},
      {"commandlines", [](const Settings& x) { return x.commandlines.str(); }},
      {"ext", [](const Settings& x) { return x.ext.str(); }},
      {"decode", [](const Settings& x) { return x.decode.str(); }},
      {"osname", [](const Settings& x) { return x.osname.str(); }},
      {"encode", [](const Settings& x) { return x.encode.str(); }},
      {"escseq", [](const Settings& x) { return x.escseq.str(); }},
      {"ishmarklines", [](const Settings& x) { return x.ishmarklines.str(); }},
      {"multivolium", [](const Settings& x) { return x.multivolium.str(); }},
      {"multivolume_option", [](const Settings& x) { return x.multivolume_option.str(); }},
      {"prefix", [](const Settings& x) { return x.prefix.str(); }},
      {"postfix", [](const Settings& x) { return x.postfix.str(); }},
      {"starttag", [](const Settings& x) { return x.starttag.str(); }},
      {"endtag", [](const Settings& x) { return x.endtag.str(); }},
      {"mailtotag", [](const Settings& x) { return x.mailtotag.str(); }},
      {"mailfromtag", [](const Settings& x) { return x.mailfromtag.str(); }},
      {"inettag", [](const Settings& x) { return x.inettag.str(); }},
      {"hdrcutary", [](const Settings& x) { return x.hdrcutary.str(); }},
      {"maxlines", [](const Settings& x) { return std::to_string(x.maxlines); }},
      {"openfiles", [](const Settings& x) { return std::to_string(x.openfiles); }},
      {"mail_mode", [](const Settings& x) { return std::to_string(x.mail_mode); }},
      {"internet_mode", [](const Settings& x) { return std::to_string(x.internet_mode); }},
  };
  for (const Row& row : rows) {
    if (row.name == field) return row.read(s);
  }
  ADD_FAILURE() << "no field " << field;
  return {};
}

inline void expect_fields(const Settings& s, const std::vector<FieldValue>& expected) {
  for (const FieldValue& e : expected) {
    EXPECT_EQ(field_text(s, e.field), e.value) << "field " << e.field;
  }
}

/// The front end as far as its defaults: C:\TOOLS holds the program; C:\WORK,
/// C:\LOGS, C:\DATA\表 and C:\BIN\VZ.COM exist; C:\ is current.
class SettingsRun {
 public:
  explicit SettingsRun(std::vector<std::string> extra_arguments = {"A.TXT"}) : run(dos) {
    dos.add_file(kProgramPath, "MZ");
    dos.add_directory("C:\\WORK");
    dos.add_directory("C:\\LOGS");
    dos.add_file("C:\\BIN\\VZ.COM", "editor");
    dos.add_directory(dos::utf8_to_cp932("C:\\DATA\\表"));
    run.arguments.push_back(kProgramPath);
    for (std::string& argument : extra_arguments) run.arguments.push_back(std::move(argument));
    run.program_path = kProgramPath;
    run.response_list.assign(1, std::string());
  }

  /// set_defaults, the settings file step and the environment, as the run
  /// sequence calls them.
  void gather() {
    set_defaults(run);
    load_settings_step(run);
    read_environment(run);
  }

  dos::MemoryDos dos;
  RunState run;
};

}  // namespace frontend
