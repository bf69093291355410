// The front end's scan for ISH texts over named files of any bytes: the
// first line of the input is the restore folder (ZUVDIR), the rest two input
// files cut at the first NUL byte ("-LOG.TXT" comes after "--", so it is a
// name). The scan only reads: no entry is made, changed or removed, and its
// lists agree with the flags it sets.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/restore/restore_steps.h"
#include "frontend/run/stop_run.h"
#include "frontend/settings/defaults.h"
#include "fuzz/front_end_run.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = fuzz::split(fuzz::as_text(data, size), '\n', 2);
  std::string zuvdir = parts[0];
  std::vector<std::string> files = fuzz::split(parts.size() > 1 ? parts[1] : "", '\0', 2);

  fuzz::FrontEndRun f({"LOG.TXT", "--", "-LOG.TXT", "C:\\IN"});
  f.dos.add_file("C:\\WORK\\LOG.TXT", files[0]);
  f.dos.add_file("C:\\WORK\\-LOG.TXT", files.size() > 1 ? files[1] : "");
  f.dos.add_directory("C:\\IN");
  // A file that a text may name, for the clash list.
  f.dos.add_file("C:\\WORK\\FOO.LZH", "user's own");
  const std::vector<std::string> before = f.dos.listing();
  try {
    frontend::set_defaults(f.run);
    f.run.settings.zuvdir = zuvdir;
    frontend::scan_inputs(f.run, f.run.arguments);
    frontend::settle_restore_lists(f.run);
  } catch (const frontend::StopRun&) {
    return 0;
  }
  if (f.dos.listing() != before) std::abort();
  if (f.dos.file("C:\\WORK\\FOO.LZH") != "user's own") std::abort();
  const size_t texts = f.run.lists.restore_list.size() + f.run.lists.clash_list.size();
  if (texts > 0 && !f.run.restore_mode) std::abort();
  // An archive to extract comes from an input file to restore (the restore
  // list holds input files, each once; the archive list restored names).
  if (!f.run.lists.lzh_list.empty() && (!f.run.has_lzh || f.run.lists.restore_list.empty())) {
    std::abort();
  }
  if (f.run.named_file_count != 3) std::abort();
  return 0;
}
