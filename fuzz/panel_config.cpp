// panel.cfg: the parser on any text, then the layout built from what it accepted (with no modules,
// so every gauge is reported missing and every window gets the grey stand-in picture), sized for a
// small screen and composed with its sub-panels in frames, with a few screen points located on it.
#include "core/panel.h"
#include "core/panel_layout.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// An empty simulator folder: no Gauges, no pictures beside the configuration.
const std::string& empty_folder() {
    static const std::string folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "fuzz_panel_config";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    host::panel_config config = host::panel_config_parse(text, "fuzz.cfg");
    static host::panel host(empty_folder()); // holds no gauge between inputs: none can load
    host::panel_layout layout(host, config, empty_folder());
    volatile std::size_t count = config.windows.size() + layout.problems().size();
    (void)count;
    if (layout.windows().empty()) return 0;
    const int width = 64, height = 48;
    double scale = layout.scale_for(width, height);
    volatile int screen = layout.screen_width(scale) + layout.screen_height(scale);
    (void)screen;
    // Sub-panels in frames of a bar above each, as the window shows them.
    layout.set_frames(
        {[](const platform::rect& w) {
             return platform::rect::sized(w.left, w.top - 4, w.width(), 4);
         },
         [](int w, int h, const std::string&) { return host::image(w, h, 0xFFFFFF); }});
    host::image picture = layout.compose(width, height);
    for (int y = 0; y < height; y += 16)
        for (int x = 0; x < width; x += 16) {
            layout.locate(x, y);
            layout.frame_at(x, y);
        }
    if (!text.empty()) layout.toggle(static_cast<unsigned char>(text[0]) % 100);
    return 0;
}
