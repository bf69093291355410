// scan_inputs: reads the named files for ISH texts, block by block, splitting
// lines only around what may begin a header or a mark line, and files
// every accepted text in the restore, archive or clash list. A saved mail is
// read line by line instead: its encoded bodies show none of those openings
// until they are decoded.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "common/upper_sjis.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/posting_siblings.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/restore/scan_lines.h"
#include "frontend/restore/scan_needles.h"
#include "frontend/restore/text_pieces.h"
#include "readings/mail_body.h"
#include "frontend/run/messages.h"
#include "frontend/run/report.h"

namespace frontend {
namespace {

// A mail's lines come back in pieces of 1023 bytes, as the blocks give them.
constexpr size_t kLineBufferSize = TextPieces::kPieceLimit + 1;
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

bool is_archive_name(std::string_view name) {
  return name.size() > 4 && name.ends_with(".LZH");
}

void file_text(RunState& run, std::string_view entry, const std::string& name,
               const std::string& test_path, int16_t os_kind) {
  run.restore_mode = 1;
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
  // Only a name that is an archive's own name: "PHOTO.LZHX" is none, and
  // neither is every text of a restore directory named "IN.LZH". The
  // archive is deleted after its extraction, so a wrong guess here would
  // delete a file of the user's.
  if (is_archive_name(name)) {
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

// The header and mark-line rule over any source of pieces: TextPieces
// passes over stretches without a candidate, a mail's lines come one by one.
template <typename Source, typename Line>
void scan_pieces(RunState& run, ScanState& scan, Source& source, std::string_view entry) {
  Line line;
  Line next;
  std::string mark;
  for (;;) {
    if constexpr (std::is_same_v<Source, TextPieces>) {
      // Pieces without a needle would be passed over below: not even split.
      if (scan.pending_header) {
        source.skip_to_candidate(kHeaderOrMarkNeedles);
      } else {
        source.skip_to_candidate(kHeaderNeedles);
      }
    }
    if (!source.next(line)) return;
    if (std::optional<int16_t> os_kind = is_ish_header(line)) {
      scan.pending_header = ish_header_text(line, &scan.pending_form);
      scan.pending_os_kind = *os_kind;
      continue;
    }
    if (!scan.pending_header) continue;
    // The mark lines are read the way the header was written: quoted lines
    // quoted, a web page's lines with their markup. A copy, since a view
    // ends with the next read.
    mark = in_header_form(line, scan.pending_form);
    if (!is_mark_line(mark)) continue;
    bool all_equal = true;
    for (int k = 0; k < 2 && all_equal; ++k) {
      if (!source.next(next)) return;
      // A differing line is dropped unexamined, even when it is a header.
      all_equal = in_header_form(next, scan.pending_form) == mark;
    }
    if (all_equal) accept_text(run, scan, entry);
  }
}

// The first line that holds anything tells a mail from other text; the
// file is then read again from where it stood.
bool begins_as_mail(dos::File& file) {
  const int64_t start = file.tell();
  if (start < 0) return false;
  ish::readings::MailBody mail;
  std::vector<std::string> ignored;
  std::string piece;
  bool decided = false;
  bool is_mail = false;
  while (!decided && file.read_line(piece, kLineBufferSize)) {
    std::string_view text = piece;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    mail.line(text, ignored);
    if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
    decided = true;
    is_mail = mail.is_mail();
  }
  // A failed read is met again, and reported, by the scan proper.
  file.seek(start);
  return is_mail;
}

void scan_file(RunState& run, ScanState& scan, dos::File& file, std::string_view entry) {
  if (begins_as_mail(file)) {
    ScanLines lines(file, kLineBufferSize);
    scan_pieces<ScanLines, std::string>(run, scan, lines, entry);
    return;
  }
  TextPieces pieces(file);
  scan_pieces<TextPieces, std::string_view>(run, scan, pieces, entry);
}

// Reads one file; a file that cannot be read whole stops the run.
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

// The count is only ever compared with 1, so it stops at its largest value
// rather than wrap: 65,537 names must not count as one.
void count_named_file(RunState& run) {
  if (run.named_file_count < std::numeric_limits<int16_t>::max()) ++run.named_file_count;
}

void scan_entry(RunState& run, ScanState& scan, const std::string& entry) {
  if (common::is_directory(run.dos, entry)) {
    count_named_file(run);
    return;
  }
  // A device or FIFO may never end, or be read only once, and an archive
  // made of it would not be the file the user meant: refused before it is
  // opened.
  if (run.dos.entry_kind(entry) == dos::EntryKind::kSpecial) {
    std::string text = common::format_text(kMsgNotAFile, {entry});
    report(run, kMsgNotAFileKind, text, text);
  }
  std::string upper_name = entry;
  common::upper_sjis_whole(upper_name);
  if (std::find(run.lists.named_files.begin(), run.lists.named_files.end(), upper_name) == run.lists.named_files.end())
    run.lists.named_files.push_back(upper_name);
  const size_t before = texts_filed(run);
  scan_one(run, scan, entry, entry);
  if (texts_filed(run) == before && !scan.pending_header) scan_posting_of(run, scan, entry);
  if (texts_filed(run) != before) {
    const std::string key = posting_key(entry);
    if (!key.empty()) scan.postings_found.push_back(key);
  }
  count_named_file(run);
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
