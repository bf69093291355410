// The DOS services that the programs of this project call instead of the host's
// own: drives, backslash paths, attributes, find-first, text and binary files,
// the environment, the command interpreter and the console. The interface uses
// standard types only, so that another host can stand behind it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;

/// One match of a find-first search.
struct FoundEntry {
  std::string name;        // as on the host (in its DOS form), without directory
  uint8_t attributes = 0;  // kDirectory, kReadOnly, kHidden, ...
  uint64_t size = 0;
  int64_t mtime = 0;       // seconds since 1970-01-01 UTC
};

enum class Mode {
  kReadText,     // CR dropped, Ctrl-Z ends the file
  kWriteText,    // '\n' written as CR LF; replaces an existing file
  kAppendText,
  kReadBinary,
  kWriteBinary,  // replaces an existing file
  kAppendBinary,
  kUpdateBinary, // read and write an existing file, no truncation
  kCreateNewText,    // as kWriteText, but only a name nothing holds yet (EEXIST
  kCreateNewBinary,  // otherwise, also for a case twin, a link or a folder)
};

/// What a path names, for programs that accept only ordinary files.
enum class EntryKind {
  kMissing,
  kFile,       // an ordinary file (also through a symbolic link)
  kFolder,
  kSpecial,    // a device, FIFO or socket
};

/// An open file. Failures leave errno set (see DosServices::last_error_text).
class File {
 public:
  virtual ~File() = default;
  /// As C's fgets: reads until after '\n' or until limit - 1 bytes are read.
  /// Returns false at end of file when nothing was read.
  virtual bool read_line(std::string& piece, size_t limit) = 0;
  /// One byte (0..255), or -1 at end of file.
  virtual int read_char() = 0;
  /// Up to size bytes; returns the count, 0 at end of file or on error.
  virtual size_t read(char* buffer, size_t size) = 0;
  /// True once a read has failed (as opposed to reaching the end of the file); errno tells why.
  virtual bool read_failed() const = 0;
  /// Writes all bytes (text mode: '\n' as CR LF). False on a write error.
  virtual bool write(std::string_view bytes) = 0;
  /// A position that seek() returns to; -1 on failure.
  virtual int64_t tell() = 0;
  virtual bool seek(int64_t position) = 0;
  /// Hands everything written so far to the host, so that another writer
  /// of the file (an interrupt's last text) comes after it; false on a write
  /// error. Files that hold nothing back have nothing to do.
  virtual bool flush() { return true; }
  /// Hands everything written so far to the disk itself (fdatasync,
  /// FlushFileBuffers), so that a power loss cannot take it back. Costly:
  /// once for a finished file, before it replaces a user's file or before
  /// a user's file it stands in for is deleted. False with errno set.
  virtual bool flush_to_disk() = 0;
  /// Flushes and closes; false when a write failed on the way.
  virtual bool close() = 0;
  /// flush_to_disk, then close, whatever the flush gave (data still
  /// buffered can fail on the way out as well): the finished file's data is
  /// on the disk when true; else errno tells the first failure.
  bool close_on_disk() {
    const bool flushed = flush_to_disk();
    const int reason = errno;
    const bool closed = close();
    if (!flushed) errno = reason;
    return flushed && closed;
  }
};

/// A program run without the interpreter (used by the interpreter itself).
struct ProgramRun {
  std::string program;                 // DOS or host path of the program file
  std::vector<std::string> arguments;  // argument 1 onwards
  std::string input_path;              // DOS path for standard input, or empty
  std::string output_path;             // DOS path for standard output, or empty
  bool append_output = false;
  /// The arguments as typed, before quotes were removed and wildcards
  /// expanded. The program finds them in its environment as CMDLINE (as
  /// 4DOS hands them on), for programs that match wildcards themselves.
  std::string command_tail;
  /// A host program (an editor, a terminal program) rather than a DOS one:
  /// it knows no drives, so each argument that names an existing file or
  /// folder reaches it as that entry's host path, in the case it has on disk.
  bool host_program = false;
};

/// A process as a lock file records its holder: its id and the name of
/// the host it runs on.
struct ProcessMark {
  uint64_t id = 0;
  std::string host;
};

/// The exit status with which the interpreter says "Bad command or file
/// name": the program a command names is missing or cannot be started. The
/// value cmd.exe gives on Windows, and the one of POSIX shells elsewhere, so
/// that a caller reads it under either interpreter.
#ifdef _WIN32
inline constexpr int kProgramNotStarted = 9009;
#else
inline constexpr int kProgramNotStarted = 127;
#endif

