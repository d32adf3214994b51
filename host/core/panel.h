// The development host's panel: loads gauge modules from its simulator folder, serves the host
// services, keeps the simulator variables, draws every gauge and passes the mouse to them.
//
// One panel per process, as in the simulator: the host services find it through active_panel().
// Every call into a gauge comes from the thread that drives the panel.
#pragma once

#include "events.h"
#include "image.h"
#include "picture.h"
#include "sim_clock.h"
#include "variables.h"

#include "platform/font.h"
#include "platform/keys.h"
#include "platform/library.h"
#include "platform/surface.h"
#include "runtime/host.h"

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A clear error of the host: a module that is not a gauge, a missing picture, an unknown token.
struct host_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct element_kind;
class compositor;

// The farthest a gauge is placed from its window's origin, and the widest and tallest it is
// scaled to, in pixels.
constexpr int PANEL_COORDINATE_MAX = 16384;

// The host's record of one element, reached through the element's host_state field.
struct element_state {
    element_header* element = nullptr;
    const element_kind* kind = nullptr;             // nullptr for a type the host does not know
    int index = 0;                                  // depth first, root 0
    std::vector<std::unique_ptr<picture>> pictures; // static/needle/slider: 1; icon: count;
                                                    // moving and sprite: picture and mask
    std::vector<icon_picture_slot> icon_slots;
    std::vector<char> text;         // string buffer, char_count + 1 bytes
    platform::font* font = nullptr; // string: the face at the size that fits its box, once chosen
    bool font_chosen = false;
    double shown = 0;           // the value the element shows after the last update
    bool value_changed = false; // icon: its value differs from the one before the last update
    bool updated = false;       // icon: updated at least once, so `shown` is a value it showed
    double needle_angle = 0;    // degrees clockwise from +x
    int icon_index = -1;        // the picture drawn, -1 for none
    double offset_x = 0, offset_y = 0; // slider, moving and sprite offsets (a sprite's along its
                                       // turned axes), gauge pixels, y down
    double sprite_angle = 0;           // sprite turn in degrees clockwise
};

// One gauge on the panel.
struct gauge_instance {
    std::string name; // the deliverable (module file name without .gau)
    std::string path;
    platform::library* library = nullptr;
    gauge_linkage* linkage = nullptr;
    gauge_import_table* imports = nullptr;
    gauge_header* header = nullptr;
    module_handle instance = 0;

    int x = 0, y = 0;          // placement on the panel picture
    int width = 0, height = 0; // size on the panel picture
    bool installed = false;

    mouse_rect* rects = nullptr;
    bool mouse_live = false;

    std::size_t sounds = 0; // clicks the module started since the last sound expectation

    std::vector<std::unique_ptr<element_state>> elements; // depth first, root first
    // The size of the root picture in the gauge's own pixels (1 x 1 without one), from install;
    // its drawing is kept by the panel's compositor.
    int pixel_width = 0, pixel_height = 0;
    // The size its root picture is scaled to, every other picture by the same factors (0 x 0: as
    // the module holds them): a display that draws its own picture drawn alone at a window's size.
    // Its place on the panel stays; kept through a reload. And the root picture's size as the
    // module holds it (from install).
    int picture_width = 0, picture_height = 0;
    int own_width = 0, own_height = 0;
    bool geometry_scaled = false; // its element records are at that size (scale_geometry)

    element_state* element(int index) {
        return index >= 0 && index < static_cast<int>(elements.size()) ? elements[index].get()
                                                                       : nullptr;
    }
    int gauge_width() const { return pixel_width; }
    int gauge_height() const { return pixel_height; }
    // How much larger than the module holds them its pictures are (1 x 1 unscaled).
    platform::inch_scale picture_scale() const {
        if (picture_width <= 0 || own_width <= 0 || own_height <= 0) return {};
        return {static_cast<double>(picture_width) / own_width,
                static_cast<double>(picture_height) / own_height};
    }
};

