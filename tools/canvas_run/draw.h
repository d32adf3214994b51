// Draws a scene onto a fresh platform surface through the platform canvas.
#pragma once

#include "bmp.h"
#include "scene.h"

#include <string>

namespace scene {

// On failure (a surface step that fails) returns false with *error set.
bool draw_scene(const scene_file& file, picture* out, std::string* error);

} // namespace scene
