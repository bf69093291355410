// Names as words of a command text. DOS names never hold blanks or the
// interpreter's special characters, but names from a Linux command line may;
// such a name is put in double quotes so that it stays one word and cannot
// start a redirection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

/// The text as one command word: unchanged when it holds no blank, tab, '<',
/// '>' or '|', else in double quotes. nullopt when it holds a double quote,
/// which no quoting can carry.
std::optional<std::string> command_word(std::string_view text);

/// command_word, or the refusal report naming the text, which stops the run.
std::string command_word_or_stop(RunState& run, std::string_view text);

}  // namespace frontend
