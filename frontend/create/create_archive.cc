// create_archive: the named files go into one archive in the output
// directory, one LHA.EXE command per file, or a single named archive is
// taken as it is (or copied under a provisional name).
#include <string>
#include <vector>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "common/posting_volumes.h"
#include "common/split_path.h"
#include "common/upper_sjis.h"
#include "dos/dos_rules.h"
#include "frontend/run/command_word.h"
#include "frontend/create/create_steps.h"
#include "frontend/create/create_texts.h"
#include "frontend/create/provisional_name.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"
#include "frontend/run/stop_run.h"

namespace frontend {

namespace {

constexpr ReportKind kMsgAddFailedKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};
constexpr ReportKind kMsgSameMemberNameKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

std::string shown_output_dir(const RunState& run) {
  return run.settings.ishdir.empty() ? run.settings.current_dir.str() : run.settings.ishdir.str();
}

void take_name_parts(RunState& run, const std::string& name) {
  common::PathParts parts = common::split_path(name);
  ArchiveState& archive = run.archive;
  archive.source_drive = parts.drive;
  archive.source_dir = parts.directory;
  archive.archive_name = parts.name;
  archive.source_name = parts.name;
  archive.source_ext = parts.extension;
}

// The named archive stays where it is unless its posting files would clash;
// then it is copied into the output directory under the provisional name.
ArchiveOrigin take_single_archive(RunState& run, const std::string& name_word) {
  ArchiveState& archive = run.archive;
  int clash = check_posting_clash(run, archive.archive_name);
  if (clash == 0) return ArchiveOrigin::kNamedArchive;
  report_provisional_name(run, clash, archive.archive_name, shown_output_dir(run));
  std::string command = "COPY " + name_word + " " +
                        command_word_or_stop(run, output_prefix(run) + archive.archive_name +
                                                      archive.source_ext);
  std::string log_text = common::format_text(kLog10, {command});
  run_outside_command_or_stop(run, command, kCopyCommandCapacity, {kMsg10Kind, kMsg10, log_text},
                              CommandLog::kNone);
  return ArchiveOrigin::kCopiedArchive;
}

void add_to_archive(RunState& run, const std::string& name_word) {
  std::string command = command_word_or_stop(run, run.settings.lha_prefix.str() + "LHA");
  command += " a ";
  if (run.options_ended) command += "--2 ";
  command += command_word_or_stop(run, output_prefix(run) + run.archive.archive_name);
  command += " ";
  command += name_word;
  std::string log_text = common::format_text(kLog11, {command});
  const int status =
      run_outside_command_status_or_stop(run, command, kCommandCapacity, {kMsg11Kind, kMsg11, log_text});
  if (status == 0) return;
  run.archive.incomplete = true;
  std::string text = common::format_text(kMsgAddFailed, {command, status});
  report(run, kMsgAddFailedKind, text, text);
}

// LHA.EXE stores a file under its name without the folder, and replaces a
// member of that name (in any case) when it is given another file of it, as
// each file is added by a command of its own: the front end sees the clash
// that no single LHA.EXE command can. True after the report.
bool refuse_member_twin(RunState& run, const std::string& entry, std::vector<std::string>& added) {
  std::string_view member = std::string_view(entry).substr(common::name_start(entry));
  for (const std::string& earlier : added) {
    std::string_view earlier_member = std::string_view(earlier).substr(common::name_start(earlier));
    if (!dos::same_name_ignoring_case(earlier_member, member) || run.dos.same_entry(earlier, entry)) continue;
    run.archive.incomplete = true;
    std::string text = common::format_text(kMsgSameMemberName, {entry, earlier});
    report(run, kMsgSameMemberNameKind, text, text);
    return true;
  }
  added.push_back(entry);
  return false;
}

// The archive this run began to pack, removed when the run stops before
// create_ish could use it (■11■, a command that is too long): an
// intermediate file never stays behind.
void remove_begun_archive(RunState& run) {
  std::string path = output_prefix(run) + run.archive.archive_name + ".LZH";
  if (run.dos.entry_kind(path) == dos::EntryKind::kFile) run.dos.remove(path);
  run.dos.forget_on_interrupt(path);
}

ArchiveOrigin pack_named_files(RunState& run, const std::vector<std::string>& names, bool& packing);

}  // namespace

ArchiveOrigin create_archive(RunState& run, const std::vector<std::string>& names) {
  bool packing = false;
  try {
    return pack_named_files(run, names, packing);
  } catch (const StopRun&) {
    if (packing) remove_begun_archive(run);
    throw;
  }
}

namespace {

ArchiveOrigin pack_named_files(RunState& run, const std::vector<std::string>& names, bool& packing) {
  // Local on purpose: an option that merely begins with "--" ends the
  // options of the command line, but only "--" itself makes every later
  // entry a name here.
  bool dashes = false;
  bool name_settled = false;
  std::vector<std::string> added;
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string& entry = names[i];
    if (!dashes && !entry.empty() && (entry[0] == '-' || entry[0] == '@')) {
      if (entry == "--") dashes = true;
      continue;
    }
    if (common::is_directory(run.dos, entry)) continue;
    // Refused before anything is derived from it, so the report names the
    // entry as the user gave it.
    std::string word = command_word_or_stop(run, entry);
    if (!name_settled) {
      name_settled = true;
      take_name_parts(run, entry);
      if (run.named_file_count == 1) {
        common::upper_sjis(run.archive.source_ext);
        if (run.archive.source_ext == ".LZH") {
          run.archive.archive_origin = take_single_archive(run, word);
          return run.archive.archive_origin;
        }
      }
      int clash = check_archive_clash(run, run.archive.archive_name);
      report_provisional_name(run, clash, run.archive.archive_name, shown_output_dir(run));
      // Nothing holds the name now: the archive LHA.EXE makes is this run's
      // intermediate file, and an interrupt must not leave it behind.
      run.dos.remove_on_interrupt(output_prefix(run) + run.archive.archive_name + ".LZH");
      packing = true;
    }
    if (refuse_member_twin(run, entry, added)) continue;
    add_to_archive(run, word);
  }
  run.archive.archive_origin = ArchiveOrigin::kPacked;
  return ArchiveOrigin::kPacked;
}

}  // namespace

}  // namespace frontend
