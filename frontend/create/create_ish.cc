// create_ish: ISH.COM encodes the archive into a work file, whose first
// lines give the volume count; the posting files are written from it and the
// intermediate files deleted, also when the run stops part-way.
#include <memory>
#include <optional>
#include <string>

#include "common/format_text.h"
#include "frontend/create/convert_to_posting.h"
#include "frontend/create/create_reports.h"
#include "frontend/create/create_steps.h"
#include "frontend/create/create_texts.h"
#include "frontend/create/ish_work_file.h"
#include "frontend/create/provisional_name.h"
#include "frontend/run/command_word.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/work_file.h"

namespace frontend {

namespace {

// The archive in the output directory, which the run made and deletes.
std::string output_archive(const RunState& run) {
  return output_prefix(run) + run.archive.archive_name + ".LZH";
}

// A named archive used where it lies keeps its own main name: filling
// changes only the names of the posting files.
std::string archive_to_encode(const RunState& run, ArchiveOrigin archive_origin) {
  const ArchiveState& a = run.archive;
  if (archive_origin == ArchiveOrigin::kNamedArchive) return a.source_drive + a.source_dir + a.source_name + ".LZH";
  return output_archive(run);
}

std::string ish_command(RunState& run, ArchiveOrigin archive_origin, const std::string& work_file) {
  const Settings& s = run.settings;
  std::string command = command_word_or_stop(run, s.ish_prefix.str() + "ISH");
  command += " " + name_word_or_stop(run, archive_to_encode(run, archive_origin)) + " ";
  command += s.escseq.str() + s.encode.str() + s.multivolume_option.str() + s.ishmarklines.str();
  return command + "/@ > " + work_file;
}

// ISH.COM's exit status; the interpreter that did not start is reported
// (■13■) and ends the run.
int run_ish_command(RunState& run, const std::string& command) {
  std::string log_text = std::string(kMsg13) + "\n";
  return run_outside_command_status_or_stop(run, command, kCommandCapacity, {kMsg13Kind, kMsg13, log_text});
}

std::unique_ptr<dos::File> open_work_file(RunState& run, const std::string& work_file) {
  std::unique_ptr<dos::File> file = run.dos.open(work_file, dos::Mode::kReadText);
  if (!file) report_open_failure(run, work_file, kTagReadOpenTemp);
  return file;
}

// nullopt when the line limit cannot split the text (reported, run marked).
std::optional<int32_t> count_volumes(RunState& run, dos::File& work, int32_t ish_line_count) {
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
    return count_after(second, "/");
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

// ISH.COM's own volumes are numbered with two digits: it cannot make more
// than this many.
constexpr uint64_t kIshVolumeLimit = 99;

// Record length and data bytes of a line for each ISH.COM encoding.
struct LineShape {
  uint64_t record_length;
  uint64_t data_bytes;
};

LineShape line_shape(const Settings& s) {
  if (s.encode == "/ss") return {73, 70};
  if (s.encode == "/s8" || s.encode == "/sn") return {69, 66};
  return {63, 60};
}

// With ISH.COM's own volumes, the fewest volumes that the archive can take:
// a volume holds whole blocks of data_bytes squared bytes, at most one
// block for each record_length lines of the limit. Above ISH.COM's limit
// the encoding would fail after the archive was made; it is refused first.
std::optional<uint64_t> fewest_volumes_beyond_limit(RunState& run, const std::string& archive) {
  const Settings& s = run.settings;
  if (s.multivolium != "ON" || s.maxlines <= 80) return std::nullopt;
  std::vector<dos::FoundEntry> found = run.dos.find(archive, 0);
  if (found.size() != 1) return std::nullopt;
  LineShape shape = line_shape(s);
  uint64_t blocks = static_cast<uint64_t>(s.maxlines) / shape.record_length;
  if (blocks == 0) return std::nullopt;
  uint64_t volume_bytes = blocks * shape.data_bytes * shape.data_bytes;
  uint64_t fewest = (found[0].size + volume_bytes - 1) / volume_bytes;
  if (fewest <= kIshVolumeLimit) return std::nullopt;
  return fewest;
}

constexpr ReportKind kMsgIshFailedKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

// Removes the run's intermediate files without a word: the run is ending
// on a reported failure, and they must not stay behind.
void remove_quietly(RunState& run, const std::optional<std::string>& work_file, ArchiveOrigin archive_origin) {
  if (work_file) {
    run.dos.remove(*work_file);
    run.dos.forget_on_interrupt(*work_file);
  }
  if (archive_origin != ArchiveOrigin::kNamedArchive &&
      run.dos.entry_kind(output_archive(run)) == dos::EntryKind::kFile) {
    run.dos.remove(output_archive(run));
  }
  if (archive_origin != ArchiveOrigin::kNamedArchive) run.dos.forget_on_interrupt(output_archive(run));
}

int16_t encode_and_convert(RunState& run, ArchiveOrigin archive_origin, const std::string& work_file) {
  if (std::optional<uint64_t> fewest = fewest_volumes_beyond_limit(run, archive_to_encode(run, archive_origin))) {
    std::string text = common::format_text(
        kMsgIshVolumeLimit, {archive_to_encode(run, archive_origin), static_cast<int>(*fewest),
                             static_cast<int>(kIshVolumeLimit)});
    report(run, kMsgIshFailedKind, text, text);
    return 0;
  }
  std::string command = ish_command(run, archive_origin, work_file);
  int status = run_ish_command(run, command);
  if (status != 0) {
    // The work file may hold a cut text: no posting is made from it.
    std::string text = common::format_text(kMsgIshFailed, {command, status});
    report(run, kMsgIshFailedKind, text, text);
    return 0;
  }

  std::unique_ptr<dos::File> work = open_work_file(run, work_file);
  int64_t start = work->tell();
  std::string first;
  if (!work->read_line(first, kLineBufferSize)) {
    std::string text = common::format_text(kMsg14, {command});
    stop_with(run, kMsg14Kind, text, text);
  }
  std::optional<int32_t> volume_count = count_volumes(run, *work, count_after(first, "[ "));
  int16_t converted = 0;
  if (volume_count) converted = convert_to_posting(run, work_file, *work, start, *volume_count);
  work->close();
  if (converted != 0 && myterm_is_nifterm(run.settings)) converted = 1;
  return converted;
}

}  // namespace

int16_t create_ish(RunState& run, ArchiveOrigin archive_origin) {
  std::optional<std::string> work_file;
  int16_t converted = 0;
  try {
    if (run.archive.incomplete) {
      // A member is missing: a posting of it would pass for the whole set.
      std::string text = common::format_text(kMsgArchiveIncomplete, {output_archive(run)});
      report(run, kMsgIshFailedKind, text, text);
    } else {
      work_file = create_work_file(run.dos);
      if (!work_file) {
        std::string text(kMsg12);
        stop_with(run, kMsg12Kind, text, text);
      }
      converted = encode_and_convert(run, archive_origin, *work_file);
    }
  } catch (const StopRun&) {
    remove_quietly(run, work_file, archive_origin);
    throw;
  }
  if (work_file) {
    delete_intermediate(run, *work_file, kMsg15, kMsg15Kind);
    run.dos.forget_on_interrupt(*work_file);
  }
  if (archive_origin != ArchiveOrigin::kNamedArchive &&
      run.dos.entry_kind(output_archive(run)) == dos::EntryKind::kFile) {
    delete_intermediate(run, output_archive(run), kMsg16, kMsg16Kind);
  }
  if (archive_origin != ArchiveOrigin::kNamedArchive) run.dos.forget_on_interrupt(output_archive(run));
  run.posting_count = converted;
  return converted;
}

}  // namespace frontend
