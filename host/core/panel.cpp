#include "panel.h"

#include "platform/audio.h"
#include "platform/module.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace host {
namespace {

panel* the_panel = nullptr;

// Walks an element tree depth first, root first, children in list order.
void walk(element_header* element, const std::function<void(element_header*)>& visit, int depth = 0) {
    if (element == nullptr || depth > 64) return;
    visit(element);
    if (element->children != nullptr)
        for (element_header** child = element->children; *child != nullptr; ++child)
            walk(*child, visit, depth + 1);
}

// Every module_var of an element, with whether the element uses it.
std::vector<module_var*> element_vars(element_header* e) {
    switch (e->element_type) {
    case ELEMENT_NEEDLE: return {&reinterpret_cast<needle_element*>(e)->var};
    case ELEMENT_STRING: {
        auto* s = reinterpret_cast<string_element*>(e);
        return {&s->vars[0], &s->vars[1], &s->vars[2]};
    }
    case ELEMENT_SLIDER: {
        auto* s = reinterpret_cast<slider_element*>(e);
        return {&s->x.var, &s->y.var};
    }
    case ELEMENT_ICON: return {&reinterpret_cast<icon_element*>(e)->var};
    case ELEMENT_MOVING: {
        auto* m = reinterpret_cast<moving_element*>(e);
        return {&m->x.var, &m->y.var};
    }
    case ELEMENT_SPRITE: {
        auto* s = reinterpret_cast<sprite_element*>(e);
        return {&s->x.var, &s->y.var, &s->angle.var};
    }
    default: return {};
    }
}

// Widens (*right, *bottom) to the far edges of what an element draws unturned and unmoved: its
// pictures (a moving picture its window), a string its box. Needles and sprites turn about their
// position and are left out; so is anything left of or above the gauge.
void element_reach(const element_state& state, int* right, int* bottom) {
    constexpr int REACH_LIMIT = 8192; // gauge pixels
    const element_header& e = *state.element;
    auto reach = [&](int w, int h) {
        *right = std::max(*right, std::min(e.position.x + w, REACH_LIMIT));
        *bottom = std::max(*bottom, std::min(e.position.y + h, REACH_LIMIT));
    };
    switch (e.element_type) {
    case ELEMENT_STATIC:
    case ELEMENT_SLIDER:
    case ELEMENT_ICON:
        for (const auto& pic : state.pictures)
            if (pic) reach(static_cast<int>(pic->width()), static_cast<int>(pic->height()));
        break;
    case ELEMENT_MOVING:
        if (state.pictures.size() == 2 && state.pictures[1])
            reach(static_cast<int>(state.pictures[1]->width()),
                  static_cast<int>(state.pictures[1]->height()));
        break;
    case ELEMENT_STRING: {
        const auto& s = reinterpret_cast<const string_element&>(e);
        reach(static_cast<int>(s.box_width), static_cast<int>(s.box_height));
        break;
    }
    default: break;
    }
}

double var_number(const module_var& var) {
    return var.kind == static_cast<u32>(token_kind::integer) ? var.value.integer : var.value.real;
}

// The value an axis shows: its callback's result, or its variable's value.
double axis_value(module_var& var, element_callback callback) {
    return callback ? callback(&var) : var_number(var);
}

bool axis_used(const module_var& var, element_callback callback) {
    return var.token != 0 || callback != nullptr;
}

} // namespace

panel* active_panel() { return the_panel; }

// Marks the gauge the host is calling into, for the duration of a call.
struct panel::call_scope {
    panel& host;
    gauge_instance* saved;
    call_scope(panel& p, gauge_instance* g) : host(p), saved(p.current_) { p.current_ = g; }
    ~call_scope() { host.current_ = saved; }
};

panel::panel(std::string sim_folder) : sim_folder_(std::move(sim_folder)) {
    if (the_panel != nullptr) throw host_error("only one panel per process");
    the_panel = this;
    // The panel is the simulator's main window, in the foreground while it runs; every play of a
    // sound buffer counts for the gauge the host is calling into.
    platform::set_foreground_window(reinterpret_cast<platform::window_handle>(this));
    platform::audio_set_play_listener([this](const platform::audio_play&) {
        if (current_ != nullptr) ++current_->sounds;
    });
}

