// GPS switch: the push button of the avionics master switch, with its caption.
#pragma once

#include "gauges/avionics_switch/layout.h"
