// The panel: the gauges' calls in their order, the frame, events, failures, and the element and
// variable services (the kinds of element in element_<kind>.cpp, the loader in loader.cpp, the
// mouse in mouse.cpp, the element tree drawn in renderer.cpp, every drawing kept and the screen
// composed in compositor.cpp).
#include "panel.h"

#include "compositor.h"
#include "element_kind.h"

#include "platform/audio.h"
#include "platform/keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {
namespace {

// Set by the panel's constructor and cleared at the end of its destructor; the host services reach
// the panel through it.
panel* the_panel = nullptr;

// Walks an element tree depth first, root first, children in list order.
void walk(element_header* element, const std::function<void(element_header*)>& visit,
          int depth = 0) {
    // The root is at depth 0, so elements down to depth 64 are visited and deeper ones are left
    // out, which also ends the walk of a tree that loops back on itself.
    if (element == nullptr || depth > 64) return;
    visit(element);
    if (element->children != nullptr)
        for (element_header** child = element->children; *child != nullptr; ++child)
            walk(*child, visit, depth + 1);
}

// Empty for an unknown type or a kind without variables, so the callers' loops simply do nothing.
element_vars vars_of(const element_state& state) {
    return state.kind != nullptr && state.kind->vars != nullptr ? state.kind->vars(*state.element)
                                                                : element_vars{};
}

} // namespace

panel* active_panel() {
    return the_panel;
}

panel::panel(std::string sim_folder)
    : sim_folder_(std::move(sim_folder)), compositor_(std::make_unique<host::compositor>(*this)) {
    // Thrown before the_panel is changed, and a constructor that throws runs no destructor, so the
    // first panel stays the active one.
    if (the_panel != nullptr) throw host_error("only one panel per process");
    the_panel = this;
    clock_.set_from_machine();
    // The panel is the simulator's main window, in the foreground while it runs; every play of a
    // sound buffer counts for the gauge the host is calling into.
    platform::set_foreground_window(reinterpret_cast<platform::window_handle>(this));
    platform::audio_set_play_listener([this](const platform::audio_play&) {
        if (current_ != nullptr) ++current_->sounds;
    });
}

// Each unload() erases its gauge from gauges_, which ends the loop. The modules' kill and deinit
// routines run in it and may call host services, so the_panel is cleared only afterwards. The play
// listener captures this panel and has to go with it.
panel::~panel() {
    while (!gauges_.empty())
        unload(*gauges_.back());
    platform::audio_set_play_listener(nullptr);
    platform::set_foreground_window(0);
    the_panel = nullptr;
}

// reported_ is not emptied by take_problems(), so the same text is queued once in the panel's
// life, even when a gauge causes it every frame.
void panel::report(const std::string& problem) {
    if (reported_.insert(problem).second) problems_.push_back(problem);
}

void panel::notice(const std::string& line) const {
    if (on_notice)
        on_notice(line);
    else
        std::fprintf(stderr, "panel: %s\n", line.c_str());
}

std::vector<std::string> panel::take_problems() {
    std::vector<std::string> result;
    result.swap(problems_);
    return result;
}

gauge_instance* panel::find(const std::string& name) {
    for (auto& g : gauges_)
        if (g->name == name) return g.get();
    return nullptr;
}

gauge_instance* panel::owner(gauge_header* header) {
    if (header == nullptr) return nullptr;
    for (auto& g : gauges_)
        if (g->header == header) return g.get();
    return nullptr;
}

gauge_instance* panel::owner(element_header* root) {
    return root ? owner(root->gauge) : nullptr;
}

// With no width given, the size comes from the millimetres: 60 mm at 3.2 pixels per mm is 192
// wide. The height follows the root picture's proportions: for a 300 x 150 picture, 150 * 192 /
// 300 = 96. A gauge without a pixel size yet is placed as a square.
void panel::place(gauge_instance& gauge, int x, int y, int width) {
    gauge.x = x;
    gauge.y = y;
    double w =
        std::max(1.0, width > 0 ? width : std::round(gauge.header->size_x_mm * pixels_per_mm));
    double gw = gauge.gauge_width() > 0 ? gauge.gauge_width() : w;
    double gh = gauge.gauge_height() > 0 ? gauge.gauge_height() : w;
    double h = std::max(1.0, std::round(gh * w / gw));
    // Checked while still in double, since converting a value out of int's range is undefined.
    if (!(w <= PANEL_COORDINATE_MAX && h <= PANEL_COORDINATE_MAX)) {
        char size[64];
        std::snprintf(size, sizeof size, "%.0f x %.0f", w, h);
        throw host_error(gauge.path + ": placed at " + size + " pixels, beyond " +
                         std::to_string(PANEL_COORDINATE_MAX) + " on a side");
    }
    gauge.width = static_cast<int>(w);
    gauge.height = static_cast<int>(h);
}

