// Scenario expectations on the whole panel picture: what a pilot sees where the gauges meet, and
// what gauges draw beyond their own pictures.
#include "scenario.h"

namespace host {
namespace {

void expect_panel_pixel(scenario_context& c, const scenario_args& a) {
    // expect panel-pixel X Y R G B [TOLERANCE]: a pixel of the panel picture as `png FILE` writes
    // it
    c.need(a, 5, 6);
    int x = static_cast<int>(c.integer(a[0], "x")), y = static_cast<int>(c.integer(a[1], "y"));
    image picture = c.host.compose();
    if (!picture.contains(x, y))
        c.fail("pixel " + a[0].text + " " + a[1].text + " lies outside the panel (" +
               std::to_string(picture.width) + "x" + std::to_string(picture.height) + ")");
    c.colour(picture.at(x, y), a, 2, "panel pixel " + a[0].text + " " + a[1].text);
}

} // namespace

void add_panel_commands(scenario_registry& r) {
    r.add({"expect panel-pixel", "expect panel-pixel X Y R G B [TOLERANCE]", expect_panel_pixel});
}

} // namespace host
