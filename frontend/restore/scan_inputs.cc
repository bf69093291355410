// scan_inputs: reads the named files line by line for ISH texts and files
// every accepted text in the restore, archive or clash list.
#include <optional>
#include <string>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "common/upper_sjis.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/posting_siblings.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/restore/scan_lines.h"
#include "frontend/run/messages.h"
#include "frontend/run/report.h"

namespace frontend {
namespace {

// A longer line comes back in pieces of 1023 bytes, each examined on its own.
constexpr size_t kLineBufferSize = 1024;
constexpr size_t kPathCapacity = 256;

// Lives for one call: a header near the end of one file can be completed by
// the mark lines at the start of the next.
struct ScanState {
  bool options_ended = false;
  std::optional<std::string> pending_header;  // in code page 932, markup undone
  HeaderForm pending_form;
  int16_t pending_os_kind = kOsMsDos;
  // Postings saved as separate files that gave a text already.
  std::vector<std::string> postings_found;
};

size_t texts_filed(const RunState& run) {
  return run.lists.restore_list.size() + run.lists.clash_list.size();
}

bool is_mark_line(std::string_view line) {
  return !line.empty() && line.front() == '!' && line.find("!!!") != std::string_view::npos;
}

std::string_view fault_reason(NameFault fault) {
  switch (fault) {
    case NameFault::kDrive: return restore_text::kReasonDrive;
    case NameFault::kSeparator: return restore_text::kReasonSeparator;
    case NameFault::kDotName: return restore_text::kReasonDotName;
    case NameFault::kControl: return restore_text::kReasonControl;
    case NameFault::kForbidden: return restore_text::kReasonForbidden;
    case NameFault::kBrokenCharacter: return restore_text::kReasonBrokenCharacter;
    case NameFault::kNone: break;
  }
  return {};
}

void file_text(RunState& run, std::string_view entry, const std::string& name,
               const std::string& test_path, int16_t os_kind) {
  run.restore_mode = 1;
  std::string input_name(entry);
  // Whole: a name cut to 255 bytes would be another file; a name that long
  // cannot fit a command text and is refused there with its whole text.
  common::upper_sjis_whole(input_name);
  if (common::file_exists(run.dos, test_path)) {
    run.lists.clash_list.push_back({input_name, name});
    return;
  }
  run.lists.restore_list.push_back({input_name, os_kind});
  // Looked for in the whole path on purpose: a restore directory whose name
  // holds ".LZH" makes every text an archive, as users of the tool know it.
  if (test_path.find(".LZH") != std::string::npos) {
    run.has_lzh = 1;
    run.lists.lzh_list.push_back(name);
  }
}

// Three equal mark lines have followed the pending header.
void accept_text(RunState& run, ScanState& scan, std::string_view entry) {
  std::optional<std::string> name = take_restored_name(*scan.pending_header);
  scan.pending_header.reset();
  if (!name) return;
  std::string_view reason = fault_reason(check_plain_name(*name));
  std::string test_path = in_restore_dir(run.settings, *name);
  // A cut path would test, and later restore into, another file.
  if (reason.empty() && test_path.size() > kPathCapacity - 1) {
    reason = restore_text::kReasonTooLong;
  }
  if (!reason.empty()) {
    log_line(run, common::format_text(restore_text::kLogNameRefused, {entry, *name, reason}));
    return;
  }
  file_text(run, entry, *name, test_path, scan.pending_os_kind);
}

void scan_file(RunState& run, ScanState& scan, dos::File& file, std::string_view entry) {
  ScanLines lines(file, kLineBufferSize);
  std::string line;
  std::string next;
  while (lines.next(line)) {
    if (std::optional<int16_t> os_kind = is_ish_header(line)) {
      scan.pending_header = ish_header_text(line, &scan.pending_form);
      scan.pending_os_kind = *os_kind;
      continue;
    }
    if (!scan.pending_header) continue;
    // The mark lines are read the way the header was written: quoted lines
    // quoted, a web page's lines with their markup.
    const std::string mark = in_header_form(line, scan.pending_form);
    if (!is_mark_line(mark)) continue;
    bool all_equal = true;
    for (int k = 0; k < 2 && all_equal; ++k) {
      if (!lines.next(next)) return;
      // A differing line is dropped unexamined, even when it is a header.
      all_equal = in_header_form(next, scan.pending_form) == mark;
    }
    if (all_equal) accept_text(run, scan, entry);
  }
}

// Reads one file; false when it could not be read whole (the run stopped).
void scan_one(RunState& run, ScanState& scan, const std::string& path, std::string_view entry) {
  std::unique_ptr<dos::File> file = run.dos.open(path, dos::Mode::kReadText);
  if (!file) report_open_failure(run, path, kTagReadOpenArgv);
  scan_file(run, scan, *file, entry);
  // A file that fails part-way may hide texts after the failure: the run
  // would choose its path on half the file, so it stops as when the file
  // cannot be opened at all.
  if (file->read_failed()) report_open_failure(run, path, kTagReadOpenArgv);
  file->close();
}

// A file of a posting saved as separate files may hold no header of its own
// (a later file of one text cut into files): the header is in an earlier
// file beside it. The text is filed under the named file, which ISH.COM
// then reads together with the rest of the posting.
void scan_posting_of(RunState& run, ScanState& scan, const std::string& entry) {
  const std::string key = posting_key(entry);
  if (key.empty()) return;
  for (const std::string& found : scan.postings_found)
    if (found == key) return;
  for (const std::string& sibling : posting_siblings(run.dos, entry)) {
    // Files the user did not name: one that cannot be read is passed over,
    // it does not stop the run.
    std::unique_ptr<dos::File> file = run.dos.open(sibling, dos::Mode::kReadText);
    if (!file) continue;
    ScanState own;
    const size_t before = texts_filed(run);
    scan_file(run, own, *file, entry);
    file->close();
    if (texts_filed(run) != before) break;
  }
}

void scan_entry(RunState& run, ScanState& scan, const std::string& entry) {
  if (common::is_directory(run.dos, entry)) {
    ++run.named_file_count;
    return;
  }
  const size_t before = texts_filed(run);
  scan_one(run, scan, entry, entry);
  if (texts_filed(run) == before && !scan.pending_header) scan_posting_of(run, scan, entry);
  if (texts_filed(run) != before) {
    const std::string key = posting_key(entry);
    if (!key.empty()) scan.postings_found.push_back(key);
  }
  ++run.named_file_count;
}

}  // namespace

void scan_inputs(RunState& run, const std::vector<std::string>& names) {
  ScanState scan;
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string& entry = names[i];
    if (!scan.options_ended && !entry.empty() && (entry.front() == '-' || entry.front() == '@')) {
      if (entry == "--") scan.options_ended = true;
      continue;
    }
    scan_entry(run, scan, entry);
  }
}

}  // namespace frontend