panel::~panel() {
    while (!gauges_.empty()) unload(*gauges_.back());
    platform::audio_set_play_listener(nullptr);
    platform::set_foreground_window(0);
    the_panel = nullptr;
}

void panel::report(const std::string& problem) {
    if (reported_.insert(problem).second) problems_.push_back(problem);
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

gauge_instance& panel::load(const std::string& name) {
    if (find(name) != nullptr) throw host_error("gauge " + name + " is loaded already");
    namespace fs = std::filesystem;
    std::string path = (fs::path(sim_folder_) / "Gauges" / (name + ".gau")).string();
    if (!fs::exists(path)) throw host_error(path + ": no such gauge module");
    platform::library* lib = platform::library_open(path);
    if (lib == nullptr) throw host_error(path + ": not a loadable module: " + platform::library_error());
    auto* linkage = static_cast<gauge_linkage*>(platform::library_symbol(lib, "Linkage"));
    auto* imports = static_cast<gauge_import_table*>(platform::library_symbol(lib, "ImportTable"));
    auto reject = [&](const std::string& why) {
        platform::library_close(lib);
        throw host_error(path + ": " + why);
    };
    if (linkage == nullptr) reject("not a gauge module (no Linkage)");
    if (imports == nullptr) reject("not a gauge module (no ImportTable)");
    if (linkage->module_id != MODULE_ID) {
        char why[64];
        std::snprintf(why, sizeof why, "wrong module id 0x%X (a gauge module has 0x%X)",
                      linkage->module_id, MODULE_ID);
        reject(why);
    }
    if (imports->host.id != SERVICE_TABLE_ID) reject("ImportTable has no service table entry");
    gauge_header* header = linkage->gauges[0];
    if (header == nullptr) reject("Linkage lists no gauge");
    if (header->version != GAUGE_HEADER_VERSION)
        reject("gauge header version " + std::to_string(header->version) + ", expected 610");
    if (header->elements == nullptr || header->elements[0] == nullptr)
        reject("gauge has no root element");
    if (header->elements[0]->element_type != ELEMENT_STATIC)
        reject("the root element is not a static picture");

    auto gauge = std::make_unique<gauge_instance>();
    gauge->name = name;
    gauge->path = path;
    gauge->library = lib;
    gauge->linkage = linkage;
    gauge->imports = imports;
    gauge->header = header;
    gauge->instance = platform::module_from_address(linkage);
    imports->host.services = service_table();
    gauges_.push_back(std::move(gauge));
    gauge_instance& g = *gauges_.back();
    call_scope scope(*this, &g);
    if (linkage->module_init) linkage->module_init();
    return g;
}

void panel::place(gauge_instance& gauge, int x, int y, int width) {
    gauge.x = x;
    gauge.y = y;
    if (width <= 0)
        width = static_cast<int>(std::lround(gauge.header->size_x_mm * pixels_per_mm));
    gauge.width = std::max(1, width);
    int gw = gauge.gauge_width() > 0 ? gauge.gauge_width() : gauge.width;
    int gh = gauge.gauge_height() > 0 ? gauge.gauge_height() : gauge.width;
    gauge.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(gh) * gauge.width / gw)));
}

void panel::install(gauge_instance& gauge, u32 parameter) {
    if (gauge.installed) throw host_error("gauge " + gauge.name + " is installed already");
    gauge.header->instance = gauge.instance;
    gauge.header->host_state = &gauge;
    call_scope scope(*this, &gauge);
    gauge.header->install(parameter);
    gauge.installed = true;
    if (gauge.width == 0) place(gauge, gauge.x, gauge.y, 0);
    else place(gauge, gauge.x, gauge.y, gauge.width);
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
    if (held_gauge_ == &gauge) mouse_up();
    call_scope scope(*this, &gauge);
    if (gauge.header->kill) gauge.header->kill();
    gauge.installed = false;
    gauge.mouse_live = false;
}

void panel::unload(gauge_instance& gauge) {
    kill(gauge);
    {
        call_scope scope(*this, &gauge);
        if (gauge.linkage->module_deinit) gauge.linkage->module_deinit();
    }
    gauge.imports->host.services = nullptr;
    platform::library_close(gauge.library);
    auto it = std::find_if(gauges_.begin(), gauges_.end(),
                           [&](const auto& g) { return g.get() == &gauge; });
    if (it != gauges_.end()) gauges_.erase(it);
}

