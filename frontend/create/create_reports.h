// Forms, BEL counts and outcomes of the reports in create_texts.h that the
// message catalogue does not hold.
#pragma once

#include "frontend/create/create_texts.h"
#include "frontend/run/report.h"

namespace frontend {

inline constexpr ReportKind kMsgPostingWriteFailedKind{2, ConsoleForm::kPlain, Outcome::kMark};
inline constexpr ReportKind kMsgTooManyVolumesKind{2, ConsoleForm::kPlain, Outcome::kMark};
inline constexpr ReportKind kMsgMaxlinesTooSmallKind{2, ConsoleForm::kPlain, Outcome::kMark};

}  // namespace frontend
