// FlightGear's packet reader on any datagram, as it comes and behind the header of a built-in
// table (so that the fields are reached whatever the tables' versions): a packet it takes holds
// one field per out row of its table, each text fits a text token, every number is finite, and
// applying it and writing the variables back give a line.
#include "sources/flightgear_packet.h"
#include "core/variables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void read(const std::string& datagram) {
    host::fg_packet packet;
    if (host::fg_packet_read(datagram.data(), datagram.size(), &packet) != host::fg_fault::none)
        return;
    if (packet.table == nullptr || packet.fields.size() != packet.table->out_rows().size())
        __builtin_trap();
    for (const host::fg_field& f : packet.fields)
        if (!std::isfinite(f.number) || f.text.size() >= host::TEXT_CAPACITY) __builtin_trap();
    static host::variable_store vars;
    host::fg_packet_apply(packet, vars);
    std::string back = host::fg_packet_write(*packet.table, vars);
    if (back.empty() || back.back() != '\n') __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string datagram(reinterpret_cast<const char*>(data), size);
    read(datagram);
    if (size == 0) return 0;
    const auto& tables = host::fg_tables();
    const host::fg_table& table = tables[data[0] % tables.size()];
    char version[16];
    std::snprintf(version, sizeof version, "%08x", table.version());
    read(std::string(host::FG_PROTOCOL_MAGIC) + "," + table.name + "," + version + "," +
         datagram.substr(1));
    return 0;
}
