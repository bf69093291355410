// One setter per settings key: each checks a value, turns it into the form the
// rest of the front end uses and stores it in Settings. A refused value leaves
// the fields as they were; no setter reports anything.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/sjis.h"
#include "dos/dos_services.h"
#include "frontend/settings/settings.h"

namespace frontend {

/// Every setter and direct copy has this form, so that the key table can
/// hold them side by side.
using Setter = void (*)(dos::DosServices& dos, Settings& settings, std::string_view value);

/// Accepted when file_exists finds exactly that path; raises openfiles 0 to 1.
void set_myeditor(dos::DosServices& dos, Settings& settings, std::string_view value);
/// Stored upper-cased.
void set_myterm(dos::DosServices& dos, Settings& settings, std::string_view value);
/// Accepted as a bare drive ("D:") or a name dir_exists finds; then log_path
/// becomes value + "\ZUV-ISH.LOG". Refused when that path would not fit.
void set_logdir(dos::DosServices& dos, Settings& settings, std::string_view value);
/// Accepted as a bare drive or a name dir_exists finds.
void set_ishdir(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_zuvdir(dos::DosServices& dos, Settings& settings, std::string_view value);
/// A number greater than the current openfiles replaces it; nothing lowers it.
void set_openfiles(dos::DosServices& dos, Settings& settings, std::string_view value);
/// The words INTERNET, MAIL, MES and the options /S7, /SS; nothing else
/// reaches encode.
void set_encode(dos::DosServices& dos, Settings& settings, std::string_view value);
/// A non-zero number is the line limit (the mode stays); otherwise 3000 in
/// mail mode when the value contains MAIL, else 300 in message mode.
void set_maxlines(dos::DosServices& dos, Settings& settings, std::string_view value);
/// Stored upper-cased; "ON" builds "/MV" + the line limit of this moment.
void set_multivolium(dos::DosServices& dos, Settings& settings, std::string_view value);
/// MSDOS gives "/m", MAC "/ma", other text is stored upper-cased.
void set_osname(dos::DosServices& dos, Settings& settings, std::string_view value);
/// ON gives "/e", OFF "/n" (any case), other text is stored unchanged.
void set_escseq(dos::DosServices& dos, Settings& settings, std::string_view value);
/// A non-zero number n gives "/t<n>", other text is stored unchanged.
void set_ishmarklines(dos::DosServices& dos, Settings& settings, std::string_view value);

/// Plain copies: the value unchanged (an empty one empties the field).
void set_commandlines(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_decode(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_hdrcutary(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_starttag(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_mailtotag(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_mailfromtag(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_inettag(dos::DosServices& dos, Settings& settings, std::string_view value);
void set_endtag(dos::DosServices& dos, Settings& settings, std::string_view value);

/// The keys without a setter, copied straight into their field; the
/// environment's ISHDIR and ZUVDIR are copied without the directory test,
/// and refused whole when they do not fit the field.
void copy_ext(dos::DosServices& dos, Settings& settings, std::string_view value);
void copy_prefix(dos::DosServices& dos, Settings& settings, std::string_view value);
void copy_postfix(dos::DosServices& dos, Settings& settings, std::string_view value);
void copy_ishdir(dos::DosServices& dos, Settings& settings, std::string_view value);
void copy_zuvdir(dos::DosServices& dos, Settings& settings, std::string_view value);

/// A number as the settings read it: blanks and tabs skipped, an optional
/// sign, then decimal digits; no digits give 0. Values beyond the signed
/// 16-bit range are held at its ends.
int16_t read_setting_number(std::string_view value);

/// Finds the MAIL, MES and INTERNET words of the settings.
using common::contains_word;

}  // namespace frontend
