// What the Windows implementation keeps beside the interface's objects: the system objects behind
// a surface and its device context.
#pragma once

#include "platform/surface.h"

#include <windows.h>

namespace platform {

// The device context a canvas on `target` draws through: the DirectDraw surface's own (GetDC),
// or a memory context holding the bitmap of a surface made outside a drawing device.
HDC surface_dc_acquire(surface& target);
void surface_dc_release(surface& target, HDC dc);

} // namespace platform
