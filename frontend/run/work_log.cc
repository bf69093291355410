/*
 * Begins the work log of a run: opens the file, keeps it in run.work_log and writes the opening
 * block through log_line. The two helpers each build their block as one string from the arguments
 * and the settings, so both must be filled in before open_work_log is called. The log stays open
 * for later writers.
 */
#include "frontend/run/work_log.h"

#include <string>

#include "common/format_text.h"
#include "frontend/run/messages.h"
#include "frontend/run/report.h"
#include "frontend/run/work_log_texts.h"

namespace frontend {

namespace {

// Argument 0, the program path, is logged like the rest; with no arguments only kLogCommandLineEnd
// remains.
std::string command_line(const RunState& run) {
  std::string line;
  for (const std::string& argument : run.arguments) {
    line += common::format_text(kLogArgument, {argument});
  }
  line += kLogCommandLineEnd;
  return line;
}

// The order of these calls is the order in the log, which a test compares byte for byte, so a new
// setting changes the expected text too. log_path is not among the echoed fields.
std::string settings_echo(const Settings& s) {
  using common::format_text;
  std::string echo;
  echo += format_text(kEchoSettingsSource, {s.settings_source.view()});
  echo += format_text(kEchoCommandlines, {s.commandlines.view()});
  echo += format_text(kEchoExt, {s.ext.view()});
  echo += format_text(kEchoDecode, {s.decode.view()});
  echo += format_text(kEchoEncode, {s.encode.view()});
  echo += format_text(kEchoOsname, {s.osname.view()});
  echo += format_text(kEchoEscseq, {s.escseq.view()});
  echo += format_text(kEchoIshmarklines, {s.ishmarklines.view()});
  echo += format_text(kEchoMaxlines, {s.maxlines});
  echo += format_text(kEchoMultivolium, {s.multivolium.view()});
  echo += format_text(kEchoMyeditor, {s.myeditor.view()});
  echo += format_text(kEchoOpenfiles, {s.openfiles});
  echo += format_text(kEchoMyterm, {s.myterm.view()});
  echo += format_text(kEchoLogdir, {s.logdir.view()});
  echo += format_text(kEchoIshdir, {s.ishdir.view()});
  echo += format_text(kEchoZuvdir, {s.zuvdir.view()});
  echo += format_text(kEchoPrefix, {s.prefix.view()});
  echo += format_text(kEchoPostfix, {s.postfix.view()});
  echo += format_text(kEchoEndtag, {s.endtag.view()});
  echo += format_text(kEchoHdrcutary, {s.hdrcutary.view()});
  return echo;
}

}  // namespace

void open_work_log(RunState& run) {
  run.work_log = run.dos.open(run.settings.log_path.view(), dos::Mode::kWriteText);
  // The report throws StopRun, so the lines below can count on an open file.
  if (!run.work_log) report_open_failure(run, run.settings.log_path.view(), kTagWriteOpenLog);
  // Before the first line: an interrupt from here on ends the log with the
  // closing line of an interrupted run.
  log_on_interrupt(run);
  log_line(run, common::format_text(kLogHeader, {kLogVersion}));
  log_line(run, command_line(run));
  log_line(run, settings_echo(run.settings));
  log_line(run, kLogSeparator);
}

}  // namespace frontend
