/*
 * Reports ■24■ and stops, setting error_seen first because outcome kStop leaves it alone.
 */
#include "frontend/run/out_of_memory.h"

#include "frontend/run/messages.h"
#include "frontend/run/report.h"

namespace frontend {

void out_of_memory(RunState& run) {
  run.error_seen = 1;
  report(run, kMsg24Kind, kMsg24, kMsg24);
  stop_run(run);  // kMsg24Kind stops already
}

}  // namespace frontend