void panel::frame() {
    if (held_gauge_ != nullptr && held_child_ != nullptr && (held_child_->flags & MOUSE_REPEAT) &&
        held_frames_++ >= repeat_delay_frames)
        act(*held_child_, held_x_, held_y_, MOUSE_REPEAT);
    for (auto& g : gauges_)
        if (g->installed) update(*g);
    for (auto& g : gauges_)
        if (g->installed) draw(*g);
    ++frames_;
    std::vector<std::function<void()>> actions;
    actions.swap(after_frame_);
    for (auto& action : actions) action();
}

image panel::compose(int width, int height) {
    if (width <= 0 || height <= 0) {
        for (auto& g : gauges_) {
            width = std::max(width, g->x + g->width);
            height = std::max(height, g->y + g->height);
        }
    }
    image result(std::max(width, 1), std::max(height, 1), 0x202020);
    for (auto& g : gauges_) {
        if (!g->installed || g->canvas.width <= 0) continue;
        image_scale_into(g->canvas, result, g->x, g->y, g->width, g->height);
        draw_beyond(*g, result, g->x, g->y, g->width, g->height);
    }
    return result;
}

void draw_beyond(const gauge_instance& gauge, image& target, int x, int y, int w, int h) {
    if (gauge.beyond.width <= 0 || gauge.canvas.width <= 0 || gauge.canvas.height <= 0) return;
    // At the root picture's scale, so that gauge pixel (u, v) lands where it does on the gauge.
    double scale_x = static_cast<double>(w) / gauge.canvas.width;
    double scale_y = static_cast<double>(h) / gauge.canvas.height;
    image_scale_over(gauge.beyond, target, x, y,
                     static_cast<int>(std::lround(gauge.beyond.width * scale_x)),
                     static_cast<int>(std::lround(gauge.beyond.height * scale_y)));
}

// ---------------------------------------------------------------------------------------------
// Events

void panel::send_event(u32 id, i32 parameter) {
    sent_event sent{id, parameter, current_ ? current_->name : std::string()};
    events_.push_back(sent);
    event_apply(vars_, id, parameter);
    if (on_event) on_event(sent);
}

// ---------------------------------------------------------------------------------------------
// Element services

std::unique_ptr<picture> panel::load_picture(gauge_instance& gauge, int id, bool required) {
    platform::resource_view view;
    if (!platform::resource_find(gauge.instance, "BITMAP", id, &view)) {
        if (required) report(gauge.path + ": picture resource " + std::to_string(id) + " is missing");
        return nullptr;
    }
    std::string why;
    auto result = picture_decode(view.data, view.size, picture_format_, &why);
    if (!result) report(gauge.path + ": picture resource " + std::to_string(id) + ": " + why);
    return result;
}

void panel::calibrate(needle_element& needle) {
    if (needle.calibration == nullptr) return;
    const double x0 = needle.header.position.x, y0 = needle.header.position.y;
    double previous = -1e9;
    for (u32 i = 0; i < needle.point_count; ++i) {
        nonlinearity_point& p = needle.calibration[i];
        double angle = std::atan2(p.y - y0, p.x - x0) * 180.0 / M_PI;
        if (angle < 0) angle += 360;
        if (i > 0)
            while (angle <= previous) angle += 360;
        p.angle = angle;
        previous = angle;
    }
}

void panel::load_pictures(gauge_instance& gauge, element_state& state) {
    element_header* e = state.element;
    switch (e->element_type) {
    case ELEMENT_STATIC: {
        state.pictures.push_back(load_picture(gauge, e->resource_id, true));
        reinterpret_cast<static_element*>(e)->picture =
            state.pictures[0] ? &state.pictures[0]->record : nullptr;
        break;
    }
    case ELEMENT_NEEDLE:
        state.pictures.push_back(load_picture(gauge, e->resource_id, true));
        calibrate(*reinterpret_cast<needle_element*>(e));
        break;
    case ELEMENT_SLIDER: state.pictures.push_back(load_picture(gauge, e->resource_id, true)); break;
    case ELEMENT_ICON: {
        auto* icon = reinterpret_cast<icon_element*>(e);
        state.icon_slots.assign(std::max<u32>(icon->picture_count, 2), icon_picture_slot{});
        for (u32 k = 0; k < icon->picture_count; ++k) {
            state.pictures.push_back(load_picture(gauge, e->resource_id + 3 * static_cast<int>(k), true));
            state.icon_slots[k].picture = state.pictures.back() ? &state.pictures.back()->record : nullptr;
        }
        icon->pictures = state.icon_slots.data();
        break;
    }
    case ELEMENT_MOVING:
    case ELEMENT_SPRITE:
        state.pictures.push_back(load_picture(gauge, e->resource_id, true));
        state.pictures.push_back(load_picture(gauge, e->resource_id + 3, true));
        break;
    case ELEMENT_STRING: {
        auto* s = reinterpret_cast<string_element*>(e);
        state.text.assign(s->char_count + 1u, '\0');
        s->text = state.text.data();
        break;
    }
    default:
        report(gauge.path + ": element " + std::to_string(state.index) + " has unknown type " +
               std::to_string(e->element_type));
    }
}