// What a click does: the child box under the pointer and its help text id.
struct mouse_hit {
    const mouse_rect* child = nullptr; // nullptr: nothing to act on
    i32 cursor = CURSOR_NONE;
    u32 help_id = 0;
};

class panel {
public:
    explicit panel(std::string sim_folder);
    ~panel();
    panel(const panel&) = delete;
    panel& operator=(const panel&) = delete;

    const std::string& sim_folder() const { return sim_folder_; }
    variable_store& vars() { return vars_; }
    picture_format& pictures() { return picture_format_; }
    double pixels_per_mm = 3.2;

    // Gauges: load (module init), install (install + initialize), frame, kill, unload.
    gauge_instance& load(const std::string& name);
    void install(gauge_instance& gauge, u32 parameter = 0);
    void initialize(gauge_instance& gauge);
    void update(gauge_instance& gauge);
    void draw(gauge_instance& gauge);
    void generate(gauge_instance& gauge, u32 parameter = 0);
    u32 query(gauge_instance& gauge);
    void kill(gauge_instance& gauge);
    void unload(gauge_instance& gauge); // kills first when installed; removes it from the panel
    // Every gauge killed and its module unloaded (in the reverse order), then each loaded again
    // and installed where it was, in the panel's order: the panel as it started, the gauges' own
    // state included. The gauge records stay where they are; a module that no longer loads is
    // reported and stays out.
    void reload_all();
    // One gauge killed, its module unloaded, loaded again and installed where it was.
    void reload(gauge_instance& gauge);
    // The gauge loaded anew (reload) with its pictures scaled so that its root picture is width x
    // height (0 x 0: as the module holds them), its place on the panel kept; nothing when they are
    // so already. A display that computes its geometry from its picture then draws at that size.
    void scale_pictures(gauge_instance& gauge, int width, int height);
    // The same without loading the module anew, so that the gauge keeps its state and does not
    // start up again: the installed gauge killed and installed again, then generated (`reinstall`),
    // or its pictures installed anew and the gauge initialized again. Its icons show what they
    // showed, scaled, until it draws into them. For a display whose module allows it.
    void resize_pictures(gauge_instance& gauge, int width, int height, bool reinstall);
    // Throws host_error when the size (given, or from the gauge's millimetres) or the height that
    // follows from the gauge's proportions is beyond PANEL_COORDINATE_MAX.
    void place(gauge_instance& gauge, int x, int y, int width = 0);

    gauge_instance* find(const std::string& name);
    const std::vector<std::unique_ptr<gauge_instance>>& gauges() const { return gauges_; }

    // One frame: the simulator clock moved on by the time passed, held-mouse repeats, then update
    // of every gauge, then draw of every gauge.
    void frame();
    sim_clock& clock() { return clock_; }
    std::uint64_t frames() const { return frames_; }

    // Every gauge's drawing and the screen composed of them.
    host::compositor& compositor() { return *compositor_; }
    // The whole panel: every gauge scaled to its place (compositor::compose_panel).
    image compose(int width = 0, int height = 0);

    // Mouse, in gauge pixels of one gauge.
    mouse_hit hit_test(gauge_instance& gauge, int x, int y);
    void mouse_down(gauge_instance& gauge, int x, int y);
    void mouse_move(int x, int y); // gauge pixels of the gauge that has the button
    void mouse_up();
    bool mouse_held() const { return held_gauge_ != nullptr; }
    // Frames a repeating box waits after the click before it repeats: 0 in scenarios (one repeat
    // every frame while held), about a third of a second in the window, so a quick click on a
    // stepping knob steps once.
    int repeat_delay_frames = 0;

    // Events sent by gauges (and their effects on the variables).
    void send_event(u32 id, i32 parameter);
    const std::vector<sent_event>& events() const { return events_; }
    // The simulator's selection id (see selection_id), which strings' highlight-range tables light.
    u32 simulator_selection() const { return selection_id(radio_selection_); }

