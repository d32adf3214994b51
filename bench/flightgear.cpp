// Following FlightGear: a packet read and set into the variables (what every frame does with the
// newest packet), and a whole packet through the UDP socket to the variables, as the source takes
// it at the start of a frame.
#include "core/panel.h"
#include "core/variables.h"
#include "sources/flightgear_source.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string a_packet() {
    const host::fg_table& table = host::fg_tables().front();
    char version[16];
    std::snprintf(version, sizeof version, "%08x", table.version());
    std::string line = std::string(host::FG_PROTOCOL_MAGIC) + "," + table.name + "," + version;
    for (const host::fg_row* row : table.out_rows())
        line += row->type == host::fg_type::text   ? ",SFO"
                : row->type == host::fg_type::mode ? ",dg-heading-hold"
                                                   : ",123.456789";
    return line + "\n";
}

void BM_PacketReadAndApply(benchmark::State& state) {
    const std::string packet = a_packet();
    host::variable_store vars;
    for (auto _ : state) {
        host::fg_packet p;
        if (host::fg_packet_read(packet.data(), packet.size(), &p) != host::fg_fault::none)
            state.SkipWithError("not read");
        host::fg_packet_apply(p, vars);
        benchmark::DoNotOptimize(vars.read_number(61));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.size()));
}
BENCHMARK(BM_PacketReadAndApply);

// A datagram sent on 127.0.0.1, then the source's start of a frame that takes and applies it.
void BM_PacketThroughTheSocket(benchmark::State& state) {
    host::panel panel(PANEL_SIM_DIR);
    host::flightgear_source source(panel, host::fg_address{"127.0.0.1", 47801});
    source.say = [](const std::string&) {};
    if (!source.start().empty()) {
        state.SkipWithError("no port");
        return;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(47801);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string packet = a_packet();
    for (auto _ : state) {
        sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        source.advance(0);
    }
    close(fd);
    if (source.counts().taken != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("packets lost");
}
BENCHMARK(BM_PacketThroughTheSocket);

} // namespace
BENCHMARK_MAIN();
