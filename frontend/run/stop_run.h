#pragma once

namespace frontend {

/// The one exception of the front end: a stop on its way to main, which
/// returns `status` as the exit status. Thrown by stop_run and by the
/// operations that end the process (usage text, missing current directory).
struct StopRun {
  int status = 1;
};

}  // namespace frontend
