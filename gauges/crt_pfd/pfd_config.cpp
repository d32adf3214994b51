// The per-aircraft configuration file: speed limits by flap detent and the decision height.
#include "pfd.h"

#include "platform/path.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t KEY_LENGTH = 17;
constexpr std::size_t LINE_BUFFER = 260;

const char* const STALL_KEYS[9] = {
    "StallSpeedFlap40=", "StallSpeedFlap30=", "StallSpeedFlap25=",
    "StallSpeedFlap15=", "StallSpeedFlap10=", "StallSpeedFlap05=",
    "StallSpeedFlap02=", "StallSpeedFlap01=", "StallSpeedFlap00=",
};
const char* const MAX_KEYS[8] = {
    "Maxi_SpeedFlap40=", "Maxi_SpeedFlap30=", "Maxi_SpeedFlap25=", "Maxi_SpeedFlap15=",
    "Maxi_SpeedFlap10=", "Maxi_SpeedFlap05=", "Maxi_SpeedFlap02=", "Maxi_SpeedFlap01=",
};
const char* const DECISION_HEIGHT_KEY = "Decision_Height =";

// Every key in file order with the field it sets.
template <typename Visit> void for_each_key(pfd_config& c, Visit visit) {
    for (int i = 0; i < 9; ++i)
        visit(STALL_KEYS[i], c.stall_speed[i]);
    for (int i = 0; i < 8; ++i)
        visit(MAX_KEYS[i], c.max_speed[i]);
    visit(DECISION_HEIGHT_KEY, c.decision_height);
}

// The decimal number at the start of `text` (leading blanks, a sign, digits; 0 without digits), as
// atoi reads it, but held within the 32-bit range where atoi's result would be undefined.
i32 number_at(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<i32>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void read_lines(pfd_config& config, std::FILE* file) {
    char buffer[LINE_BUFFER];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        buffer[std::strcspn(buffer, "\r\n")] = '\0';
        const char* line = buffer + std::strspn(buffer, " \t");
        if (*line == '\0') continue;
        for_each_key(config, [&](const char* key, i32& field) {
            if (std::strncmp(line, key, KEY_LENGTH) == 0) field = number_at(line + KEY_LENGTH);
        });
    }
}

void write_defaults(pfd_config& config, std::FILE* file, const std::string& module_name) {
    std::fprintf(file, "%s%s\n", "// Config file for ", module_name.c_str());
    std::fprintf(file, "%s\n\n", "// WARNING : Modify only numbers !");
    for (int i = 0; i < 9; ++i)
        std::fprintf(file, "%s%d\n", STALL_KEYS[i], config.stall_speed[i]);
    std::fprintf(file, "\n");
    for (int i = 0; i < 8; ++i)
        std::fprintf(file, "%s%d\n", MAX_KEYS[i], config.max_speed[i]);
    std::fprintf(file, "\n");
    std::fprintf(file, "%s%d\n", DECISION_HEIGHT_KEY, config.decision_height);
    std::fprintf(file, "\n");
}

} // namespace

void pfd_config_load(pfd_config& config, const std::string& path, const std::string& module_name) {
    if (std::FILE* file = platform::file_open(path.c_str(), "r")) {
        read_lines(config, file);
        std::fclose(file);
        return;
    }
    if (std::FILE* file = platform::file_open(path.c_str(), "w")) {
        write_defaults(config, file, module_name);
        std::fclose(file);
    }
}
