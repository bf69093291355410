// Host directory entries and the DOS view of them: case-blind lookup of path
// components and the DOS attributes of an entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "dos/layer/host_primitives.h"

namespace dos::posix {

/// "dir/name" without doubling the '/' after "/".
std::string join_host(const std::string& dir, const std::string& name);

/// The names in a host directory, "." and ".." left out, in no order;
/// empty when it cannot be read.
std::vector<std::string> directory_names(const std::string& host_dir);

/// The host entry in `host_dir` that a DOS name names (see name_forms.h):
/// the name in its host form, else as written, else the first entry whose
/// DOS form matches it without regard to case; nullopt when none exists.
std::optional<std::string> find_host_name(const std::string& host_dir, const std::string& component,
                                          bool convert);

/// The host path under `root` for DOS components, each found by
/// find_host_name; the first one that does not exist and everything after
/// it are used in their host form (so a new name written in code page 932
/// is stored in UTF-8 when `convert`). `picked`, when given, receives the
/// DOS forms of the names as found (as written for the missing ones).
std::string lookup_components(const std::string& root, const std::vector<std::string>& components,
                              bool convert, std::vector<std::string>* picked = nullptr);

/// The DOS attributes of a host entry: directory, read-only (no owner write
/// bit), hidden / system / archive from the user.DOSATTRIB extended
/// attribute, hidden for a name beginning with a dot. nullopt (errno set)
/// when the entry does not exist.
std::optional<uint8_t> host_attributes(const std::string& host_path);

/// The attributes (as host_attributes), kind, size and time of a host
/// entry, following links; nullopt (errno set) when it does not exist.
std::optional<HostEntry> host_entry(const std::string& host_path);

/// Stores read-only in the permission bits and hidden / system / archive in
/// user.DOSATTRIB (removed when none of them is set). False with errno set,
/// ENOTSUP when such bits must be stored where extended attributes are missing.
bool set_host_attributes(const std::string& host_path, uint8_t attributes);

bool host_exists(const std::string& host_path);

/// A regular file that the host may execute.
bool host_is_executable(const std::string& host_path);
/// True when both paths name the same host entry.
bool same_host_entry(const std::string& a, const std::string& b);

}  // namespace dos::posix