    // Failures (failure_key of the elements' failure records) the host has active.
    std::set<u32>& failures() { return failures_; }
    // An active failure with action 0 freezes the element's values; any other action hides it.
    bool frozen(const element_header& element) const { return failure_applies(element, true); }
    bool hidden_by_failure(const element_header& element) const {
        return failure_applies(element, false);
    }

    // How the host's core says what goes wrong: a call it refuses throws host_error; a problem it
    // carries on from (unknown tokens, missing pictures) is reported, and a scenario fails on it;
    // a notice (an event without effect, what a variable source cannot give) only informs, through
    // on_notice, or as "panel: ..." on standard error without one.
    void report(const std::string& problem);
    std::vector<std::string> take_problems();
    void notice(const std::string& line) const;
    std::function<void(const std::string&)> on_notice;

    // Hooks for front ends and tests.
    std::function<void(const sent_event&)> on_event;
    // Run at the start and at the end of every frame: a scenario's variable source takes what
    // arrived before it and passes on what its events changed after it.
    std::function<void()> on_frame_start, on_frame_end;
    // Runs once, right after the next frame (a scenario key press is released so).
    void after_next_frame(std::function<void()> action) {
        after_frame_.push_back(std::move(action));
    }

    // Host services, reached through active_panel() by the service table.
    u32 service_install(element_header* root, u32 parameter);
    u32 service_initialize(element_header* root);
    u32 service_update(element_header* root);
    u32 service_draw(element_header* root);
    u32 service_kill(element_header* root);
    u32 service_mouse_prepare(mouse_rect* rects, gauge_header* header, u32* size);
    u32 service_mouse_register(mouse_rect* rects, gauge_header* header, bool live);
    u32 service_var_bind(module_var* var);
    u32 service_var_read(module_var* var);

private:
    gauge_instance* owner(element_header* root);
    gauge_instance* owner(gauge_header* header);
    void update_element(element_state& state);
    void refresh(module_var& var, bool frozen);
    bool failure_applies(const element_header& element, bool freeze) const;
    bool fill(module_var& var); // from the variables, or a reported unknown token
    void act(const mouse_rect& child, int x, int y, u32 why);
    void close_module(gauge_instance& gauge); // kill, module_deinit, library closed
    void load_again(gauge_instance& gauge);

    // Marks the gauge the host is calling into, for the duration of a call (its key polls are
    // its own, platform/keys.h; the surfaces it makes are shown at its pictures' scale).
    struct call_scope {
        panel& host;
        gauge_instance* saved;
        call_scope(panel& p, gauge_instance* g) : host(p), saved(p.current_) {
            p.current_ = g;
            enter(g);
        }
        ~call_scope() {
            host.current_ = saved;
            enter(saved);
        }
        static void enter(gauge_instance* g) {
            platform::key_set_poller(g);
            platform::surface_set_inch_scale(g != nullptr ? g->picture_scale()
                                                          : platform::inch_scale{});
        }
    };

    std::string sim_folder_;
    std::unique_ptr<host::compositor> compositor_;
    variable_store vars_;
    picture_format picture_format_;
    std::vector<std::unique_ptr<gauge_instance>> gauges_;
    std::vector<sent_event> events_;
    radio_selection radio_selection_; // the radio item the generic increase and decrease act on
    sim_clock clock_{vars_};
    std::set<u32> failures_;
    std::vector<std::string> problems_;
    std::set<std::string> reported_;
    std::set<u32> unknown_events_; // events without a table row, reported once each
    gauge_instance* current_ = nullptr;
    std::uint64_t frames_ = 0;
    std::vector<std::function<void()>> after_frame_;

    gauge_instance* held_gauge_ = nullptr;
    const mouse_rect* held_child_ = nullptr;
    int held_x_ = 0, held_y_ = 0;
    int held_frames_ = 0;
};

panel* active_panel();

// The host's service table (the same for every module).
host_service_table* service_table();

} // namespace host
