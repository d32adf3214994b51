// The navigation database on generated files: the input is split at its 0xFF bytes into the
// index, ndb, vor, apt and int files (missing ones stay empty, so every open status is reached),
// then the database is opened and scanned twice from a position taken from the input.
#include "navdb/nav_db.h"

#include "platform/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& folder() {
    static std::string made = [] {
        char pattern[] = "/tmp/fuzz-navdb-XXXXXX";
        const char* path = mkdtemp(pattern);
        std::string f = path ? path : "/tmp";
        ::mkdir((f + "/NavData").c_str(), 0700);
        return f;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const NAMES[] = {"idx.dat", "ndb.dat", "vor.dat", "apt.dat", "int.dat"};
    std::vector<std::string> parts(5);
    std::size_t part = 0;
    double position[2] = {0, 0};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF) {
            if (++part == 5) {
                std::memcpy(position, data + i + 1, std::min(sizeof position, size - i - 1));
                break;
            }
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    for (int f = 0; f < 5; ++f) {
        std::ofstream out(folder() + "/NavData/" + NAMES[f], std::ios::binary | std::ios::trunc);
        out << parts[static_cast<std::size_t>(f)];
    }
    platform::path_set_base(folder());
    nav_db db;
    nav_db_open(db);
    if (db.nav_db_error == 0) {
        scan_snapshot at;
        at.latitude_token = position[0];
        at.longitude_token = position[1];
        at.nd_range = 40;
        std::memcpy(at.nav1_ident, parts[0].data(), std::min<std::size_t>(5, parts[0].size()));
        for (int range : {40, 640}) {
            at.nd_range = range;
            nav_db_request_scan(db, 2);
            if (nav_db_poll(db, at)) nav_db_wait(db);
        }
    }
    nav_db_close(db);
    return 0;
}
