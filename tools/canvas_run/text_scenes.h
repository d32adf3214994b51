// The canvas benchmark's text scenes, shared by bench_canvas and canvas-time (which times them in
// both builds, so the Windows build under wine gives GDI's figures beside this canvas's).
#pragma once

#include "scene.h"

#include "platform/canvas.h"

#include <string>

namespace scene {

// The face, size and text of the centred text scene.
inline const platform::font_description CENTRED_TEXT_FONT{-14, 0, 1, 0x31, "Arial"};
inline constexpr const char CENTRED_TEXT[] = "ALT 12345";
inline constexpr int CENTRED_TEXT_LENGTH = sizeof CENTRED_TEXT - 1;

// The font of the centred text scene at the n-th of 64 sizes (8 to 71 pixels): more sizes in
// turn than the canvas keeps faces for, so each is made from nothing.
platform::font_description centred_text_font_sized(int n);

// Selects the centred text scene's state (transparent white text centred on its baseline) and
// `font` into `c`; returns the font selected before.
platform::font_handle begin_centred_text(platform::canvas& c, platform::font_handle font);

// Draws the centred text in a new font made from `d`, then selects `current` again and deletes it.
void draw_centred_text_in_new_font(platform::canvas& c, platform::font_handle current,
                                   const platform::font_description& d);

// The pfd_dense scene read from `scenes_folder` with 40 texts after it (the tape labels, rolling
// digits and annunciations of a primary flight display). False with *error set when it does not
// read.
bool dense_picture_scene(const std::string& scenes_folder, scene_file* out, std::string* error);

} // namespace scene
