/*
 * Passes each step in seconds to the shared aircraft.
 */
#include "variable_source.h"

#include "aircraft.h"

namespace host {

void aircraft_source::advance(double seconds) {
    plane_->advance(seconds);
}

} // namespace host