/// run_command's result when the interpreter was killed (or crashed): the
/// command's outcome is unknown. No exit status can take this value.
inline constexpr int kCommandKilled = -2;

class DosServices {
 public:
  virtual ~DosServices() = default;

  /// Opens a DOS path; nullptr on failure with errno set. A read-only file
  /// cannot be opened for writing (EACCES), also for a privileged process.
  virtual std::unique_ptr<File> open(std::string_view path, Mode mode) = 0;
  /// Attributes of the entry a path names, or nullopt (errno set).
  virtual std::optional<uint8_t> attributes(std::string_view path) = 0;
  virtual bool set_attributes(std::string_view path, uint8_t attributes) = 0;
  /// What the path names; kMissing with errno set when nothing can be found.
  virtual EntryKind entry_kind(std::string_view path) = 0;
  /// Sets the modification time (seconds since 1970 UTC); false with errno on failure.
  /// Only files take a time, as DOS sets it through a file handle: a directory
  /// gives EISDIR. A read-only file still takes it, as DOS lets a handle opened
  /// for reading set its date.
  virtual bool set_modification_time(std::string_view path, int64_t mtime) = 0;
  /// Copies the bytes of `from` from `offset` to its end onto `to` where it
  /// stands, both opened by this layer in binary modes, at the pace of the
  /// host's own file copy where it has one. Nothing of `from` is consumed
  /// (its reading position stays). False on failure with errno set; then
  /// from.read_failed() tells a failed read from a failed write.
  virtual bool copy_file_tail(File& from, int64_t offset, File& to) = 0;
  /// Find-first over the last component's wildcards, all matches in byte
  /// order of their names. Mask 0 finds ordinary files, kDirectory adds
  /// directories, kHidden / kSystem admit such entries.
  virtual std::vector<FoundEntry> find(std::string_view pattern, uint8_t mask) = 0;
  virtual bool remove(std::string_view path) = 0;
  /// Never replaces an existing file, also not a twin differing in case.
  virtual bool rename(std::string_view from, std::string_view to) = 0;
  /// Puts the file `replacement` in the place of the file `target` in one
  /// step, on one drive: at every moment, a kill or a power loss included,
  /// `target` names the file it named before or the replacement whole, never
  /// nothing. The file that stood there is gone (unless another name holds
  /// it, see link_file); a missing `target` is simply taken, and a twin
  /// differing in case is the file replaced (its name stays). Refused, with
  /// nothing changed: a folder on either side (EISDIR), a read-only target
  /// (EACCES, as DOS deletes no read-only file), the same file on both sides
  /// (EINVAL), two drives (EXDEV). Both files are closed first: Windows
  /// replaces no file that is open (EACCES). Where the host needs it the
  /// folder is flushed too, so that with the replacement's data flushed
  /// first (File::flush_to_disk) the new state outlasts a power loss.
  virtual bool replace_file(std::string_view replacement, std::string_view target) = 0;
  /// Gives the file `existing` a second name `new_name` on its drive, which
  /// nothing may hold yet (EEXIST, also for a twin differing in case). Until
  /// one of the names is replaced or removed the two may share their data
  /// and attributes (a hard link) or be copies; callers write through
  /// neither. False with errno set where the host cannot link (ENOTSUP,
  /// EPERM, EXDEV, EMLINK: a file system without links): the caller copies.
  virtual bool link_file(std::string_view existing, std::string_view new_name) = 0;
  virtual bool make_directory(std::string_view path) = 0;
  /// A file this program is making and has not finished (a temporary name):
  /// should the program be interrupted (Ctrl-C, a hang-up, a termination
  /// request) before forget_on_interrupt, the file is removed on the way out.
  /// False when it cannot be registered (the caller may go on without).
  virtual bool remove_on_interrupt(std::string_view path) = 0;
  /// The file is finished, renamed or removed: an interrupt leaves it alone.
  virtual void forget_on_interrupt(std::string_view path) = 0;
  /// As open with kCreateNewText or kCreateNewBinary, with the new file
  /// registered as remove_on_interrupt does, in one step: no interrupt finds
  /// it made and not registered, and a name held already is never
  /// registered. nullptr with errno as open. When the table is full the file
  /// is made all the same, unregistered. forget_on_interrupt(path) ends it.
  virtual std::unique_ptr<File> create_removed_on_interrupt(std::string_view path, Mode mode) = 0;
  /// As rename, and in the same step the rename is registered to be taken
  /// back: an interrupt before keep_renames_on_interrupt renames `to` back
  /// to `from` (the latest rename first), before the registered files are
  /// removed. For a set of files that must all get their names or none.
  /// False when it cannot be renamed, or not registered (then nothing is
  /// renamed).
  virtual bool rename_undone_on_interrupt(std::string_view from, std::string_view to) = 0;
  /// Every rename registered so far stands, all in one step: from now on an
  /// interrupt takes none of them back.
  virtual void keep_renames_on_interrupt() = 0;
  /// Text that an interrupt appends to the file at `path` as a text file
  /// ('\n' as CR LF), after all else it undoes: the work log's last line.
  /// It replaces a text given before; an empty text withdraws it. The file
  /// must hold everything written to it before (File::flush). False when it
  /// cannot be registered.
  virtual bool append_on_interrupt(std::string_view path, std::string_view text) = 0;

