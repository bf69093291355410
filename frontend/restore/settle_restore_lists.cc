#include <algorithm>
#include <string>
#include <vector>

#include "frontend/restore/restore_steps.h"

namespace frontend {
namespace {

void sort_unique(std::vector<std::string>& names) {
  // std::unique drops only adjacent equals, hence the sort first: B, A, B becomes A, B, B and then
  // A, B.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

void settle_restore_lists(RunState& run) {
  RestoreLists& lists = run.lists;
  // Stable, so that of one input file's texts the first one filed keeps its
  // OS kind: the run does the same thing every time.
  std::stable_sort(lists.restore_list.begin(), lists.restore_list.end(),
                   [](const RestoreEntry& a, const RestoreEntry& b) {
                     return a.input_name < b.input_name;
                   });
  lists.restore_list.erase(
      std::unique(lists.restore_list.begin(), lists.restore_list.end(),
                  [](const RestoreEntry& a, const RestoreEntry& b) {
                    return a.input_name == b.input_name;
                  }),
      lists.restore_list.end());
  sort_unique(lists.lzh_list);
  std::stable_sort(lists.expected_files.begin(), lists.expected_files.end(),
                   [](const RestoredText& a, const RestoredText& b) {
                     return a.restored_name < b.restored_name;
                   });

  settle_clash_names(lists);
}

void settle_clash_names(RestoreLists& lists) {
  lists.clash_input_names.clear();
  lists.clash_restored_names.clear();
  for (const ClashEntry& clash : lists.clash_list) {
    lists.clash_input_names.push_back(clash.input_name);
    lists.clash_restored_names.push_back(clash.restored_name);
  }
  sort_unique(lists.clash_input_names);
  sort_unique(lists.clash_restored_names);
}

void take_archive_into_lzh_list(RunState& run, const std::string& name) {
  std::vector<std::string>& names = run.lists.lzh_list;
  auto at = std::lower_bound(names.begin(), names.end(), name);
  if (at == names.end() || *at != name) names.insert(at, name);
  std::vector<std::string>& there = run.lists.archives_found_there;
  auto kept = std::lower_bound(there.begin(), there.end(), name);
  if (kept == there.end() || *kept != name) there.insert(kept, name);
  run.has_lzh = true;
}

}  // namespace frontend
