// What the artwork program does, callable from tests.
#pragma once

#include "indexed_picture.h"
#include "registry.h"

#include <ostream>
#include <string>
#include <string_view>

namespace artwork {

// Draws one picture at its declared size and reduces it to 8 bits.
indexed_picture render(const picture_plan& plan);

// Writes <outdir>/BITMAP_<id>.bmp for every picture of the deliverable. Returns the exit status:
// 0 on success, 1 (with a message on `errors`) for an unknown deliverable or a failed picture.
int run(std::string_view deliverable_name, const std::string& outdir, std::ostream& errors);

} // namespace artwork