u32 panel::service_install(element_header* root, u32 parameter) {
    (void)parameter;
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) {
        report("host_elements_install: the root element belongs to no loaded gauge");
        return 0;
    }
    gauge->elements.clear();
    walk(root, [&](element_header* e) {
        auto state = std::make_unique<element_state>();
        state->element = e;
        state->index = static_cast<int>(gauge->elements.size());
        e->host_state = state.get();
        gauge->elements.push_back(std::move(state));
    });
    for (auto& state : gauge->elements) load_pictures(*gauge, *state);
    picture* background = gauge->elements[0]->pictures.empty() ? nullptr
                                                                : gauge->elements[0]->pictures[0].get();
    gauge->canvas = background ? image(static_cast<int>(background->width()),
                                       static_cast<int>(background->height()))
                               : image(1, 1);
    int reach_x = gauge->canvas.width, reach_y = gauge->canvas.height;
    for (auto& state : gauge->elements) element_reach(*state, &reach_x, &reach_y);
    gauge->beyond = reach_x > gauge->canvas.width || reach_y > gauge->canvas.height
                        ? image(reach_x, reach_y)
                        : image();
    return 1;
}

u32 panel::service_initialize(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    for (auto& state : gauge->elements)
        for (module_var* var : element_vars(state->element))
            if (var->token != 0) service_var_bind(var);
    return 1;
}

bool panel::failure_applies(const element_header& element, bool freeze) const {
    if (element.failures == nullptr) return false;
    for (const failure_entry* f = element.failures; f->failure_key != 0; ++f)
        if ((f->action == 0) == freeze && failures_.count(f->failure_key)) return true;
    return false;
}

bool panel::fill(module_var& var) {
    if (vars_.fill(var)) return true;
    report((current_ ? current_->name + ": " : std::string()) + "unknown token " + std::to_string(var.token));
    return false;
}

void panel::refresh(module_var& var, bool is_frozen) {
    if (var.token != 0 && !is_frozen) fill(var);
}

