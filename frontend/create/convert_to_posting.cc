/*
 * Turns an ISH work file into a finished posting by putting title and end lines around its text,
 * in one file or in volumes. convert_to_posting rewinds the work file and lets the volume count
 * choose the writer. Both writers send their output through PostingFiles and commit it only after
 * the text has been read to its end without a failure; a failed read discards what was written.
 * The result is the number of volumes, or 0 when no posting was made.
 */
#include "frontend/create/convert_to_posting.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "common/format_text.h"
#include "common/sjis.h"
#include "frontend/create/create_reports.h"
#include "frontend/create/posting_files.h"
#include "frontend/create/provisional_name.h"
#include "frontend/create/volume_extension.h"
#include "frontend/run/messages.h"

namespace frontend {

namespace {

// Mail mode puts the mail-to line before the title. The mail-from line after it appears in mail
// mode or internet mode, so internet mode alone gives a from line without a to line.
void write_header(const Settings& s, PostingFiles& posting, std::string_view title_name) {
  if (s.mail_mode == 1) {
    std::string line = s.mailtotag.str();
    if (s.internet_mode == 1) line += s.inettag.view();
    posting.write(line + "\n");
  }
  posting.write(s.starttag.str() + s.prefix.str() + std::string(title_name) + s.postfix.str() + "\n");
  if (s.mail_mode == 1 || s.internet_mode == 1) posting.write(s.mailfromtag.str() + "\n");
}

// An empty tag still gives a bare newline here; callers that want no line in that case test the
// tag first.
void write_end_line(const Settings& s, PostingFiles& posting) { posting.write(s.endtag.str() + "\n"); }

bool ext_off(const Settings& s) { return s.ext == "OFF"; }

// Volume 2 of 5 of DATA is titled "DATA.ISH (2/5)", or "DATA (2/5)" with the extension off. The
// total is the count announced by the caller, since the first title is written before the volumes
// are cut.
std::string nifterm_title(const RunState& run, int k, int32_t volume_count) {
  std::string title = run.archive.archive_name;
  if (!ext_off(run.settings)) title += ".ISH";
  return title + " (" + std::to_string(k) + "/" + std::to_string(volume_count) + ")";
}

// Turning the extension off shortens the title only; the volume's file keeps its extension.
std::string volume_title(const RunState& run, const std::string& extension) {
  return ext_off(run.settings) ? run.archive.archive_name : run.archive.archive_name + extension;
}

[[noreturn]] void report_reread_failure(RunState& run) {
  std::string log_text = common::format_text(kLog17, {run.dos.last_error_text()});
  stop_with(run, kMsg17Kind, kMsg17, log_text);
}

// A work file that fails part-way would leave a posting that looks whole:
// the unfinished files go, and the run stops as for any unreadable work file.
[[noreturn]] void abandon_posting(RunState& run, PostingFiles& posting) {
  // discard may change errno, so the value is kept across it and the report speaks of the failed
  // read, not of the clean-up.
  int error = errno;
  posting.discard();
  errno = error;
  report_reread_failure(run);
}

void report_too_many_volumes(RunState& run, int32_t volume_count) {
  std::string text = common::format_text(kMsgTooManyVolumes, {output_prefix(run) + run.archive.archive_name,
                                                              static_cast<int>(volume_count)});
  report(run, kMsgTooManyVolumesKind, text, text);
}

int16_t write_one_file(RunState& run, std::string_view work_file_name, dos::File& work_file) {
  const Settings& s = run.settings;
  // current_dir is joined to the name as it stands, so it must already end in a separator; ISHDIR
  // gets one added, as C:\POST becomes C:\POST\.
  std::string dir = s.ishdir.empty() ? s.current_dir.str() : s.ishdir.str() + "\\";
  PostingFiles posting(run, dir);
  posting.open(dir + run.archive.archive_name + ".ISH", kTagWriteOpenOutfile1);
  write_header(s, posting, ext_off(s) ? run.archive.archive_name : run.archive.archive_name + ".ISH");
  std::string line;
  while (work_file.read_line(line, kLineBufferSize)) posting.write(line);
  // read_line returns false at the end of the text and on an error alike. This has to be settled
  // before the end line and the commit make the posting complete.
  if (work_file.read_failed()) abandon_posting(run, posting);
  if (!s.endtag.empty()) write_end_line(s, posting);
  return posting.commit(work_file_name) ? 1 : 0;
}

// The volumes of the NIFTERM layout share one file; otherwise each volume
// gets its own file named with its volume extension.
class VolumeWriter {
 public:
  VolumeWriter(RunState& run, int32_t volume_count)
      : run_(run), volume_count_(volume_count), nifterm_(myterm_is_nifterm(run.settings)),
        base_(output_prefix(run) + run.archive.archive_name), posting_(run, output_prefix(run)) {}