void panel::install(gauge_instance& gauge, u32 parameter) {
    if (gauge.installed) throw host_error("gauge " + gauge.name + " is installed already");
    // Both fields are filled in before the module's install routine runs, so it can already use
    // them.
    gauge.header->instance = gauge.instance;
    gauge.header->host_state = &gauge;
    call_scope scope(*this, &gauge);
    // Called without a null test, unlike the other routines here; link_module() has refused any
    // header with a null routine slot.
    gauge.header->install(parameter);
    gauge.installed = true;
    // Its pictures scaled for a window of its own (scale_pictures): its place on the panel stays.
    const bool keeps_place = gauge.picture_width > 0 && gauge.width > 0 && gauge.height > 0;
    if (!keeps_place) {
        // place() works from the pixel size that service_install() sets, so it has to come after
        // the install routine. A width of 0 means never placed, and the size in millimetres is
        // used.
        if (gauge.width == 0)
            place(gauge, gauge.x, gauge.y, 0);
        else
            place(gauge, gauge.x, gauge.y, gauge.width);
    }
    initialize(gauge);
}

void panel::initialize(gauge_instance& gauge) {
    call_scope scope(*this, &gauge);
    if (gauge.header->initialize) gauge.header->initialize();
}

void panel::update(gauge_instance& gauge) {
    call_scope scope(*this, &gauge);
    if (gauge.header->update) gauge.header->update();
}

image panel::compose(int width, int height) {
    return compositor_->compose_panel(width, height);
}

void panel::draw(gauge_instance& gauge) {
    call_scope scope(*this, &gauge);
    if (gauge.header->draw) gauge.header->draw();
}

void panel::generate(gauge_instance& gauge, u32 parameter) {
    call_scope scope(*this, &gauge);
    if (gauge.header->generate) gauge.header->generate(parameter);
}

u32 panel::query(gauge_instance& gauge) {
    call_scope scope(*this, &gauge);
    return gauge.header->query ? gauge.header->query() : 0;
}

void panel::kill(gauge_instance& gauge) {
    if (!gauge.installed) return;
    // held_child_ points into the gauge's mouse list, which may go away with the module; a hold
    // kept past this point would let frame() read it.
    if (held_gauge_ == &gauge) mouse_up();
    call_scope scope(*this, &gauge);
    if (gauge.header->kill) gauge.header->kill();
    gauge.installed = false;
    // hit_test() finds nothing in the gauge again until it registers its mouse list anew.
    gauge.mouse_live = false;
}

void panel::frame() {
    if (on_frame_start) on_frame_start();
    clock_.run();
    // The count goes up only while a repeating box is held. With a delay of 0 the first frame
    // after the click repeats; with 20, the first 20 frames only count and the 21st repeats.
    if (held_gauge_ != nullptr && held_child_ != nullptr && (held_child_->flags & MOUSE_REPEAT) &&
        held_frames_++ >= repeat_delay_frames)
        act(*held_child_, held_x_, held_y_, MOUSE_REPEAT);
    // All updates come before the first draw, so an event sent from one gauge's update has changed
    // the variables before any gauge draws.
    for (auto& g : gauges_)
        if (g->installed) update(*g);
    for (auto& g : gauges_)
        if (g->installed) draw(*g);
    ++frames_;
    if (on_frame_end) on_frame_end();
    std::vector<std::function<void()>> actions;
    // Swapped out first: an action that calls after_next_frame() then queues for the following
    // frame and does not grow the list being run.
    actions.swap(after_frame_);
    for (auto& action : actions)
        action();
    platform::key_frame_end(); // the gauges have polled: releases kept for this frame take effect
}

// ---------------------------------------------------------------------------------------------
// Events

void panel::send_event(u32 id, i32 parameter) {
    // current_ names the sender; it is null when the host itself sends the event, and the name is
    // then empty.
    sent_event sent{id, parameter, current_ ? current_->name : std::string()};
    events_.push_back(sent);
    // An event the table has no row for changes nothing; say so once, so it is never lost unseen.
    if (event_lookup(id) == nullptr && unknown_events_.insert(id).second)
        notice("event " + std::to_string(id) + " (parameter " + std::to_string(parameter) +
               ", from " + (sent.gauge.empty() ? std::string("the host") : sent.gauge) +
               ") has no row in the event table: nothing applied");
    event_apply(vars_, radio_selection_, id, parameter);
    // Called after event_apply(), so the hook sees the variables as the event left them.
    if (on_event) on_event(sent);
}

// ---------------------------------------------------------------------------------------------
// Element services

