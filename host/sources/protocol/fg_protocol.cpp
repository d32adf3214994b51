// fg_protocol DIR: writes FlightGear's protocol files of every built-in table into DIR (the
// build runs it; FlightGear reads DIR through --data=DIR/..).
#include "sources/flightgear_map.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

// Exits with 0 when all files are written, 1 when a directory or file fails and 2 for a wrong
// argument count, so a build step can stop on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fg_protocol DIR\n");
        return 2;
    }
    try {
        // Creates missing parents too and accepts a directory that already exists; other failures
        // throw and end in the catch below.
        std::filesystem::create_directories(argv[1]);
        for (const host::fg_table& table : host::fg_tables()) {
            for (const char* direction : {"out", "in"}) {
                const std::string path =
                    std::string(argv[1]) + "/" + host::fg_protocol_name(table, direction) + ".xml";
                // Binary mode keeps line ends as generated on every platform.
                std::ofstream out(path, std::ios::binary);
                out << (direction[0] == 'o' ? host::fg_protocol_out(table)
                                            : host::fg_protocol_in(table));
                // Also catches a failed open, which leaves the stream in a failed state.
                if (!out) {
                    std::fprintf(stderr, "fg_protocol: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fg_protocol: %s\n", e.what());
        return 1;
    }
    return 0;
}
