/*
 * Answers "--help" and "--version" for the five programs from one constant table. A caller passes
 * its Program value and its first argument; the value selects the table row, and the argument
 * decides between the usage text, a version line built from the row's name, and no answer. Nothing
 * is printed and no process is ended here: the caller gets the text, or nullopt as the sign to go
 * on with its normal work. The table is never modified, so calls do not affect each other and may
 * come in any order.
 */
#include "common/platform_options.h"

#include <string>

namespace common {
namespace {

// Both views point at string literals, which live as long as the process. The usage text carries
// its own final newline, so it can be written out as it is.
struct ProgramHelp {
  std::string_view name;
  std::string_view usage;
};

// ASCII only, so that the texts read the same in every locale; the Japanese
// DOS usage texts stay behind "-?".
constexpr ProgramHelp kHelp[] = {
    {"zuv-ish",
     "Usage: zuv-ish [-o=NAME] [--] FILE...\n"
     "       zuv-ish [-o=NAME] @LISTFILE\n"
     "Restores the ISH texts found in the named files (a saved conference log,\n"
     "a mail, the files of a posting) with ISH.COM and unpacks the restored LZH\n"
     "archives with LHA.EXE. Files that hold no ISH text are packed into one LZH\n"
     "archive and turned into posting files (SUB: line, ISH text, /POST).\n"
     "\n"
     "  -o=NAME    read the settings from NAME.DEF beside the program\n"
     "             (default: ZUV-ISH.DEF); environment variables override it\n"
     "  --         later arguments beginning with '-' or '@' are file names\n"
     "  @LISTFILE  take the file names from LISTFILE\n"
     "  -?         the program's own usage text (Japanese)\n"
     "  --help     this text and exit\n"
     "  --version  the version and exit\n"
     "\n"
     "Every run writes the work log ZUV-ISH.LOG in code page 932; read it with\n"
     "  iconv -f CP932 -t UTF-8 ZUV-ISH.LOG\n"
     "Exit status: 0 when the run reached its end (check the work log for\n"
     "errors), 1 when it stopped. See zuv-ish(1).\n"},
    {"hdrcut",
     "Usage: hdrcut FILE...\n"
     "       hdrcut @LISTFILE\n"
     "Removes the first 128 bytes (a MacBinary header) from each file, keeping\n"
     "the file as it was under a numbered name (NAME.000, NAME.001, ...).\n"
     "\n"
     "  @LISTFILE  take the file names from LISTFILE (a listing of LHA.EXE)\n"
     "  -?         the program's own usage text (Japanese)\n"
     "  --help     this text and exit\n"
     "  --version  the version and exit\n"
     "\n"
     "Exit status: 0 when every file was done, 1 after any failure (the file\n"
     "is then left as it was), 2 when memory ran out. See hdrcut(1).\n"},
    {"ISH.COM",
     "Usage: ISH.COM FILE /r[/m|/ma] [DESTDIR] [/@]   restore the ISH texts in FILE\n"
     "       ISH.COM ARCHIVE [/s7|/ss|/s8|/sn] [/m|/ma] [/n|/e] [/tN] [/MVn] [/@] > TEXT\n"
     "The ISH decoder and encoder that zuv-ish starts; the ISH text of ARCHIVE\n"
     "goes to standard output with CR LF line ends.\n"
     "\n"
     "  --help     this text and exit\n"
     "  --version  the version and exit\n"
     "\n"
     "Exit status: 0 when everything was done, 1 when something was refused or\n"
     "skipped, 2 when the input was unusable. See ISH.COM(1).\n"},
    {"LHA.EXE",
     "Usage: LHA.EXE a [--2] ARCHIVE FILE...      add files\n"
     "       LHA.EXE e [--2] ARCHIVE [DESTDIR\\]   extract every file member\n"
     "       LHA.EXE l -n1 ARCHIVE [PATTERN...]   list the member names\n"
     "The LZH archiver that zuv-ish starts (lh5 compression, MS-DOS headers).\n"
     "\n"
     "  --help     this text and exit\n"
     "  --version  the version and exit\n"
     "\n"
     "Exit status: 0 when everything was done, 1 when something was refused or\n"
     "skipped, 2 when the input was unusable. See LHA.EXE(1).\n"},
    {"COMMAND.COM",
     "Usage: COMMAND.COM /C TEXT\n"
     "The command interpreter that zuv-ish starts (found through COMSPEC, beside\n"
     "the program or along PATH). It runs one command: ECHO, COPY, CD, a drive\n"
     "change, or a program, with > >> < redirection.\n"
     "\n"
     "  --help     this text and exit\n"
     "  --version  the version and exit\n"
     "\n"
     "Exit status: that of the command; 1 when it failed or was not found.\n"
     "See COMMAND.COM(1).\n"},
};

}  // namespace

// ZUV_VERSION is a macro that has to be defined for this file to compile, with a value that
// converts to a string_view.
std::string_view build_version() { return ZUV_VERSION; }

// The match is exact and case-sensitive: "--help" is answered, while "--HELP" and "--help=x" give
// nullopt. Only one argument is seen, so an option placed after a file name is not recognised
// here.
std::optional<std::string> platform_option_text(Program program, const char* first_argument) {
  // This test must come first, because making a string_view from a null pointer is undefined.
  if (first_argument == nullptr) return std::nullopt;
  // The enumerator's number is the row number, so kHelp must keep the order of Program: kZuvIsh is
  // 0 and kCommand is 4, the COMMAND.COM row. There is no range check; a new program needs its row
  // at the matching position.
  const ProgramHelp& help = kHelp[static_cast<int>(program)];
  std::string_view option = first_argument;
  if (option == "--help") return std::string(help.usage);
  if (option == "--version") {
    // For kLha this gives "LHA.EXE (zuv-ish) ", then the version and a newline. The views are
    // turned into strings first because + does not join a string and a string_view.
    return std::string(help.name) + " (zuv-ish) " + std::string(build_version()) + "\n";
  }
  return std::nullopt;
}

}  // namespace common