u32 panel::service_install(element_header* root, u32 parameter) {
    (void)parameter;
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) {
        report("host_elements_install: the root element belongs to no loaded gauge");
        return 0;
    }
    // Installing again starts from an empty list; the old states and the pictures they own are
    // freed here.
    gauge->elements.clear();
    walk(root, [&](element_header* e) {
        auto state = std::make_unique<element_state>();
        state->element = e;
        // The size before the push is the depth-first index, so the root gets 0.
        state->index = static_cast<int>(gauge->elements.size());
        state->kind = element_kind_of(e->element_type);
        // The state is allocated on its own, so this pointer holds while the vector grows;
        // service_kill() clears it before the state is freed.
        e->host_state = state.get();
        gauge->elements.push_back(std::move(state));
    });
    // Scaled pictures, scaled geometry: the root's picture gives the scale.
    const bool scale = !gauge->geometry_scaled;
    // The root is installed before its geometry is scaled, because its picture gives the factors.
    // The other elements follow it in the list and are scaled before their kind installs them.
    for (auto& state : gauge->elements) {
        if (scale && state->index > 0) scale_geometry(*gauge, *state);
        if (state->kind != nullptr)
            state->kind->install(*this, *gauge, *state);
        else
            report(gauge->path + ": element " + std::to_string(state->index) +
                   " has unknown type " + std::to_string(state->element->element_type));
        if (scale && state->index == 0) scale_geometry(*gauge, *state);
    }
    // The scaled sizes are written into the module's own records; this flag keeps a second install
    // of the same records from scaling them twice.
    gauge->geometry_scaled = gauge->picture_width > 0;
    picture* background =
        gauge->elements[0]->pictures.empty() ? nullptr : gauge->elements[0]->pictures[0].get();
    gauge->pixel_width = background ? static_cast<int>(background->width()) : 1;
    gauge->pixel_height = background ? static_cast<int>(background->height()) : 1;
    // What lies beyond the root picture: the box of the elements that reach past its edges.
    platform::rect beyond;
    for (auto& state : gauge->elements) {
        if (state->kind == nullptr || state->kind->reach == nullptr) continue;
        int right = 0, bottom = 0;
        state->kind->reach(*state, &right, &bottom);
        // An element inside the root picture's right and bottom edges adds nothing. With a 200 x
        // 100 root, one at (180, 40) reaching to (230, 60) gives the box 180, 40, 230, 60, and the
        // boxes are joined into one that encloses them.
        if (right <= gauge->pixel_width && bottom <= gauge->pixel_height) continue;
        const platform::rect box{std::max(0, state->element->position.x),
                                 std::max(0, state->element->position.y), right, bottom};
        if (box.empty()) continue;
        beyond = beyond.empty() ? box
                                : platform::rect{std::min(beyond.left, box.left),
                                                 std::min(beyond.top, box.top),
                                                 std::max(beyond.right, box.right),
                                                 std::max(beyond.bottom, box.bottom)};
    }
    compositor_->prepare(*gauge, {gauge->pixel_width, gauge->pixel_height}, beyond);
    return 1;
}

u32 panel::service_initialize(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    // Token 0 marks a variable with nothing to bind. An unknown token is reported by fill() and
    // does not stop the others or change the result.
    for (auto& state : gauge->elements)
        for (module_var* var : vars_of(*state))
            if (var->token != 0) service_var_bind(var);
    return 1;
}

bool panel::failure_applies(const element_header& element, bool freeze) const {
    if (element.failures == nullptr) return false;
    // The list ends at failure key 0. An active entry with action 0 answers only the freeze
    // question, one with any other action only the hide question.
    for (const failure_entry* f = element.failures; f->failure_key != 0; ++f)
        if ((f->action == 0) == freeze && failures_.count(f->failure_key)) return true;
    return false;
}

bool panel::fill(module_var& var) {
    if (vars_.fill(var)) return true;
    report((current_ ? current_->name + ": " : std::string()) + "unknown token " +
           std::to_string(var.token));
    return false;
}

void panel::refresh(module_var& var, bool is_frozen) {
    if (var.token != 0 && !is_frozen) fill(var);
}

// A frozen element skips the refill, so its variables keep their last values, but its kind's
// update still runs on them.
void panel::update_element(element_state& state) {
    if (state.kind == nullptr) return;
    bool is_frozen = frozen(*state.element);
    for (module_var* var : vars_of(state))
        refresh(*var, is_frozen);
    if (state.kind->update != nullptr) state.kind->update(state);
}

u32 panel::service_update(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    for (auto& state : gauge->elements)
        update_element(*state);
    return 1;
}

u32 panel::service_draw(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    compositor_->draw(*gauge);
    return 1;
}

u32 panel::service_kill(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    // The kind's release runs while the state still exists; clear() frees the states only after
    // the loop.
    for (auto& state : gauge->elements) {
        element_header* e = state->element;
        e->host_state = nullptr;
        if (state->kind != nullptr && state->kind->release != nullptr) state->kind->release(*e);
    }
    gauge->elements.clear();
    return 1;
}

u32 panel::service_var_bind(module_var* var) {
    if (var == nullptr || !fill(*var)) return 0;
    // Previous and current value start out equal, so binding does not look like a change.
    var->previous = var->value;
    return 1;
}

u32 panel::service_var_read(module_var* var) {
    return var != nullptr && fill(*var) ? 1 : 0;
}

} // namespace host
