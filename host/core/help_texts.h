// The help texts the host shows over a mouse region, by the region's help id: the vocabulary's
// rows (runtime/vocabulary/help_table.inc).
#pragma once

#include "runtime/vocabulary/vocabulary.h"

namespace host {

using help_text_entry = vocabulary::help_info;
using vocabulary::help_text;
using vocabulary::HELP_TEXT_COUNT;
using vocabulary::HELP_TEXTS;

} // namespace host
