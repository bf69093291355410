#include "frontend/run/command_word.h"

#include "common/format_text.h"
#include "frontend/run/command_word_texts.h"
#include "frontend/run/report.h"

namespace frontend {

namespace {
constexpr StopKind kMsgNameNotQuotableKind{.bels = 2, .form = ConsoleForm::kPlain};
}  // namespace

std::optional<std::string> command_word(std::string_view text) {
  // All these bytes lie below 0x40, so none of them can be the second byte
  // of a double-byte character: a plain byte search is exact.
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  if (text.find_first_of(" \t<>|") == std::string_view::npos) return std::string(text);
  std::string word = "\"";
  word += text;
  word += '"';
  return word;
}

std::string command_word_or_stop(RunState& run, std::string_view text) {
  std::optional<std::string> word = command_word(text);
  if (!word) {
    std::string message = common::format_text(kMsgNameNotQuotable, {text});
    stop_with(run, kMsgNameNotQuotableKind, message, message);
  }
  return *word;
}

}  // namespace frontend
