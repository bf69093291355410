// The main name of a posting: filled to eight bytes where it holds other
// than letters and digits, and replaced by a numbered provisional name when
// the output directory already holds its archive or posting files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

inline constexpr size_t kMainNameLength = 8;

/// Appends "_" up to eight bytes once a byte that is no ASCII letter or
/// digit is met. Returns the length L for make_provisional_name.
size_t fill_archive_name(std::string& archive_name);

/// The output directory with its backslash ("D:\POST\"), or "" when ishdir
/// is empty: the front of the archive and posting paths.
std::string output_prefix(const RunState& run);

/// Fills archive_name, then looks for its archive (.LZH) and posting (.I*)
/// files in the output directory. On a clash archive_name becomes a
/// provisional name and the result is 1, else 0. Stops with ■25■ when no
/// provisional name is free.
int check_archive_clash(RunState& run, std::string& archive_name);
/// As check_archive_clash, but the first test looks at posting files only:
/// the named archive itself may lie in the output directory.
int check_posting_clash(RunState& run, std::string& archive_name);

/// Rewrites archive_name in place with the candidates 01 to 99 until neither
/// its archive nor its posting files exist. `length` is L of filling. Stops
/// the run with ■25■ when all 99 are taken.
void make_provisional_name(RunState& run, std::string& archive_name, size_t length);

/// ■22■ naming directory_text and archive_name when flag is not 0.
void report_provisional_name(RunState& run, int flag, std::string_view archive_name,
                             std::string_view directory_text);

}  // namespace frontend
