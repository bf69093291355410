// The DOS file behaviour over an open stdio stream, shared by the host layers:
// each opens the stream its own way and hands it over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "dos/dos_services.h"

namespace dos {

/// A File that owns the stream (closed with it); text: the text-mode rules.
std::unique_ptr<File> make_stdio_file(std::FILE* stream, bool text);

/// For a copy by the host's own means: the stream of a binary file made by
/// make_stdio_file, flushed; nullptr for a text file, a file of another
/// kind, or when the flush fails (then the file's close reports it).
std::FILE* flushed_binary_stream(File& file);

/// The stream position in 64 bits, -1 on failure (each host's own call).
int64_t host_tell(std::FILE* stream);
/// Moves to an absolute 64-bit position; false on failure.
bool host_seek(std::FILE* stream, int64_t position);
/// Hands the data of a flushed stream's file to the disk itself; false with
/// errno set on failure.
bool host_flush_to_disk(std::FILE* stream);

}  // namespace dos
