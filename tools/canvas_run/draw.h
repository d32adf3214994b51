// Draws a scene onto a fresh platform surface through the platform canvas.
#pragma once

#include "bmp.h"
#include "scene.h"

#include "platform/surface.h"

#include <memory>

#include <string>

namespace scene {

// A surface made the way a display builds its own (size, depth and palette from the scene),
// with its drawing context, each step checked: false with *error set when one fails.
struct scene_surface {
    std::shared_ptr<platform::draw_device> device;
    std::shared_ptr<platform::surface> target;
    platform::canvas* context = nullptr;

    bool create(const scene_file& file, std::string* error);
};

// Runs the scene's commands on a surface made for it.
void draw_commands(const scene_file& file, scene_surface& s);

// On a fresh surface; on failure (a surface step that fails) returns false with *error set.
bool draw_scene(const scene_file& file, picture* out, std::string* error);

} // namespace scene
