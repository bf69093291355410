#include <memory>
#include <new>
#include <string>

#include "common/format_text.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"

namespace hdrcut {
namespace {

int exit_status(Next next) {
  switch (next) {
    case Next::kEndFailed: return 1;
    case Next::kEndNoMemory: return 2;
    case Next::kGoOn:
    case Next::kEndUsage: break;
  }
  return 0;
}

// The test open, the .ZUV rule on its stream, then the header removal.
Next handle_name(HdrcutRun& run, const std::string& name, std::string_view not_open_format) {
  // A device or FIFO would be renamed and replaced by a file, and a FIFO's
  // test open would wait for a writer.
  if (run.dos.entry_kind(name) == dos::EntryKind::kSpecial) {
    run.dos.console_error(common::format_text(kNotOrdinaryFile, {name}));
    return Next::kEndFailed;
  }
  std::unique_ptr<dos::File> test_stream = run.dos.open(name, dos::Mode::kReadText);
  if (!test_stream) {
    run.dos.console_error(common::format_text(not_open_format, {name}));
    return Next::kEndFailed;
  }
  bool treated = zuv_rule(name, *test_stream);
  test_stream->close();
  if (!treated) return Next::kGoOn;
  return strip_header(run, name);
}

int run_names(HdrcutRun& run, const std::vector<std::string>& arguments) {
  run.program_path = arguments.empty() ? std::string() : arguments[0];
  if (arguments.size() <= 1) {
    Next printed = print_usage(run);
    return printed == Next::kGoOn ? 0 : exit_status(printed);
  }
  Next next = scan_switches(run, arguments);
  if (next != Next::kGoOn) return exit_status(next);
  // From the last name to the first, the command line before the list.
  for (auto it = run.names.rbegin(); it != run.names.rend(); ++it) {
    next = handle_name(run, *it, kArgvNotOpen);
    if (next != Next::kGoOn) return exit_status(next);
  }
  for (auto it = run.response_names.rbegin(); it != run.response_names.rend(); ++it) {
    next = handle_name(run, *it, kResponseNameNotOpen);
    if (next != Next::kGoOn) return exit_status(next);
  }
  return 0;
}

}  // namespace

int run_hdrcut(HdrcutRun& run, const std::vector<std::string>& arguments) {
  try {
    return run_names(run, arguments);
  } catch (const std::bad_alloc&) {
    // Whatever was unfinished has been removed on the way here.
    run.dos.console_error("\a" + std::string(kOutOfMemory));
    return exit_status(Next::kEndNoMemory);
  }
}

}  // namespace hdrcut
