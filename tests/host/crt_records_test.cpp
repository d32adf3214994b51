// The two CRT displays as the host reads their records: one width on the panel (their pictures
// are one size) and, on both elements of each, the panel's power failure {1, 3}.
#include "core/panel.h"
#include "element_check.h"

#include <gtest/gtest.h>

namespace {

struct crt_display {
    const char* module;
    const char* gauge_name;
};

const crt_display DISPLAYS[] = {{"crt_pfd", "Vitrel.PFD"}, {"crt_nd", "Vitrel.ND"}};

TEST(crt_display_records, width_and_failure_record_of_both_elements) {
    for (const crt_display& d : DISPLAYS) {
        host::panel host{PANEL_SIM};
        host::gauge_instance& gauge = host.load(d.module);
        host.install(gauge);
        ASSERT_TRUE(host.take_problems().empty()) << d.module;
        EXPECT_STREQ(gauge.header->name, d.gauge_name);
        EXPECT_EQ(gauge.header->size_x_mm, 89u) << d.module;
        ASSERT_EQ(gauge.elements.size(), 2u) << d.module; // the background and the screen's icon
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(std::string(d.module) + " element " + std::to_string(n));
            expect_failure_record(*gauge.element(n)->element, 1, 3); // the element disappears
        }
    }
}

} // namespace