void panel::update_element(element_state& state) {
    element_header* e = state.element;
    bool is_frozen = frozen(*e);
    for (module_var* var : element_vars(e)) refresh(*var, is_frozen);
    switch (e->element_type) {
    case ELEMENT_NEEDLE: {
        auto* n = reinterpret_cast<needle_element*>(e);
        double v = axis_value(n->var, n->callback);
        state.shown = v;
        if (n->calibration == nullptr || n->point_count == 0) {
            state.needle_angle = v;
        } else {
            const nonlinearity_point* t = n->calibration;
            u32 count = n->point_count;
            double angle = v <= t[0].value ? t[0].angle : t[count - 1].angle;
            for (u32 i = 0; i + 1 < count; ++i) {
                if (t[i].value <= v && v <= t[i + 1].value) {
                    double span = t[i + 1].value - t[i].value;
                    double f = span != 0 ? (v - t[i].value) / span : 0;
                    angle = t[i].angle + f * (t[i + 1].angle - t[i].angle);
                    break;
                }
            }
            state.needle_angle = angle;
        }
        break;
    }
    case ELEMENT_STRING: {
        auto* s = reinterpret_cast<string_element*>(e);
        double first = var_number(s->vars[0]);
        if (s->callback) {
            state.shown = s->callback(first);
        } else {
            state.shown = first;
            if (s->text) std::snprintf(s->text, s->char_count + 1u, "%g", first);
        }
        break;
    }
    case ELEMENT_SLIDER: {
        auto* s = reinterpret_cast<slider_element*>(e);
        state.offset_x = axis_used(s->x.var, s->x.callback) ? axis_value(s->x.var, s->x.callback) * s->x.scale : 0;
        state.offset_y = axis_used(s->y.var, s->y.callback) ? axis_value(s->y.var, s->y.callback) * s->y.scale : 0;
        break;
    }
    case ELEMENT_ICON: {
        auto* icon = reinterpret_cast<icon_element*>(e);
        double v = axis_value(icon->var, icon->callback);
        state.value_changed = state.updated && v != state.shown;
        state.shown = v;
        // The picture index is the value's whole part (toward zero): -0.5 still shows picture 0,
        // a whole part below 0 (or no number at all) shows nothing.
        state.icon_index = v > -1.0 && v < 2147483647.0 ? static_cast<int>(v) : -1;
        break;
    }
    case ELEMENT_MOVING: {
        // The picture slides within the mask's window: at min its near edge lies on the window's,
        // at max its far edge does; min above max reverses the direction. Values outside the range
        // hold at its ends.
        auto* m = reinterpret_cast<moving_element*>(e);
        auto place = [](const moving_axis& axis, double value, double travel) {
            double span = axis.max - axis.min;
            if (span == 0) return 0.0;
            double f = std::clamp((value - axis.min) / span, 0.0, 1.0);
            return -f * travel;
        };
        double travel_x = 0, travel_y = 0;
        if (state.pictures.size() == 2 && state.pictures[0] && state.pictures[1]) {
            travel_x = static_cast<double>(state.pictures[0]->width()) - state.pictures[1]->width();
            travel_y = static_cast<double>(state.pictures[0]->height()) - state.pictures[1]->height();
        }
        state.offset_x = axis_used(m->x.var, m->x.callback)
                             ? place(m->x, axis_value(m->x.var, m->x.callback), travel_x) : 0;
        state.offset_y = axis_used(m->y.var, m->y.callback)
                             ? place(m->y, axis_value(m->y.var, m->y.callback), travel_y) : 0;
        break;
    }
    case ELEMENT_SPRITE: {
        auto* s = reinterpret_cast<sprite_element*>(e);
        state.offset_x = axis_used(s->x.var, s->x.callback) ? axis_value(s->x.var, s->x.callback) * s->x.scale : 0;
        state.offset_y = axis_used(s->y.var, s->y.callback) ? axis_value(s->y.var, s->y.callback) * s->y.scale : 0;
        // A sprite's own axes point right and up, and its angle is in degrees counter-clockwise
        // (nose-down pitch lifts the horizon card, left-wing-down bank turns it clockwise). The
        // state keeps screen terms: offsets with y down, the turn in degrees clockwise.
        state.offset_y = -state.offset_y;
        state.sprite_angle = axis_used(s->angle.var, s->angle.callback)
                                 ? -axis_value(s->angle.var, s->angle.callback) * s->angle.scale
                                 : 0;
        break;
    }
    default: break;
    }
    state.updated = true;
}

u32 panel::service_update(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    for (auto& state : gauge->elements) update_element(*state);
    return 1;
}

u32 panel::service_draw(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    if (gauge->beyond.width <= 0) {
        render_gauge(*this, *gauge);
        return 1;
    }
    // The tree reaches beyond the root picture: draw it whole into the larger picture, then move
    // the root picture's part of it into the canvas.
    std::swap(gauge->canvas, gauge->beyond);
    render_gauge(*this, *gauge);
    std::swap(gauge->canvas, gauge->beyond);
    for (int y = 0; y < gauge->canvas.height; ++y)
        for (int x = 0; x < gauge->canvas.width; ++x) {
            gauge->canvas.at(x, y) = gauge->beyond.at(x, y);
            gauge->beyond.at(x, y) = 0;
        }
    return 1;
}

u32 panel::service_kill(element_header* root) {
    gauge_instance* gauge = owner(root);
    if (gauge == nullptr) return 0;
    for (auto& state : gauge->elements) {
        element_header* e = state->element;
        e->host_state = nullptr;
        if (e->element_type == ELEMENT_STATIC) reinterpret_cast<static_element*>(e)->picture = nullptr;
        if (e->element_type == ELEMENT_STRING) reinterpret_cast<string_element*>(e)->text = nullptr;
        if (e->element_type == ELEMENT_ICON) reinterpret_cast<icon_element*>(e)->pictures = nullptr;
    }
    gauge->elements.clear();
    return 1;
}

