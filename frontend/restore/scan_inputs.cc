// scan_inputs: reads the named files for ISH texts through the same readings
// ISH.COM applies (re-encoded, quoted, web pages, mail bodies, CR line
// ends, ...), and files every text whose header record ISH.COM would find,
// under the name ISH.COM will write, in the restore, archive or clash list.
// A file that holds a text's header but gives no text that can be restored
// is reported and never posted.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "common/upper_sjis.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/posting_siblings.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/run/messages.h"
#include "frontend/run/report.h"
#include "ish/header_spotter.h"
#include "ish/restored_name.h"
#include "readings/line_readings.h"

namespace frontend {
namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr size_t kPathCapacity = 256;
constexpr ReportKind kMsgNoRestorableKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

// What one named file showed: the texts found there that could not be
// filed, and whether any text was filed from it.
struct FileFindings {
  std::string entry;
  std::vector<std::string> unfiled;
  bool header_seen = false;
  bool filed = false;
};

// Lives for one call.
struct ScanState {
  bool options_ended = false;
  // Postings saved as separate files that gave a text already.
  std::vector<std::string> postings_found;
  std::vector<FileFindings> findings;  // one a named file read
  // A header text line not yet followed by a record of its text: the name
  // it gives and the file it stands in. A header near the end of one file
  // can be completed by the records at the start of the next.
  std::optional<std::string> pending_title;
  size_t pending_title_file = 0;
};

size_t texts_filed(const RunState& run) {
  return run.lists.restore_list.size() + run.lists.clash_list.size();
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

bool is_archive_name(std::string_view name) {
  return name.size() > 4 && name.ends_with(".LZH");
}

bool is_macintosh(uint8_t os) { return os == ish::kOsMac || os == ish::kOsMacOld; }

// A refused 8.3 field as it may stand in the log: base and extension, the
// control bytes shown as '?'.
std::string shown_field(std::string_view name83) {
  std::string base(name83.substr(0, 8)), ext(name83.size() > 8 ? name83.substr(8) : "");
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  std::string out = ext.empty() ? base : base + "." + ext;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

void file_text(RunState& run, std::string_view entry, const std::string& name,
               const std::string& test_path, int16_t os_kind) {
  run.restore_mode = true;
  std::string input_name(entry);
  // Whole: a name cut to 255 bytes would be another file; a name that long
  // cannot fit a command text and is refused there with its whole text.
  common::upper_sjis_whole(input_name);
  if (common::file_exists(run.dos, test_path)) {
    run.lists.clash_list.push_back({input_name, name, os_kind, is_archive_name(name)});
    return;
  }
  run.lists.restore_list.push_back({input_name, os_kind});
  run.lists.expected_files.push_back({input_name, name});
  // Only a name whose own extension is LZH: not every text of a restore
  // directory named "IN.LZH". The
  // archive is deleted after its extraction, so a wrong guess here would
  // delete a file of the user's.
  if (is_archive_name(name)) {
    run.has_lzh = true;
    run.lists.lzh_list.push_back(name);
  }
}

// Reads one file after another through ISH.COM's readings and tells each
// text found: a header record (the first good copy of each), or a header
// text line. Between texts, and inside them too since the scan never reads
// a text's data, only the lines that could begin a header are looked at.
class TextSpotter {
 public:
  TextSpotter()
      : reader_([this](std::string_view line) { return spot(line); }, [] { return uint64_t{0}; },
                [] { return false; }) {
    reader_.on_titles([this](std::string_view line) { return title(line); });
  }

  /// Reads `file` whole; false when a read failed.
  bool read(dos::File& file) {
    // The texts of each file are its own, even a copy of the last text of
    // the file before.
    last_record_.clear();
    std::vector<char> buffer(kReadBlock);
    for (size_t got; (got = file.read(buffer.data(), buffer.size())) > 0;)
      reader_.feed(std::string_view(buffer.data(), got));
    reader_.finish();
    return !file.read_failed();
  }

  /// Each text's first good copy of its header record.
  std::function<void(const ish::HeaderRecord&)> on_header;
  /// Every good copy of a header record, the first included.
  std::function<void()> on_record;
  /// A header text line, in the reading that showed it.
  std::function<void(std::string_view)> on_title;

 private:
  bool spot(std::string_view line) {
    std::optional<ish::SpottedHeader> found = spotter_.line(line);
    if (!found) return false;
    if (on_record) on_record();
    // The copies of a record that follow it are the same text.
    if (found->record != last_record_) {
      last_record_ = found->record;
      if (on_header) on_header(found->header);
    }
    return true;
  }

  bool title(std::string_view line) {
    if (!is_ish_header(line)) return false;
    if (on_title) on_title(line);
    return true;
  }

  ish::HeaderSpotter spotter_;
  std::string last_record_;
  ish::readings::LineReadings reader_;
};

// A header record found in the file named `entry`: filed under the name
// ISH.COM writes, or logged as refused.
void header_found(RunState& run, std::string_view entry, const ish::HeaderRecord& h, FileFindings* findings) {
  std::string reason_words;
  std::optional<std::string> restored = ish::restored_name(h.name83, reason_words);
  std::string name = restored ? *restored : shown_field(h.name83);
  // Upper-cased as the names of the restore directory are compared.
  common::upper_sjis_whole(name);
  // The codec's rule refuses more (device names, blanks, no base name);
  // the log gives the reason in the words of the others where it can.
  std::string_view reason = fault_reason(check_plain_name(name));
  if (!restored && reason.empty()) reason = restore_text::kReasonNotAName;
  std::string test_path = in_restore_dir(run.settings, name);
  // A cut path would test, and later restore into, another file.
  if (reason.empty() && test_path.size() > kPathCapacity - 1) reason = restore_text::kReasonTooLong;
  if (!reason.empty()) {
    log_line(run, common::format_text(restore_text::kLogNameRefused, {entry, name, reason}));
    if (findings) findings->unfiled.push_back(name);
    return;
  }
  file_text(run, entry, name, test_path, is_macintosh(h.os) ? kOsMacintosh : kOsMsDos);
}

// Reads one named file; a file that cannot be read whole stops the run.
void scan_one(RunState& run, ScanState& scan, TextSpotter& spotter, const std::string& entry) {
  std::unique_ptr<dos::File> file = run.dos.open(entry, dos::Mode::kReadBinary);
  if (!file) report_open_failure(run, entry, kTagReadOpenArgv);
  scan.findings.push_back({entry, {}, false, false});
  const size_t here = scan.findings.size() - 1;
  spotter.on_record = [&] {
    scan.findings[here].header_seen = true;
    scan.pending_title.reset();
  };
  spotter.on_header = [&](const ish::HeaderRecord& h) { header_found(run, entry, h, &scan.findings[here]); };
  spotter.on_title = [&](std::string_view line) {
    scan.findings[here].header_seen = true;
    if (scan.pending_title) scan.findings[scan.pending_title_file].unfiled.push_back(*scan.pending_title);
    scan.pending_title = take_restored_name(line).value_or(std::string());
    scan.pending_title_file = here;
  };
  // A file that fails part-way may hide texts after the failure: the run
  // would choose its path on half the file, so it stops as when the file
  // cannot be opened at all.
  if (!spotter.read(*file)) report_open_failure(run, entry, kTagReadOpenArgv);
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
    std::unique_ptr<dos::File> file = run.dos.open(sibling, dos::Mode::kReadBinary);
    if (!file) continue;
    TextSpotter own;
    own.on_header = [&](const ish::HeaderRecord& h) { header_found(run, entry, h, nullptr); };
    const size_t before = texts_filed(run);
    own.read(*file);
    file->close();
    if (texts_filed(run) != before) break;
  }
}

// The count is only ever compared with 1, so it stops at its largest value
// rather than wrap: 65,537 names must not count as one.
void count_named_file(RunState& run) {
  if (run.named_file_count < std::numeric_limits<int16_t>::max()) ++run.named_file_count;
}

void scan_entry(RunState& run, ScanState& scan, TextSpotter& spotter, const std::string& entry) {
  if (common::is_directory(run.dos, entry)) {
    count_named_file(run);
    return;
  }
  // A device or FIFO may never end, or be read only once, and an archive
  // made of it would not be the file the user meant: refused before it is
  // opened.
  if (run.dos.entry_kind(entry) == dos::EntryKind::kSpecial) {
    std::string text = common::format_text(kMsgNotAFile, {entry});
    stop_with(run, kMsgNotAFileKind, text, text);
  }
  std::string upper_name = entry;
  common::upper_sjis_whole(upper_name);
  if (std::find(run.lists.named_files.begin(), run.lists.named_files.end(), upper_name) == run.lists.named_files.end())
    run.lists.named_files.push_back(upper_name);
  const size_t before = texts_filed(run);
  scan_one(run, scan, spotter, entry);
  if (texts_filed(run) == before && !scan.findings.back().header_seen) scan_posting_of(run, scan, entry);
  if (texts_filed(run) != before) {
    scan.findings.back().filed = true;
    const std::string key = posting_key(entry);
    if (!key.empty()) scan.postings_found.push_back(key);
  }
  count_named_file(run);
}

// A file that holds a text's header but gave no text to restore is a log
// whose texts were damaged, not a file to post: it is reported with the
// texts found there, and the run restores instead of posting.
void report_unrestorable(RunState& run, ScanState& scan) {
  if (scan.pending_title) scan.findings[scan.pending_title_file].unfiled.push_back(*scan.pending_title);
  for (const FileFindings& f : scan.findings) {
    // A file with a text filed is restored; ISH.COM tells of the others.
    if (f.unfiled.empty() || f.filed) continue;
    run.restore_mode = true;
    for (const std::string& name : f.unfiled) {
      std::string text = common::format_text(restore_text::kMsgNoRestorableText, {f.entry, name});
      report(run, kMsgNoRestorableKind, text, text);
    }
  }
}

}  // namespace

void scan_inputs(RunState& run, const std::vector<std::string>& names) {
  ScanState scan;
  TextSpotter spotter;
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string& entry = names[i];
    if (!scan.options_ended && !entry.empty() && (entry.front() == '-' || entry.front() == '@')) {
      if (entry == "--") scan.options_ended = true;
      continue;
    }
    scan_entry(run, scan, spotter, entry);
  }
  report_unrestorable(run, scan);
}

}  // namespace frontend
