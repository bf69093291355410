// Form, BEL count and outcome of every report of the front end, beside the
// texts of messages_texts.h (kMsg06 goes with kMsg06Kind): a ReportKind
// goes to report, a StopKind to stop_with.
//   report(run, kMsg06Kind, format_text(kMsg06, {name}), format_text(kMsg06, {name}));
//   stop_with(run, kMsg12Kind, kMsg12, kMsg12);
// Form S reports: pass the text without line end as console text and the same
// text with "\n" as log copy (or the owning step's own log words).
#pragma once

#include "frontend/run/messages_texts.h"
#include "frontend/run/report.h"

namespace frontend {

namespace message_kind {
inline constexpr ConsoleForm P = ConsoleForm::kPlain;
inline constexpr ConsoleForm S = ConsoleForm::kSystemError;
}  // namespace message_kind

inline constexpr StopKind kMsg01Kind{.bels = 2, .form = message_kind::P};
inline constexpr StopKind kMsg02Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg03Kind{.bels = 2, .form = message_kind::S};
inline constexpr ReportKind kMsg04Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kNone};
inline constexpr ReportKind kMsg05Kind{.bels = 2, .form = message_kind::S, .outcome = Outcome::kNone};
inline constexpr ReportKind kMsg06Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kMark};
inline constexpr StopKind kMsg07Kind{.bels = 1, .form = message_kind::S};
inline constexpr StopKind kMsg08aKind{.bels = 1, .form = message_kind::S};
inline constexpr StopKind kMsg08bKind{.bels = 1, .form = message_kind::S};
inline constexpr StopKind kMsg09Kind{.bels = 1, .form = message_kind::S};
inline constexpr StopKind kMsg10Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg11Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg12Kind{.bels = 2, .form = message_kind::P};
inline constexpr StopKind kMsg13Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg14Kind{.bels = 1, .form = message_kind::P};
inline constexpr ReportKind kMsg15Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kMark};
inline constexpr ReportKind kMsg16Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kMark};
inline constexpr StopKind kMsg17Kind{.bels = 1, .form = message_kind::S};
inline constexpr StopKind kMsg18Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg19Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg20Kind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsg21Kind{.bels = 2, .form = message_kind::S};
inline constexpr ReportKind kMsg22Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kNone};
inline constexpr ReportKind kMsg23Kind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kMark};
// Marks the run, then stops: out_of_memory sets error_seen before reporting.
inline constexpr StopKind kMsg24Kind{.bels = 2, .form = message_kind::P};
inline constexpr StopKind kMsg25Kind{.bels = 2, .form = message_kind::P};
// ■26■ and ■27■ come before the work log is open: console only.
inline constexpr StopKind kMsg26Kind{.bels = 3, .form = message_kind::P};
inline constexpr StopKind kMsg27Kind{.bels = 2, .form = message_kind::P};

inline constexpr StopKind kMsgNotAFileKind{.bels = 2, .form = message_kind::P};
inline constexpr StopKind kMsgNoCurrentDirKind{.bels = 2, .form = message_kind::S};
inline constexpr StopKind kMsgNoFileNamedKind{.bels = 2, .form = message_kind::P};
inline constexpr StopKind kMsgCommandTooLongKind{.bels = 2, .form = message_kind::P};
inline constexpr ReportKind kMsgCommandKilledKind{.bels = 2, .form = message_kind::P, .outcome = Outcome::kMark};

}  // namespace frontend
