/*
 * Stops the run, setting error_seen first because a StopKind names no outcome.
 */
#include "frontend/run/out_of_memory.h"

#include "frontend/run/messages.h"
#include "frontend/run/report.h"

namespace frontend {

void out_of_memory(RunState& run) {
  run.error_seen = true;
  stop_with(run, kMsg24Kind, kMsg24, kMsg24);
}

}  // namespace frontend
