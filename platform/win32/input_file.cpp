/*
 * Checks that a path names a regular file within a size limit, and reads such a file whole into
 * memory. Reading starts with the same check, then counts the bytes again, since the file may grow
 * in between. An empty problem means success; otherwise it holds the reason and no bytes are
 * returned.
 */
#include "platform/input_file.h"

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

std::string too_large(std::uint64_t limit) {
    return "larger than " + std::to_string(limit) + " bytes, the most it may hold";
}

// What keeps `path` from being read is no regular file of at most `limit` bytes; "" when it is one.
std::string check(const std::string& path, std::uint64_t limit, bool* missing) {
    namespace fs = std::filesystem;
    // System calls end a name at the first NUL, so a different file would be examined.
    if (path.find('\0') != std::string::npos) return "its name holds a NUL byte";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        *missing = !fs::exists(status);
        return "cannot be opened: " + (ec ? ec.message() : std::string("no such file"));
    }
    if (!fs::is_regular_file(status)) return "not a regular file";
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (size > limit) return too_large(limit);
    return {};
}

} // namespace

input_file input_file_check(const std::string& path, std::uint64_t limit) {
    input_file result;
    result.problem = check(path, limit, &result.missing);
    return result;
}

input_file input_file_read(const std::string& path, std::uint64_t limit) {
    input_file result = input_file_check(path, limit);
    if (!result.problem.empty()) return result;
    std::ifstream in(path, std::ios::binary);
    char buffer[1 << 16];
    // The last block usually comes up short, which fails the stream although its bytes count:
    // 70000 bytes arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto got = static_cast<std::uint64_t>(in.gcount());
        // The bytes held never exceed the limit, so this subtraction cannot wrap.
        if (got > limit - result.bytes.size()) {
            result.problem = too_large(limit);
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // A stream that never opened has not reached its end either, so it is reported here too.
    if (!in.eof() && result.problem.empty()) result.problem = "cannot be read";
    if (!result.problem.empty()) result.bytes.clear();
    return result;
}

} // namespace platform
