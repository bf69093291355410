// The lists that the scan of the named files fills for a restoring run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

/// One input file handed to ISH.COM.
struct RestoreEntry {
  std::string input_name;  // as named, upper-cased
  int16_t os_kind = 0;     // 0 MS-DOS, 1 Macintosh
};

/// One text that is not restored because its file exists.
struct ClashEntry {
  std::string input_name;
  std::string restored_name;
  int16_t os_kind = 0;      // of this text: 0 MS-DOS, 1 Macintosh
  bool is_archive = false;  // its name is an archive's, as lzh_list takes them
};

/// One accepted text handed to ISH.COM, and the file it should make.
struct RestoredText {
  std::string input_name;
  std::string restored_name;
};

/// The lists of one run. They grow as needed, so no number of texts in the
/// named files can overrun them.
struct RestoreLists {
  std::vector<RestoreEntry> restore_list;
  std::vector<std::string> lzh_list;
  // Archives of lzh_list that were there before this run (ISH.COM found the
  // text's bytes in them): unpacked like the others, but the user's to keep.
  // Ascending.
  std::vector<std::string> archives_found_there;
  std::vector<ClashEntry> clash_list;
  // Every text filed for restoring, looked for once ISH.COM has run: a text
  // that made no file is reported. Settled: ascending by restored name.
  std::vector<RestoredText> expected_files;
  // The ordinary files named, upper-cased, in the order named, each once:
  // all of them go to ISH.COM together, so that the pieces of a posting
  // captured in several logs meet, also those after the first of a text cut
  // into files, which hold no header for the scan to find.
  std::vector<std::string> named_files;
  // The restored names ISH.COM reported as not restored, with its reason:
  // check_restored_files does not report them again.
  std::vector<std::string> reported_by_ish;
  // Derived from clash_list by settle_restore_lists: ascending, each once.
  std::vector<std::string> clash_input_names;     // passed over by the ISH restore
  std::vector<std::string> clash_restored_names;  // reported by report_clashes
};

}  // namespace frontend
