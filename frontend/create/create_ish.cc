// create_ish: ISH.COM encodes the archive into a work file, whose first
// lines give the volume count; the posting files are written from it and the
// intermediate files deleted.
#include <memory>
#include <optional>
#include <string>

#include "common/format_text.h"
#include "frontend/run/command_word.h"
#include "frontend/create/convert_to_posting.h"
#include "frontend/create/create_steps.h"
#include "frontend/create/create_texts.h"
#include "frontend/create/ish_work_file.h"
#include "frontend/create/provisional_name.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {

namespace {

// The archive in the output directory, which the run made and deletes.
std::string output_archive(const RunState& run) {
  return output_prefix(run) + run.archive.archive_name + ".LZH";
}

// A named archive used where it lies keeps its own main name: filling
// changes only the names of the posting files.
std::string archive_to_encode(const RunState& run, int16_t archive_origin) {
  const ArchiveState& a = run.archive;
  if (archive_origin == kNamedArchive) return a.source_drive + a.source_dir + a.source_name + ".LZH";
  return output_archive(run);
}

std::string ish_command(RunState& run, int16_t archive_origin, const std::string& work_file) {
  const Settings& s = run.settings;
  std::string command = command_word_or_stop(run, s.ish_prefix.str() + "ISH");
  command += " " + command_word_or_stop(run, archive_to_encode(run, archive_origin)) + " ";
  command += s.escseq.str() + s.encode.str() + s.multivolume_option.str() + s.ishmarklines.str();
  return command + "/@ > " + work_file;
}

// The interpreter did not start: report, remove the work file that the
// redirection may have left, then end the run (which closes the log).
void run_ish_command(RunState& run, const std::string& command, const std::string& work_file) {
  ReportKind kind = kMsg13Kind;
  kind.outcome = Outcome::kNone;
  std::string log_text = std::string(kMsg13) + "\n";
  if (run_outside_command(run, command, kCommandCapacity, {kind, kMsg13, log_text})) return;
  if (run.dos.attributes(work_file)) run.dos.remove(work_file);
  stop_run(run);
}

std::unique_ptr<dos::File> open_work_file(RunState& run, const std::string& work_file) {
  std::unique_ptr<dos::File> file = run.dos.open(work_file, dos::Mode::kReadText);
  if (!file) report_open_failure(run, work_file, kTagReadOpenTemp);
  return file;
}

// nullopt when the line limit cannot split the text (reported, run marked).
std::optional<int16_t> count_volumes(RunState& run, dos::File& work, int16_t ish_line_count) {
  const Settings& s = run.settings;
  if (ish_line_count <= s.maxlines) return 1;
  if (s.maxlines <= 1) {
    report_maxlines_too_small(run);
    return std::nullopt;
  }
  if (s.multivolium == "ON") {
    std::string second;
    // ISH.COM promised its volume count on this line; without it nothing
    // sound can be written, and the run ends without a report.
    if (!work.read_line(second, kLineBufferSize)) stop_run(run);
    return number_after(second, "/");
  }
  return divided_volume_count(ish_line_count, s.maxlines);
}

void delete_intermediate(RunState& run, const std::string& path, std::string_view failure_format,
                         const ReportKind& failure_kind) {
  if (run.dos.remove(path)) {
    log_line(run, common::format_text(kLogDeleted, {path}));
    return;
  }
  std::string text = common::format_text(failure_format, {path});
  report(run, failure_kind, text, text);
}

}  // namespace

int16_t create_ish(RunState& run, int16_t archive_origin) {
  std::optional<std::string> work_file = make_work_file_name(run.dos);
  if (!work_file) {
    std::string text(kMsg12);
    report(run, kMsg12Kind, text, text);
    stop_run(run);
  }
  std::string command = ish_command(run, archive_origin, *work_file);
  run_ish_command(run, command, *work_file);

  std::unique_ptr<dos::File> work = open_work_file(run, *work_file);
  int64_t start = work->tell();
  std::string first;
  if (!work->read_line(first, kLineBufferSize)) {
    // The work file and the archive stay for the user to look at.
    std::string text = common::format_text(kMsg14, {command});
    report(run, kMsg14Kind, text, text);
    stop_run(run);
  }
  std::optional<int16_t> volume_count = count_volumes(run, *work, number_after(first, "[ "));
  int16_t converted = 0;
  if (volume_count) converted = convert_to_posting(run, *work_file, *work, start, *volume_count);

  work->close();
  work.reset();
  delete_intermediate(run, *work_file, kMsg15, kMsg15Kind);
  if (archive_origin != kNamedArchive) delete_intermediate(run, output_archive(run), kMsg16, kMsg16Kind);

  if (volume_count && myterm_is_nifterm(run.settings)) converted = 1;
  run.posting_count = converted;
  return converted;
}

}  // namespace frontend
