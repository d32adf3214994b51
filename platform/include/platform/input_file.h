// Outside files as the host and its tools read them: panel.cfg, pictures, scenarios, the
// navigation data, the window state, modules before they are loaded. One way of opening them for
// every reader, so that none of them can be held up or run out of memory by what it is given:
// only a regular file is read (a FIFO or a device is refused without waiting on it), and only up
// to a bound its reader names (a file that grows while it is read included).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct input_file {
    std::string bytes;    // the whole file when `error` is empty
    std::string problem;  // "" when read, else what was wrong ("a FIFO, not a regular file")
    bool missing = false; // nothing of that name (a reader may then fall back to a default)
};

// Reads all of `path`, a path of this system, when it names a regular file of at most `limit`
// bytes.
input_file input_file_read(const std::string& path, std::uint64_t limit);

// The same checks without the reading (for a file another service opens, as the dynamic loader
// does a module): `bytes` stays empty.
input_file input_file_check(const std::string& path, std::uint64_t limit);

} // namespace platform
