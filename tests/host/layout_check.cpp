// Compiled for a 32-bit target by the records.layout_32bit test: the static_asserts in these
// headers check every size and offset of the module records and the service table.
#include "gauges/gps_unit/gps_format.h"
#include "runtime/elements.h"
#include "runtime/gauge.h"
#include "runtime/host.h"

static_assert(sizeof(void*) == 4, "this check must be compiled for a 32-bit target");
