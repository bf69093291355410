/*
 * Adds two things to the memory layer: progress reports while big files are read, and a console on
 * the C streams. open() takes the file from the inner layer and wraps it only if it is opened for
 * reading, a callback is set and the file is large enough. The wrapper forwards each call and,
 * after reads, compares the file's position with the last one reported.
 */
#include "hosts/web/web_dos.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dos/code_page.h"

namespace web {
namespace {

// Files from 64 KiB on report, about a hundred times at most and at their end.
constexpr uint64_t kReportedFrom = uint64_t{1} << 16;
// The floor keeps reports rare on middling files: 1,000,000 bytes would give a step of 10,000, but
// 65,536 is used, about 16 reports in all.
constexpr uint64_t kSmallestStep = uint64_t{1} << 16;

// Passes every call on and counts the bytes that reads consume.
class ReportingFile : public dos::File {
 public:
  // The callback is held by reference and belongs to the WebDos that opened the file, so the file
  // must not outlive that layer.
  ReportingFile(std::unique_ptr<dos::File> inner, uint64_t total, const Progress& progress)
      : inner_(std::move(inner)), total_(total), step_(std::max(kSmallestStep, total / 100)), progress_(progress) {}

  bool read_line(std::string& piece, size_t limit) override {
    bool got = inner_->read_line(piece, limit);
    moved();
    return got;
  }
  int read_char() override {
    int c = inner_->read_char();
    // Asking for the position at every character would be slow, so characters are counted and the
    // position is looked up once a step has gone by.
    if (c >= 0 && ++since_check_ >= step_) moved();
    return c;
  }
  size_t read(char* buffer, size_t size) override {
    size_t got = inner_->read(buffer, size);
    moved();
    return got;
  }
  bool read_failed() const override { return inner_->read_failed(); }
  bool write(std::string_view bytes) override { return inner_->write(bytes); }
  int64_t tell() override { return inner_->tell(); }
  bool seek(int64_t position) override { return inner_->seek(position); }
  bool flush() override { return inner_->flush(); }
  bool flush_to_disk() override { return inner_->flush_to_disk(); }
  bool close() override { return inner_->close(); }

 private:
  // Reports when the position is at least a step past the last report, or has reached the total.
  // With a total of 1,000,000 and reads of 4,096 bytes, the reports come at 65,536, 131,072 and so
  // on to 983,040, then at 1,000,000, although that last stretch is shorter than a step.
  void moved() {
    since_check_ = 0;
    int64_t at = inner_->tell();
    // Without a position there is nothing to report; the read itself keeps its result.
    if (at < 0) return;
    const auto done = static_cast<uint64_t>(at);
    if (done < reported_ + step_ && done < total_) return;
    // Further reads at the end of the file would otherwise repeat the final report.
    if (done == reported_) return;
    reported_ = done;
    progress_(done, total_);
  }

  std::unique_ptr<dos::File> inner_;
  uint64_t total_;
  uint64_t step_;
  const Progress& progress_;
  uint64_t reported_ = 0;
  uint64_t since_check_ = 0;
};

bool reads(dos::Mode mode) { return mode == dos::Mode::kReadText || mode == dos::Mode::kReadBinary; }

}  // namespace

WebDos::WebDos(dos::MemoryDos& memory, Progress progress)
    : ForwardingDos(memory), progress_(std::move(progress)) {}

std::unique_ptr<dos::File> WebDos::open(std::string_view path, dos::Mode mode) {
  std::unique_ptr<dos::File> file = inner_.open(path, mode);
  if (!file || !reads(mode) || !progress_) return file;
  // The size comes from a directory lookup; unless exactly one entry matches, the file is returned
  // unwrapped.
  std::vector<dos::FoundEntry> found = inner_.find(path, 0);
  if (found.size() != 1 || found.front().size < kReportedFrom) return file;
  return std::make_unique<ReportingFile>(std::move(file), found.front().size, progress_);
}

// The module's console is UTF-8 (node's terminal, the browser's console), as
// a host layer shows code page 932 in a UTF-8 locale.
void WebDos::console_error(std::string_view bytes) {
  const std::string text = dos::cp932_to_utf8(bytes);
  std::fwrite(text.data(), 1, text.size(), stderr);
  // Flushed at once, so that text without a line end does not wait in the stream's buffer.
  std::fflush(stderr);
}

void WebDos::console_output(std::string_view bytes) {
  const std::string text = dos::cp932_to_utf8(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace web
