// Paths. Gauges name Windows paths relative to the host's folder ("NavData\idx.dat",
// ".\Pelto-GPS.dat"); they are resolved here against the host folder, backslashes as separators.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The folder relative paths resolve against; defaults to the process's working folder.
void path_set_base(const std::string& folder);
std::string path_base();

// "a\b.dat" -> "<base>/a/b.dat"; ".\x" -> "<base>/x"; absolute paths ("/x", "C:\x" is not one)
// stay as they are apart from the separators.
std::string path_resolve(const std::string& windows_path);

// fopen after path_resolve, of a regular file only (a FIFO or a device gives nullptr at once).
std::FILE* file_open(const char* windows_path, const char* mode);
// remove after path_resolve; true when the file was removed.
bool file_remove(const char* windows_path);

// Host side. A new empty folder, readable by its owner only, in the system's folder for temporary
// files, its name `prefix` and a unique ending; "" when none could be made.
std::string folder_make_temporary(const std::string& prefix);
// Makes `link` (a path of this system, which must not exist) stand for `target`, a file or a
// folder, as a symbolic link; where the system allows none for a file, a copy of it. False when
// neither could be made.
bool path_link(const std::string& target, const std::string& link);

} // namespace platform