  /// The current drive and directory, "C:\WORK" or "C:\"; nullopt when the
  /// host's current directory cannot be read or lies on no drive.
  virtual std::optional<std::string> current_directory() = 0;
  /// Makes a drive current ('D' or 'd'); false for a drive not in the list.
  virtual bool change_drive(char letter) = 0;
  /// As DOS "cd": changes the current directory of the path's drive.
  virtual bool change_directory(std::string_view path) = 0;
  /// The host path for a DOS path, for callers that must hand a path on.
  virtual std::optional<std::string> host_path(std::string_view path) = 0;
  /// True when both paths name one existing entry (written alike, in
  /// another case, or by another way to it). Twins that differ only in case
  /// on a host that tells case are two entries under one DOS name.
  virtual bool same_entry(std::string_view a, std::string_view b) = 0;
  /// The DOS form of a host path; nullopt when no drive holds it. Names
  /// pass between the two forms as the host layer's name rule says (on
  /// Linux: UTF-8 host names appear in code page 932, see dos/README.md).
  virtual std::optional<std::string> dos_path(std::string_view host_path) = 0;

  /// An environment variable by its exact name.
  virtual std::optional<std::string> environment(std::string_view name) = 0;

  /// Runs a text through the command interpreter ("/C" text) and waits. The
  /// result is its exit status, or -1 when it cannot be started. A drive
  /// change or cd among such commands also changes this process.
  /// kProgramNotStarted is the interpreter's word that the command's program
  /// could not be started; kCommandKilled says that a signal ended the
  /// interpreter, and that nothing it had started is left running.
  virtual int run_command(std::string_view text) = 0;
  /// Starts one program directly and waits; -1 when it cannot be started.
  /// Arguments, DOS text, reach the program in the host's form of names.
  virtual int run_program(const ProgramRun& run) = 0;
  /// True when the DOS path names a file the host can execute.
  virtual bool is_executable(std::string_view path) = 0;

  /// This process.
  virtual ProcessMark this_process() = 0;
  /// False only when no process of this id runs on this host: the holder
  /// of a lock that was killed outright. True when one runs, also another
  /// one that took the id over, and when the host cannot tell.
  virtual bool process_may_run(uint64_t id) = 0;

  /// The platform's text for the last system error (errno).
  virtual std::string last_error_text() = 0;

  /// Console error stream: '\n' as CR LF; code page 932 shown as UTF-8 in a
  /// UTF-8 locale, bytes unchanged otherwise.
  virtual void console_error(std::string_view bytes) = 0;
  /// Standard output with the same conversion (the interpreter's ECHO).
  virtual void console_output(std::string_view bytes) = 0;
  /// True when the console error stream is a terminal (for progress lines).
  virtual bool console_error_is_terminal() = 0;
};

/// The real layer of this host.
std::unique_ptr<DosServices> make_host_dos();

/// The argument list as the DOS start-up passes it: argument 0 the DOS form of
/// the program's own file; the others in the DOS form of names (UTF-8 names
/// in code page 932 where the host layer converts names); with
/// slashes_as_backslashes each '/' of them is presented as '\', and an
/// absolute host path ("/srv/in/MAIL.TXT") becomes its DOS form (dos_path).
std::vector<std::string> start_up_arguments(DosServices& dos, int argc, char** argv,
                                            bool slashes_as_backslashes);

/// The argument list of a program that matches wildcards itself: as
/// start_up_arguments, but when the interpreter that started it handed on
/// the typed words (CMDLINE) and they agree with argv, those words with
/// their wildcards unexpanded.
std::vector<std::string> start_up_words(DosServices& dos, int argc, char** argv);

/// The command tail for an interpreter that reads its "/C" text whole, no
/// wildcard matched: where the host hands over a command line, that line
/// after the program name (a rest wholly in one pair of quotes without them);
/// where a shell split the words, the arguments joined by blanks.
std::string start_up_tail(int argc, char** argv);

}  // namespace dos
