/*
 * Sends a built-in's lines to the console or to a redirected file, and messages to the error
 * stream. Whether file_ is set decides the way, so open must come before the first line.
 */
#include "tools/command/command_output.h"

#include <string>

namespace command {

CommandOutput::CommandOutput(dos::DosServices& dos, const dos::RedirectedCommand& redirected)
    : dos_(dos), redirected_(redirected) {}

bool CommandOutput::open() {
  if (redirected_.output_path.empty()) return true;
  dos::Mode mode = redirected_.append_output ? dos::Mode::kAppendBinary : dos::Mode::kWriteBinary;
  file_ = dos_.open(redirected_.output_path, mode);
  if (!file_) {
    error("File creation error");
    return false;
  }
  return true;
}

void CommandOutput::line(std::string_view text) {
  if (!file_) {
    dos_.console_output(std::string(text) + "\n");
    return;
  }
  // The failure is only noted, and later lines are still tried; close reports it.
  if (!file_->write(std::string(text) + "\r\n")) failed_ = true;
}

void CommandOutput::error(std::string_view text) { dos_.console_error(std::string(text) + "\n"); }

bool CommandOutput::close() {
  if (!file_) return !failed_;
  bool closed = file_->close();
  // After this, further lines would go to the console.
  file_.reset();
  return closed && !failed_;
}

}  // namespace command
