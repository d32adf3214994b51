/*
 * Sets up and draws the centred text with fonts made on demand, and builds the dense scene by
 * adding generated commands to a scene file's text before parsing it all in one pass.
 */
#include "text_scenes.h"

#include <fstream>
#include <sstream>

namespace scene {

platform::font_description centred_text_font_sized(int n) {
    platform::font_description d = CENTRED_TEXT_FONT;
    // n = 6 gives -14; n = 64 wraps round to -8.
    d.height = -(8 + n % 64);
    return d;
}

platform::font_handle begin_centred_text(platform::canvas& c, platform::font_handle font) {
    const platform::font_handle before = c.select(font);
    c.set_background_mode(platform::BACKGROUND_TRANSPARENT);
    c.set_text_colour(platform::rgb(255, 255, 255));
    c.set_text_align(platform::ALIGN_CENTRE | platform::ALIGN_BASELINE);
    return before;
}

void draw_centred_text_in_new_font(platform::canvas& c, platform::font_handle current,
                                   const platform::font_description& d) {
    const platform::font_handle made = platform::create_font(d);
    c.select(made);
    c.text_out(128, 128, CENTRED_TEXT, CENTRED_TEXT_LENGTH);
    // Puts the caller's font back first, so the new one is no longer selected when it is deleted.
    c.select(current);
    platform::delete_object(made);
}

bool dense_picture_scene(const std::string& scenes_folder, scene_file* out, std::string* error) {
    std::ifstream in(scenes_folder + "/pfd_dense.scn");
    if (!in) {
        *error = scenes_folder + "/pfd_dense.scn does not open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    text << "font 11\ntextcolour 255 255 255\nbkmode transparent\nalign 26\n";
    // Five columns by eight rows: i = 7 puts "700" at 100, 40.
    for (int i = 0; i < 40; ++i)
        text << "text " << 20 + (i % 5) * 40 << ' ' << 10 + (i / 5) * 30 << " \"" << 100 * i
             << "\"\n";
    return parse_scene(text, out, error);
}

} // namespace scene
