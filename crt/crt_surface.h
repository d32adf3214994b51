// The CRT display runtime: the element frame of a CRT display, its off-screen surface with the
// palette and the 16 colour slots of the background picture's colour strip, the copies between
// the surface and the icon's two pictures, clearing, point rotation and the reporting of
// surface failures (a message box and a line in the display's ".err" log, once per failing step).
//
// A display keeps one crt_surface, naming its gauge header and its two elements, calls
// surface_release and surface_create at every initialize, surface_release at kill, draws through
// `context` with the slot pens and brushes, and calls surface_copy_out after every drawing.
#pragma once

#include "platform/surface.h"
#include "runtime/elements.h"

#include <array>
#include <memory>

constexpr i32 CRT_BACKGROUND_PICTURE = 4096; // background colour and the colour strip
constexpr i32 CRT_ICON_PICTURE = 8192; // and 8195: the two pictures the surface is copied into
constexpr int CRT_SLOT_COUNT = 16;

// The element frame: the root shows picture 4096, its one child is the icon whose pictures
// receive the surface. The icon's callback is the display's change detector.
constexpr static_element crt_background_element(gauge_header* gauge, element_header** children,
                                                failure_entry* failures = nullptr) {
    return {.header = {.element_type = ELEMENT_STATIC,
                       .resource_id = CRT_BACKGROUND_PICTURE,
                       .position = {0, 0},
                       .gauge = gauge,
                       .children = children,
                       .failures = failures,
                       .image_flags = IMAGE_FLAGS_BACKGROUND}};
}
constexpr icon_element crt_icon_element(gauge_header* gauge, element_callback change_detector,
                                        failure_entry* failures = nullptr) {
    return {.header = {.element_type = ELEMENT_ICON,
                       .resource_id = CRT_ICON_PICTURE,
                       .position = {0, 0},
                       .gauge = gauge,
                       .failures = failures,
                       .image_flags = IMAGE_FLAGS_CHILD},
            .callback = change_detector,
            .picture_count = 2};
}

struct crt_surface {
    // Set by the display.
    gauge_header* gauge = nullptr;        // its name names the messages and the log
    static_element* background = nullptr; // picture 4096 once installed
    icon_element* icon = nullptr;         // pictures 8192 and 8195 once installed

    // The platform objects: the device, its second interface, the surface, its third interface.
    std::shared_ptr<platform::draw_device> device;
    std::shared_ptr<platform::draw_device> device2;
    std::shared_ptr<platform::surface> surface;
    std::shared_ptr<platform::surface> surface3;
    platform::canvas* context = nullptr; // absent while the surface is not ready

    std::uint8_t* pixels = nullptr; // where the surface's pixels lie
    int pitch = 0;                  // the surface's bytes per row

    bool surface_failed = false; // set by the first failing step; never cleared
    bool row_copy_mode = false;  // pitches differ: copies go row by row

    std::array<u32, CRT_SLOT_COUNT> slot_colour{}; // 0x00BBGGRR
    std::array<platform::pen_handle, CRT_SLOT_COUNT> slot_pen{};
    std::array<platform::brush_handle, CRT_SLOT_COUNT> slot_brush{};
    u32 background_index = 0;  // colour strip pixel 16
    u32 background_colour = 0; // its colour, 0x00BBGGRR

    std::array<platform::palette_entry, 256> palette_table{};
};

void surface_create(crt_surface& crt);
void surface_release(crt_surface& crt);
// Both icon pictures receive the surface's pixels; nothing while surface_failed.
void surface_copy_out(crt_surface& crt);
// Icon picture 0 into the surface (the start-up picture).
void surface_copy_in(crt_surface& crt);
// Pixel value 0 (see-through) over the rectangle; right and bottom outside.
void surface_clear(crt_surface& crt, int left, int top, int right, int bottom);

// Turns a point in place about (cx, cy) by `angle` radians, counter-clockwise on the screen,
// with the integer arithmetic the displays' tick positions rely on.
void rotate_point(platform::point& p, int cx, int cy, double angle);

// The icon's value alternates with every new picture, so that the host shows the icon again.
inline int icon_frame_flip(int icon_frame) {
    return icon_frame == 0 ? 1 : 0;
}
