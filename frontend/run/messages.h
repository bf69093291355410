// Form, BEL count and outcome of every report of the front end, beside the
// texts of messages_texts.h (kMsg06 goes with kMsg06Kind):
//   report(run, kMsg06Kind, format_text(kMsg06, {name}), format_text(kMsg06, {name}));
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

inline constexpr ReportKind kMsg01Kind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsg02Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg03Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg04Kind{2, message_kind::P, Outcome::kNone};
inline constexpr ReportKind kMsg05Kind{2, message_kind::S, Outcome::kNone};
inline constexpr ReportKind kMsg06Kind{2, message_kind::P, Outcome::kMark};
inline constexpr ReportKind kMsg07Kind{1, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg08aKind{1, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg08bKind{1, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg09Kind{1, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg10Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg11Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg12Kind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsg13Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg14Kind{1, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsg15Kind{2, message_kind::P, Outcome::kMark};
inline constexpr ReportKind kMsg16Kind{2, message_kind::P, Outcome::kMark};
inline constexpr ReportKind kMsg17Kind{1, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg18Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg19Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg20Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg21Kind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsg22Kind{2, message_kind::P, Outcome::kNone};
inline constexpr ReportKind kMsg23Kind{2, message_kind::P, Outcome::kMark};
// Marks the run, then stops: out_of_memory sets error_seen before reporting.
inline constexpr ReportKind kMsg24Kind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsg25Kind{2, message_kind::P, Outcome::kStop};
// ■26■ and ■27■ come before the work log is open: console only.
inline constexpr ReportKind kMsg26Kind{3, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsg27Kind{2, message_kind::P, Outcome::kStop};

inline constexpr ReportKind kMsgNotAFileKind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsgNoCurrentDirKind{2, message_kind::S, Outcome::kStop};
inline constexpr ReportKind kMsgNoFileNamedKind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsgCommandTooLongKind{2, message_kind::P, Outcome::kStop};
inline constexpr ReportKind kMsgCommandKilledKind{2, message_kind::P, Outcome::kMark};

}  // namespace frontend
