// Forms, BEL counts and outcomes of the reports in create_texts.h that the
// message catalogue does not hold.
#pragma once

#include "frontend/create/create_texts.h"
#include "frontend/run/report.h"

namespace frontend {

inline constexpr ReportKind kMsgPostingWriteFailedKind{
    .bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};
inline constexpr ReportKind kMsgTooManyVolumesKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};
inline constexpr ReportKind kMsgMaxlinesTooSmallKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

}  // namespace frontend