u32 panel::service_mouse_prepare(mouse_rect* rects, gauge_header* header, u32* size) {
    gauge_instance* gauge = owner(header);
    if (gauge == nullptr) return 0;
    gauge->rects = rects;
    if (size != nullptr && (static_cast<int>(size[0]) != gauge->canvas.width ||
                            static_cast<int>(size[1]) != gauge->canvas.height))
        report(gauge->name + ": host_mouse_prepare was given a size other than the root picture's");
    return 1;
}

u32 panel::service_mouse_register(mouse_rect* rects, gauge_header* header, bool live) {
    gauge_instance* gauge = owner(header);
    if (gauge == nullptr) return 0;
    if (live) gauge->rects = rects;
    gauge->mouse_live = live;
    if (!live && held_gauge_ == gauge) mouse_up();
    return 1;
}

u32 panel::service_var_bind(module_var* var) {
    if (var == nullptr || !fill(*var)) return 0;
    var->previous = var->value;
    return 1;
}

u32 panel::service_var_read(module_var* var) { return var != nullptr && fill(*var) ? 1 : 0; }

// ---------------------------------------------------------------------------------------------
// Mouse

mouse_hit panel::hit_test(gauge_instance& gauge, int x, int y) {
    mouse_hit hit;
    if (!gauge.mouse_live || gauge.rects == nullptr) return hit;
    struct open_region {
        int x, y;
    };
    std::vector<open_region> regions;
    int ox = 0, oy = 0;
    for (const mouse_rect* r = gauge.rects; r->type != MOUSE_LIST_END; ++r) {
        if (regions.size() > 256) break;
        auto inside = [&](int bx, int by) {
            return bx <= x && x < bx + r->width && by <= y && y < by + r->height;
        };
        switch (r->type) {
        case MOUSE_REGION: {
            regions.push_back({ox, oy});
            int rx = ox + r->x, ry = oy + r->y;
            bool whole = r->width == 0 && r->height == 0;
            if ((whole || inside(rx, ry)) && r->help_id != 0 && hit.child == nullptr)
                hit.help_id = r->help_id;
            ox = rx;
            oy = ry;
            break;
        }
        case MOUSE_END:
            if (!regions.empty()) {
                ox = regions.back().x;
                oy = regions.back().y;
                regions.pop_back();
            }
            break;
        case MOUSE_CHILD:
            if (hit.child == nullptr && inside(ox + r->x, oy + r->y)) {
                hit.child = r;
                hit.region_x = ox;
                hit.region_y = oy;
                hit.cursor = r->cursor;
                if (r->help_id != 0) hit.help_id = r->help_id;
            }
            break;
        default: break;
        }
    }
    return hit;
}

void panel::act(const mouse_rect& child, int x, int y, u32 why) {
    gauge_instance* gauge = held_gauge_;
    call_scope scope(*this, gauge);
    if (child.function != nullptr) {
        mouse_position position{x, y};
        child.function(&position, why);
    } else if (child.event_id != 0) {
        send_event(child.event_id, 0);
    }
}

void panel::mouse_down(gauge_instance& gauge, int x, int y) {
    if (held_gauge_ != nullptr) mouse_up();
    mouse_hit hit = hit_test(gauge, x, y);
    if (hit.child == nullptr) return;
    held_gauge_ = &gauge;
    held_child_ = hit.child;
    held_frames_ = 0;
    held_origin_x_ = hit.region_x;
    held_origin_y_ = hit.region_y;
    held_x_ = x;
    held_y_ = y;
    if (hit.child->flags & MOUSE_LEFT_CLICK) act(*hit.child, x, y, MOUSE_LEFT_CLICK);
}

void panel::mouse_move(int x, int y) {
    if (held_gauge_ == nullptr || held_child_ == nullptr) return;
    if (x == held_x_ && y == held_y_) return;
    held_x_ = x;
    held_y_ = y;
    if (held_child_->flags & MOUSE_DRAG) act(*held_child_, x, y, MOUSE_DRAG);
}

void panel::mouse_up() {
    held_gauge_ = nullptr;
    held_child_ = nullptr;
}

} // namespace host
