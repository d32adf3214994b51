// The test program compiles the player's source without the rest of the gauge runtime: it is no
// module, and the player's own module is the fixture the tests load.
#include "runtime/frame.h"

module_handle module_instance() {
    return 0;
}
