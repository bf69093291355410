#include "frontend/create/posting_files.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "common/format_text.h"
#include "frontend/create/create_reports.h"
#include "frontend/run/messages.h"

namespace frontend {

namespace {

// Enough for the files of one posting and what killed runs left behind.
constexpr int kTemporaryCandidates = 10000;

std::string temporary_name(const std::string& directory, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return directory + "ZUVI" + digits + ".TMP";
}

}  // namespace

PostingFiles::PostingFiles(RunState& run, std::string directory)
    : run_(run), directory_(std::move(directory)) {}

PostingFiles::~PostingFiles() { discard(); }

void PostingFiles::open(const std::string& final_path, std::string_view tag) {
  for (int n = 0; n < kTemporaryCandidates; ++n) {
    std::string name = temporary_name(directory_, n);
    // Made and registered in one step; a name held already is passed over.
    std::unique_ptr<dos::File> file = run_.dos.create_removed_on_interrupt(name, dos::Mode::kCreateNewText);
    if (file) {
      entries_.push_back({std::move(file), name, final_path, false});
      return;
    }
    if (errno != EEXIST) break;
  }
  discard();
  report_open_failure(run_, final_path, tag);
}

void PostingFiles::write(std::string_view text) {
  Entry& entry = entries_.back();
  if (!entry.file->write(text)) entry.failed = true;
}

void PostingFiles::close_current() {
  Entry& entry = entries_.back();
  if (!entry.file) return;
  if (!entry.file->close()) entry.failed = true;
  entry.file.reset();
}

void PostingFiles::discard() {
  for (Entry& entry : entries_) {
    if (entry.file) entry.file->close();
    entry.file.reset();
    run_.dos.remove(entry.temporary);
    run_.dos.forget_on_interrupt(entry.temporary);
  }
  entries_.clear();
}

void PostingFiles::report_failure(const std::string& final_path) {
  std::string text = common::format_text(kMsgPostingWriteFailed, {final_path});
  report(run_, kMsgPostingWriteFailedKind, text, text);
}

bool PostingFiles::commit(std::string_view work_file_name) {
  if (!entries_.empty()) close_current();
  for (const Entry& entry : entries_) {
    if (!entry.failed) continue;
    report_failure(entry.final_path);
    discard();
    return false;
  }
  // The names cannot all be given in one step: until the last is given, an
  // interrupt takes back those given so far, and the files go.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (run_.dos.rename_undone_on_interrupt(entry.temporary, entry.final_path)) continue;
    // A part of a posting is no posting: the files renamed so far go too.
    report_failure(entry.final_path);
    for (size_t k = 0; k < i; ++k) run_.dos.remove(entries_[k].final_path);
    run_.dos.keep_renames_on_interrupt();
    discard();
    return false;
  }
  run_.dos.keep_renames_on_interrupt();
  for (const Entry& entry : entries_) {
    run_.dos.forget_on_interrupt(entry.temporary);
    log_line(run_, common::format_text(kLogConverted, {work_file_name, entry.final_path}));
  }
  entries_.clear();
  return true;
}

}  // namespace frontend
