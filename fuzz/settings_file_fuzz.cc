// The settings file beside the program, of any bytes: read as the run reads
// it at start, then the environment over it.
#include <cstdint>
#include <cstdlib>

#include "frontend/run/stop_run.h"
#include "frontend/settings/defaults.h"
#include "frontend/settings/environment.h"
#include "frontend/settings/settings_file.h"
#include "fuzz/front_end_run.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FrontEndRun f({"A.TXT"});
  f.dos.add_file("C:\\TOOLS\\ZUV-ISH.DEF", fuzz::as_text(data, size));
  f.dos.set_environment("MAXLINES", "250");
  try {
    frontend::set_defaults(f.run);
    frontend::load_settings_step(f.run);
    frontend::read_environment(f.run);
  } catch (const frontend::StopRun&) {
    return 0;
  }
  // The environment is read after the file and wins over it.
  if (f.run.settings.maxlines != 250) std::abort();
  return 0;
}
