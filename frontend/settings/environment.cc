/*
 * Walks the key table once in row order and passes each non-empty environment value through path
 * conversion and preparation to its setter.
 */
#include "frontend/settings/environment.h"

#include <optional>
#include <string>

#include "frontend/settings/setting_keys.h"
#include "frontend/settings/settings_texts.h"

namespace frontend {

void read_environment(RunState& run) {
  bool variable_used = false;
  for (const SettingKey& row : setting_keys()) {
    std::optional<std::string> value = run.dos.environment(row.key);
    if (!value || value->empty()) continue;
    std::string prepared =
        prepare_value(host_path_as_dos(run.dos, row, *value), row.environment_preparation);
    row.environment_setter(run.dos, run.settings, prepared);
    // Setters report nothing, so a value that its setter refuses counts as used too.
    variable_used = true;
  }
  if (variable_used) run.settings.settings_source = kSourceEnvironment;
}

}  // namespace frontend