  void open_first() {
    if (nifterm_) {
      posting_.open(base_ + ".ISH", kTagWriteOpenOutfile2);
      write_header(run_.settings, posting_, nifterm_title(run_, volume_, volume_count_));
    } else {
      std::string extension = *volume_extension(1);
      posting_.open(base_ + extension, kTagWriteOpenOutfile2);
      write_header(run_.settings, posting_, volume_title(run_, extension));
    }
  }

  /// Ends the current volume and starts the next; false when the next one
  /// has no file name (nothing of the posting is left, reported).
  bool next_volume() {
    // The end line belongs to the old volume, so it must be written before the count moves on and
    // the file is closed.
    write_end_line(run_.settings, posting_);
    ++volume_;
    if (nifterm_) {
      write_header(run_.settings, posting_, nifterm_title(run_, volume_, volume_count_));
      return true;
    }
    posting_.close_current();
    std::optional<std::string> extension = volume_extension(static_cast<int16_t>(volume_));
    // write_volumes has checked the announced count; this catches a text that runs to more volumes
    // than announced.
    if (!extension) {
      posting_.discard();
      report_too_many_volumes(run_, volume_);
      return false;
    }
    posting_.open(base_ + *extension, kTagWriteOpenOutfile3);
    write_header(run_.settings, posting_, volume_title(run_, *extension));
    return true;
  }

  void write(std::string_view line) { posting_.write(line); }

  /// Removes the volumes written and stops the run (■17■).
  [[noreturn]] void abandon() { abandon_posting(run_, posting_); }

  bool finish(std::string_view work_file_name) {
    if (!run_.settings.endtag.empty()) write_end_line(run_.settings, posting_);
    return posting_.commit(work_file_name);
  }

 private:
  RunState& run_;
  int32_t volume_count_;
  bool nifterm_;
  std::string base_;
  int volume_ = 1;
  PostingFiles posting_;
};

int16_t write_volumes(RunState& run, std::string_view work_file_name, dos::File& work_file,
                      int32_t volume_count) {
  std::string line;
  // Read before any posting file is opened, so an empty or unreadable work file stops the run
  // without leaving one.
  if (!work_file.read_line(line, kLineBufferSize)) report_reread_failure(run);
  if (run.settings.maxlines <= 1) {
    report_maxlines_too_small(run);
    return 0;
  }
  // Refused before anything is written: a posting cut at the last volume
  // name would look whole volume by volume.
  if (!myterm_is_nifterm(run.settings) && volume_count > kLastVolumeWithExtension) {
    report_too_many_volumes(run, volume_count);
    return 0;
  }
  VolumeWriter writer(run, volume_count);
  writer.open_first();
  writer.write(line);
  // The counter includes the line just written, and the line that brings it to maxlines opens the
  // next volume. With MAXLINES=100 a volume holds 99 lines of text, so 250 lines are cut into 99,
  // 99 and 52.
  int counter = 1;
  while (work_file.read_line(line, kLineBufferSize)) {
    ++counter;
    if (counter < run.settings.maxlines) {
      writer.write(line);
      continue;
    }
    if (!writer.next_volume()) return 0;
    counter = 1;
    writer.write(line);
  }
  if (work_file.read_failed()) writer.abandon();
  if (!writer.finish(work_file_name)) return 0;
  // Clipped because the result is 16 bits wide: 40000 volumes in one NIFTERM file return 32767
  // instead of wrapping to a negative number.
  return static_cast<int16_t>(volume_count > INT16_MAX ? INT16_MAX : volume_count);
}

}  // namespace

bool myterm_is_nifterm(const Settings& settings) {
  // Looks for the word within the setting, so MYTERM may hold other words beside it.
  return common::contains_word(settings.myterm.view(), "NIFTERM");
}

void report_maxlines_too_small(RunState& run) {
  std::string text = common::format_text(kMsgMaxlinesTooSmall, {static_cast<int>(run.settings.maxlines)});
  report(run, kMsgMaxlinesTooSmallKind, text, text);
}

int16_t convert_to_posting(RunState& run, std::string_view work_file_name, dos::File& work_file,
                           int64_t start, int32_t volume_count) {
  // create_ish has read the first line already; read it again.
  if (!work_file.seek(start)) report_reread_failure(run);
  // A single volume never reaches the MAXLINES check, so a small setting does not stop it.
  if (volume_count == 1) return write_one_file(run, work_file_name, work_file);
  return write_volumes(run, work_file_name, work_file, volume_count);
}

}  // namespace frontend
