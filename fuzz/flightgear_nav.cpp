// FlightGear's navigation files as the navdata builder reads them: the input, gunzipped when it is
// gzip-compressed, parsed as a NAV 810 nav.dat and as a FIX 600 fix.dat.
#include "flightgear.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The input goes through a file, as the builder reads its sources; removed at the end of the run.
struct input_file {
    std::string path = "/tmp/fuzz-flightgear-" + std::to_string(getpid()) + ".dat";
    ~input_file() { std::remove(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const input_file file;
    const std::string& path = file.path;
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    std::string text, error;
    if (!navdata::read_gzip_or_plain(path, &text, &error)) return 0;
    std::vector<navdata::fg_navaid> navaids;
    std::vector<navdata::fg_fix> fixes;
    std::vector<std::string> refused;
    navdata::fg_source source;
    navdata::parse_nav810(text, "nav.dat", &navaids, &source, &refused, &error);
    navdata::parse_fix600(text, "fix.dat", &fixes, &source, &refused, &error);
    for (const navdata::fg_navaid& n : navaids)
        if (n.code == navdata::fg_code::GLIDESLOPE)
            (void)(navdata::glideslope_angle(n.value) + navdata::glideslope_course(n.value));
    return 0;
}
