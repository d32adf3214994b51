/*
 * Runs the display in a panel on a temporary simulator folder and reads its picture back pixel by
 * pixel. Values given to set() reach the picture only through later frames, so a test sets, runs
 * frames, then reads. The pixel readers share one source, the first picture of the display's
 * element 1, looked up on each call.
 */
#include "pfd_host.h"

#include "platform/clock.h"
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace pfd_test {

namespace fs = std::filesystem;

pfd_host::pfd_host(host::picture_format format, const std::string& config, bool with_switch) {
    static int count = 0;
    // Process id plus counter keeps hosts apart, both within one process and between test
    // processes running together.
    sim_ = fs::path(testing::TempDir()) /
           ("pfd-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    fs::remove_all(sim_);
    fs::create_directories(sim_ / "Gauges");
    fs::copy_file(fs::path(PFD_SIM) / "Gauges" / "crt_pfd.gau", sim_ / "Gauges" / "crt_pfd.gau");
    fs::copy_file(fs::path(PFD_SIM) / "Gauges" / "fd_switch.gau",
                  sim_ / "Gauges" / "fd_switch.gau");
    if (!config.empty()) std::ofstream(sim_ / "Gauges" / "crt_pfd.cfg") << config;
    platform::path_set_base(sim_.string());
    platform::clock_set_manual(true);
    panel_ = std::make_unique<host::panel>(sim_.string());
    panel_->pictures() = format;
    if (with_switch) panel_->install(panel_->load("fd_switch"));
    pfd_ = &panel_->load("crt_pfd");
    panel_->install(*pfd_);
}

pfd_host::~pfd_host() {
    // The panel goes first because its modules were loaded from the folder deleted below; the
    // error_code overload keeps a failed deletion from throwing out of the destructor.
    panel_.reset();
    std::error_code ec;
    fs::remove_all(sim_, ec);
}

void pfd_host::set(std::uint32_t token, double value) {
    panel_->vars().set_number(token, value);
}

void pfd_host::frame(int n) {
    for (int i = 0; i < n; ++i)
        panel_->frame();
}

void pfd_host::redraw_all() {
    // Lets the display read the variables just set, so the redraw uses them.
    frame();
    panel_->generate(*pfd_);
    frame();
}

void pfd_host::pass_hold() {
    platform::clock_advance_ms(4100);
    frame();
}

const host::picture& pfd_host::picture() const {
    const host::element_state* icon = pfd_->element(1);
    return *icon->pictures.at(0);
}

int pfd_host::index(int x, int y) const {
    const host::picture& p = picture();
    EXPECT_EQ(p.record.bytes_per_pixel, 1u);
    // Rows are pitch bytes apart, padding included: with pitch 268, pixel (3, 2) is at 539.
    return p.pixels[static_cast<std::size_t>(y) * p.record.pitch + x];
}

std::uint32_t pfd_host::rgb(int x, int y) const {
    return picture().rgb(x, y);
}

// Box {80, 64, 81, 193} covers one column of 129 pixels.
int pfd_host::count(const box& b, int wanted) const {
    int n = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            n += index(x, y) == wanted;
    return n;
}

std::vector<int> pfd_host::snapshot() const {
    std::vector<int> all;
    const host::picture& p = picture();
    for (int y = 0; y < static_cast<int>(p.height()); ++y)
        for (int x = 0; x < static_cast<int>(p.width()); ++x)
            all.push_back(index(x, y));
    return all;
}

bool pfd_host::icon_changed() const {
    return pfd_->element(1)->value_changed;
}

} // namespace pfd_test
